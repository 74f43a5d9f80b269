#!/usr/bin/python3
"""End-to-end checks of the Word report trevallo-batch writes (--report FILE.docx), read three ways:

  structure    the package's parts with ElementTree: the cover from the options, the list of
               figures as a TOC field, one picture per chart sheet (a PNG at 300 dpi) with its
               caption after it (the chart's title, its number a SEQ field), per point a table
               with a repeated head row, right-aligned numbers, the unit from the value axis'
               title and the values worked out here from the fixture's cells ("无测值" for a
               point without one), A4 sections with PAGE in the footer; a report path that
               cannot be written is named and costs the run its report only; the options in
               --help;
  libreoffice  LibreOffice Writer opens it: converted to PDF, its text read back with pdftotext;
  python-docx  python-docx reads its captions, tables and sections.

The last two exit 77 (skipped) when their program is not installed.

usage: test_word_report.py TREVALLO_BATCH [structure|libreoffice|python-docx]
"""

import io
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

import peer_support as ps
import test_render

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"
TEMPLATE = test_render.TEMPLATE
POINTS = test_render.POINTS
START_NUMBER = 5  # the captions' numbers start there: their SEQ field restarts the count
COVER = [("--report-project", "青山水库除险加固工程", "工程名称"), ("--report-dam", "混凝土重力坝", "大坝"),
         ("--report-item", "坝基扬压力", "监测项目"), ("--report-period", "2000年1月—2008年12月", "整编时段"),
         ("--report-compiler", "张三", "编制"), ("--report-checker", "李四", "校核"),
         ("--report-reviewer", "王五", "审查")]
A4 = (11906, 16838)  # twentieths of a point
PRINT_DPI = 300


def cover_options():
    return [part for option, value, _ in COVER for part in (option, value)]


def titles(points):
    return [ps.chart_title(ps.DEFAULTS["title"], START_NUMBER + i, name) for i, (name, _) in enumerate(points)]


def make_report(cli, work, points=POINTS):
    """The fixture's data, run with a .docx report; (report path, result, stderr)."""
    data = os.path.join(work, "data.xlsx")
    test_render.write_data(data, points)
    report = os.path.join(work, "out", "report.docx")
    os.makedirs(os.path.dirname(report), exist_ok=True)
    result = ps.run_cli(cli, TEMPLATE, data, os.path.join(work, "out", "result.xlsx"),
                        settings={"start_number": str(START_NUMBER)}, extra=["--report", report] + cover_options())
    return report, result, result.stderr.decode("utf-8", "replace")


def text_of(element):
    return "".join(t.text or "" for t in element.iter(W + "t"))


def style_of(paragraph):
    style = paragraph.find(f"{W}pPr/{W}pStyle")
    return style.get(W + "val") if style is not None else None


def png_size_and_dpi(data):
    width, height = struct.unpack(">II", data[16:24])
    at = data.find(b"pHYs")
    x = struct.unpack(">I", data[at + 4:at + 8])[0] if at >= 0 else 0
    return (width, height), round(x * 0.0254)


def series_pixels(png):
    from PIL import Image

    image = Image.open(io.BytesIO(png)).convert("RGB")
    return sum(1 for p in image.getdata() if test_render.near(p, test_render.SERIES_RGB))


