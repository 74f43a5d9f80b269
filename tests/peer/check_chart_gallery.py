#!/usr/bin/python3
"""Runs trevallo-batch with templates of the chart gallery (tests/fixtures/chart_gallery) and
reads the results back with programs we did not write.

openpyxl reads every result's chart sheets: a reversed value axis stays reversed (maxMin), a
logarithmic one keeps its base and gets bounds it can show (powers of the base above 0, or none
when the data hold a value of 0 or below), a linear one stays linear. LibreOffice (through UNO,
when it is installed) opens the same results and reads each chart's value axis as it draws it:
its direction and whether its scale is logarithmic; the line + column combination and the
secondary-axis templates must open as line charts too.

Whatever the drawing makes of a chart, the run does not depend on it: every gallery template
gives the same result workbook with pictures asked for (--images) as without, and a picture it
cannot draw fully is said on stderr, never a failed run.

usage: check_chart_gallery.py TREVALLO_BATCH
"""

import math
import os
import sys
import tempfile
import zipfile

import openpyxl

import peer_support as ps

GALLERY = os.path.join(ps.SOURCE_DIR, "tests", "fixtures", "chart_gallery")
DATA = os.path.join(ps.SOURCE_DIR, "tests", "fixtures", "xlsx", "data3.xlsx")
WHOLE_CHECK_TIMEOUT = 900

# template → (value axis reversed, log base or None)
TEMPLATES = {
    "reversed_value_axis.xlsx": (True, None),
    "lo_reversed_value_axis.xltx": (True, None),
    "log_value_axis.xlsx": (False, 10),
    "lo_log_value_axis.xltx": (False, 10),
    "openpyxl_reversed_log.xltx": (True, 10),
    "reversed_log_units.xlsx": (True, 10),
    "hand_log_base2.xlsx": (False, 2),
    "line_column_combination.xlsx": (False, None),
    "lo_line_column_combination.xltx": (False, None),
    "secondary_axis.xlsx": (False, None),
    "lo_secondary_axis.xlsx": (False, None),
}


def is_power(value, base):
    exponent = math.log(value) / math.log(base)
    return value > 0 and abs(exponent - round(exponent)) < 1e-9


def check_openpyxl(report, template, output):
    reversed_axis, log_base = TEMPLATES[template]
    data = openpyxl.load_workbook(DATA, read_only=True)
    minima = {name: min(row[1] for row in data[name].iter_rows(min_row=2, values_only=True))
              for name in data.sheetnames}
    produced = openpyxl.load_workbook(output)
    report.equal(len(produced.chartsheets), len(data.sheetnames), template, "chart sheets")
    for sheet in produced.chartsheets:
        where = f"{template}: {sheet.title}"
        charts = getattr(sheet, "_charts", [])
        if not report.check(len(charts) == 1, where, "openpyxl reads no one chart"):
            continue
        chart = charts[0]
        report.equal(chart.tagname, "lineChart", where, "chart type")
        scaling = chart.y_axis.scaling
        report.equal(scaling.orientation, "maxMin" if reversed_axis else "minMax", where,
                     "value axis orientation")
        report.equal(scaling.logBase, None if log_base is None else float(log_base), where,
                     "value axis log base")
        if log_base is None:
            continue
        worksheet = sheet.title[:-1]
        if minima[worksheet] <= 0:
            report.check(scaling.min is None and scaling.max is None, where,
                         f"bounds {scaling.min}, {scaling.max} for data down to {minima[worksheet]}")
        else:
            report.check(scaling.min is not None and is_power(scaling.min, log_base) and
                         scaling.max is not None and is_power(scaling.max, log_base) and
                         scaling.min <= minima[worksheet] < scaling.max, where,
                         f"bounds {scaling.min}, {scaling.max} are no powers of {log_base} "
                         f"around the data")


