#!/usr/bin/python3
"""End-to-end checks of the charts trevallo-batch draws itself (--images, --report):

  - the report's text (pdftotext): every chart's title, axis titles and tick labels in reading
    order, the tick labels worked out here from the data and the options, not from our code;
  - the cover, the captions, the page numbers, and the tables of characteristic values, a row
    per year and the period's, against values computed here from the fixture's cells (blanks,
    texts and negative values among them);
  - the pictures: one per chart sheet, named after it, of the size asked, the series in the
    template's colour where there is data;
  - a failed run leaves earlier pictures and report as they were; wrong options are refused.

usage: test_render.py TREVALLO_BATCH
"""

import datetime
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import xlsxwriter

import peer_support as ps

TEMPLATE = os.path.join(ps.SAMPLES_DIR, "template.xltx")
SERIES_RGB = (0xC0, 0x00, 0x00)  # the template's line colour

# (worksheet name, [(date, value)]): value None is a blank cell, a str a text cell.
POINTS = [
    ("正负", [(datetime.datetime(2001, 1, 10) + datetime.timedelta(days=40 * i), v)
              for i, v in enumerate([1.5, None, -2.25, "缺测", 3.0, -2.25, 0.75, None, -0.5])]),
    ("P2", [(datetime.datetime(2000, 3, 1) + datetime.timedelta(days=91 * i), round(100 + 7.5 * ((i * 7) % 5) - i, 2))
            for i in range(30)]),
    ("无数", [(datetime.datetime(2003, 5, 5), "缺测"), (datetime.datetime(2003, 6, 5), None)]),
]


def write_data(path, points, error_in=None):
    workbook = xlsxwriter.Workbook(path)
    date_format = workbook.add_format({"num_format": "yyyy-mm-dd"})
    for name, rows in points:
        sheet = workbook.add_worksheet(name)
        sheet.write_row(0, 0, ["日期", "扬压力(m)"])
        for row, (date, value) in enumerate(rows, start=1):
            sheet.write_datetime(row, 0, date, date_format)
            if isinstance(value, str):
                sheet.write_string(row, 1, value)
            elif value is not None:
                sheet.write_number(row, 1, value)
        if name == error_in:
            sheet.write_formula(len(rows) + 1, 1, "=1/0", None, "#DIV/0!")
    workbook.close()


def pdf_text(path, page=None):
    command = ["pdftotext", "-layout"]
    if page is not None:
        command += ["-f", str(page), "-l", str(page)]
    result = subprocess.run(command + [path, "-"], capture_output=True, timeout=60, check=True)
    return result.stdout.decode("utf-8")


def pdf_pages(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, timeout=60, check=True).stdout.decode()
    pages = int(re.search(r"Pages:\s+(\d+)", info).group(1))
    size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", info)
    return pages, float(size.group(1)), float(size.group(2))


def expected_y_labels(values):
    numbers = [v for _, v in values if isinstance(v, (int, float))]
    top, bottom, unit = ps.axis_scale(max(numbers), min(numbers))
    top, bottom, unit = float(top), float(bottom), float(unit)
    labels, k = [], 0
    while bottom + k * unit <= top + 1e-9 * unit:
        labels.append("%.2f" % round(bottom + k * unit, 9))  # the template's format "0.00"
        k += 1
    return labels


def expected_x_labels():
    start = datetime.date(2000, 1, 1)  # the default options: 2000-1-1 to 2008-12-31 by 1 year
    end = datetime.date(2008, 12, 31)
    labels, year = [], start.year
    while datetime.date(year, start.month, start.day) <= end:
        labels.append(str(year))  # the template's format "yyyy"
        year += 1
    return labels


def label_tokens(text):
    return re.findall(r"-?\d+\.\d\d(?!\d)|(?<![\d.])\d{4}(?![\d.])", text)


