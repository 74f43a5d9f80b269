#!/usr/bin/python3
"""Runs trevallo-batch on the samples and on a workbook of edge cases, then reads every result with
openpyxl (sheets, kinds, cells) and reads each chart's own XML part element by element.

usage: check_openpyxl.py TREVALLO_BATCH
"""

import datetime
import os
import posixpath
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

import openpyxl
import xlsxwriter
from openpyxl.chartsheet import Chartsheet
from openpyxl.worksheet.worksheet import Worksheet

import peer_support as ps

NS = {
    "c": "http://schemas.openxmlformats.org/drawingml/2006/chart",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "rel": "http://schemas.openxmlformats.org/package/2006/relationships",
}
R_ID = f"{{{NS['r']}}}id"

# The template's look, as make_samples.py draws its first chart sheet.
TEMPLATE_LINE_WIDTH = "19050"
TEMPLATE_LINE_COLOUR = "C00000"


# --- reading the package ------------------------------------------------------------------------------


def relationships(archive, part):
    folder, name = posixpath.split(part)
    rels_name = posixpath.join(folder, "_rels", name + ".rels")
    if rels_name not in archive.namelist():
        return {}
    root = ET.fromstring(archive.read(rels_name))
    result = {}
    for rel in root.findall("rel:Relationship", NS):
        target = rel.get("Target")
        if target.startswith("/"):
            resolved = target[1:]
        else:
            resolved = posixpath.normpath(posixpath.join(folder, target))
        result[rel.get("Id")] = (rel.get("Type").rsplit("/", 1)[-1], resolved)
    return result


def chart_parts(archive):
    """{chart sheet name: path of its chart part}, found through the relationships, as a reader
    that does not know our writer must find them."""
    workbook_rels = relationships(archive, "xl/workbook.xml")
    workbook = ET.fromstring(archive.read("xl/workbook.xml"))
    result = {}
    for sheet in workbook.findall("m:sheets/m:sheet", NS):
        kind, part = workbook_rels[sheet.get(R_ID)]
        if kind != "chartsheet":
            continue
        chartsheet = ET.fromstring(archive.read(part))
        drawing = chartsheet.find("m:drawing", NS)
        _, drawing_part = relationships(archive, part)[drawing.get(R_ID)]
        charts = [p for k, p in relationships(archive, drawing_part).values() if k == "chart"]
        result[sheet.get("name")] = charts
    return result


# --- the package as a whole ------------------------------------------------------------------------

SAMPLE_TEMPLATE = os.path.join(ps.SAMPLES_DIR, "template.xltx")
WORKBOOK_CONTENT_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"
CONTENT_TYPES_NS = "{http://schemas.openxmlformats.org/package/2006/content-types}"


def check_package(report, label, archive):
    """Every part has a content type, every content type override and every internal relationship
    names a part that exists: the things Excel "repairs" a file for."""
    names = archive.namelist()
    report.equal(len(names), len(set(names)), label, "number of distinct zip entries")
    types = ET.fromstring(archive.read("[Content_Types].xml"))
    defaults = {e.get("Extension").lower(): e.get("ContentType") for e in types.iter(CONTENT_TYPES_NS + "Default")}
    overrides = {e.get("PartName"): e.get("ContentType") for e in types.iter(CONTENT_TYPES_NS + "Override")}
    parts = [n for n in names if n != "[Content_Types].xml" and not n.endswith("/")]
    for name in parts:
        extension = name.rsplit(".", 1)[-1].lower()
        report.check("/" + name in overrides or extension in defaults, label, f"{name} has no content type")
    for part_name in overrides:
        report.check(part_name[1:] in names, label, f"content type for the missing part {part_name}")
    report.equal(overrides.get("/xl/workbook.xml"), WORKBOOK_CONTENT_TYPE, label, "workbook content type")
    for rels in (n for n in parts if n.endswith(".rels")):
        folder = posixpath.dirname(posixpath.dirname(rels))
        for rel in ET.fromstring(archive.read(rels)).findall("rel:Relationship", NS):
            if rel.get("TargetMode") == "External":
                continue
            target = rel.get("Target")
            resolved = target[1:] if target.startswith("/") else posixpath.normpath(posixpath.join(folder, target))
            report.check(resolved in names, label, f"{rels}: {rel.get('Id')} points at the missing part {resolved}")