def check_structure(report, path, points):
    with zipfile.ZipFile(path) as package:
        document = ET.fromstring(package.read("word/document.xml"))
        relations = {r.get("Id"): r.get("Target") for r in
                     ET.fromstring(package.read("word/_rels/document.xml.rels")).iter(REL + "Relationship")}
        body = document.find(W + "body")
        paragraphs = list(body.iter(W + "p"))
        texts = [text_of(p) for p in body.findall(W + "p")]
        # The cover: every field as the options gave it, before the list of figures.
        cover = texts[:texts.index("图目录")] if "图目录" in texts else texts
        for _, value, label in COVER:
            report.check(f"{label}：{value}" in cover, "cover", f"no line {label}：{value} in {cover!r}")
        instructions = [t.text for t in body.iter(W + "instrText")]
        report.equal(instructions, [' TOC \\h \\z \\c "图" '], "list of figures", "field instructions")
        # One picture per chart, a page each, its caption after it.
        expected = titles(points)
        captions, fields, pictures = [], [], []
        children = list(body)
        for i, child in enumerate(children):
            blip = child.find(f".//{A}blip")
            if blip is None:
                continue
            pictures.append(package.read("word/" + relations[blip.get(R + "embed")]))
            following = children[i + 1] if i + 1 < len(children) else None
            if report.check(following is not None and style_of(following) == "Caption", "figure",
                            f"picture {len(pictures)} is not followed by a caption"):
                captions.append(text_of(following))
                fields.append([f.get(W + "instr") for f in following.iter(W + "fldSimple")])
        report.equal(captions, expected, "captions", "texts")
        report.equal(fields[:1], [[f" SEQ 图 \\* ARABIC \\r {START_NUMBER} "]], "captions", "the first's field")
        report.equal(fields[1:], [[" SEQ 图 \\* ARABIC "]] * (len(points) - 1), "captions", "the others' fields")
        size = round(165 / 25.4 * PRINT_DPI), round(110 / 25.4 * PRINT_DPI)
        for number, (picture, (name, rows)) in enumerate(zip(pictures, points), start=1):
            where = f"picture {number} ({name})"
            if not report.check(picture.startswith(b"\x89PNG"), where, "not a PNG"):
                continue
            report.equal(png_size_and_dpi(picture), (size, PRINT_DPI), where, "size and resolution")
            # Its own chart: the series drawn in the template's colour only where there are values.
            red = series_pixels(picture)
            has_values = any(isinstance(v, (int, float)) for _, v in rows)
            report.check((red > 50) == has_values, where, f"{red} pixels of the series colour (values: {has_values})")
        check_tables(report, body, points)
        check_sections(report, package, body, relations)


def cell_texts(row):
    return [text_of(cell) for cell in row.findall(W + "tc")]


def check_tables(report, body, points):
    tables = body.findall(W + "tbl")
    report.equal(len(tables), len(points), "tables", "one per point")
    for table, (name, rows) in zip(tables, points):
        where = f"table {name}"
        trs = table.findall(W + "tr")
        report.equal([tr.find(f"{W}trPr/{W}tblHeader") is not None for tr in trs], [True] + [False] * (len(trs) - 1),
                     where, "rows marked as the head repeated")
        report.equal(cell_texts(trs[0]), test_render.HEADS, where, "heads")
        expected = test_render.characteristic_rows(rows)
        report.equal([cell_texts(tr) for tr in trs[1:]], expected, where, "rows")
        for tr, cells in zip(trs[1:], expected):
            if cells[1] == "无测值":
                continue
            alignment = [cell.find(f".//{W}jc").get(W + "val") for cell in tr.findall(W + "tc")]
            report.equal(alignment[1:], ["right" if test_render.is_number(t) else "center" for t in cells[1:]],
                         f"{where} {cells[0]}", "alignment")


def check_sections(report, package, body, relations):
    sections = list(body.iter(W + "sectPr"))
    report.check(sections and body[-1].tag == W + "sectPr", "sections", "the body does not end with one")
    for number, section in enumerate(sections, start=1):
        size = section.find(W + "pgSz")
        pair = sorted((int(size.get(W + "w")), int(size.get(W + "h"))))
        report.equal(tuple(pair), A4, f"section {number}", "page size")
        footer = section.find(W + "footerReference")
        if not report.check(footer is not None, f"section {number}", "no footer"):
            continue
        part = ET.fromstring(package.read("word/" + relations[footer.get(R + "id")]))
        instructions = [f.get(W + "instr").split()[0] for f in part.iter(W + "fldSimple")]
        report.equal(instructions, ["PAGE"], f"section {number}", "footer fields")


def check_samples(report, cli, work):
    """The samples: a picture and a caption per chart sheet of the result."""
    report_path = os.path.join(work, "samples.docx")
    result_path = os.path.join(work, "samples.xlsx")
    result = ps.run_cli(cli, os.path.join(ps.SAMPLES_DIR, "template.xltx"), os.path.join(ps.SAMPLES_DIR, "data.xlsx"),
                        result_path, extra=["--report", report_path] + cover_options())
    if not report.equal(result.returncode, 0, "samples", f"exit code ({result.stderr[-300:]!r})"):
        return
    with zipfile.ZipFile(result_path) as workbook:
        charts = len([n for n in workbook.namelist() if re.fullmatch(r"xl/chartsheets/sheet\d+\.xml", n)])
    with zipfile.ZipFile(report_path) as package:
        body = ET.fromstring(package.read("word/document.xml")).find(W + "body")
        media = [n for n in package.namelist() if n.startswith("word/media/")]
        captions = [text_of(p) for p in body.findall(W + "p") if style_of(p) == "Caption"]
    report.check(charts > 0, "samples", "no chart sheet in the result")
    report.equal(len(media), charts, "samples", "pictures")
    report.equal(len(captions), charts, "samples", "captions")
    report.equal(len(body.findall(W + "tbl")), charts, "samples", "tables")