def office_reading(document):
    """Each chart's first chart type and its value axis as LibreOffice reads them."""
    readings = []
    for index in range(document.Sheets.getCount()):
        sheet = document.Sheets.getByIndex(index)
        for chart_index in range(sheet.Charts.getCount()):
            chart = sheet.Charts.getByIndex(chart_index).EmbeddedObject
            system = chart.getFirstDiagram().getCoordinateSystems()[0]
            scale = system.getAxisByDimension(1, 0).getScaleData()
            scaling = scale.Scaling
            readings.append({
                "sheet": sheet.Name,
                "chart type": system.getChartTypes()[0].getChartType(),
                "reversed": scale.Orientation.value == "REVERSE",
                "logarithmic": scaling is not None and
                "Logarithmic" in scaling.getImplementationName(),
            })
    return readings


def check_office(report, office, outputs):
    for template, output in outputs:
        reversed_axis, log_base = TEMPLATES[template]
        document = office.load(output)
        try:
            readings = office_reading(document)
        finally:
            document.close(True)
        report.equal(len(readings), 3, f"LibreOffice: {template}", "charts read")
        for reading in readings:
            where = f"LibreOffice: {template}: {reading['sheet']}"
            report.equal(reading["chart type"], "com.sun.star.chart2.LineChartType", where,
                         "chart type")
            report.equal(reading["reversed"], reversed_axis, where, "value axis reversed")
            report.equal(reading["logarithmic"], log_base is not None, where,
                         "value axis logarithmic")


def package_entries(path):
    """Every part of a package but its document properties, which carry the time of writing."""
    with zipfile.ZipFile(path) as archive:
        return {name: archive.read(name) for name in archive.namelist()
                if not name.startswith("docProps/")}


def check_drawing_independent(report, cli, work):
    templates = sorted(name for name in os.listdir(GALLERY) if name != "README.md")
    for template in templates:
        plain = os.path.join(work, "plain.xlsx")
        drawn = os.path.join(work, "drawn.xlsx")
        pictures = os.path.join(work, "pictures")
        os.makedirs(pictures, exist_ok=True)
        first = ps.run_cli(cli, os.path.join(GALLERY, template), DATA, plain)
        second = ps.run_cli(cli, os.path.join(GALLERY, template), DATA, drawn, extra=["--images", pictures])
        stderr = second.stderr.decode("utf-8", "replace").strip()
        if second.returncode == 2:
            print("note: this trevallo-batch draws no pictures; the drawing's independence not checked")
            return
        where = f"{template} with pictures"
        if not (report.equal(first.returncode, 0, template, "exit code") and
                report.equal(second.returncode, 0, where, f"exit code (stderr: {stderr!r})")):
            continue
        report.check(package_entries(plain) == package_entries(drawn), where,
                     "the result workbook differs from the one made without pictures")
        report.equal(len(os.listdir(pictures)), 3, where, "pictures")
        for name in os.listdir(pictures):
            os.remove(os.path.join(pictures, name))


def main():
    if len(sys.argv) != 2:
        ps.fail_usage(sys.argv[0], "TREVALLO_BATCH")
    cli = sys.argv[1]
    report = ps.CheckFailures()
    with tempfile.TemporaryDirectory(prefix="trevallo-gallery-") as work:
        outputs = []
        for template in TEMPLATES:
            output = os.path.join(work, template.replace(".", "_") + ".xlsx")
            result = ps.run_cli(cli, os.path.join(GALLERY, template), DATA, output)
            stderr = result.stderr.decode("utf-8", "replace").strip()
            if not report.equal(result.returncode, 0, template, f"exit code (stderr: {stderr!r})"):
                continue
            check_openpyxl(report, template, output)
            outputs.append((template, output))
        check_drawing_independent(report, cli, work)
        try:
            import office_session
        except ImportError as error:
            print(f"note: LibreOffice's Python bridge is not installed ({error}); only openpyxl checked")
            return report.finish("check_chart_gallery")
        if not office_session.office_available():
            print("note: LibreOffice (soffice) is not installed; only openpyxl checked")
            return report.finish("check_chart_gallery")
        with office_session.OfficeSession(lifetime=WHOLE_CHECK_TIMEOUT) as office:
            check_office(report, office, outputs)
    return report.finish("check_chart_gallery")


if __name__ == "__main__":
    sys.exit(main())