def check_chart_pages(report, pdf, points):
    pages, width, height = pdf_pages(pdf)
    report.check(width > height and abs(width - 842) < 2 and abs(height - 595) < 2, "report",
                 f"page size {width} x {height}, expected A4 landscape")
    report.check(pages >= FRONT + len(points) + 1, "report",
                 f"{pages} pages for the cover, the list of figures, {len(points)} charts and the tables")
    for number, (name, rows) in enumerate(points, start=1):
        text = pdf_text(pdf, FRONT + number)
        flat = re.sub(r"\s+", "", text)
        title = ps.chart_title(ps.DEFAULTS["title"], number, name)
        where = f"report page {number} ({name})"
        report.check(re.sub(r"\s+", "", title) in flat, where, f"title {title!r} not in {flat[:200]!r}")
        for axis_title in (ps.DEFAULTS["x_title"], ps.DEFAULTS["y_title"]):
            report.check(axis_title in flat, where, f"axis title {axis_title!r} missing")
        if not any(isinstance(v, (int, float)) for _, v in rows):
            continue
        # Reading order: the value axis' labels from the top down, then the date axis' from left to right.
        expected = list(reversed(expected_y_labels(rows))) + expected_x_labels()
        report.equal(label_tokens(text), expected, where, "tick labels in reading order")


FRONT = 2  # the report's cover and its list of figures, a page each for a few charts
HEADS = ["统计时段", "测值个数", "最大值(m)", "最大值日期", "最小值(m)", "最小值日期", "变幅(m)", "平均值(m)",
         "首次测值(m)", "首次测值日期", "末次测值(m)", "末次测值日期", "缺测数"]


def characteristic_rows(rows):
    """The table's rows worked out here: a row per calendar year ("2001年"), then the period's
    ("全时段"). Numbers only count; every other cell of a dated row is a gap of its year. Decimals
    the most any reading shows, the same in every row, the mean one more; dates as the data shows
    them; a row without a reading says "无测值"."""
    numeric = [v for _, v in rows if isinstance(v, (int, float))]
    decimals = max((len(repr(float(v)).split(".")[1].rstrip("0")) for v in numeric), default=0)

    def fixed(v, places=decimals):
        text = "%.*f" % (places, v)
        return text[1:] if text.startswith("-") and set(text[1:]) <= set("0.") else text

    def row(label, part):
        readings = [(d.strftime("%Y-%m-%d"), v) for d, v in part if isinstance(v, (int, float))]
        gaps = len(part) - len(readings)
        if not readings:
            return [label, "无测值"]
        values = [v for _, v in readings]
        high, low = max(values), min(values)
        high_date = next(d for d, v in readings if v == high)
        low_date = next(d for d, v in readings if v == low)
        mean = sum(values) / len(values)
        return [label, str(len(values)), fixed(high), high_date, fixed(low), low_date, fixed(high - low),
                fixed(mean, decimals + 1), fixed(readings[0][1]), readings[0][0], fixed(readings[-1][1]),
                readings[-1][0], str(gaps)]

    years = sorted({d.year for d, _ in rows})
    return ([row(f"{year}年", [(d, v) for d, v in rows if d.year == year]) for year in years]
            + [row("全时段", rows)])


def is_number(text):
    return re.fullmatch(r"-?\d+(\.\d+)?", text) is not None


def check_table(report, pdf, points):
    pages, _, _ = pdf_pages(pdf)
    # The cover, the list of figures, a page per chart, then the tables.
    text = "\n".join(pdf_text(pdf, page) for page in range(FRONT + len(points) + 1, pages + 1))
    report.check("测点特征值统计表" in text, "table", "no heading")
    # Each point's table runs from its title to the next table's.
    starts = [(m.start(), m.group(1)) for m in re.finditer(r"测点\s*(\S+)\s*特征值统计表（", text)]
    report.equal([name for _, name in starts], [name for name, _ in points], "table", "tables in order")
    for index, (start, name) in enumerate(starts):
        part = text[start:starts[index + 1][0] if index + 1 < len(starts) else len(text)]
        flat = re.sub(r"\s+", "", part)
        for head in HEADS:
            report.check(head in flat, f"table {name}", f"no head {head!r}")
        actual = [line.split() for line in part.splitlines()
                  if line.split() and re.fullmatch(r"\d{4}年|全时段", line.split()[0])]
        report.equal(actual, characteristic_rows(dict(points)[name]), f"table {name}", "rows")


