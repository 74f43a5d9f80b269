#!/usr/bin/python3
"""Runs trevallo-batch on sheet_kinds.xls (tests/fixtures/xls, written by Spreadsheet::WriteExcel)
and reads the result back with openpyxl and with LibreOffice through UNO: the hyperlinks, data
validation, conditional formats, autofilter, page setup and outline levels of its worksheets must
be those the source holds (make_perl_fixtures.pl wrote them), and LibreOffice must show of them
what it shows of the .xls itself; the log names only what the result cannot hold.

usage: check_legacy_sheet_features.py TREVALLO_BATCH
"""

import os
import sys
import tempfile

import openpyxl

import peer_support as ps

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "fixtures", "xls", "sheet_kinds.xls")
TEMPLATE = os.path.join(HERE, "..", "..", "samples", "template.xltx")
NOT_CARRIED = ["注意：工作表“EX3”中的超链接未能带到结果文件中", "注意：工作表“EX3”中的数据有效性未能带到结果文件中",
               "注意：工作表“EX3”中的页面设置未能带到结果文件中"]

# cell -> (target, location, tooltip) of EX1's hyperlinks.
LINKS = {
    "A9": ("http://example.com/", None, "打开示例网站"),
    "A10": (None, "EX2!A1", None),
    "A11": ("file:///c:/temp/data.xls", None, None),
    "A12": ("mailto:surveyor@example.com", None, None),
}
# sqref -> (type, operator, formula1, formula2, error style, prompt title, prompt, error title, error)
VALIDATIONS = {
    "B2:B7": ("decimal", "greaterThan", "0", None, None, None, None, None, None),
    "C2:C7": ("list", None, '"高,低"', None, None, "测点状态", "选择高或低", None, None),
    "D2:D7": ("whole", None, "1", "100", "warning", None, None, "超出范围", "请输入 1 到 100"),
    "E2:E7": ("date", "greaterThanOrEqual", "36526", None, None, None, None, None, None),
    "F2:F7": ("textLength", "lessThanOrEqual", "10", None, None, None, None, None, None),
    "G2:G7": ("list", None, "$A$2:$A$7", None, None, None, None, None, None),
}


