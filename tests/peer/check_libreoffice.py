#!/usr/bin/python3
"""Runs trevallo-batch on the samples and on a workbook of edge cases, loads every result in a
headless LibreOffice through UNO and reads each chart back as LibreOffice understood it: the chart
kind, the axis scales and date units, the crossings, the series ranges, the titles and the legend.

usage: check_libreoffice.py TREVALLO_BATCH
Exits with 77 (skipped) when LibreOffice or its Python bridge is not installed.
"""

import os
import sys
import tempfile

import peer_support as ps

SKIPPED = 77
# However LibreOffice misbehaves, its soffice is ended after this time, so the check cannot hang.
WHOLE_CHECK_TIMEOUT = 900

DATE_AXIS = 4  # com.sun.star.chart2.AxisType.DATE
LINE_CHART = "com.sun.star.chart2.LineChartType"
TEMPLATE_LINE_COLOUR = 0xC00000
TEMPLATE_LINE_WIDTH = 53  # 1.5 pt in 1/100 mm, as LibreOffice converts it


def parse_office_range(text):
    """Splits "$'UP''4 左岸'.$B$2:$B$8000" or "$EX1.$B$2:$B$8000" into (sheet name, address)."""
    if text is None:
        raise ValueError("no range")
    body = text[1:] if text.startswith("$") else text
    if body.startswith("'"):
        name, index = [], 1
        while index < len(body):
            if body[index] == "'":
                if body[index + 1 : index + 2] == "'":
                    name.append("'")
                    index += 2
                    continue
                break
            name.append(body[index])
            index += 1
        else:
            raise ValueError(f"unterminated sheet name in {text!r}")
        rest = body[index + 1 :]
        sheet = "".join(name)
    else:
        sheet, _, rest = body.partition(".")
        rest = "." + rest
    if not rest.startswith("."):
        raise ValueError(f"no '.' after the sheet name in {text!r}")
    return sheet, rest[1:]


def literal_text(representation):
    """A literal label as LibreOffice shows it: "text" with doubled quotes inside."""
    if representation and len(representation) >= 2 and representation[0] == representation[-1] == '"':
        return representation[1:-1].replace('""', '"')
    return representation


def title_of(owner):
    title = owner.getTitleObject()
    if title is None:
        return None
    return "".join(part.String for part in title.getText())


def check_chart(report, where, chart, sheet_name, settings, number, scale, last_row):
    report.equal(chart.HasLegend, False, where, "legend shown")
    report.equal(title_of(chart), ps.chart_title(settings["title"], number, sheet_name), where, "chart title")
    coordinate_system = chart.getFirstDiagram().getCoordinateSystems()[0]
    chart_types = coordinate_system.getChartTypes()
    report.equal([t.getChartType() for t in chart_types], [LINE_CHART], where, "chart types")
    x_axis = coordinate_system.getAxisByDimension(0, 0)
    y_axis = coordinate_system.getAxisByDimension(1, 0)
    report.equal(title_of(x_axis), settings["x_title"], where, "category axis title")
    report.equal(title_of(y_axis), settings["y_title"], where, "value axis title")

    start = ps.serial_of_date_text(settings["start_date"])
    end = ps.serial_of_date_text(settings["end_date"])
    unit = ps.UNIT_CODES[settings["unit"]]
    interval = float(settings["interval"])
    x_scale = x_axis.getScaleData()
    report.equal(x_scale.AxisType, DATE_AXIS, where, "category axis type (4: date)")
    report.number(x_scale.Minimum, start, where, "date axis minimum")
    report.number(x_scale.Maximum, end, where, "date axis maximum")
    for what, time_interval in (
        ("major", x_scale.TimeIncrement.MajorTimeInterval),
        ("minor", x_scale.TimeIncrement.MinorTimeInterval),
    ):
        if report.check(time_interval is not None, where, f"date axis has no {what} time interval"):
            report.number(time_interval.Number, interval, where, f"date axis {what} interval")
            report.equal(time_interval.TimeUnit, unit, where, f"date axis {what} time unit")
    categories = x_scale.Categories
    try:
        report.equal(parse_office_range(categories.getValues().SourceRangeRepresentation),
                     (sheet_name, f"$A$2:$A${last_row}"), where, "category range")
    except (AttributeError, ValueError) as error:
        report.check(False, where, f"category range: {error}")

    series = chart_types[0].getDataSeries() if chart_types else ()
    if report.check(len(series) >= 1, where, "no data series"):
        first = series[0]
        values = [s for s in first.getDataSequences() if s.getValues().Role == "values-y"]
        if report.equal(len(values), 1, where, "value sequences of the first series"):
            try:
                report.equal(parse_office_range(values[0].getValues().SourceRangeRepresentation),
                             (sheet_name, f"$B$2:$B${last_row}"), where, "value range")
            except ValueError as error:
                report.check(False, where, f"value range: {error}")
            label = values[0].getLabel()
            report.equal(literal_text(label.SourceRangeRepresentation) if label else None,
                         settings["y_title"], where, "series name")
        report.equal(first.Color, TEMPLATE_LINE_COLOUR, where, "series colour of the template")
        report.equal(first.LineWidth, TEMPLATE_LINE_WIDTH, where, "series line width of the template")

    y_scale = y_axis.getScaleData()
    if scale is None:
        report.equal(y_scale.Minimum, None, where, "automatic value axis minimum")
        report.equal(y_scale.Maximum, None, where, "automatic value axis maximum")
        report.equal(y_scale.IncrementData.Distance, None, where, "automatic value axis major unit")
        report.equal(x_axis.CrossoverPosition.value, "START", where, "date axis crossing of an automatic scale")
    else:
        report.number(y_scale.Minimum, scale["min"], where, "value axis minimum")
        report.number(y_scale.Maximum, scale["max"], where, "value axis maximum")
        report.number(y_scale.IncrementData.Distance, scale["major"], where, "value axis major unit")
        report.equal(x_axis.CrossoverPosition.value, "VALUE", where, "date axis crossing kind")
        report.number(x_axis.CrossoverValue, scale["min"], where, "date axis crosses the value axis at")
    report.equal(y_axis.CrossoverPosition.value, "VALUE", where, "value axis crossing kind")
    report.number(y_axis.CrossoverValue, start, where, "value axis crosses the date axis at")