def check_pages(report, pdf, points):
    """The cover first, then the list of figures with each chart's page; every page's number, the
    last thing on it; each chart's caption under it."""
    pages, _, _ = pdf_pages(pdf)
    report.check("监测资料整编报告" in pdf_text(pdf, 1), "report cover", "no title")
    for page in range(1, pages + 1):
        words = pdf_text(pdf, page).split()
        report.equal(words[-1:], [str(page)], f"report page {page}", "page number at the foot")
    figures = re.sub(r"\s+", "", pdf_text(pdf, 2))
    report.check("图目录" in figures, "report list of figures", "no heading")
    for number, (name, _) in enumerate(points, start=1):
        flat = re.sub(r"\s+", "", pdf_text(pdf, FRONT + number))
        title = re.sub(r"\s+", "", ps.chart_title(ps.DEFAULTS["title"], number, name))
        report.check(flat.count(title) >= 2, f"report page {FRONT + number}", "the title not as caption too")
        report.check(f"{title}{FRONT + number}" in figures, "report list of figures",
                     f"no {title!r} on page {FRONT + number}")


def rgb_pixels(path):
    from PIL import Image

    image = Image.open(path).convert("RGB")
    return image, image.getdata()


def near(pixel, rgb, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, rgb))


def check_images(report, folder, points, size, extension):
    files = sorted(os.path.basename(p) for p in glob.glob(os.path.join(folder, "*")))
    expected = sorted(f"{name}图.{extension}" for name, _ in points)
    report.equal(files, expected, folder, "picture files")
    for name, rows in points:
        path = os.path.join(folder, f"{name}图.{extension}")
        if not os.path.exists(path):
            continue
        if extension == "svg":
            root = ET.parse(path).getroot()
            report.check(root.tag.endswith("svg"), path, f"root element {root.tag}")
            report.equal(root.get("viewBox", "").split(), ["0", "0", str(size[0]), str(size[1])], path, "viewBox")
            continue
        image, pixels = rgb_pixels(path)
        report.equal(image.size, size, path, "picture size")
        has_values = any(isinstance(v, (int, float)) for _, v in rows)
        red = sum(1 for p in pixels if near(p, SERIES_RGB))
        report.check((red > 50) == has_values, path, f"{red} pixels of the series colour (values: {has_values})")


def check_failed_run_keeps_outputs(report, cli, work):
    data = os.path.join(work, "error.xlsx")
    write_data(data, POINTS, error_in="P2")
    folder = os.path.join(work, "earlier-charts")
    os.makedirs(folder)
    earlier_picture = os.path.join(folder, "正负图.png")
    earlier_report = os.path.join(work, "earlier-report.pdf")
    for path in (earlier_picture, earlier_report):
        with open(path, "wb") as f:
            f.write(b"earlier")
    result = ps.run_cli(cli, TEMPLATE, data, os.path.join(work, "never.xlsx"),
                        extra=["--images", folder, "--report", earlier_report])
    report.check(result.returncode == 1, "failed run", f"exit code {result.returncode}")
    for path in (earlier_picture, earlier_report):
        with open(path, "rb") as f:
            report.equal(f.read(), b"earlier", "failed run", f"content of {os.path.basename(path)}")
    report.equal(sorted(os.listdir(folder)), ["正负图.png"], "failed run", "files in the picture folder")
    report.check(not [n for n in os.listdir(work) if ".trevallo-" in n], "failed run", "temporary files left")