def check_openpyxl(report, output):
    book = openpyxl.load_workbook(output)
    ex1, ex2 = book["EX1"], book["EX2"]
    where = "sheet_kinds.xls EX1"
    for cell, (target, location, tooltip) in LINKS.items():
        link = ex1[cell].hyperlink
        if not report.check(link is not None, where, f"{cell} has no hyperlink"):
            continue
        report.equal((link.target, link.location, link.tooltip), (target, location, tooltip), where,
                     f"{cell}'s hyperlink")
    found = {str(rule.sqref): (rule.type, rule.operator, rule.formula1, rule.formula2, rule.errorStyle,
                               rule.promptTitle, rule.prompt, rule.errorTitle, rule.error)
             for rule in ex1.data_validations.dataValidation}
    report.equal(found, VALIDATIONS, where, "data validations")
    report.equal(ex1.auto_filter.ref, "A1:B7", where, "autofilter range")
    columns = [(column.colId, column.customFilters._and,
                [(f.operator, f.val) for f in column.customFilters.customFilter])
               for column in ex1.auto_filter.filterColumn]
    report.equal(columns, [(1, True, [("greaterThan", "11"), ("lessThan", "15")])], where,
                 "autofilter criteria")
    margins = ex1.page_margins
    report.equal((margins.left, margins.right, margins.top, margins.bottom, margins.header, margins.footer),
                 (0.5, 0.75, 1, 1, 0.5, 0.5), where, "page margins")
    setup = ex1.page_setup
    report.equal((setup.orientation, setup.paperSize, setup.fitToWidth, setup.fitToHeight,
                  setup.firstPageNumber, setup.useFirstPageNumber),
                 ("landscape", 9, None, 2, 3, True), where, "page setup")
    report.check(ex1.sheet_properties.pageSetUpPr.fitToPage, where, "not fitted to pages")
    report.equal((ex1.oddHeader.center.text, ex1.oddFooter.right.text), ("监测数据", "第 &P 页"), where,
                 "header and footer")
    report.check(ex1.print_options.horizontalCentered, where, "not centred on the page")

    where = "sheet_kinds.xls EX2"
    report.equal(ex2.page_setup.scale, 80, where, "page scale")
    report.equal(ex2.page_setup.orientation, "portrait", where, "orientation")
    report.equal({row: ex2.row_dimensions[row].outline_level for row in range(1, 8)},
                 {1: 0, 2: 1, 3: 2, 4: 1, 5: 0, 6: 0, 7: 0}, where, "row outline levels")
    report.check(ex2.row_dimensions[1].collapsed, where, "row 1 is not collapsed")
    report.equal([row for row in range(1, 8) if ex2.row_dimensions[row].hidden], [2, 3, 4], where,
                 "hidden rows")
    report.equal(ex2.column_dimensions["B"].outline_level, 1, where, "column B's outline level")
    report.equal(ex2.sheet_format.outlineLevelRow, 2, where, "deepest row level")
    report.equal(ex2.sheet_properties.outlinePr.summaryBelow, False, where, "summary rows below")
    rules = [(str(rng.sqref), rule.type, rule.operator, rule.formula, rule.priority)
             for rng in ex2.conditional_formatting for rule in rng.rules]
    report.equal(rules, [("A2:A7", "cellIs", "greaterThan", ["10"], 1),
                         ("A2:A7", "expression", None, ["A2>12"], 2)], where, "conditional formats")
    looks = [rule.dxf for rng in ex2.conditional_formatting for rule in rng.rules]
    if report.equal(len(looks), 2, where, "rule looks"):
        first, second = looks
        report.equal((first.font.b, first.font.i, first.font.color.rgb), (True, True, "FFFF0000"), where,
                     "the first rule's font")
        report.equal((first.fill.patternType, first.fill.bgColor.rgb), ("solid", "FFFFFF00"), where,
                     "the first rule's fill")
        report.equal((first.border.left.style, first.border.bottom.style, first.border.bottom.color.rgb),
                     ("thin", "medium", "FF0000FF"), where, "the first rule's borders")
        report.equal(second.fill.bgColor.rgb, "FF00FF00", where, "the second rule's fill")
    book.close()


def links_of(sheet, cell):
    fields = sheet.getCellRangeByName(cell).getTextFields().createEnumeration()
    urls = []
    while fields.hasMoreElements():
        urls.append(fields.nextElement().URL)
    return urls


def validation_of(sheet, cell):
    """LibreOffice shows an .xls rule's input message only when it has a text; an .xlsx rule's
    whenever it is asked for: what is shown is compared."""
    v = sheet.getCellRangeByName(cell).Validation
    shown = v.ShowInputMessage and bool(v.InputTitle or v.InputMessage)
    return (v.Type.value, v.getOperator().value, v.getFormula1(), v.getFormula2(), v.ErrorAlertStyle.value,
            shown, v.InputTitle, v.InputMessage, v.ShowErrorMessage, v.ErrorTitle, v.ErrorMessage,
            v.IgnoreBlankCells)


def conditions_of(document, sheet, cells):
    entries = sheet.getCellRangeByName(cells).ConditionalFormat
    out = []
    for i in range(entries.Count):
        entry = entries.getByIndex(i)
        style = document.StyleFamilies.getByName("CellStyles").getByName(entry.StyleName)
        out.append((entry.getOperator().value, entry.getFormula1(), entry.getFormula2(), style.CharWeight,
                    style.CharPosture.value, style.CharColor, style.CellBackColor))
    return out


def filter_of(document, sheet):
    """The autofilter's range, and its criteria (LibreOffice reads those of an .xls written by
    WriteExcel as none: they are compared with the source's own)."""
    ranges = document.getPropertyValue("UnnamedDatabaseRanges")
    index = sheet.RangeAddress.Sheet
    if not ranges.hasByTable(index):
        return None, None
    area = ranges.getByTable(index)
    a = area.DataArea
    fields = [(f.Field, f.Operator, f.StringValue) for f in area.getFilterDescriptor().getFilterFields2()]
    return (area.AutoFilter, a.StartRow, a.EndRow, a.StartColumn, a.EndColumn), fields