# The parts that list the sheets: adding chart sheets must change them.
SHEET_LIST_PARTS = {"[Content_Types].xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "docProps/app.xml"}


def check_parts_kept(report, label, archive, data):
    """The run adds chart sheets and changes nothing else: every other part of the data workbook
    is in the result byte for byte."""
    with zipfile.ZipFile(data) as original:
        for name in original.namelist():
            if name in SHEET_LIST_PARTS:
                continue
            if report.check(name in archive.namelist(), label, f"part {name} of the data workbook is gone"):
                report.check(archive.read(name) == original.read(name), label, f"part {name} changed")


CHART_STYLE_REL = "http://schemas.microsoft.com/office/2011/relationships/chartStyle"
CHART_COLORS_REL = "http://schemas.microsoft.com/office/2011/relationships/chartColorStyle"
CHART_STYLE = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<cs:chartStyle xmlns:cs="http://schemas.microsoft.com/office/drawing/2012/chartStyle" '
    'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" id="227"/>'
)
CHART_COLORS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<cs:colorStyle xmlns:cs="http://schemas.microsoft.com/office/drawing/2012/chartStyle" '
    'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" meth="cycle" id="10">'
    '<a:schemeClr val="accent2"/></cs:colorStyle>'
)


def write_template_with_chart_parts(source, target):
    """The sample template with the chart style and colour parts that Excel 2013 and later give
    each chart; a copied chart must take them along."""
    with zipfile.ZipFile(source) as original, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
        for info in original.infolist():
            data = original.read(info.filename)
            if info.filename == "[Content_Types].xml":
                data = data.replace(
                    b"</Types>",
                    b'<Override PartName="/xl/charts/style1.xml" ContentType="application/vnd.ms-office.chartstyle+xml"/>'
                    b'<Override PartName="/xl/charts/colors1.xml" '
                    b'ContentType="application/vnd.ms-office.chartcolorstyle+xml"/></Types>',
                )
            out.writestr(info, data)
        out.writestr("xl/charts/style1.xml", CHART_STYLE)
        out.writestr("xl/charts/colors1.xml", CHART_COLORS)
        out.writestr(
            "xl/charts/_rels/chart1.xml.rels",
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="rId2" Type="{CHART_COLORS_REL}" Target="colors1.xml"/>'
            f'<Relationship Id="rId1" Type="{CHART_STYLE_REL}" Target="style1.xml"/>'
            "</Relationships>",
        )


def check_chart_side_parts(report, label, archive, template):
    """Each copied chart has its own relationships to a style part and a colour part that hold
    what the template's chart had."""
    for sheet, charts in chart_parts(archive).items():
        for chart in charts:
            folder, name = posixpath.split(chart)
            rels_name = posixpath.join(folder, "_rels", name + ".rels")
            if not report.check(rels_name in archive.namelist(), label, f"{sheet}: {chart} has no relationships"):
                continue
            targets = {}
            for rel in ET.fromstring(archive.read(rels_name)).findall("rel:Relationship", NS):
                targets[rel.get("Type")] = posixpath.normpath(posixpath.join(folder, rel.get("Target")))
            for kind, content in ((CHART_STYLE_REL, CHART_STYLE), (CHART_COLORS_REL, CHART_COLORS)):
                part = targets.get(kind)
                if report.check(part in archive.namelist(), label, f"{sheet}: no {kind.rsplit('/', 1)[1]} part"):
                    report.equal(archive.read(part).decode("utf-8"), content, label,
                                 f"{sheet}: content of {part}")


# --- the edge-case workbook -------------------------------------------------------------------------


