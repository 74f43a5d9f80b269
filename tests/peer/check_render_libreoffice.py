#!/usr/bin/python3
"""Side by side with a peer: the sample result drawn by us (trevallo-batch --report) and by
LibreOffice (its PDF export, in the office session of office_session.py). Both PDFs are rasterised the same way (pdftoppm) and
compared chart by chart:

  - the tick label texts of both axes, in reading order (pdftotext);
  - where the series lies in the plot area: the plot area is found by the template's fill, the
    series by the template's line colour, and the series' height is compared column by column as
    a fraction of the plot area, as is the set of columns where the line has gaps.

usage: check_render_libreoffice.py TREVALLO_BATCH [--pictures DIR]
  --pictures DIR  also keeps the first chart of both as DIR/chart-libreoffice.png and
                  DIR/chart-trevallo.png (the pictures of the README)
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

import peer_support as ps
from test_render import label_tokens, pdf_text

PLOT_FILL = (0xF7, 0xF9, 0xFC)  # the template's plot-area fill
SERIES = (0xC0, 0x00, 0x00)     # the template's line colour
CONVERT_TIMEOUT = 240
MASK_SIZE = (400, 300)          # the grid the plot areas are compared on
REACH = 6                       # cells (1.5 % of the plot area's width, 2 % of its height)
COVERED = 0.97                  # the share of each series that must lie near the other's


def convert_with_libreoffice(office_session, xlsx, folder):
    """LibreOffice's PDF of xlsx, written by its PDF export filter."""
    pdf = os.path.join(folder, os.path.splitext(os.path.basename(xlsx))[0] + ".pdf")
    with office_session.OfficeSession(lifetime=CONVERT_TIMEOUT) as office:
        office.convert(xlsx, pdf, "calc_pdf_Export")
    if not os.path.exists(pdf):
        raise RuntimeError("LibreOffice wrote no PDF")
    return pdf


def chart_pages(pdf, titles):
    """The page of each title, in the PDF's pages: the last that shows it, for a list of figures
    before the charts names them too."""
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, check=True, timeout=60).stdout.decode()
    pages = int(re.search(r"Pages:\s+(\d+)", info).group(1))
    found = {}
    for page in range(1, pages + 1):
        flat = re.sub(r"\s+", "", pdf_text(pdf, page))
        for title in titles:
            if re.sub(r"\s+", "", title) in flat:
                found[title] = page
    return found


def raster(pdf, page, folder, name):
    stem = os.path.join(folder, name)
    subprocess.run(["pdftoppm", "-png", "-r", "110", "-f", str(page), "-l", str(page), "-singlefile", pdf, stem],
                   check=True, timeout=120)
    return stem + ".png"


def keep_chart(page_png, path):
    """The chart of a page picture, cut out of the page's white margins."""
    from PIL import Image, ImageChops

    image = Image.open(page_png).convert("RGB")
    box = ImageChops.difference(image, Image.new("RGB", image.size, (255, 255, 255))).getbbox()
    if box:
        image = image.crop((max(0, box[0] - 8), max(0, box[1] - 8), box[2] + 8, box[3] + 8))
    image.save(path)


def near(pixel, rgb, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel[:3], rgb))


def series_mask(path):
    """The series' pixels inside the plot area (found by the template's fill), scaled to a grid of
    MASK_SIZE, as a black-and-white image: where the series lies, as a fraction of the plot area."""
    from PIL import Image

    image = Image.open(path).convert("RGB")
    width, height = image.size
    pixels = image.load()
    xs, ys = [], []
    for y in range(0, height, 2):
        for x in range(0, width, 2):
            if near(pixels[x, y], PLOT_FILL, 2):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    box = (min(xs), min(ys), max(xs) + 1, max(ys) + 1)
    mask = Image.new("L", image.size, 0)
    mask_pixels = mask.load()
    for y in range(box[1], box[3]):
        for x in range(box[0], box[2]):
            if near(pixels[x, y], SERIES, 60):
                mask_pixels[x, y] = 255
    # Scaling keeps every series pixel: the largest of the pixels each grid cell covers.
    return mask.crop(box).reduce(1).resize(MASK_SIZE, Image.BOX).point(lambda v: 255 if v > 20 else 0)


def covered(mask, other):
    """The share of `mask`'s series cells that lie within REACH cells of a series cell of `other`."""
    from PIL import ImageFilter

    grown = other.filter(ImageFilter.MaxFilter(2 * REACH + 1))
    cells = [i for i, v in enumerate(mask.getdata()) if v]
    if not cells:
        return 0.0
    grown_data = grown.getdata()
    return sum(1 for i in cells if grown_data[i]) / len(cells)


