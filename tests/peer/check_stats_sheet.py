#!/usr/bin/python3
"""The characteristic-values sheet of trevallo-batch --stats-sheet, read back by openpyxl and by
LibreOffice, against the values this script computes itself from the data workbook (read with
openpyxl): per point and year and over the period, the count, the extremes and their dates (the
first date of a tie), amplitude, mean, first and last readings, gaps; the number formats, the
borders, the frozen header. A run without the option is the run it was: its parts are the same
bytes as those of the run with it, but for the parts that name the added sheet.

Data: gaps (a blank, a text, a blank row), ties, negative values, a year with one reading, a
point without any reading, an empty point; values and dates in formats of their own, or none. As
XlsxWriter writes a package and, when LibreOffice is installed, as LibreOffice saves it in the
legacy format.

usage: check_stats_sheet.py TREVALLO_BATCH
"""

import datetime
import os
import sys
import tempfile
import zipfile

import openpyxl
import xlsxwriter

import peer_support as ps

SHEET = "特征值统计"
HEADER = ["工作表", "年份", "测次", "最大值", "最大值日期", "最小值", "最小值日期", "变幅", "平均值", "首测值",
          "首测日期", "末测值", "末测日期", "缺测数"]
DATE_COLUMNS = (4, 6, 10, 12)
VALUE_COLUMNS = (3, 5, 7, 9, 11)
MEAN_COLUMN = 8

D = datetime.datetime
# (name, value format, date format, [(date or text or None, value or text or None)])
POINTS = [
    ("P1", "0.000", "yyyy-mm-dd", [
        (D(2019, 12, 30), 1.5), (D(2020, 1, 1), -2.25), (D(2020, 1, 2), None), (D(2020, 1, 3), 3.1),
        (D(2020, 1, 4), "缺"), (D(2020, 1, 5), 3.1), (D(2020, 1, 6), -2.25), (None, None),
        (D(2021, 3, 1), 0.5), (D(2019, 6, 1), -7.75),
    ]),
    ("P2", "0.00", "yyyy-mm-dd", [(D(2020, 5, 1), None), (D(2020, 6, 1), "无"), ("日期?", 4.0)]),
    ("P3", None, "yyyy/m/d", [(D(2018, 2, 3), -12), (D(2018, 2, 4), 7), (D(2018, 12, 31), 7)]),
    # Every filled cell in one format, which shows more decimals than the readings.
    ("P4", "0.000", "yyyy/mm/dd", [(D(2022, 1, 1), 1.5), (D(2022, 2, 1), 2.25), (D(2022, 3, 1), None)]),
    ("空测点", None, "yyyy-mm-dd", []),
]


def write_data(path):
    workbook = xlsxwriter.Workbook(path)
    for name, value_format, date_format, rows in POINTS:
        sheet = workbook.add_worksheet(name)
        sheet.write_row(0, 0, ["日期", "测值"])
        date_style = workbook.add_format({"num_format": date_format})
        value_style = workbook.add_format({"num_format": value_format}) if value_format else None
        for row, (date, value) in enumerate(rows, start=1):
            if isinstance(date, D):
                sheet.write_datetime(row, 0, date, date_style)
            elif date is not None:
                sheet.write_string(row, 0, date)
            if isinstance(value, str):
                sheet.write_string(row, 1, value)
            elif value is not None:
                sheet.write_number(row, 1, value, value_style)
    workbook.close()


# --- the independent computation ----------------------------------------------------------------


def shown_decimals(value):
    text = repr(float(value))
    if "e" in text:
        mantissa, exponent = text.split("e")
        decimals = len(mantissa.split(".")[1].rstrip("0")) if "." in mantissa else 0
        return max(0, min(10, decimals - int(exponent)))
    return len(text.split(".")[1].rstrip("0"))


def format_decimals(code):
    if not code or code == "General" or not any(c in code for c in "0#?"):
        return None
    return len(code.split(".")[1]) if "." in code else 0