def check_usage(report, cli, work):
    data = os.path.join(work, "data.xlsx")
    for label, extra, text in (
        ("picture format gif", ["--images", work, "--image-format", "gif"], "gif"),
        ("report not a PDF", ["--report", os.path.join(work, "r.txt")], "r.txt"),
        ("size without height", ["--images", work, "--image-size", "800x"], "--image-size"),
        ("resolution 0", ["--images", work, "--dpi", "0"], "0"),
        ("images without folder", ["--images"], "--images"),
    ):
        result = ps.run_cli(cli, TEMPLATE, data, os.path.join(work, "usage.xlsx"), extra=extra)
        stderr = result.stderr.decode("utf-8", "replace")
        report.equal(result.returncode, 2, label, f"exit code (stderr {stderr.strip()[:200]!r})")
        report.check(text in stderr, label, f"message {stderr.strip()[:200]!r} does not name {text!r}")
        report.check(not os.path.exists(os.path.join(work, "usage.xlsx")), label, "a result was written")
    result = subprocess.run([cli, "--help"], capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
    for option in ("--images", "--image-format", "--image-size", "--dpi", "--report"):
        report.check(option in result.stdout.decode("utf-8"), "--help", f"does not list {option}")


def main():
    if len(sys.argv) != 2:
        ps.fail_usage(__file__, "TREVALLO_BATCH")
    cli = sys.argv[1]
    if not shutil.which("pdftotext"):
        print("pdftotext (poppler-utils) is not installed: skipped")
        return 77
    report = ps.CheckFailures()
    work = tempfile.mkdtemp(prefix="trevallo-render-")
    try:
        data = os.path.join(work, "data.xlsx")
        write_data(data, POINTS)
        pdf = os.path.join(work, "out", "report.pdf")
        charts = os.path.join(work, "out", "charts")
        os.makedirs(os.path.dirname(pdf))
        result = ps.run_cli(cli, TEMPLATE, data, os.path.join(work, "out", "result.xlsx"),
                            extra=["--report", pdf, "--images", charts, "--image-size", "600x400", "--dpi", "72"])
        stderr = result.stderr.decode("utf-8", "replace")
        # The point "无数" has no numeric reading: its chart is empty, which is warned of.
        if report.equal(result.returncode, ps.EXIT_WITH_WARNINGS, "run",
                        f"exit code (stderr {stderr.strip()[-400:]!r})"):
            # The first line names the engine that ran; only the warning of "无数" follows it.
            lines = stderr.strip().splitlines()
            report.equal(lines[:1], ["使用内置引擎绘图"], "run", "the engine named first")
            # Drawn whole: at most the template's fonts this machine lacks named with what took
            # their place; the worksheet without readings is warned of by the run.
            left_out = [re.sub(r"^注意：图表“[^”]*”所用字体本机没有：|字体“[^”]+”（以[^）]*代替）|、", "", line)
                        for line in lines[1:] if not line.startswith("警告：工作表“无数”")]
            report.equal([item for item in left_out if item], [], "run",
                         "warnings for charts the renderer draws whole")
            check_chart_pages(report, pdf, POINTS)
            check_table(report, pdf, POINTS)
            check_pages(report, pdf, POINTS)
            check_images(report, charts, POINTS, (600, 400), "png")
        svg = os.path.join(work, "svg")
        result = ps.run_cli(cli, TEMPLATE, data, os.path.join(work, "svg-result.xlsx"),
                            extra=["--images", svg, "--image-format", "svg", "--image-size", "640x480"])
        if report.equal(result.returncode, ps.EXIT_WITH_WARNINGS, "svg run", "exit code"):
            check_images(report, svg, POINTS, (640, 480), "svg")
        check_failed_run_keeps_outputs(report, cli, work)
        check_usage(report, cli, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report.finish("test_render")


if __name__ == "__main__":
    sys.exit(main())
