#!/usr/bin/python3
"""Writes the chart gallery: chart templates, one feature (or a few together) each, into
tests/fixtures/chart_gallery/, with its README listing them.

Writers we did not write make them: XlsxWriter (chart sheets), openpyxl (chart sheets, one saved
as a template), LibreOffice (a few of the XlsxWriter ones saved again, their chart then embedded
in a worksheet) and a few chart parts written here by hand, put into an XlsxWriter package in
place of its chart. Every template's first chart is a date-line chart or another chart with a
category (or X) and a value axis that a run can bind and configure.

usage: /usr/bin/python3 scripts/make_chart_gallery.py [--no-office]
"""

import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

import openpyxl
import openpyxl.chart
import openpyxl.chart.axis
import openpyxl.chart.layout
import openpyxl.chart.shapes
import xlsxwriter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "fixtures", "chart_gallery")
OFFICE = os.path.join(ROOT, "tests", "peer", "office_session.py")
CREATED = datetime.datetime(2000, 1, 1)  # the same bytes every time
ROWS = 12
DATA = "数据"

# name -> (one-line description, writer); filled as the templates are made.
GALLERY = {}


def note(name, description, writer):
    GALLERY[name] = (description, writer)


def fixed_times(path):
    """The package again with every member dated 1980-01-01, so that writing it again gives the
    same bytes (openpyxl dates the members by the clock)."""
    with zipfile.ZipFile(path) as archive:
        members = [(item, archive.read(item.filename)) for item in archive.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for item, data in members:
            fixed = zipfile.ZipInfo(item.filename, date_time=(1980, 1, 1, 0, 0, 0))
            fixed.compress_type = zipfile.ZIP_DEFLATED
            fixed.external_attr = item.external_attr
            archive.writestr(fixed, data)


# --- XlsxWriter ------------------------------------------------------------------------------


def values(i):
    return 2.5 + 1.5 * i + (i % 3) * 0.8


def xlsxwriter_book(name, description, configure, series_count=1):
    """A workbook with a data sheet and one chart sheet; configure(book) returns the chart."""
    path = os.path.join(OUT, name)
    book = xlsxwriter.Workbook(path)
    book.set_properties({"created": CREATED})
    date = book.add_format({"num_format": "yyyy-mm-dd"})
    sheet = book.add_worksheet(DATA)
    sheet.write_row(0, 0, ["日期", "测值", "水位", "降雨"])
    for i in range(ROWS):
        sheet.write_datetime(i + 1, 0, datetime.datetime(2000, 1 + i, 1), date)
        sheet.write_number(i + 1, 1, values(i))
        sheet.write_number(i + 1, 2, 100 + 3 * i)
        sheet.write_number(i + 1, 3, (i * 7) % 11)
    chart_sheet = book.add_chartsheet("图表")
    chart_sheet.set_chart(configure(book))
    chart_sheet.activate()
    book.close()
    note(name, description, "XlsxWriter")


def series(column="B", **more):
    base = {
        "name": "='%s'!$%s$1" % (DATA, column),
        "categories": "='%s'!$A$2:$A$%d" % (DATA, ROWS + 1),
        "values": "='%s'!$%s$2:$%s$%d" % (DATA, column, column, ROWS + 1),
    }
    base.update(more)
    return base


def date_axis(**more):
    axis = {"date_axis": True, "num_format": "yyyy-mm"}
    axis.update(more)
    return axis


def line(book, value_axis=None, category_axis=None, first=None, legend=None, title=None):
    chart = book.add_chart({"type": "line"})
    chart.add_series(series(**(first or {})))
    chart.set_x_axis(category_axis or date_axis())
    chart.set_y_axis(value_axis or {})
    chart.set_legend(legend or {"none": True})
    if title:
        chart.set_title(title)
    return chart


def make_xlsxwriter():
    xlsxwriter_book("reversed_value_axis.xlsx", "value axis from maximum to minimum (c:orientation maxMin), a settlement plot",
                    lambda b: line(b, {"reverse": True}))
    xlsxwriter_book("log_value_axis.xlsx", "logarithmic value axis (c:logBase 10)",
                    lambda b: line(b, {"log_base": 10}))
    xlsxwriter_book("crossing_point.xlsx", "the axes crossing at a stated point (c:crossesAt) on both axes",
                    lambda b: line(b, {"crossing": 5}, date_axis(crossing=3)))
    xlsxwriter_book("minor_unit.xlsx", "value axis with a stated major and minor unit, minor gridlines and minor tick marks",
                    lambda b: line(b, {"major_unit": 5, "minor_unit": 1, "minor_gridlines": {"visible": True},
                                       "minor_tick_mark": "outside"}))
    xlsxwriter_book("display_units.xlsx", "value axis in thousands with the unit label shown",
                    lambda b: line(b, {"display_units": "thousands", "display_units_visible": True}))
    xlsxwriter_book("number_formats.xlsx", "number formats of both axes, not linked to the cells",
                    lambda b: line(b, {"num_format": '0.00"mm"'}, date_axis(num_format="yyyy\"年\"m\"月\"")))
    xlsxwriter_book("tick_label_positions.xlsx", "tick marks crossing and inside, tick labels low and high",
                    lambda b: line(b, {"major_tick_mark": "cross", "minor_tick_mark": "inside", "label_position": "high"},
                                   date_axis(major_tick_mark="inside", label_position="low")))
    xlsxwriter_book("fonts.xlsx", "fonts of the title, the tick labels and the legend (宋体, Times New Roman, sizes, bold, colour)",
                    lambda b: line(b, {"num_font": {"name": "宋体", "size": 9, "color": "#404040"}},
                                   date_axis(num_font={"name": "Times New Roman", "size": 8, "italic": True}),
                                   legend={"position": "top", "font": {"name": "宋体", "size": 10, "bold": True}},
                                   title={"name": "样式标题", "name_font": {"name": "黑体", "size": 16, "bold": True,
                                                                           "color": "#1F3864"}}))
    xlsxwriter_book("line_marker_styles.xlsx", "a 0.75 pt dashed line and circle markers of their own fill and border",
                    lambda b: line(b, first={"line": {"color": "#C00000", "width": 0.75, "dash_type": "dash"},
                                             "marker": {"type": "circle", "size": 6, "fill": {"color": "#FFFF00"},
                                                        "border": {"color": "#7030A0", "width": 1.25}}}))
    xlsxwriter_book("smoothed_line.xlsx", "a smoothed line without markers",
                    lambda b: line(b, first={"smooth": True, "marker": {"type": "none"}, "line": {"width": 2.25}}))
    xlsxwriter_book("data_labels.xlsx", "data labels showing the value above each point in their own format",
                    lambda b: line(b, first={"data_labels": {"value": True, "position": "above", "num_format": "0.0",
                                                             "font": {"size": 8, "color": "#7F7F7F"}}}))
    xlsxwriter_book("trendline.xlsx", "a linear trendline in red long dashes with its equation and R²",
                    lambda b: line(b, first={"trendline": {"type": "linear", "display_equation": True,
                                                           "display_r_squared": True,
                                                           "line": {"color": "#FF0000", "dash_type": "long_dash"}}}))

    def secondary(book):
        chart = line(book, {"name": "测值"}, legend={"position": "bottom"})
        chart.add_series(series("C", y2_axis=True, line={"color": "#00B050"}))
        chart.set_y2_axis({"name": "水位", "num_format": "0.0", "reverse": True})
        return chart
    xlsxwriter_book("secondary_axis.xlsx", "a second line on a secondary value axis of its own format, reversed", secondary)

    xlsxwriter_book("legend_bottom.xlsx", "a legend below the plot in its own font, over a bordered fill",
                    lambda b: line(b, legend={"position": "bottom", "font": {"size": 11, "italic": True},
                                              "border": {"color": "#808080"}, "fill": {"color": "#F2F2F2"}}))
    xlsxwriter_book("plot_area_layout.xlsx", "a plot area placed by hand (manual layout) on a filled chart area",
                    lambda b: _styled(line(b), plotarea={"layout": {"x": 0.15, "y": 0.12, "width": 0.7, "height": 0.7},
                                                         "fill": {"color": "#FFFFF0"}},
                                      chartarea={"fill": {"color": "#EAF1DD"}}))
    xlsxwriter_book("plot_area_border.xlsx", "a plot area with a 1.5 pt dark blue border and no value-axis line",
                    lambda b: _styled(line(b, {"line": {"none": True}}),
                                      plotarea={"border": {"color": "#1F3864", "width": 1.5}}))

    def typed(kind, subtype=None, **more):
        def make(book):
            options = {"type": kind}
            if subtype:
                options["subtype"] = subtype
            chart = book.add_chart(options)
            chart.add_series(series("D" if kind == "column" else "B", **more))
            chart.set_x_axis(date_axis())
            chart.set_legend({"none": True})
            return chart
        return make
    xlsxwriter_book("column_chart.xlsx", "a clustered column chart of rainfall with a gap width and fill",
                    typed("column", fill={"color": "#4F81BD"}, border={"color": "#385D8A"}, gap=80))
    xlsxwriter_book("bar_chart.xlsx", "a stacked bar chart (horizontal bars)", typed("bar", "stacked"))
    xlsxwriter_book("area_chart.xlsx", "an area chart with a translucent fill",
                    typed("area", fill={"color": "#9BBB59", "transparency": 40}))
    # No scatter chart: its X axis is a value axis, which takes no date-axis settings (the
    # template check refuses it, as Excel refuses the run's BaseUnitIsAuto on it).

    def combination(book):
        rain = book.add_chart({"type": "column"})
        rain.add_series(series("D", fill={"color": "#8EB4E3"}, y2_axis=True))
        level = line(book, {"name": "测值"}, legend={"position": "right"})
        rain.set_y2_axis({"name": "降雨", "reverse": True, "max": 30})
        level.combine(rain)
        return level
    xlsxwriter_book("line_column_combination.xlsx", "a line and rainfall columns on two value axes, the columns hanging from the top",
                    combination)
    xlsxwriter_book("rotated_tick_labels.xlsx", "category tick labels turned by -45° and value labels by 30°",
                    lambda b: line(b, {"num_font": {"rotation": 30}}, date_axis(num_font={"rotation": -45})))
    xlsxwriter_book("long_title.xlsx", "a title too long for one line in the chart's width",
                    lambda b: line(b, title={"name": "图6-1   混凝土坝护坦某某测点扬压力人工测值变化过程线（1998年至2026年逐月观测成果汇总）"}))
    xlsxwriter_book("reversed_log_units.xlsx", "reversed logarithmic value axis in hundreds with minor gridlines, a number format and a smoothed line",
                    lambda b: line(b, {"reverse": True, "log_base": 10, "display_units": "hundreds",
                                       "num_format": "0.0", "minor_gridlines": {"visible": True}},
                                   first={"smooth": True}))
    xlsxwriter_book("settlement_everything.xlsx", "reversed axis, crossing, minor unit, data labels, trendline, legend and fonts together",
                    lambda b: line(b, {"reverse": True, "minor_unit": 0.5, "crossing": "max", "major_gridlines": {"visible": True, "line": {"dash_type": "round_dot"}},
                                       "num_font": {"name": "宋体", "size": 9}},
                                   date_axis(major_tick_mark="cross", num_font={"rotation": -30}),
                                   first={"data_labels": {"value": True}, "trendline": {"type": "polynomial", "order": 2},
                                          "marker": {"type": "triangle", "size": 8}},
                                   legend={"position": "left"}))


def _styled(chart, plotarea=None, chartarea=None):
    if plotarea:
        chart.set_plotarea(plotarea)
    if chartarea:
        chart.set_chartarea(chartarea)
    return chart


# --- openpyxl ------------------------------------------------------------------------------


def openpyxl_book(name, description, configure, template=False):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = DATA
    sheet.append(["日期", "测值", "水位"])
    for i in range(ROWS):
        sheet.append([datetime.datetime(2000, 1 + i, 1), values(i), 100 + 3 * i])
        sheet.cell(row=i + 2, column=1).number_format = "yyyy-mm-dd"
    chart = configure()
    data = openpyxl.chart.Reference(sheet, min_col=2, min_row=1, max_row=ROWS + 1)
    chart.add_data(data, titles_from_data=True)
    chart.set_categories(openpyxl.chart.Reference(sheet, min_col=1, min_row=2, max_row=ROWS + 1))
    chart.legend = None
    charts = book.create_chartsheet("图表")
    charts.add_chart(chart)
    book.properties.created = CREATED
    book.properties.modified = CREATED
    book.template = template
    book.save(os.path.join(OUT, name))
    fixed_times(os.path.join(OUT, name))
    note(name, description, "openpyxl")


def openpyxl_line_reversed_log():
    chart = openpyxl.chart.LineChart()
    chart.y_axis.scaling.orientation = "maxMin"
    chart.y_axis.scaling.logBase = 10
    chart.y_axis.majorGridlines = openpyxl.chart.axis.ChartLines()
    chart.y_axis.minorGridlines = openpyxl.chart.axis.ChartLines()
    chart.y_axis.number_format = "0.00"
    chart.y_axis.delete = False
    chart.x_axis.delete = False
    return chart


def openpyxl_bar():
    chart = openpyxl.chart.BarChart()
    chart.type = "col"
    chart.grouping = "stacked"
    chart.overlap = 100
    chart.y_axis.delete = False
    chart.x_axis.delete = False
    chart.y_axis.scaling.orientation = "maxMin"
    return chart


def openpyxl_area_layout():
    chart = openpyxl.chart.AreaChart()
    chart.layout = openpyxl.chart.layout.Layout(
        manualLayout=openpyxl.chart.layout.ManualLayout(x=0.1, y=0.1, w=0.8, h=0.75))
    chart.y_axis.delete = False
    chart.x_axis.delete = False
    chart.y_axis.dispUnits = openpyxl.chart.axis.DisplayUnitsLabelList(builtInUnit="tenThousands")
    return chart


def make_openpyxl():
    openpyxl_book("openpyxl_reversed_log.xltx", "openpyxl, saved as a template: reversed logarithmic value axis, minor gridlines",
                  openpyxl_line_reversed_log, template=True)
    openpyxl_book("openpyxl_stacked_columns.xlsx", "openpyxl: stacked columns on a reversed value axis", openpyxl_bar)
    openpyxl_book("openpyxl_area_layout.xlsx", "openpyxl: an area chart placed by hand, the value axis in ten thousands",
                  openpyxl_area_layout)


# --- By hand ---------------------------------------------------------------------------------

CHART_NS = 'xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" ' \
           'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" ' \
           'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'


def hand_series(extra=""):
    return ("<c:ser><c:idx val=\"0\"/><c:order val=\"0\"/>"
            "<c:tx><c:strRef><c:f>'数据'!$B$1</c:f></c:strRef></c:tx>"
            "<c:spPr><a:ln w=\"19050\" cap=\"rnd\"><a:solidFill><a:schemeClr val=\"accent2\"><a:lumMod val=\"75000\"/></a:schemeClr></a:solidFill>"
            "<a:prstDash val=\"sysDot\"/><a:round/></a:ln></c:spPr>"
            "<c:marker><c:symbol val=\"x\"/><c:size val=\"9\"/></c:marker>"
            + extra +
            "<c:cat><c:numRef><c:f>'数据'!$A$2:$A$13</c:f></c:numRef></c:cat>"
            "<c:val><c:numRef><c:f>'数据'!$B$2:$B$13</c:f></c:numRef></c:val>"
            "<c:smooth val=\"0\"/></c:ser>")


def hand_axes(value_scaling, value_extra=""):
    return (
        "<c:dateAx><c:axId val=\"501\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
        "<c:delete val=\"0\"/><c:axPos val=\"b\"/><c:numFmt formatCode=\"yy/m\" sourceLinked=\"0\"/>"
        "<c:majorTickMark val=\"in\"/><c:minorTickMark val=\"out\"/><c:tickLblPos val=\"nextTo\"/>"
        "<c:spPr><a:ln w=\"3175\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></c:spPr>"
        "<c:txPr><a:bodyPr rot=\"-5400000\" vert=\"horz\"/><a:lstStyle/><a:p><a:pPr><a:defRPr sz=\"900\"><a:latin typeface=\"Arial Narrow\"/></a:defRPr></a:pPr><a:endParaRPr lang=\"zh-CN\"/></a:p></c:txPr>"
        "<c:crossAx val=\"502\"/><c:crosses val=\"autoZero\"/><c:auto val=\"0\"/><c:lblOffset val=\"100\"/>"
        "<c:baseTimeUnit val=\"days\"/><c:majorUnit val=\"2\"/><c:majorTimeUnit val=\"months\"/></c:dateAx>"
        "<c:valAx><c:axId val=\"502\"/><c:scaling>" + value_scaling + "</c:scaling>"
        "<c:delete val=\"0\"/><c:axPos val=\"l\"/>"
        "<c:majorGridlines><c:spPr><a:ln w=\"3175\"><a:solidFill><a:srgbClr val=\"BFBFBF\"/></a:solidFill><a:prstDash val=\"dash\"/></a:ln></c:spPr></c:majorGridlines>"
        "<c:minorGridlines/>"
        "<c:title><c:tx><c:rich><a:bodyPr rot=\"-5400000\" vert=\"horz\"/><a:lstStyle/><a:p><a:r><a:rPr lang=\"zh-CN\" b=\"0\"/><a:t>沉降(mm)</a:t></a:r></a:p></c:rich></c:tx><c:overlay val=\"0\"/></c:title>"
        "<c:numFmt formatCode=\"#,##0.0;[Red]-#,##0.0\" sourceLinked=\"0\"/>"
        "<c:majorTickMark val=\"cross\"/><c:minorTickMark val=\"in\"/><c:tickLblPos val=\"low\"/>"
        "<c:crossAx val=\"501\"/><c:crosses val=\"max\"/><c:crossBetween val=\"midCat\"/>"
        "<c:majorUnit val=\"2\"/><c:minorUnit val=\"0.5\"/>" + value_extra + "</c:valAx>")


def hand_chart(series_xml, scaling, value_extra="", chart_extra=""):
    return (
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<c:chartSpace " + CHART_NS + "><c:date1904 val=\"0\"/><c:lang val=\"zh-CN\"/><c:roundedCorners val=\"1\"/>"
        "<c:style val=\"18\"/>"
        "<c:chart><c:title><c:tx><c:rich><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr sz=\"1400\"/></a:pPr><a:r><a:rPr lang=\"zh-CN\" sz=\"1400\" b=\"1\"><a:latin typeface=\"SimSun\"/><a:ea typeface=\"宋体\"/></a:rPr><a:t>手写模板</a:t></a:r></a:p></c:rich></c:tx>"
        "<c:layout><c:manualLayout><c:xMode val=\"edge\"/><c:yMode val=\"edge\"/><c:x val=\"0.3\"/><c:y val=\"0.02\"/></c:manualLayout></c:layout><c:overlay val=\"0\"/></c:title>"
        "<c:autoTitleDeleted val=\"0\"/>"
        "<c:plotArea><c:layout><c:manualLayout><c:layoutTarget val=\"inner\"/><c:xMode val=\"edge\"/><c:yMode val=\"edge\"/>"
        "<c:x val=\"0.12\"/><c:y val=\"0.14\"/><c:w val=\"0.8\"/><c:h val=\"0.7\"/></c:manualLayout></c:layout>"
        "<c:lineChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/>" + series_xml +
        "<c:dropLines><c:spPr><a:ln><a:solidFill><a:srgbClr val=\"D9D9D9\"/></a:solidFill></a:ln></c:spPr></c:dropLines>"
        "<c:marker val=\"1\"/><c:axId val=\"501\"/><c:axId val=\"502\"/></c:lineChart>"
        + hand_axes(scaling, value_extra) +
        "<c:spPr><a:noFill/><a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"595959\"/></a:solidFill></a:ln></c:spPr>"
        "</c:plotArea>"
        "<c:legend><c:legendPos val=\"tr\"/><c:overlay val=\"1\"/><c:txPr><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr sz=\"800\" i=\"1\"/></a:pPr><a:endParaRPr lang=\"zh-CN\"/></a:p></c:txPr></c:legend>"
        "<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"span\"/>" + chart_extra + "</c:chart>"
        "<c:spPr><a:gradFill rotWithShape=\"1\"><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FFFFFF\"/></a:gs><a:gs pos=\"100000\"><a:srgbClr val=\"DCE6F2\"/></a:gs></a:gsLst><a:lin ang=\"5400000\" scaled=\"0\"/></a:gradFill></c:spPr>"
        "<c:txPr><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr sz=\"1000\"><a:latin typeface=\"Times New Roman\"/><a:ea typeface=\"宋体\"/></a:defRPr></a:pPr><a:endParaRPr lang=\"zh-CN\"/></a:p></c:txPr>"
        "<c:printSettings><c:headerFooter/><c:pageMargins b=\"0.75\" l=\"0.7\" r=\"0.7\" t=\"0.75\" header=\"0.3\" footer=\"0.3\"/></c:printSettings>"
        "</c:chartSpace>")


def replace_chart_part(source, target, chart_xml):
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == "xl/charts/chart1.xml":
                data = chart_xml.encode("utf-8")
            zout.writestr(item, data)


def make_by_hand(work):
    base = os.path.join(work, "base.xlsx")
    saved = dict(GALLERY)
    global OUT
    out, OUT = OUT, work
    xlsxwriter_book("base.xlsx", "", lambda b: line(b))
    OUT = out
    GALLERY.clear()
    GALLERY.update(saved)

    labels = ("<c:dLbls><c:dLbl><c:idx val=\"3\"/><c:spPr><a:solidFill><a:srgbClr val=\"FFFF00\"/></a:solidFill></c:spPr>"
              "<c:dLblPos val=\"t\"/><c:showLegendKey val=\"0\"/><c:showVal val=\"1\"/><c:showCatName val=\"0\"/>"
              "<c:showSerName val=\"0\"/><c:showPercent val=\"0\"/><c:showBubbleSize val=\"0\"/></c:dLbl>"
              "<c:numFmt formatCode=\"0.0\" sourceLinked=\"0\"/><c:dLblPos val=\"r\"/><c:showLegendKey val=\"0\"/><c:showVal val=\"0\"/>"
              "<c:showCatName val=\"0\"/><c:showSerName val=\"0\"/><c:showPercent val=\"0\"/><c:showBubbleSize val=\"0\"/></c:dLbls>"
              "<c:trendline><c:spPr><a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln></c:spPr>"
              "<c:trendlineType val=\"movingAvg\"/><c:period val=\"3\"/><c:dispRSqr val=\"0\"/><c:dispEq val=\"0\"/></c:trendline>")
    extension = ("<c:extLst><c:ext uri=\"{56B9EC1D-385E-4148-901F-78D8002777C0}\" "
                 "xmlns:c16r3=\"http://schemas.microsoft.com/office/drawing/2017/03/chart\">"
                 "<c16r3:dataDisplayOptions16><c16r3:dispNaAsBlank val=\"1\"/></c16r3:dataDisplayOptions16></c:ext></c:extLst>")
    cases = [
        ("hand_reversed_units.xlsx",
         "by hand: reversed value axis in custom units of 1000 with a label, a theme colour, drop lines, a point's own label, a moving average",
         hand_chart(hand_series(labels), "<c:orientation val=\"maxMin\"/>",
                    "<c:dispUnits><c:custUnit val=\"1000\"/><c:dispUnitsLbl><c:layout/></c:dispUnitsLbl></c:dispUnits>",
                    extension)),
        ("hand_log_base2.xlsx",
         "by hand: logarithmic value axis of base 2 with stated bounds and an office extension",
         hand_chart(hand_series(), "<c:logBase val=\"2\"/><c:orientation val=\"minMax\"/><c:max val=\"64\"/><c:min val=\"1\"/>",
                    "", extension)),
    ]
    # The same chart in the chart namespace by default (no prefix), a text category axis, a point
    # of its own look, high-low lines and a data table under the plot.
    default_namespace = hand_chart(
        hand_series("<c:dPt><c:idx val=\"5\"/><c:marker><c:symbol val=\"square\"/><c:size val=\"12\"/></c:marker>"
                    "<c:bubble3D val=\"0\"/></c:dPt>"),
        "<c:orientation val=\"minMax\"/>", "",
        "")
    default_namespace = (default_namespace
                         .replace("<c:dateAx>", "<c:catAx>").replace("</c:dateAx>", "</c:catAx>")
                         .replace("<c:auto val=\"0\"/><c:lblOffset val=\"100\"/><c:baseTimeUnit val=\"days\"/>"
                                  "<c:majorUnit val=\"2\"/><c:majorTimeUnit val=\"months\"/>",
                                  "<c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/>"
                                  "<c:tickLblSkip val=\"2\"/><c:noMultiLvlLbl val=\"0\"/>")
                         .replace("<c:marker val=\"1\"/><c:axId",
                                  "<c:hiLowLines/><c:marker val=\"1\"/><c:axId")
                         .replace("</c:valAx>",
                                  "</c:valAx><c:dTable><c:showHorzBorder val=\"1\"/><c:showVertBorder val=\"1\"/>"
                                  "<c:showOutline val=\"1\"/><c:showKeys val=\"0\"/></c:dTable>")
                         .replace("xmlns:c=", "xmlns=").replace("<c:", "<").replace("</c:", "</"))
    cases.append(("hand_default_namespace.xlsx",
                  "by hand: the chart namespace unprefixed, a text category axis with skipped labels, "
                  "a point of its own marker, high-low lines, a data table",
                  default_namespace))
    for name, description, xml in cases:
        replace_chart_part(base, os.path.join(OUT, name), xml)
        note(name, description, "by hand (chart part), XlsxWriter (package)")


# --- LibreOffice -----------------------------------------------------------------------------

OFFICE_COPIES = [
    # (source in the gallery, target, LibreOffice filter)
    ("reversed_value_axis.xlsx", "lo_reversed_value_axis.xltx", "Calc MS Excel 2007 XML Template"),
    ("log_value_axis.xlsx", "lo_log_value_axis.xltx", "Calc MS Excel 2007 XML Template"),
    ("line_column_combination.xlsx", "lo_line_column_combination.xltx", "Calc MS Excel 2007 XML Template"),
    ("secondary_axis.xlsx", "lo_secondary_axis.xlsx", "Calc MS Excel 2007 XML"),
    ("reversed_value_axis.xlsx", "lo_reversed_value_axis.xlt", "MS Excel 97 Vorlage/Template"),
    ("log_value_axis.xlsx", "lo_log_value_axis.xls", "MS Excel 97"),
]


OFFICE_DESCRIPTION = "LibreOffice's copy of `%s` (its chart embedded in a worksheet)"


def make_office(work):
    for source, target, filter_name in OFFICE_COPIES:
        subprocess.run([sys.executable, OFFICE, "convert", filter_name, os.path.join(OUT, source),
                        os.path.join(work, target)], check=True)
        shutil.copy(os.path.join(work, target), os.path.join(OUT, target))
        note(target, OFFICE_DESCRIPTION % source, "LibreOffice")


def write_readme():
    lines = [
        "# Chart gallery",
        "",
        "Chart templates, one feature or a few together each, for the run's structural test (the",
        "result's chart is the template's but for what the run sets) and the pictures side by side.",
        "Made by `scripts/make_chart_gallery.py` (XlsxWriter, openpyxl, LibreOffice, chart parts by",
        "hand); do not edit them, run the script. Each template's first chart is the one a run copies.",
        "",
        "| template | writer | what it shows |",
        "|---|---|---|",
    ]
    for name in sorted(GALLERY):
        description, writer = GALLERY[name]
        lines.append("| `%s` | %s | %s |" % (name, writer, description))
    with open(os.path.join(OUT, "README.md"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def main():
    office = "--no-office" not in sys.argv[1:]
    os.makedirs(OUT, exist_ok=True)
    work = tempfile.mkdtemp()
    try:
        make_xlsxwriter()
        make_openpyxl()
        make_by_hand(work)
        if office:
            make_office(work)
        else:
            for source, target, _ in OFFICE_COPIES:
                if os.path.exists(os.path.join(OUT, target)):
                    note(target, OFFICE_DESCRIPTION % source, "LibreOffice")
        write_readme()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
