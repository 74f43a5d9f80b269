#!/usr/bin/python3
"""Runs trevallo-batch on formatted .xls data workbooks written by Gnumeric, LibreOffice and
Spreadsheet::WriteExcel (tests/fixtures/xls/look) and reads the results back with openpyxl and
with LibreOffice through UNO: the formulas with their results, column widths, row heights, hidden
rows and columns, fonts, fills, borders, merged cells, the frozen pane, comments, defined names and
the print area must be those of the source; what the result cannot hold is named in the log.
The facts expected are those make_look_source.py and make_look_perl.pl wrote, and LibreOffice's
own reading of each .xls.

usage: check_legacy_look.py TREVALLO_BATCH
"""

import os
import sys
import tempfile

import openpyxl

import peer_support as ps

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "fixtures", "xls", "look")
TEMPLATE = os.path.join(HERE, "..", "..", "samples", "template.xltx")

# The formulas of P1 as the source holds them, by cell.
FORMULAS = {f"C{row}": f"=SUM($B$2:B{row})" for row in range(2, 10)}
FORMULAS.update({
    "D2": '=IF(B2>11,"high","low")',
    "D3": "=ROUND(AVERAGE(B2:B9),2)",
    "D5": "=Other!A1*2+Other!B1/4",
})
ALL_SOURCE_FORMULAS = dict(FORMULAS, **{
    "D4": "=MAX(B2:B9)-MIN(B2:B9)",
    "D6": '=COUNT(B2:B9)&" values"',
    "D8": "=AND(B2>1,NOT(B3<1))",
    "D9": "=SUM(Other!A1:B1)",
})
# file -> (formulas it holds, what its log must name, its header font, its comment's author, its
# frozen pane): LibreOffice writes the header in the font it showed and no author, and keeps no
# pane of an .xlsx it converts.
CASES = {
    "gnumeric_look.xls": (ALL_SOURCE_FORMULAS, None, "Arial", "Surveyor", "B2"),
    "lo_look.xls": (ALL_SOURCE_FORMULAS, "图表", "WenQuanYi Micro Hei", " ", None),
    "writeexcel_look.xls": (FORMULAS, "图片", "Arial", "Surveyor", "B2"),
}


def plain(formula):
    """A formula with its sheet names unquoted, as openpyxl gives what the file holds."""
    return formula.replace("'", "")


def check_openpyxl(report, name, output, source_formulas, font, author, pane):
    book = openpyxl.load_workbook(output)
    values = openpyxl.load_workbook(output, data_only=True)
    sheet, cached = book["P1"], values["P1"]
    where = f"{name} P1"
    for cell, formula in source_formulas.items():
        report.equal(plain(str(sheet[cell].value)), formula, where, f"{cell}'s formula")
    # The stored results stay beside the formulas.
    report.equal(cached["C9"].value, sum(10.5 + i * 1.25 for i in range(8)), where, "C9's result")
    report.equal(cached["D2"].value, "low", where, "D2's text result")
    for column, width in (("A", 14), ("D", 20)):
        report.check(abs(sheet.column_dimensions[column].width - width) < 0.75, where,
                     f"column {column} is {sheet.column_dimensions[column].width} wide, expected {width}")
    report.check(sheet.column_dimensions["E"].hidden, where, "column E is not hidden")
    report.check(sheet.row_dimensions[9].hidden, where, "row 9 is not hidden")
    report.check(abs((sheet.row_dimensions[1].height or 0) - 30) < 0.5, where,
                 f"row 1 is {sheet.row_dimensions[1].height} pt high, expected 30")
    head = sheet["A1"]
    report.check(head.font.b and head.font.i, where, "A1 is not bold italic")
    report.equal(head.font.name, font, where, "A1's font")
    report.equal(head.font.sz, 12, where, "A1's font size")
    report.equal(head.font.color.rgb if head.font.color else None, "FFFF0000", where, "A1's font colour")
    report.equal(head.fill.patternType, "solid", where, "A1's fill")
    report.equal(head.fill.fgColor.rgb, "FFFFFF00", where, "A1's fill colour")
    report.equal(head.border.left.style, "thin", where, "A1's left border")
    report.equal(head.border.bottom.style, "medium", where, "A1's bottom border")
    report.equal(head.alignment.horizontal, "center", where, "A1's alignment")
    report.check(head.alignment.wrap_text, where, "A1 does not wrap")
    report.check(not sheet["B3"].font.b, where, "B3 is bold")
    if name == "lo_look.xls":  # the one writer that keeps the source's cell style of its own
        report.equal(sheet["B3"].style, "Reading", where, "B3's cell style")
    report.check("Percent" in book.named_styles, where, f"no style Percent among {book.named_styles}")
    report.equal(sheet["H1"].fill.fgColor.rgb, "FF00FF00", where, "the empty H1's fill colour")
    report.equal(sheet["H1"].border.top.style, "thin", where, "the empty H1's top border")
    report.equal(sheet["A2"].number_format.replace("\\", ""), "yyyy-mm-dd", where, "A2's number format")
    report.equal([str(r) for r in sheet.merged_cells.ranges], ["F1:G2"], where, "merged cells")
    report.equal(sheet.freeze_panes, pane, where, "frozen pane")
    comment = sheet["B2"].comment
    report.check(comment is not None and "first reading" in comment.text, where,
                 f"B2's comment is {comment.text if comment else None!r}")
    report.equal(comment.author if comment else None, author, where, "B2's comment author")
    names = book.defined_names
    readings = names.get("Readings")
    report.equal(plain(readings.attr_text) if readings else None, "P1!$B$2:$B$9", where, "name Readings")
    # openpyxl gives a sheet's print area as a list of its areas, without the sheet.
    report.check("$A$1:$D$9" in str(sheet.print_area), where, f"print area is {sheet.print_area!r}")