def check_unwritable_report(report, cli, work):
    """A report that cannot be written (a folder that is not there; a folder of its name), Word
    or PDF alike: named, and the result workbook still written."""
    data = os.path.join(work, "data.xlsx")
    taken = os.path.join(work, "taken")
    for extension in ("docx", "pdf"):
        os.makedirs(os.path.join(taken, "r." + extension))
        for label, path in (("missing folder", os.path.join(work, "no-such-folder", "r." + extension)),
                            ("a folder of its name", os.path.join(taken, "r." + extension))):
            where = f"unwritable .{extension} report ({label})"
            output = os.path.join(work, f"kept-{extension}-{len(label)}.xlsx")
            result = ps.run_cli(cli, TEMPLATE, data, output, extra=["--report", path])
            stderr = result.stderr.decode("utf-8", "replace")
            report.equal(result.returncode, 1, where, f"exit code (stderr {stderr[-300:]!r})")
            report.check(path in stderr, where, f"message {stderr.strip()[-300:]!r} does not name it")
            report.check(f"结果工作簿已保存：{output}" in stderr, where, "the message does not say the result was kept")
            report.check(os.path.exists(output) and zipfile.is_zipfile(output), where,
                         "the result workbook was not kept")
            report.check(os.path.isdir(os.path.join(taken, "r." + extension)), where, "the folder was replaced")
    report.check(not os.path.exists(os.path.join(work, "no-such-folder")), "unwritable report", "the folder was made")
    report.check(not [n for n in os.listdir(work) + os.listdir(taken) if ".trevallo-" in n], "unwritable report",
                 "temporary files left")


