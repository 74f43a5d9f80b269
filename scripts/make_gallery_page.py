#!/usr/bin/python3
"""Writes docs/gallery/README.md: for every chart template of a folder, the first chart of the
result of one run on a sample data workbook, drawn by Trevallo's renderer (trevallo-batch --images)
and by LibreOffice (its export of that chart, through UNO), side by side.

Both pictures show the chart at the same physical size: LibreOffice's chart object (the chart
sheet's page) is exported at the width asked, and our drawing is made at that width with the
resolution that gives the same inches, so fonts and lines compare one to one. What our drawing
left out (its warning) and what failed is written under each pair.

usage: /usr/bin/python3 scripts/make_gallery_page.py [--templates DIR] [--data XLSX]
           [--batch TREVALLO_BATCH] [--output DIR] [--width PIXELS]
  --templates  the templates' folder (default tests/fixtures/chart_gallery); its README.md, when
               there is one, gives each template's line of description (the first line naming it)
  --data       the data workbook of every run (default samples/data.xlsx)
  --batch      the built trevallo-batch (default build/app/trevallo-batch)
  --output     where the page and its pictures go (default docs/gallery; its PNGs are replaced)
  --width      the pictures' width in pixels (default 600)
"""

import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "peer"))

import office_session  # noqa: E402  (the one way our scripts start LibreOffice)

TEMPLATE_SUFFIXES = (".xlt", ".xltx", ".xltm", ".xls", ".xlsx", ".xlsm")
RUN_TIMEOUT = 300
HUNDREDTHS_OF_MM_PER_INCH = 2540


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--templates", default=os.path.join(ROOT, "tests", "fixtures", "chart_gallery"))
    parser.add_argument("--data", default=os.path.join(ROOT, "samples", "data.xlsx"))
    parser.add_argument("--batch", default=os.path.join(ROOT, "build", "app", "trevallo-batch"))
    parser.add_argument("--output", default=os.path.join(ROOT, "docs", "gallery"))
    parser.add_argument("--width", type=int, default=600)
    return parser.parse_args()


def templates_of(folder):
    return sorted(
        path for path in glob.glob(os.path.join(folder, "*"))
        if path.lower().endswith(TEMPLATE_SUFFIXES) and not os.path.basename(path).startswith("~$")
    )


def descriptions(folder, names):
    """The first line of the folder's README.md that names each template, as plain text."""
    readme = os.path.join(folder, "README.md")
    if not os.path.exists(readme):
        return {}
    with open(readme, encoding="utf-8") as file:
        lines = file.read().splitlines()
    def first_code_span(line):
        match = re.search(r"`([^`]+)`", line)
        return match.group(1) if match else None

    found = {}
    for name in names:
        # The line that begins with the template's name, else the first that names it at all.
        naming = [line for line in lines if first_code_span(line) == name]
        for line in naming or [line for line in lines if name in line]:
            if name in line:
                # The line without the name (a link or code span of it too), its table cells joined.
                text = re.sub(r"\[`?" + re.escape(name) + r"`?\]\([^)]*\)|`" + re.escape(name) + "`", "", line)
                text = text.replace(name, "")
                cells = [cell.strip() for cell in text.split("|")]
                text = " — ".join(cell for cell in cells if cell)
                text = re.sub(r"^[-*+]\s+", "", text).strip(" :-—–")
                if text:
                    found[name] = text
                break
    return found


def run_batch(batch, template, data, result, extra=()):
    """trevallo-batch on one template: (exit code, its stderr lines)."""
    command = [batch, "--template", template, "--data", data, "--output", result, *extra]
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    done = subprocess.run(command, capture_output=True, timeout=RUN_TIMEOUT, env=environment)
    lines = done.stderr.decode("utf-8", "replace").splitlines()
    # The first line names the engine, the same for every template.
    return done.returncode, [line for line in lines[1:] if line.strip()]


def image_file_name(sheet):
    """The name trevallo-batch --images gives a chart sheet's picture (app/chart_outputs.cpp)."""
    name = "".join("_" if c in "/\\" or ord(c) < 0x20 else c for c in sheet)
    if not name or name[0] == ".":
        name = "_" + name
    return name + ".png"



def chart_shape(page):
    """The page's first chart object, else its first shape."""
    for index in range(page.Count):
        shape = page.getByIndex(index)
        if shape.ShapeType == "com.sun.star.drawing.OLE2Shape":
            return shape
    return page.getByIndex(0)

class LibreOfficeCharts:
    """One LibreOffice session for every template: the first chart of a workbook, as a PNG."""

    def __init__(self, office):
        self.office = office
        import uno

        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        self.context = resolver.resolve(f"uno:pipe,name={office.pipe};urp;StarOffice.ComponentContext")

    def first_chart(self, workbook, target, width):
        """Exports the first sheet's chart that holds one to target, `width` pixels wide; returns
        (the sheet's name, the chart's size in 1/100 mm), or None when no sheet holds a chart."""
        import uno

        document = self.office.load(workbook)
        try:
            sheets = document.Sheets
            for index in range(sheets.Count):
                sheet = sheets.getByIndex(index)
                if sheet.Charts.Count == 0:
                    continue
                shape = chart_shape(sheet.DrawPage)
                size = (shape.Size.Width, shape.Size.Height)
                if size[0] <= 0 or size[1] <= 0:
                    size = (24000, 16000)  # a chart that states no size of its own: 24 × 16 cm
                height = round(width * size[1] / size[0])
                exporter = self.context.ServiceManager.createInstanceWithContext(
                    "com.sun.star.drawing.GraphicExportFilter", self.context)
                exporter.setSourceDocument(shape)
                pixels = uno.Any("[]com.sun.star.beans.PropertyValue",
                                 (office_session.prop("PixelWidth", width),
                                  office_session.prop("PixelHeight", height)))
                exporter.filter((office_session.prop("URL", uno.systemPathToFileUrl(os.path.abspath(target))),
                                 office_session.prop("MediaType", "image/png"),
                                 office_session.prop("FilterData", pixels)))
                return sheet.Name, size
            return None
        finally:
            document.close(True)


