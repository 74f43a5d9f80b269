#!/usr/bin/python3
"""Runs trevallo-batch with chart templates as users have them and reads the results back with
programs we did not write: an Excel 97-2003 .xlt whose chart sheet Spreadsheet::WriteExcel wrote,
and the same template saved by LibreOffice (.xltx, .xlt, .xls), its chart embedded in a worksheet.

openpyxl reads every result's chart parts element by element; LibreOffice (through UNO, when it
is installed) reads each chart as it draws it. The copies must keep the template's look: chart
type, line colour and weight, markers, fonts, gridlines, the value axis' number format, and lose
the legend. The look expected is the one tests/fixtures/templates/make_perl_templates.pl gives the
template; the LibreOffice-saved templates must drive the run to the same charts.

usage: check_chart_templates.py TREVALLO_BATCH
"""

import os
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

import openpyxl
from openpyxl.chartsheet import Chartsheet

import peer_support as ps
from check_openpyxl import NS, chart_parts, one, val

TEMPLATES_DIR = os.path.join(ps.SOURCE_DIR, "tests", "fixtures", "templates")
DATA = os.path.join(ps.SOURCE_DIR, "tests", "fixtures", "xlsx", "data3.xlsx")
WHOLE_CHECK_TIMEOUT = 900

# (template, worksheet that holds its chart, or None for a chart sheet)
TEMPLATES = [
    ("styled_line.xlt", None),
    ("lo_embedded.xltx", "模版图表"),
    ("lo_embedded.xlt", "模版图表"),
    ("lo_embedded.xls", "模版图表"),
]

# The template's look, as make_perl_templates.pl writes it.
LINE_COLOUR = 0x1F6FB4
MARKER_FILL = 0xF0C020
GRID_COLOUR = 0xA0A0A0
MINOR_GRID_COLOUR = 0xD8D8D8
PLOT_AREA = 0xF8F8E8
TITLE_FONT = ("Times New Roman", 16.0)
TITLE_COLOUR = 0x800040
TICK_FONT = ("Courier New", 9.0)
AXIS_TITLE_FONT = ("Verdana", 11.0)
NUMBER_FORMAT = "0.000"
# A medium line is 2 pt: 25400 EMU; LibreOffice writes its own 25200 (0.70 mm).
MEDIUM_WIDTHS_EMU = (25200, 25400)


def hex_of(colour):
    return f"{colour:06X}"


# --- openpyxl: the chart parts as written -------------------------------------------------------


def check_xml(report, where, xml, settings, number, sheet_name):
    root = ET.fromstring(xml)
    chart = one(root, "c:chart")
    plot = one(chart, "c:plotArea")
    line_chart = one(plot, "c:lineChart")
    if not report.check(line_chart is not None, where, "no line chart"):
        return
    first = line_chart.findall("c:ser", NS)[0]
    line = one(first, "c:spPr/a:ln")
    report.check(line is not None and int(line.get("w", "0")) in MEDIUM_WIDTHS_EMU, where,
                 "series line is not 2 pt")
    report.equal((val(line, "a:solidFill/a:srgbClr") or "").upper(), hex_of(LINE_COLOUR), where,
                 "series line colour")
    report.equal(val(first, "c:marker/c:symbol"), "diamond", where, "marker symbol")
    report.equal(val(first, "c:marker/c:size"), "7", where, "marker size")
    value_axis = one(plot, "c:valAx")
    report.equal((val(value_axis, "c:majorGridlines/c:spPr/a:ln/a:solidFill/a:srgbClr") or "").upper(),
                 hex_of(GRID_COLOUR), where, "major gridline colour")
    report.check(one(value_axis, "c:minorGridlines") is not None, where, "no minor gridlines")
    number_format = one(value_axis, "c:numFmt")
    report.equal(None if number_format is None else number_format.get("formatCode"), NUMBER_FORMAT,
                 where, "value axis number format")
    fonts = [latin.get("typeface") for latin in value_axis.iterfind("c:txPr//a:latin", NS)]
    report.check(TICK_FONT[0] in fonts, where, f"tick labels not in {TICK_FONT[0]}: {fonts}")
    report.check(one(chart, "c:legend") is None, where, "legend kept")
    rich = one(chart, "c:title/c:tx/c:rich")
    report.equal(None if rich is None else ps.text_of(rich, NS),
                 ps.chart_title(settings["title"], number, sheet_name), where, "chart title")
    # The size of the title's runs, from their own properties or their paragraph's defaults.
    sizes = {p.get("sz") for tag in ("a:rPr", "a:defRPr") for p in chart.iterfind(f"c:title//{tag}", NS)
             if p.get("sz") is not None}
    report.equal(sizes, {"1600"}, where, "title font size")


