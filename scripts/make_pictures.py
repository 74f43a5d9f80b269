#!/usr/bin/python3
"""Makes the window's pictures in resources/: the window picture (803 x 566) and the panel picture
(736 x 566), pale grey pinstripe textures with faint rectangular patches and no text, and the
icon, a software box with a compact disc, 32 x 32 in 256 colours (PNG, and ICO for Windows).
The results are committed, so a build needs no image tool. Deterministic: the same files each run.

usage: /usr/bin/python3 scripts/make_pictures.py [OUTPUT_DIR]   (default: resources/)
"""

import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter


def pinstripe(width, height, seed):
    rng = random.Random(seed)
    image = Image.new("RGB", (width, height), (226, 226, 228))
    draw = ImageDraw.Draw(image)
    # Faint patches under the stripes, a shade lighter or darker than the ground.
    for _ in range(14):
        w, h = rng.randint(60, 260), rng.randint(30, 160)
        x, y = rng.randint(-40, width - 20), rng.randint(-20, height - 20)
        shade = rng.choice((-6, -4, 4, 6))
        fill = tuple(226 + shade + d for d in (0, 0, 2))
        draw.rectangle((x, y, x + w, y + h), fill=fill)
    image = image.filter(ImageFilter.GaussianBlur(3))
    draw = ImageDraw.Draw(image)
    # Fine horizontal pinstripes: one darker line every third row, one lighter below it.
    for y in range(0, height, 3):
        draw.line((0, y, width, y), fill=(214, 214, 217))
        if y + 1 < height:
            draw.line((0, y + 1, width, y + 1), fill=(236, 236, 238))
    return image


def icon():
    size = 32
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # The box: front face, top and side in perspective.
    front = [(4, 9), (20, 9), (20, 30), (4, 30)]
    top = [(4, 9), (9, 4), (25, 4), (20, 9)]
    side = [(20, 9), (25, 4), (25, 25), (20, 30)]
    draw.polygon(top, fill=(120, 170, 230), outline=(20, 50, 110))
    draw.polygon(side, fill=(30, 80, 160), outline=(20, 50, 110))
    draw.polygon(front, fill=(50, 110, 200), outline=(20, 50, 110))
    # A band across the front face.
    draw.rectangle((5, 22, 19, 25), fill=(240, 200, 60))
    # The compact disc, leaning out of the box at the right.
    cx, cy, r = 22, 19, 9
    draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(215, 220, 228), outline=(90, 95, 110))
    draw.ellipse((cx - r + 2, cy - r + 2, cx + r - 2, cy + r - 2), outline=(170, 200, 235))
    draw.pieslice((cx - r + 1, cy - r + 1, cx + r - 1, cy + r - 1), 200, 250, fill=(245, 235, 190))
    draw.pieslice((cx - r + 1, cy - r + 1, cx + r - 1, cy + r - 1), 20, 60, fill=(200, 230, 245))
    draw.ellipse((cx - 3, cy - 3, cx + 3, cy + 3), fill=(160, 165, 175), outline=(90, 95, 110))
    draw.ellipse((cx - 1, cy - 1, cx + 1, cy + 1), fill=(0, 0, 0, 0))
    # 256 colours, the transparent corner kept as its own palette entry.
    alpha = image.getchannel("A")
    paletted = image.convert("RGB").quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette = paletted.getpalette()[: 255 * 3] + [0, 0, 0]
    paletted.putpalette(palette)
    pixels = paletted.load()
    for y in range(size):
        for x in range(size):
            if alpha.getpixel((x, y)) < 128:
                pixels[x, y] = 255
    paletted.info["transparency"] = 255
    return paletted


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources")
    os.makedirs(out, exist_ok=True)
    pinstripe(803, 566, 1).save(os.path.join(out, "window.jpg"), quality=88, optimize=True)
    pinstripe(736, 566, 2).save(os.path.join(out, "panel.jpg"), quality=88, optimize=True)
    ico = icon()
    ico.save(os.path.join(out, "trevallo.png"), optimize=True)
    ico.save(os.path.join(out, "trevallo.ico"), sizes=[(32, 32)])


if __name__ == "__main__":
    main()