def expected_blocks(data_path):
    """Per point: the rows the sheet must show, as (year or "全时段", count, fields, gaps) where
    fields are (max, max date, min, min date, amplitude, mean, first, first date, last, last
    date) or None; and the decimals, the date format."""
    workbook = openpyxl.load_workbook(data_path, data_only=True)
    blocks = []
    for sheet in workbook.worksheets:
        rows = [(r[0].value, r[1].value, r[0].number_format, r[1].number_format)
                for r in sheet.iter_rows(min_row=2, max_row=8000, max_col=2)]
        while rows and all(v in (None, "") for v in rows[-1][:2]):
            rows.pop()
        years = {}
        period = {"readings": [], "gaps": 0}
        for date, value, _, _ in rows:
            dated = isinstance(date, D)
            number = isinstance(value, (int, float)) and not isinstance(value, bool)
            bucket = years.setdefault(date.year, {"readings": [], "gaps": 0}) if dated else None
            if dated and number:
                reading = (float(value), date)
                period["readings"].append(reading)
                bucket["readings"].append(reading)
            else:
                period["gaps"] += 1
                if bucket is not None:
                    bucket["gaps"] += 1
        readings = period["readings"]
        shown = max([shown_decimals(v) for v, _ in readings] or [0])
        decimals = shown
        date_format = "yyyy-mm-dd"
        # The format the filled cells share, if they share one.
        value_codes = {f for _, v, _, f in rows if v is not None}
        if len(value_codes) == 1 and format_decimals(next(iter(value_codes))) is not None:
            decimals = format_decimals(next(iter(value_codes)))
        date_codes = {f for d, _, f, _ in rows if d is not None}
        if len(date_codes) == 1 and next(iter(date_codes)) != "General":
            date_format = next(iter(date_codes))
        lines = [(year, years[year]) for year in sorted(years)] + [("全时段", period)]
        block = []
        for label, bucket in lines:
            found = bucket["readings"]
            if not found:
                block.append((label, 0, None, bucket["gaps"]))
                continue
            # Of a tie the earliest date; first and last by date.
            maximum = min(found, key=lambda r: (-r[0], r[1]))
            minimum = min(found, key=lambda r: (r[0], r[1]))
            first = min(found, key=lambda r: r[1])
            last = max(enumerate(found), key=lambda ir: (ir[1][1], ir[0]))[1]
            amplitude = round(maximum[0] - minimum[0], shown)
            mean = sum(v for v, _ in found) / len(found)
            block.append((label, len(found), (maximum[0], maximum[1], minimum[0], minimum[1], amplitude, mean,
                                              first[0], first[1], last[0], last[1]), bucket["gaps"]))
        blocks.append((sheet.title, block, decimals, date_format))
    workbook.close()
    return blocks


def same_code(code):
    """A format code without the escapes of characters that show as themselves anyway: "yyyy\\-mm"
    is "yyyy-mm" (writers differ in which they escape)."""
    for literal in "-/ ":
        code = code.replace("\\" + literal, literal)
    return code


def decimal_code(decimals):
    return "0." + "0" * decimals if decimals else "0"


# --- openpyxl -----------------------------------------------------------------------------------


def check_with_openpyxl(report, label, output, blocks):
    workbook = openpyxl.load_workbook(output)
    if not report.equal(workbook.sheetnames[-1], SHEET, label, "last sheet"):
        return
    sheet = workbook[SHEET]
    report.equal(sheet.freeze_panes, "A2", label, "frozen panes")
    report.equal([c.value for c in sheet[1]], HEADER, label, "header")
    row = 2
    for name, block, decimals, date_format in blocks:
        for year, count, fields, gaps in block:
            where = f"{label}: {name} {year} (row {row})"
            cells = sheet[row]
            report.equal(cells[0].value, name, where, "point")
            report.equal(cells[1].value, year, where, "year")
            report.equal(cells[2].value, count, where, "count")
            report.equal(cells[13].value, gaps, where, "gaps")
            if fields is None:
                report.equal(cells[3].value, "无测值", where, "no reading")
                report.check(all(c.value is None for c in cells[4:13]), where, "cells after 无测值 are empty")
            else:
                for column, want in zip(range(3, 13), fields):
                    got = cells[column].value
                    if column == MEAN_COLUMN:
                        report.check(isinstance(got, float) and abs(got - want) < 1e-9, where,
                                     f"mean is {got!r}, expected {want!r}")
                    else:
                        report.equal(got, want, where, HEADER[column])
            for column in VALUE_COLUMNS:
                report.equal(cells[column].number_format, decimal_code(decimals), where, f"format of {HEADER[column]}")
            report.equal(cells[MEAN_COLUMN].number_format, decimal_code(decimals + 1), where, "format of the mean")
            for column in DATE_COLUMNS:
                report.equal(same_code(cells[column].number_format), same_code(date_format), where,
                             f"format of {HEADER[column]}")
            report.check(all(c.border.left.style == "thin" and c.border.bottom.style == "thin" for c in cells[:14]),
                         where, "ruled")
            row += 1
        report.check(all(c.value is None for c in sheet[row][:14]), f"{label}: after {name}", "an empty row")
        row += 1
    workbook.close()


def check_unchanged_parts(report, label, plain, with_sheet):
    """The run with the option changes only the parts that list the sheets and the styles."""
    with zipfile.ZipFile(plain) as a, zipfile.ZipFile(with_sheet) as b:
        names_b = set(b.namelist())
        report.check(set(a.namelist()) <= names_b, label, "every part of the plain run is kept")
        changed = sorted(n for n in a.namelist() if n in names_b and a.read(n) != b.read(n))
        allowed = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "[Content_Types].xml", "docProps/app.xml",
                   "xl/styles.xml"}
        report.check(set(changed) <= allowed, label, f"changed parts {changed}")
    report.check(SHEET not in openpyxl.load_workbook(plain, read_only=True).sheetnames, label,
                 "no stats sheet without the option")
    # The styles part grew: the data's own cells keep their formats.
    before, after = openpyxl.load_workbook(plain), openpyxl.load_workbook(with_sheet)
    for sheet in before.worksheets:
        looks = lambda book: [(c.number_format, c.font.name, c.border.left.style)  # noqa: E731
                              for row in book[sheet.title].iter_rows(max_col=2) for c in row]
        report.equal(looks(after), looks(before), label, f"looks of the cells of {sheet.title}")