def on_white(path):
    """LibreOffice's export leaves the chart's surroundings transparent: flattened onto white."""
    from PIL import Image

    image = Image.open(path).convert("RGBA")
    flat = Image.new("RGBA", image.size, (255, 255, 255, 255))
    flat.alpha_composite(image)
    flat.convert("RGB").save(path, optimize=True)


def gallery_entry(args, charts, template, work):
    """The pictures of one template in args.output, and the notes under them."""
    # The whole name: a folder may hold one template as .xlt and as .xlsx.
    stem = os.path.basename(template).replace(".", "_")
    result = os.path.join(work, stem + "-result.xlsx")
    code, errors = run_batch(args.batch, template, args.data, result)
    entry = {"template": template, "ours": None, "office": None, "notes": []}
    if code != 0:
        entry["notes"].append("trevallo-batch：" + " ".join(errors))
        return entry
    office_png = os.path.join(args.output, stem + "-libreoffice.png")
    found = charts.first_chart(result, office_png, args.width)
    if found is None:
        entry["notes"].append("LibreOffice: no chart in the result")
        return entry
    on_white(office_png)
    entry["office"] = os.path.basename(office_png)
    sheet, (width_mm100, height_mm100) = found
    # Our picture at the same physical size as LibreOffice's: the same pixels per inch.
    height = round(args.width * height_mm100 / width_mm100)
    dpi = max(1, round(args.width * HUNDREDTHS_OF_MM_PER_INCH / width_mm100))
    pictures = os.path.join(work, stem + "-pictures")
    code, errors = run_batch(args.batch, template, args.data, result,
                             ["--images", pictures, "--image-size", f"{args.width}x{height}", "--dpi", str(dpi)])
    ours = os.path.join(pictures, image_file_name(sheet))
    if code != 0 or not os.path.exists(ours):
        entry["notes"].append("trevallo-batch --images：" + " ".join(errors))
        return entry
    target = os.path.join(args.output, stem + "-trevallo.png")
    os.replace(ours, target)
    entry["ours"] = os.path.basename(target)
    warning = [line for line in errors if "“" + sheet + "”" in line]
    entry["notes"].extend(warning)
    return entry


def page(args, entries, described):
    output = os.path.abspath(args.output)
    data = os.path.relpath(os.path.abspath(args.data), output)
    lines = [
        "# Chart gallery: our drawing beside LibreOffice's",
        "",
        "Generated by `/usr/bin/python3 scripts/make_gallery_page.py` (see docs/DEVELOPING.md); do not",
        "edit by hand. For each template, the first chart of the result of `trevallo-batch` on",
        f"[`{os.path.basename(args.data)}`]({data}), drawn by Trevallo (`--images`, left) and by",
        "LibreOffice (its export of the same chart through UNO, right), both at the same physical",
        "size. Under each pair: the warning our drawing gave (what it left out), or what failed.",
        "",
        "| template | Trevallo | LibreOffice |",
        "|---|---|---|",
    ]
    for entry in entries:
        name = os.path.basename(entry["template"])
        link = os.path.relpath(os.path.abspath(entry["template"]), output)
        cell = f"[`{name}`]({link})"
        if name in described:
            cell += "<br>" + described[name]
        for note in entry["notes"]:
            cell += "<br>" + note.replace("|", "\\|")
        ours = f"![{name}, Trevallo]({entry['ours']})" if entry["ours"] else "—"
        office = f"![{name}, LibreOffice]({entry['office']})" if entry["office"] else "—"
        lines.append(f"| {cell} | {ours} | {office} |")
    return "\n".join(lines) + "\n"


def main():
    args = arguments()
    templates = templates_of(args.templates)
    if not templates:
        sys.exit(f"no chart templates in {args.templates}")
    if not os.access(args.batch, os.X_OK):
        sys.exit(f"no trevallo-batch at {args.batch}: build it first (cmake --build build --target trevallo-batch)")
    os.makedirs(args.output, exist_ok=True)
    for old in glob.glob(os.path.join(args.output, "*.png")):
        os.remove(old)
    described = descriptions(args.templates, [os.path.basename(t) for t in templates])
    entries = []
    with tempfile.TemporaryDirectory(prefix="trevallo-gallery-") as work, \
            office_session.OfficeSession() as office:
        charts = LibreOfficeCharts(office)
        for template in templates:
            print(os.path.basename(template), file=sys.stderr)
            entries.append(gallery_entry(args, charts, template, work))
    with open(os.path.join(args.output, "README.md"), "w", encoding="utf-8") as file:
        file.write(page(args, entries, described))
    print(f"wrote {os.path.join(args.output, 'README.md')} ({len(entries)} templates)", file=sys.stderr)


if __name__ == "__main__":
    main()