def page_of(document, sheet, paper=True):
    """The page style; its paper size only where the source sets one (an .xls that does not is
    read on the locale's paper, an .xlsx on the format's default, Letter)."""
    style = document.StyleFamilies.getByName("PageStyles").getByName(sheet.PageStyle)
    header, footer = style.RightPageHeaderContent, style.RightPageFooterContent
    return (style.IsLandscape, style.LeftMargin, style.RightMargin, style.TopMargin, style.BottomMargin,
            style.CenterHorizontally, style.CenterVertically, style.ScaleToPagesX, style.ScaleToPagesY,
            style.PageScale, style.FirstPageNumber, style.PrintGrid, header.CenterText.getString(),
            footer.RightText.getString()) + ((style.Width, style.Height) if paper else ())


def check_office(report, office, data, output):
    """What LibreOffice shows of the result is what it shows of the .xls itself."""
    source = office.load(data)
    result = office.load(output)
    try:
        for name in ("EX1", "EX2"):
            a, b = source.Sheets.getByName(name), result.Sheets.getByName(name)
            where = f"sheet_kinds.xls {name} in LibreOffice"
            for cell in ("A9", "A10", "A11", "A12"):
                report.equal(links_of(b, cell), links_of(a, cell), where, f"{cell}'s hyperlink")
            for cell in ("B2", "C2", "D2", "E2", "F2", "G2"):
                report.equal(validation_of(b, cell), validation_of(a, cell), where, f"{cell}'s validation")
            report.equal(conditions_of(result, b, "A2:A7"), conditions_of(source, a, "A2:A7"), where,
                         "conditional formats")
            report.equal(filter_of(result, b)[0], filter_of(source, a)[0], where, "autofilter")
            paper = name == "EX1"
            report.equal(page_of(result, b, paper), page_of(source, a, paper), where, "page setup")
            report.equal([b.Rows.getByIndex(i).IsVisible for i in range(8)],
                         [a.Rows.getByIndex(i).IsVisible for i in range(8)], where, "rows shown")
        # The facts themselves, that both could otherwise share by mistake.
        ex1, ex2 = result.Sheets.getByName("EX1"), result.Sheets.getByName("EX2")
        report.equal(links_of(ex1, "A9"), ["http://example.com/"], "result in LibreOffice", "A9's hyperlink")
        report.equal(len(conditions_of(result, ex2, "A2:A7")), 2, "result in LibreOffice", "EX2's rules")
        # FilterOperator2 GREATER (4) and LESS (6)
        report.equal(filter_of(result, ex1)[1], [(1, 4, "11"), (1, 6, "15")], "result in LibreOffice",
                     "EX1's autofilter criteria")
        report.check(page_of(result, ex1)[0], "result in LibreOffice", "EX1 is not landscape")
    finally:
        source.close(True)
        result.close(True)


def main():
    if len(sys.argv) != 2:
        ps.fail_usage(sys.argv[0], __doc__)
    cli = sys.argv[1]
    report = ps.CheckFailures()
    with tempfile.TemporaryDirectory() as folder:
        output = os.path.join(folder, "sheet_kinds.xlsx")
        run = ps.run_cli(cli, TEMPLATE, DATA, output)
        if not report.check(run.returncode == 0, "sheet_kinds.xls", f"exit code {run.returncode}: "
                            + run.stderr.decode("utf-8", "replace")):
            return report.finish("legacy sheet features")
        log = run.stdout.decode("utf-8", "replace")
        report.equal([line for line in log.splitlines() if "未能带到结果文件中" in line], NOT_CARRIED,
                     "sheet_kinds.xls", "what the log says is not carried over")
        check_openpyxl(report, output)
        try:
            import office_session
        except ImportError:
            office_session = None
        if office_session and office_session.office_available():
            with office_session.OfficeSession() as office:
                check_office(report, office, DATA, output)
        else:
            print("LibreOffice is not installed: the result is checked with openpyxl only")
    return report.finish("legacy sheet features")


if __name__ == "__main__":
    sys.exit(main())