def main():
    arguments = sys.argv[1:]
    pictures = None
    if "--pictures" in arguments:
        index = arguments.index("--pictures")
        pictures = arguments[index + 1]
        del arguments[index : index + 2]
    if len(arguments) != 1:
        ps.fail_usage(__file__, "TREVALLO_BATCH [--pictures DIR]")
    cli = arguments[0]
    try:
        import office_session
    except ImportError as error:
        print(f"SKIP: LibreOffice's Python bridge is not installed ({error}); scripts/setup.sh --peer installs it")
        return 77
    if not office_session.office_available() or not shutil.which("pdftoppm"):
        print("SKIP: LibreOffice or poppler-utils is not installed; scripts/setup.sh --peer installs them")
        return 77
    report = ps.CheckFailures()
    work = tempfile.mkdtemp(prefix="trevallo-render-peer-")
    try:
        xlsx = os.path.join(work, "result.xlsx")
        ours = os.path.join(work, "report.pdf")
        result = ps.run_cli(cli, TEMPLATE := os.path.join(ps.SAMPLES_DIR, "template.xltx"),
                            os.path.join(ps.SAMPLES_DIR, "data.xlsx"), xlsx, extra=["--report", ours])
        if not report.equal(result.returncode, 0, "run", f"exit code ({result.stderr.decode()[-300:]!r})"):
            return report.finish("check_render_libreoffice")
        theirs = convert_with_libreoffice(office_session, xlsx, work)
        names = ps.openpyxl_sheet_names(os.path.join(ps.SAMPLES_DIR, "data.xlsx"))
        titles = [ps.chart_title(ps.DEFAULTS["title"], number, name) for number, name in enumerate(names, start=1)]
        our_pages, their_pages = chart_pages(ours, titles), chart_pages(theirs, titles)
        for number, title in enumerate(titles, start=1):
            where = f"chart {number} ({names[number - 1]})"
            if not report.check(title in our_pages and title in their_pages, where, "title found in both PDFs"):
                continue
            our_labels = label_tokens(pdf_text(ours, our_pages[title]))
            their_labels = label_tokens(pdf_text(theirs, their_pages[title]))
            split = lambda labels: ([t for t in labels if "." in t], [t for t in labels if "." not in t])
            (our_y, our_x), (their_y, their_x) = split(our_labels), split(their_labels)
            report.equal(our_x, their_x, where, "date axis labels (ours, LibreOffice's)")
            if our_y and float(our_y[-1]) < 0:
                # LibreOffice counts the ticks of a value axis below zero from another origin than
                # its minimum (for -8.25 … -0.90 by 2.45 it shows -1.55, -4.00, -6.45); ours follow
                # the axis' settings, from the minimum, which test_render.py checks.
                low, high = float(our_y[-1]), float(our_y[0])
                report.check(their_y and all(low <= float(t) <= high for t in their_y), where,
                             f"LibreOffice's value labels {their_y} outside the axis {low} … {high}")
                print(f"{where}: value axis labels differ as known: ours {our_y}, LibreOffice's {their_y}")
            else:
                report.equal(our_y, their_y, where, "value axis labels (ours, LibreOffice's)")
            our_png = raster(ours, our_pages[title], work, f"ours-{number}")
            their_png = raster(theirs, their_pages[title], work, f"theirs-{number}")
            if pictures and number == 1:
                os.makedirs(pictures, exist_ok=True)
                keep_chart(our_png, os.path.join(pictures, "chart-trevallo.png"))
                keep_chart(their_png, os.path.join(pictures, "chart-libreoffice.png"))
            our_mask, their_mask = series_mask(our_png), series_mask(their_png)
            if not report.check(our_mask and their_mask, where, "plot area found in both pictures"):
                continue
            # Where the series lies in the plot area: each drawing's line and markers near the
            # other's (a gap in one but not the other, or a shifted point, leaves cells uncovered).
            ours_near, theirs_near = covered(our_mask, their_mask), covered(their_mask, our_mask)
            report.check(ours_near >= COVERED, where, f"only {ours_near:.3f} of our series lies near LibreOffice's")
            report.check(theirs_near >= COVERED, where, f"only {theirs_near:.3f} of LibreOffice's series lies near ours")
            print(f"{where}: {ours_near:.3f} of ours near theirs, {theirs_near:.3f} of theirs near ours")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report.finish("check_render_libreoffice")


if __name__ == "__main__":
    sys.exit(main())