def check_office(report, office, name, data, output):
    """What LibreOffice shows of the result is what it shows of the .xls itself."""
    source = office.load(data)
    result = office.load(output)
    try:
        a = source.Sheets.getByName("P1")
        b = result.Sheets.getByName("P1")
        where = f"{name} P1 in LibreOffice"
        for column in range(5):
            wa = a.Columns.getByIndex(column).Width
            wb = b.Columns.getByIndex(column).Width
            report.check(abs(wa - wb) <= max(30, wa * 0.03), where,
                         f"column {column + 1} is {wb} wide, the .xls {wa}")
            report.equal(b.Columns.getByIndex(column).IsVisible, a.Columns.getByIndex(column).IsVisible,
                         where, f"column {column + 1} shown")
        for cell in ("A1", "B1", "A2", "B2", "C3", "D2", "D3", "D5", "F1", "H1"):
            ca, cb = a.getCellRangeByName(cell), b.getCellRangeByName(cell)
            report.equal(cb.getFormula(), ca.getFormula(), where, f"{cell}'s formula")
            for prop in ("CharWeight", "CharPosture", "CharHeight", "CharColor", "CharFontName",
                         "CellBackColor", "HoriJustify", "IsTextWrapped"):
                report.equal(cb.getPropertyValue(prop), ca.getPropertyValue(prop), where, f"{cell}'s {prop}")
        report.equal(b.Annotations.Count, a.Annotations.Count, where, "comments")
        if b.Annotations.Count:
            report.equal(b.Annotations.getByIndex(0).String, a.Annotations.getByIndex(0).String, where,
                         "the comment's text")
        report.check(b.getCellRangeByName("F1:G2").getIsMerged(), where, "F1:G2 is not merged")
        report.check(result.NamedRanges.hasByName("Readings"), where, "no name Readings")
    finally:
        source.close(True)
        result.close(True)


def main():
    if len(sys.argv) != 2:
        ps.fail_usage(sys.argv[0], __doc__)
    cli = sys.argv[1]
    report = ps.CheckFailures()
    outputs = {}
    with tempfile.TemporaryDirectory() as folder:
        for name, (formulas, loss, font, author, pane) in CASES.items():
            data = os.path.join(FIXTURES, name)
            output = os.path.join(folder, name + ".xlsx")
            run = ps.run_cli(cli, TEMPLATE, data, output)
            log = run.stdout.decode("utf-8", "replace")
            # Each fixture's worksheet "Other" holds no readings: its chart is empty, and said so.
            stderr = run.stderr.decode("utf-8", "replace")
            if not report.check(run.returncode == ps.EXIT_WITH_WARNINGS and "警告：工作表“Other”" in stderr,
                                name, f"exit code {run.returncode}: " + stderr):
                continue
            if loss:
                report.check(loss in log and "未能带到结果文件中" in log, name, f"the log names no {loss}: {log!r}")
            check_openpyxl(report, name, output, formulas, font, author, pane)
            outputs[name] = (data, output)
        try:
            import office_session
        except ImportError:
            office_session = None
        if office_session and office_session.office_available():
            with office_session.OfficeSession() as office:
                for name in ("gnumeric_look.xls", "lo_look.xls"):
                    if name in outputs:
                        check_office(report, office, name, *outputs[name])
        else:
            print("LibreOffice is not installed: the results are checked with openpyxl only")
    return report.finish("legacy look")


if __name__ == "__main__":
    sys.exit(main())