def check_openpyxl(report, label, output, stdout, embedded_in, template):
    settings = ps.effective({})
    names = openpyxl.load_workbook(DATA, read_only=True).sheetnames
    produced = openpyxl.load_workbook(output)
    report.equal(produced.sheetnames, [n for name in names for n in (name + "图", name)], label,
                 "sheet order")
    for name in names:
        sheet = produced[name + "图"] if name + "图" in produced.sheetnames else None
        report.check(isinstance(sheet, Chartsheet), label, f"{name}图 is no chart sheet")
        parsed = getattr(sheet, "_charts", [])
        report.check(len(parsed) == 1 and parsed[0].tagname == "lineChart", label,
                     f"openpyxl does not read one line chart in {name}图")
    note = [line for line in stdout.splitlines() if "嵌入图表" in line]
    if embedded_in is None:
        report.equal(note, [], label, "log lines about an embedded chart")
    else:
        report.check(note and template in note[0] and f"“{embedded_in}”" in note[0], label,
                     f"the log does not say which embedded chart was taken: {stdout!r}")
    with zipfile.ZipFile(output) as archive:
        parts = chart_parts(archive)
        for number, name in enumerate(names, start=int(settings["start_number"])):
            charts = parts.get(name + "图", [])
            where = f"{label}: {name}图"
            if report.equal(len(charts), 1, where, "charts in the chart sheet"):
                check_xml(report, where, archive.read(charts[0]), settings, number, name)


# --- LibreOffice: the charts as drawn ----------------------------------------------------------


def office_reading(document):
    """What LibreOffice makes of the first chart sheet's chart."""
    sheet = document.Sheets.getByIndex(0)
    chart = sheet.Charts.getByIndex(0).EmbeddedObject
    system = chart.getFirstDiagram().getCoordinateSystems()[0]
    chart_type = system.getChartTypes()[0]
    series = chart_type.getDataSeries()[0]
    y_axis = system.getAxisByDimension(1, 0)
    grid = y_axis.getGridProperties()
    minor = y_axis.getSubGridProperties()[0]
    title = chart.getTitleObject().getText()[0]
    y_title = y_axis.getTitleObject().getText()[0]
    number_format = y_axis.NumberFormat
    return {
        "chart type": chart_type.getChartType(),
        "line colour": series.Color,
        "line width": series.LineWidth,
        "marker": (series.Symbol.Style.value, series.Symbol.StandardSymbol),
        "marker size": series.Symbol.Size.Width,
        "marker fill": series.Symbol.FillColor,
        "major grid": (grid.Show, grid.LineColor, grid.LineStyle.value),
        "minor grid": (minor.Show, minor.LineColor, minor.LineStyle.value),
        "tick font": (y_axis.CharFontName, y_axis.CharHeight),
        "number format": document.NumberFormats.getByKey(number_format).FormatString,
        "title font": (title.CharFontName, title.CharHeight),
        "title bold": title.CharWeight >= 150,
        "title colour": title.CharColor,
        "axis title font": (y_title.CharFontName, y_title.CharHeight),
        "axis title italic": y_title.CharPosture.value == "ITALIC",
        "legend": chart.HasLegend,
        "plot area": chart.getFirstDiagram().Wall.FillColor,
    }


# LibreOffice's own saves keep the look but not every detail: it writes its own marker fill (the
# line colour) and font records (its substitute for Times New Roman and Verdana in a .xls/.xlt),
# and drops the font colours. The rest must match the chart sheet's copies.
SAME_AS_CHART_SHEET = ["chart type", "marker", "marker size", "major grid", "tick font",
                       "number format", "title bold", "axis title italic", "legend", "plot area"]