def check_cells(report, label, output, expected_path):
    """A data workbook that LibreOffice wrote keeps its values, and its dates stay dates."""
    import openpyxl

    produced = openpyxl.load_workbook(output, read_only=True)
    expected = openpyxl.load_workbook(expected_path, read_only=True)
    for name in expected.sheetnames:
        if name not in produced.sheetnames:
            continue  # the sheet order check reports it
        want = [row for row in expected[name].iter_rows(max_col=2, values_only=True)]
        got = [row for row in produced[name].iter_rows(max_col=2, values_only=True)]
        report.equal(got, want, label, f"cells of {name}")
    produced.close()
    expected.close()


def check_run(report, office, cli, label, data, settings, work, expected_path=None):
    """Runs the command on data; the sheets and values that the charts must show are read from
    expected_path (the workbook that data was converted from), or from data itself."""
    import openpyxl

    output = os.path.join(work, label + ".xlsx")
    result = ps.run_cli(cli, os.path.join(ps.SAMPLES_DIR, "template.xltx"), data, output, settings)
    stderr = result.stderr.decode("utf-8", "replace").strip()
    if not report.equal(result.returncode, ps.expected_exit_code(expected_path or data), label,
                        f"exit code (stderr: {stderr!r})"):
        return
    settings = ps.effective(settings)
    if expected_path is not None:
        check_cells(report, label, output, expected_path)
    source = openpyxl.load_workbook(expected_path or data, read_only=True, data_only=True)
    names = source.sheetnames
    extremes = {}
    last_rows = {}
    for name in names:
        column = [row[0] for row in source[name].iter_rows(min_row=2, min_col=2, max_col=2, values_only=True)]
        extremes[name] = ps.extremes(column)
        # The chart reaches the last used row, and A2:A8000 when the data fits in it.
        last_rows[name] = max(source[name].max_row or 0, 8000)
    source.close()

    document = office.load(output)
    try:
        sheets = document.Sheets
        loaded = [sheets.getByIndex(i) for i in range(sheets.Count)]
        report.equal([s.Name for s in loaded], [n for name in names for n in (name + "图", name)], label,
                     "sheet order")
        by_name = {s.Name: s for s in loaded}
        number = int(settings["start_number"])
        for name in names:
            where = f"{label}: {name}图"
            if name in by_name:
                report.equal(by_name[name].Charts.Count, 0, label, f"charts in the worksheet {name}")
            chart_sheet = by_name.get(name + "图")
            if report.check(chart_sheet is not None, where, "missing") and report.equal(
                chart_sheet.Charts.Count, 1, where, "charts in the chart sheet"
            ):
                chart = chart_sheet.Charts.getByIndex(0).EmbeddedObject
                scale = ps.value_axis_expectation(*extremes[name])
                check_chart(report, where, chart, name, settings, number, scale, last_rows[name])
            number += 1
    finally:
        document.close(True)


def main():
    if len(sys.argv) != 2:
        ps.fail_usage(sys.argv[0], "TREVALLO_BATCH")
    try:
        import office_session
    except ImportError as error:
        print(f"SKIP: LibreOffice's Python bridge is not installed ({error}); scripts/setup.sh --peer installs it")
        return SKIPPED
    if not office_session.office_available():
        print("SKIP: LibreOffice (soffice) is not installed; scripts/setup.sh --peer installs it")
        return SKIPPED
    from check_openpyxl import write_edge_workbook

    cli = sys.argv[1]
    report = ps.CheckFailures()
    with tempfile.TemporaryDirectory(prefix="trevallo-libreoffice-") as work:
        edge = os.path.join(work, "edge-data.xlsx")
        write_edge_workbook(edge)
        sample = os.path.join(ps.SAMPLES_DIR, "data.xlsx")
        runs = [
            ("sample-defaults", sample, {}),
            # No double quote in this series name: LibreOffice 7.4 misreads one in a literal name
            # (the openpyxl check covers it).
            ("sample-months", sample, {"unit": "月", "interval": "3", "start_date": "2001-7-1",
                                       "start_number": "10", "y_title": "渗压 <kPa> & A's"}),
            ("edge-days", edge, {"unit": "日", "interval": "90", "end_date": "2021-12-31"}),
        ]
        with office_session.OfficeSession(lifetime=WHOLE_CHECK_TIMEOUT) as office:
            for label, data, settings in runs:
                check_run(report, office, cli, label, data, settings, work)
            # The sample data as LibreOffice writes it, legacy and OOXML: other writers' files.
            for label, extension, filter_name in (
                ("libreoffice-xls", "xls", "MS Excel 97"),
                ("libreoffice-xlsx", "xlsx", "Calc MS Excel 2007 XML"),
            ):
                converted = os.path.join(work, f"data-{label}.{extension}")
                office.convert(sample, converted, filter_name)
                check_run(report, office, cli, label, converted, {}, work, expected_path=sample)
    return report.finish("check_libreoffice")


if __name__ == "__main__":
    sys.exit(main())