def write_edge_workbook(path):
    """Measuring points that each corner the scale or the ranges: rows beyond 8000, a decimal tie,
    no readings, a range so small the axis would cut the top off, cells that are not numbers."""
    workbook = xlsxwriter.Workbook(path)
    date_format = workbook.add_format({"num_format": "yyyy/m/d"})
    start = datetime.datetime(2000, 1, 1)

    def sheet_with(name, values, first_date=start, step_days=30):
        sheet = workbook.add_worksheet(name)
        sheet.write_row(0, 0, ["日期", "测值"])
        for index, value in enumerate(values):
            row = index + 1
            sheet.write_datetime(row, 0, first_date + datetime.timedelta(days=step_days * index), date_format)
            if isinstance(value, tuple):  # (formula, cached result)
                sheet.write_formula(row, 1, value[0], None, value[1])
            elif value is not None:
                sheet.write(row, 1, value)
        return sheet

    # Rows 2 to 8000 hold 0..10, the last of them the maximum; the two rows after 8000 are
    # charted too, and the scale covers them.
    tail = [5.0] * 7999
    tail[0] = 0.0
    tail[-1] = 10.0
    tail += [5000.0, -5000.0]
    sheet_with("Tail", tail, step_days=1)
    sheet_with("Tie", [0, 0.5, 1.05, 0.7])
    sheet_with("Empty", [])
    sheet_with("Short", [0.0, 0.042, 0.01])
    # A logical value, a number typed as text, a blank and a formula whose cached result counts:
    # the numbers are 3.2 .. 6.25.
    sheet_with("Mixed (x)", [3.2, True, "12", None, 5.7, 4.1, ("=B2+3.05", 6.25)])
    workbook.close()


# --- expectations -----------------------------------------------------------------------------------


def last_chart_row(sheet):
    """The chart reaches the last used row, and A2:A8000 when the data fits in it."""
    return max(sheet.max_row, 8000)


def column_b(sheet):
    return [sheet.cell(row=row, column=2).value for row in range(2, sheet.max_row + 1)]


def sheet_cells(sheet):
    return [
        [(cell.value, cell.number_format) for cell in row]
        for row in sheet.iter_rows(min_row=1, max_row=sheet.max_row, max_col=sheet.max_column)
    ]


# --- the checks of one chart ----------------------------------------------------------------------


def one(parent, path):
    found = parent.findall(path, NS)
    return found[0] if len(found) == 1 else None


def val(parent, path):
    element = one(parent, path)
    return None if element is None else element.get("val")


def check_series(report, where, plot, sheet_name, settings, last_row):
    series = plot.findall("c:ser", NS)
    if not report.check(series, where, "the chart has no series"):
        return
    first = series[0]
    for tag, address in (("c:cat", f"$A$2:$A${last_row}"), ("c:val", f"$B$2:$B${last_row}")):
        formula = one(first, f"{tag}/c:numRef/c:f")
        if not report.check(formula is not None, where, f"first series has no {tag} number reference"):
            continue
        try:
            reference = ps.parse_reference(formula.text)
        except ValueError as error:
            report.check(False, where, f"first series {tag}: {error}")
            continue
        report.equal(reference, (sheet_name, address), where, f"first series {tag} reference")
    name = one(first, "c:tx/c:v")
    if name is None:
        name = one(first, "c:tx/c:strRef/c:strCache/c:pt/c:v")
    report.equal(None if name is None else name.text, settings["y_title"], where, "first series name")
    # The source is rebound to the chart's own worksheet: nothing may still point at the template.
    for formula in plot.iter(f"{{{NS['c']}}}f"):
        try:
            target = ps.parse_reference(formula.text)[0]
        except ValueError as error:
            report.check(False, where, str(error))
            continue
        report.equal(target, sheet_name, where, f"sheet of the series reference {formula.text}")
    # The template's line and markers stay.
    line = one(first, "c:spPr/a:ln")
    report.check(
        line is not None
        and line.get("w") == TEMPLATE_LINE_WIDTH
        and val(line, "a:solidFill/a:srgbClr") == TEMPLATE_LINE_COLOUR,
        where,
        "first series lost the template's line (1.5 pt, C00000)",
    )
    report.equal(val(first, "c:marker/c:symbol"), "diamond", where, "marker symbol")
    report.equal(val(first, "c:marker/c:size"), "5", where, "marker size")