# --- LibreOffice --------------------------------------------------------------------------------


def check_with_libreoffice(report, office, label, output, blocks):
    document = office.load(output)
    try:
        sheets = document.Sheets
        last = sheets.getByIndex(sheets.Count - 1)
        if not report.equal(last.Name, SHEET, label, "LibreOffice: last sheet"):
            return
        formats = document.NumberFormats
        row = 1  # from 0
        for name, block, decimals, date_format in blocks:
            for year, count, fields, gaps in block:
                where = f"{label} (LibreOffice): {name} {year}"
                cell = lambda column: last.getCellByPosition(column, row)  # noqa: E731
                report.equal(cell(0).getString(), name, where, "point")
                report.equal(cell(2).getValue(), count, where, "count")
                report.equal(cell(13).getValue(), gaps, where, "gaps")
                if fields is None:
                    report.equal(cell(3).getString(), "无测值", where, "no reading")
                else:
                    report.check(abs(cell(3).getValue() - fields[0]) < 1e-9, where, "maximum")
                    report.equal(cell(4).getValue(), ps.serial_of_datetime(fields[1]), where, "maximum's date")
                    report.check(abs(cell(MEAN_COLUMN).getValue() - fields[5]) < 1e-9, where, "mean")
                    code = formats.getByKey(cell(3).NumberFormat).FormatString
                    report.equal(code, decimal_code(decimals), where, "maximum's format")
                    shown = cell(4).getString()
                    report.check(shown.startswith(str(fields[1].year)), where, f"date shown as {shown!r}")
                report.check(cell(1).BottomBorder.OuterLineWidth > 0, where, "ruled")
                row += 1
            row += 1
    finally:
        document.close(True)


def run(report, cli, label, data, work):
    template = os.path.join(ps.SAMPLES_DIR, "template.xltx")
    plain = os.path.join(work, label + "-plain.xlsx")
    output = os.path.join(work, label + ".xlsx")
    for target, extra in ((plain, []), (output, ["--stats-sheet"])):
        result = ps.run_cli(cli, template, data, target, extra=extra)
        stderr = result.stderr.decode("utf-8", "replace").strip()
        # The data holds a point without readings: saved, its empty chart warned of (exit 3).
        if not report.equal(result.returncode, 3, label, f"exit code of {extra} (stderr: {stderr!r})"):
            return
        report.check("警告：工作表“空测点”中没有读数" in stderr, label, f"no warning of the empty point: {stderr!r}")
    blocks = expected_blocks(data)
    check_with_openpyxl(report, label, output, blocks)
    check_unchanged_parts(report, label, plain, output)


def main():
    if len(sys.argv) != 2:
        ps.fail_usage(sys.argv[0], "TREVALLO_BATCH")
    cli = sys.argv[1]
    report = ps.CheckFailures()
    with tempfile.TemporaryDirectory(prefix="trevallo-stats-") as work:
        data = os.path.join(work, "points.xlsx")
        write_data(data)
        run(report, cli, "package", data, work)
        try:
            import office_session
        except ImportError as error:
            print(f"no LibreOffice check: its Python bridge is not installed ({error})")
            return report.finish("check_stats_sheet")
        if not office_session.office_available():
            print("no LibreOffice check: soffice is not installed")
            return report.finish("check_stats_sheet")
        with office_session.OfficeSession() as office:
            legacy = os.path.join(work, "points.xls")
            office.convert(data, legacy, "MS Excel 97")
            reread = os.path.join(work, "points-reread.xlsx")
            office.convert(legacy, reread, "Calc MS Excel 2007 XML")  # the .xls's cells for openpyxl
            check_with_libreoffice(report, office, "package", os.path.join(work, "package.xlsx"),
                                   expected_blocks(data))
            template = os.path.join(ps.SAMPLES_DIR, "template.xltx")
            output = os.path.join(work, "legacy.xlsx")
            result = ps.run_cli(cli, template, legacy, output, extra=["--stats-sheet"])
            if report.equal(result.returncode, 3, "legacy", f"exit code ({result.stderr!r})"):
                blocks = expected_blocks(reread)
                check_with_openpyxl(report, "legacy", output, blocks)
                check_with_libreoffice(report, office, "legacy", output, blocks)
    return report.finish("check_stats_sheet")


if __name__ == "__main__":
    sys.exit(main())