def check_office(report, office, outputs):
    readings = {}
    for label, output in outputs:
        document = office.load(output)
        try:
            readings[label] = office_reading(document)
        finally:
            document.close(True)
    reference = readings.get("styled_line.xlt")
    if report.check(reference is not None, "LibreOffice", "no reading of the chart sheet's copies"):
        expected = {
            "chart type": "com.sun.star.chart2.LineChartType",
            "line colour": LINE_COLOUR,
            "marker": ("STANDARD", 1),  # 1: diamond
            "marker size": 247,  # 7 pt in 1/100 mm
            "marker fill": MARKER_FILL,
            "major grid": (True, GRID_COLOUR, "DASH"),
            "minor grid": (True, MINOR_GRID_COLOUR, "DASH"),
            "tick font": TICK_FONT,
            "number format": NUMBER_FORMAT,
            "title font": TITLE_FONT,
            "title bold": True,
            "title colour": TITLE_COLOUR,
            "axis title font": AXIS_TITLE_FONT,
            "axis title italic": True,
            "legend": False,
            "plot area": PLOT_AREA,
        }
        for key, value in expected.items():
            report.equal(reference[key], value, "LibreOffice: styled_line.xlt", key)
        report.check(abs(reference["line width"] - 71) <= 1, "LibreOffice: styled_line.xlt",
                     f"line width {reference['line width']} is not 2 pt")
    for label, reading in readings.items():
        if label == "styled_line.xlt" or reference is None:
            continue
        where = f"LibreOffice: {label}"
        for key in SAME_AS_CHART_SHEET:
            report.equal(reading[key], reference[key], where, key)
        report.equal(reading["line colour"], LINE_COLOUR, where, "line colour")
        report.check(abs(reading["line width"] - 71) <= 1, where,
                     f"line width {reading['line width']} is not 2 pt")
        report.equal(reading["title font"][1], TITLE_FONT[1], where, "title font size")
        if label.endswith(".xltx"):
            report.equal(reading["title font"], TITLE_FONT, where, "title font")
            report.equal(reading["axis title font"], AXIS_TITLE_FONT, where, "axis title font")


def main():
    if len(sys.argv) != 2:
        ps.fail_usage(sys.argv[0], "TREVALLO_BATCH")
    cli = sys.argv[1]
    report = ps.CheckFailures()
    with tempfile.TemporaryDirectory(prefix="trevallo-templates-") as work:
        outputs = []
        for template, embedded_in in TEMPLATES:
            output = os.path.join(work, template.replace(".", "_") + ".xlsx")
            result = ps.run_cli(cli, os.path.join(TEMPLATES_DIR, template), DATA, output)
            stderr = result.stderr.decode("utf-8", "replace").strip()
            if not report.equal(result.returncode, 0, template, f"exit code (stderr: {stderr!r})"):
                continue
            check_openpyxl(report, template, output, result.stdout.decode("utf-8", "replace"),
                           embedded_in, template)
            outputs.append((template, output))

        # A template without any chart fails, naming the template.
        output = os.path.join(work, "no-chart.xlsx")
        result = ps.run_cli(cli, DATA, DATA, output)
        stderr = result.stderr.decode("utf-8", "replace")
        report.equal(result.returncode, 1, "template without a chart", "exit code")
        report.check("data3.xlsx" in stderr and "没有图表" in stderr, "template without a chart",
                     f"the message does not name the template: {stderr!r}")
        report.check(not os.path.exists(output), "template without a chart", "a result was written")

        try:
            import office_session
        except ImportError as error:
            print(f"note: LibreOffice's Python bridge is not installed ({error}); only openpyxl checked")
            return report.finish("check_chart_templates")
        if not office_session.office_available():
            print("note: LibreOffice (soffice) is not installed; only openpyxl checked")
            return report.finish("check_chart_templates")
        with office_session.OfficeSession(lifetime=WHOLE_CHECK_TIMEOUT) as office:
            check_office(report, office, outputs)
    return report.finish("check_chart_templates")


if __name__ == "__main__":
    sys.exit(main())