def title_text(report, where, owner, what):
    title = one(owner, "c:title")
    if not report.check(title is not None, where, f"no {what}"):
        return None, None
    rich = one(title, "c:tx/c:rich")
    if not report.check(rich is not None, where, f"{what} holds no text"):
        return None, title
    return ps.text_of(rich, NS), title


def has_font(element, size, typeface):
    for tag in ("rPr", "defRPr"):
        for props in element.iter(f"{{{NS['a']}}}{tag}"):
            latin = props.find("a:latin", NS)
            if props.get("sz") == size and latin is not None and latin.get("typeface") == typeface:
                return True
    return False


def check_axes(report, where, plot, settings, scale):
    axis_ids = [e.get("val") for e in plot.findall("c:lineChart/c:axId", NS)]
    axes = {}
    for axis in list(plot):
        if axis.tag.split("}")[1] in ("catAx", "dateAx", "valAx", "serAx"):
            axes[val(axis, "c:axId")] = axis
    primary = [axes.get(i) for i in axis_ids]
    if not report.check(len(primary) == 2 and None not in primary, where, f"axes {axis_ids} not found"):
        return
    date_axis, value_axis = primary
    report.equal(date_axis.tag, f"{{{NS['c']}}}dateAx", where, "category axis kind")
    report.equal(value_axis.tag, f"{{{NS['c']}}}valAx", where, "value axis kind")

    text, title = title_text(report, where, date_axis, "category axis title")
    report.equal(text, settings["x_title"], where, "category axis title")
    if title is not None:
        report.check(has_font(title, "1000", "宋体"), where, "category axis title lost the template font")
    text, title = title_text(report, where, value_axis, "value axis title")
    report.equal(text, settings["y_title"], where, "value axis title")

    start = ps.serial_of_date_text(settings["start_date"])
    end = ps.serial_of_date_text(settings["end_date"])
    unit = ps.TIME_UNIT_NAMES[ps.UNIT_CODES[settings["unit"]]]
    report.number(val(date_axis, "c:scaling/c:min"), start, where, "date axis minimum")
    report.number(val(date_axis, "c:scaling/c:max"), end, where, "date axis maximum")
    report.equal(val(date_axis, "c:scaling/c:orientation"), "minMax", where, "date axis orientation")
    report.number(val(date_axis, "c:majorUnit"), settings["interval"], where, "date axis major unit")
    report.equal(val(date_axis, "c:majorTimeUnit"), unit, where, "date axis major time unit")
    report.number(val(date_axis, "c:minorUnit"), settings["interval"], where, "date axis minor unit")
    report.equal(val(date_axis, "c:minorTimeUnit"), unit, where, "date axis minor time unit")
    number_format = one(date_axis, "c:numFmt")
    report.equal(None if number_format is None else number_format.get("formatCode"), "yyyy", where,
                 "date axis number format of the template")
    # The value axis crosses the date axis at the start date.
    report.number(val(value_axis, "c:crossesAt"), start, where, "value axis crossing on the date axis")
    report.equal(one(value_axis, "c:crosses"), None, where, "value axis c:crosses beside c:crossesAt")

    report.equal(val(value_axis, "c:scaling/c:orientation"), "minMax", where, "value axis orientation")
    report.equal(one(value_axis, "c:scaling/c:logBase"), None, where, "value axis log base (linear scale)")
    report.equal(one(value_axis, "c:dispUnits"), None, where, "value axis display units")
    report.equal(one(value_axis, "c:minorUnit"), None, where, "value axis minor unit (automatic)")
    if scale is None:
        # Left to the application: no fixed bounds, and the date axis crosses at the minimum.
        report.equal(one(value_axis, "c:scaling/c:min"), None, where, "automatic value axis minimum")
        report.equal(one(value_axis, "c:scaling/c:max"), None, where, "automatic value axis maximum")
        report.equal(one(value_axis, "c:majorUnit"), None, where, "automatic value axis major unit")
        report.equal(val(date_axis, "c:crosses"), "min", where, "date axis crossing of an automatic scale")
        report.equal(one(date_axis, "c:crossesAt"), None, where, "date axis c:crossesAt of an automatic scale")
    else:
        report.number(val(value_axis, "c:scaling/c:min"), scale["min"], where, "value axis minimum")
        report.number(val(value_axis, "c:scaling/c:max"), scale["max"], where, "value axis maximum")
        report.number(val(value_axis, "c:majorUnit"), scale["major"], where, "value axis major unit")
        report.number(val(date_axis, "c:crossesAt"), scale["min"], where, "date axis crossing on the value axis")
        report.equal(one(date_axis, "c:crosses"), None, where, "date axis c:crosses beside c:crossesAt")

    gridlines = one(value_axis, "c:majorGridlines")
    report.check(
        gridlines is not None
        and val(gridlines, "c:spPr/a:ln/a:solidFill/a:srgbClr") == "BFBFBF"
        and val(gridlines, "c:spPr/a:ln/a:prstDash") == "dash",
        where,
        "value axis lost the template's dashed grey gridlines",
    )
    for name, axis in (("date", date_axis), ("value", value_axis)):
        labels = one(axis, "c:txPr")
        report.check(labels is not None and has_font(labels, "900", "Arial"), where,
                     f"{name} axis labels lost the template font")