def check_usage(report, cli, work):
    result = subprocess.run([cli, "--help"], capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
    usage = result.stdout.decode("utf-8")
    for option, _, _ in COVER:
        report.check(option in usage, "--help", f"does not list {option}")
    report.check("文件.docx" in usage, "--help", "does not name the Word report")
    result = ps.run_cli(cli, TEMPLATE, os.path.join(work, "data.xlsx"), os.path.join(work, "u.xlsx"),
                        extra=["--report", os.path.join(work, "r.doc")])
    report.equal(result.returncode, 2, "report r.doc", "exit code")
    result = ps.run_cli(cli, TEMPLATE, os.path.join(work, "data.xlsx"), os.path.join(work, "u.xlsx"),
                        extra=["--report-checker", "李四"])
    stderr = result.stderr.decode("utf-8", "replace")
    report.equal(result.returncode, 2, "a cover without a report", f"exit code (stderr {stderr[-200:]!r})")
    report.check("--report-checker" in stderr, "a cover without a report", f"message {stderr[:200]!r}")
    report.check(not os.path.exists(os.path.join(work, "u.xlsx")), "usage", "a result was written")


def structure(cli, work):
    report = ps.CheckFailures()
    path, result, stderr = make_report(cli, work)
    # "无数" has no numeric reading: its empty chart is warned of, the report is still written.
    if report.equal(result.returncode, ps.EXIT_WITH_WARNINGS, "run", f"exit code (stderr {stderr[-400:]!r})"):
        check_structure(report, path, POINTS)
    check_samples(report, cli, work)
    check_unwritable_report(report, cli, work)
    check_usage(report, cli, work)
    return report.finish("test_word_report structure")


def writer_installed():
    """LibreOffice Writer, not only the office's core (Debian: libreoffice-writer-nogui)."""
    program = os.path.dirname(os.path.realpath(shutil.which("soffice") or "/usr/bin/soffice"))
    return os.path.exists(os.path.join(program, "libswlo.so"))


def libreoffice(cli, work):
    if not writer_installed() or not shutil.which("pdftotext"):
        print("LibreOffice Writer (libreoffice-writer-nogui) or pdftotext is not installed: skipped")
        return 77
    from office_session import OfficeSession

    report = ps.CheckFailures()
    path, result, stderr = make_report(cli, work)
    if not report.equal(result.returncode, ps.EXIT_WITH_WARNINGS, "run", f"exit code (stderr {stderr[-400:]!r})"):
        return report.finish("test_word_report libreoffice")
    pdf = os.path.join(work, "report.pdf")
    with OfficeSession() as office:
        office.convert(path, pdf, "writer_pdf_Export")
    pages, _, _ = test_render.pdf_pages(pdf)
    # The cover, the list of figures, a page per chart, at least one page of tables.
    report.check(pages >= 2 + len(POINTS) + 1, "pdf", f"{pages} pages")
    flat = [re.sub(r"\s+", "", test_render.pdf_text(pdf, page)) for page in range(1, pages + 1)]
    for _, value, label in COVER:
        report.check(f"{label}：{value}" in flat[0], "pdf cover", f"no {label}：{value}")
    for title in titles(POINTS):
        title = re.sub(r"\s+", "", title)
        report.check(sum(title in page for page in flat) >= 2, "pdf", f"{title!r} not in the list and under a chart")
    for number in range(1, pages + 1):
        report.check(f"第{number}页" in flat[number - 1], f"pdf page {number}", "no page number in the footer")
    tables = "".join(flat[2 + len(POINTS):])
    for name, rows in POINTS:
        for row in test_render.characteristic_rows(rows):
            report.check("".join(row) in tables, "pdf tables", f"no row {row!r} for {name}")
    return report.finish("test_word_report libreoffice")


def python_docx(cli, work):
    try:
        import docx
        from docx.enum.text import WD_ALIGN_PARAGRAPH
    except ImportError:
        print("python-docx (python3-docx) is not installed: skipped")
        return 77
    report = ps.CheckFailures()
    path, result, stderr = make_report(cli, work)
    if not report.equal(result.returncode, ps.EXIT_WITH_WARNINGS, "run", f"exit code (stderr {stderr[-400:]!r})"):
        return report.finish("test_word_report python-docx")
    document = docx.Document(path)
    # A paragraph's text in python-docx leaves out what a simple field shows (the caption's
    # number): its runs are read whole here.
    def shown(paragraph):
        return "".join(t.text or "" for t in paragraph._p.iter(W + "t"))

    captions = [shown(p) for p in document.paragraphs if p.style.style_id == "Caption"]
    report.equal(captions, titles(POINTS), "python-docx", "captions")
    report.equal(len(document.inline_shapes), len(POINTS), "python-docx", "pictures")
    report.equal(len(document.tables), len(POINTS), "python-docx", "tables")
    for table, (name, rows) in zip(document.tables, POINTS):
        expected = test_render.characteristic_rows(rows)
        report.equal(len(table.rows) - 1, len(expected), f"python-docx {name}", "rows")
        for row, cells in zip(table.rows[1:], expected):
            where = f"python-docx {name} {cells[0]}"
            shown_cells = [cell.text for cell in row.cells]
            if cells[1] == "无测值":
                report.check(set(shown_cells[1:]) == {"无测值"}, where, f"row {shown_cells!r}")
                continue
            report.equal(shown_cells, cells, where, "cells")
            right = [cell.paragraphs[0].alignment == WD_ALIGN_PARAGRAPH.RIGHT for cell in row.cells]
            report.equal(right[1:], [test_render.is_number(t) for t in cells[1:]], where, "right-aligned cells")
    for number, section in enumerate(document.sections, start=1):
        size = sorted((round(section.page_width.mm), round(section.page_height.mm)))
        report.equal(size, [210, 297], f"python-docx section {number}", "page size in mm")
    return report.finish("test_word_report python-docx")


def main():
    if len(sys.argv) not in (2, 3):
        ps.fail_usage(__file__, "TREVALLO_BATCH [structure|libreoffice|python-docx]")
    mode = sys.argv[2] if len(sys.argv) == 3 else "structure"
    work = tempfile.mkdtemp(prefix="trevallo-word-")
    try:
        return {"structure": structure, "libreoffice": libreoffice, "python-docx": python_docx}[mode](sys.argv[1], work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
