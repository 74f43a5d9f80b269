#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target from the test fixtures.

    make_seeds.py FIXTURES OUT

OUT/<target>/ gets the fixture files a whole-file target reads (packages, .xls files, workbook
streams) and the parts that a part's target reads, taken out of the fixture packages.
"""
import html
import pathlib
import struct
import re
import shutil
import sys
import zipfile

TARGETS = ["zip_container", "content_types", "relationships", "workbook_part", "worksheet",
           "worksheet_fast_scan", "shared_strings", "styles", "chart_part", "xlsx_package", "compound_file",
           "biff_stream", "chart_substream", "xls_file", "formula"]

MAX_PART_SEED = 1 << 20

# Which target a package entry seeds, by its name.
PART_TARGETS = [
    (re.compile(r"^\[Content_Types\]\.xml$"), "content_types"),
    (re.compile(r"\.rels$"), "relationships"),
    (re.compile(r"(^|/)workbook\d*\.xml$"), "workbook_part"),
    (re.compile(r"(^|/)worksheets/[^/]+\.xml$"), "worksheet"),
    (re.compile(r"(^|/)sharedStrings\d*\.xml$"), "shared_strings"),
    (re.compile(r"(^|/)styles\d*\.xml$"), "styles"),
    (re.compile(r"(^|/)charts/chart[^/]*\.xml$"), "chart_part"),
]


def chart_substreams(stream):
    """The chart substreams of a BIFF8 workbook stream: from each BOF of a chart (type 0x0020)
    to its EOF."""
    found, at, start, depth = [], 0, None, 0
    while at + 4 <= len(stream):
        kind, length = struct.unpack_from("<HH", stream, at)
        end = at + 4 + length
        if kind == 0x0809:
            if start is None and length >= 4 and struct.unpack_from("<H", stream, at + 6)[0] == 0x20:
                start, depth = at, 0
            depth += 1
        elif kind == 0x000A and start is not None:
            depth -= 1
            if depth == 0:
                found.append(stream[start:end])
                start = None
        at = end
    return found


def workbook_stream(data):
    """The Workbook stream of a compound file, when olefile is there to read it."""
    try:
        import olefile
    except ImportError:
        return None
    try:
        with olefile.OleFileIO(data) as ole:
            for name in ("Workbook", "Book"):
                if ole.exists(name):
                    return ole.openstream(name).read()
    except OSError:
        pass
    return None


def main():
    fixtures, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    shutil.rmtree(out, ignore_errors=True)
    for target in TARGETS:
        (out / target).mkdir(parents=True)

    def put(target, name, data):
        (out / target / re.sub(r"[^A-Za-z0-9._-]", "_", name)).write_bytes(data)

    def put_formulas(name, part):
        """The formula target's seeds: a worksheet part's formula texts, four to a seed."""
        texts = [html.unescape(t.decode("utf-8", "replace"))
                 for t in re.findall(rb"<f(?:\s[^>]*)?>([^<]+)</f>", part)]
        for i in range(0, min(len(texts), 64), 4):
            put("formula", "%s.%d" % (name, i), "\n".join(texts[i:i + 4]).encode("utf-8"))

    for path in sorted(fixtures.rglob("*")):
        if not path.is_file():
            continue
        name = str(path.relative_to(fixtures))
        data = path.read_bytes()
        if path.suffix == ".bin" and path.parent.name == "streams":
            put("biff_stream", name, data)
            for i, chart in enumerate(chart_substreams(data)):
                put("chart_substream", "%s.chart%d" % (name, i), chart)
        elif data.startswith(b"\xD0\xCF\x11\xE0"):
            put("compound_file", name, data)
            put("xls_file", name, data)
            stream = workbook_stream(data)
            for i, chart in enumerate(chart_substreams(stream or b"")):
                put("chart_substream", "%s.chart%d" % (name, i), chart)
        elif data.startswith(b"PK"):
            put("zip_container", name, data)
            put("xlsx_package", name, data)
            try:
                package = zipfile.ZipFile(path)
                for entry in package.infolist():
                    if entry.file_size > MAX_PART_SEED:
                        continue  # a compression bomb's part, refused before it is read
                    for pattern, target in PART_TARGETS:
                        if pattern.search(entry.filename):
                            part = package.read(entry)
                            put(target, name + "." + entry.filename, part)
                            if target == "worksheet":
                                # The differential target of the worksheet scans takes the same parts.
                                put("worksheet_fast_scan", name + "." + entry.filename, part)
                                put_formulas(name + "." + entry.filename, part)
                            break
            except (zipfile.BadZipFile, OSError, EOFError, NotImplementedError, RuntimeError):
                pass  # the damaged packages seed the container targets alone
        elif path.suffix == ".xml" and path.parent.name == "charts":
            put("chart_part", name, data)


if __name__ == "__main__":
    main()