def check_chart(report, where, xml, sheet_name, settings, number, scale, last_row):
    root = ET.fromstring(xml)
    chart = one(root, "c:chart")
    if not report.check(chart is not None, where, "no c:chart"):
        return
    plot = one(chart, "c:plotArea")
    kinds = [e.tag.split("}")[1] for e in plot if e.tag.endswith("Chart")]
    report.equal(kinds, ["lineChart"], where, "chart kinds (the template's first chart sheet is a line chart)")
    if kinds != ["lineChart"]:
        return
    report.equal(one(chart, "c:legend"), None, where, "legend")
    text, title = title_text(report, where, chart, "chart title")
    report.equal(text, ps.chart_title(settings["title"], number, sheet_name), where, "chart title")
    if title is not None:
        report.check(has_font(title, "1400", "黑体"), where, "chart title lost the template font")
    check_series(report, where, one(plot, "c:lineChart"), sheet_name, settings, last_row)
    check_axes(report, where, plot, settings, scale)
    report.equal(val(plot, "c:spPr/a:solidFill/a:srgbClr"), "F7F9FC", where, "plot area fill of the template")
    report.equal(val(root, "c:spPr/a:ln/a:solidFill/a:srgbClr"), "1F4E79", where, "chart area border of the template")


# --- one run ------------------------------------------------------------------------------------------


def check_run(report, cli, label, data, settings, work, template=SAMPLE_TEMPLATE):
    output = os.path.join(work, label + ".xlsx")
    result = ps.run_cli(cli, template, data, output, settings)
    stdout = result.stdout.decode("utf-8", "replace")
    stderr = result.stderr.decode("utf-8", "replace")
    if not report.equal(result.returncode, ps.expected_exit_code(data), label,
                        f"exit code (stderr: {stderr.strip()!r})"):
        return
    for sheet in ps.numberless_sheets(data):
        report.check(f"警告：工作表“{sheet}”" in stderr, label, f"no warning of the empty chart of {sheet}")
    lines = [line for line in stdout.splitlines() if line.strip()]
    report.check(lines, label, "no closing log line on stdout")
    if not report.check(os.path.isfile(output), label, "no output file"):
        return
    check_output(report, label, output, data, settings, template)


def check_output(report, label, output, data, settings, template=SAMPLE_TEMPLATE):
    """Checks a result workbook of a run on `data` and `template` with `settings`."""
    settings = ps.effective(settings)

    source = openpyxl.load_workbook(data)
    # The worksheet functions see a formula's cached result, not its text.
    cached = openpyxl.load_workbook(data, data_only=True)
    produced = openpyxl.load_workbook(output)
    names = source.sheetnames
    expected_order = [n for name in names for n in (name + "图", name)]
    report.equal(produced.sheetnames, expected_order, label, "sheet order")
    for name in names:
        report.check(isinstance(produced[name], Worksheet), label, f"{name} is no worksheet")
        if name + "图" in produced.sheetnames:
            chart_sheet = produced[name + "图"]
            report.check(isinstance(chart_sheet, Chartsheet), label, f"{name}图 is no chart sheet")
            parsed = getattr(chart_sheet, "_charts", [])
            report.check(len(parsed) == 1 and parsed[0].tagname == "lineChart", label,
                         f"openpyxl does not read one line chart in {name}图")
        if name in produced.sheetnames:
            # The run changes no cell, number format or column width of a worksheet.
            report.check(sheet_cells(produced[name]) == sheet_cells(source[name]), label,
                         f"cells of {name} changed")
            for column in ("A", "B"):
                report.equal(produced[name].column_dimensions[column].width,
                             source[name].column_dimensions[column].width, label, f"width of {name}!{column}")

    with zipfile.ZipFile(output) as archive:
        check_package(report, label, archive)
        check_parts_kept(report, label, archive, data)
        if template != SAMPLE_TEMPLATE:
            check_chart_side_parts(report, label, archive, template)
        parts = chart_parts(archive)
        all_parts = [p for charts in parts.values() for p in charts]
        report.equal(len(set(all_parts)), len(all_parts), label, "chart parts shared between chart sheets")
        number = int(settings["start_number"])
        for name in names:
            where = f"{label}: {name}图"
            charts = parts.get(name + "图", [])
            if not report.equal(len(charts), 1, where, "number of charts in the chart sheet"):
                number += 1
                continue
            maximum, minimum = ps.extremes(column_b(cached[name]))
            scale = ps.value_axis_expectation(maximum, minimum)
            check_chart(report, where, archive.read(charts[0]), name, settings, number, scale,
                        last_chart_row(cached[name]))
            number += 1


def main():
    if len(sys.argv) != 2:
        ps.fail_usage(sys.argv[0], "TREVALLO_BATCH")
    cli = sys.argv[1]
    report = ps.CheckFailures()
    with tempfile.TemporaryDirectory(prefix="trevallo-openpyxl-") as work:
        edge = os.path.join(work, "edge-data.xlsx")
        write_edge_workbook(edge)
        sample = os.path.join(ps.SAMPLES_DIR, "data.xlsx")
        runs = [
            ("sample-defaults", sample, {}),
            (
                "sample-months",
                sample,
                {
                    "title": "##nn##: ##cedian## <过程线> & ##nn##",
                    "start_number": "-2",
                    "start_date": "2001/3/1",
                    "end_date": "2007-6-30",
                    "interval": "6",
                    "unit": "月",
                    "x_title": "观测日期",
                    "y_title": "水位 \"m\"",
                },
            ),
            ("edge-days", edge, {"unit": "日", "interval": "90", "start_date": "2000-1-1", "end_date": "2021-12-31"}),
        ]
        for label, data, settings in runs:
            check_run(report, cli, label, data, settings, work)
        # The sample data as openpyxl writes it: another writer's parts and styles.
        rewritten = os.path.join(work, "data-openpyxl.xlsx")
        openpyxl.load_workbook(sample).save(rewritten)
        check_run(report, cli, "openpyxl-written", rewritten, {"start_number": "0"}, work)
        styled = os.path.join(work, "template-with-chart-parts.xltx")
        write_template_with_chart_parts(SAMPLE_TEMPLATE, styled)
        check_run(report, cli, "template-with-chart-parts", sample, {}, work, template=styled)
    return report.finish("check_openpyxl")


if __name__ == "__main__":
    sys.exit(main())
