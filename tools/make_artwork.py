#!/usr/bin/python3
"""Draws Quarnel's artwork and writes it in the formats the program and the
desktop need:

  windows/resources/about.bmp        the About picture, 360 x 55, 8 bits per
                                     pixel, 256-entry colour table, BI_RGB
  windows/resources/quarnel.ico      the application icon, 32 x 32, 16 colours
  windows/resources/quarnel-32.png   the same 16-colour icon for Qt to load
  packaging/icons/<n>x<n>.png        full-colour icon sizes for the hicolor theme

Everything is drawn from shapes in this file with signed distance functions
(edges anti-aliased from the distance). The images are written with Pillow
(Debian: python3-pil), except the 16-colour icon file, which Pillow cannot
write with 4 bits per pixel.

  tools/make_artwork.py           write the files
  tools/make_artwork.py --check   redraw, and check that the files in the tree
                                  have the formats, sizes and palettes the
                                  program and the desktop need and show the
                                  same pixels as the drawing (exit 1 if not)

The pixels are compared within a tolerance: another maths library may round
an edge's coverage differently and so move a pixel by a level or flip it to
a neighbouring palette colour, which is no change to the picture.
"""

import argparse
import io
import math
import struct
import sys
from pathlib import Path

try:
    from PIL import Image
except ImportError:
    # 77: ctest reports the artwork check as skipped, as for the other missing tools.
    print("SKIPPED: make_artwork needs Pillow (Debian package python3-pil, listed in scripts/packages/test.txt)")
    sys.exit(77)

ROOT = Path(__file__).resolve().parent.parent
ABOUT_BMP = "windows/resources/about.bmp"
ICON_ICO = "windows/resources/quarnel.ico"
ICON_PNG = "windows/resources/quarnel-32.png"
THEME_SIZES = (48, 64, 128, 256)

ABOUT_WIDTH, ABOUT_HEIGHT = 360, 55
# The About window shows the picture clipped to its left 245 columns.
ABOUT_VISIBLE_WIDTH = 245


# ---------------------------------------------------------------- shapes ---
# Each shape gives the signed distance in pixels from a point to its edge:
# negative inside. A pixel's coverage is read from the distance at its centre.


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def coverage(distance):
    return clamp01(0.5 - distance)


class Capsule:
    """A straight stroke with round ends."""

    def __init__(self, x1, y1, x2, y2, width):
        self.a = (x1, y1)
        self.b = (x2, y2)
        self.half = width / 2
        self.box = (min(x1, x2) - self.half, min(y1, y2) - self.half,
                    max(x1, x2) + self.half, max(y1, y2) + self.half)

    def distance(self, x, y):
        ax, ay = self.a
        dx, dy = self.b[0] - ax, self.b[1] - ay
        length2 = dx * dx + dy * dy
        t = 0.0 if length2 == 0 else clamp01(((x - ax) * dx + (y - ay) * dy) / length2)
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - self.half


class Arc:
    """A circular stroke with round ends, from angle `start` clockwise (y
    grows downwards) through `sweep` radians; a full ring when sweep >= 2 pi."""

    def __init__(self, cx, cy, radius, width, start=0.0, sweep=2 * math.pi):
        self.c = (cx, cy)
        self.r = radius
        self.half = width / 2
        self.start = start
        self.sweep = sweep
        self.ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a))
                     for a in (start, start + sweep)]
        reach = radius + self.half
        self.box = (cx - reach, cy - reach, cx + reach, cy + reach)

    def distance(self, x, y):
        cx, cy = self.c
        if self.sweep < 2 * math.pi:
            turn = (math.atan2(y - cy, x - cx) - self.start) % (2 * math.pi)
            if turn > self.sweep:
                return min(math.hypot(x - ex, y - ey) for ex, ey in self.ends) - self.half
        return abs(math.hypot(x - cx, y - cy) - self.r) - self.half


class Disc:
    def __init__(self, cx, cy, radius):
        self.c = (cx, cy)
        self.r = radius
        self.box = (cx - radius, cy - radius, cx + radius, cy + radius)

    def distance(self, x, y):
        return math.hypot(x - self.c[0], y - self.c[1]) - self.r


class RoundedRect:
    def __init__(self, x1, y1, x2, y2, radius):
        self.centre = ((x1 + x2) / 2, (y1 + y2) / 2)
        self.half = ((x2 - x1) / 2 - radius, (y2 - y1) / 2 - radius)
        self.r = radius
        self.box = (x1, y1, x2, y2)

    def distance(self, x, y):
        qx = abs(x - self.centre[0]) - self.half[0]
        qy = abs(y - self.centre[1]) - self.half[1]
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - self.r


class Layer:
    """A union of shapes filled with one colour, or a colour from a function of
    the position; `offset` draws it displaced (for shadows)."""

    def __init__(self, shapes, colour, alpha=1.0, offset=(0.0, 0.0)):
        self.shapes = shapes
        self.colour = colour if callable(colour) else (lambda x, y, c=colour: c)
        self.alpha = alpha
        self.offset = offset

    def cover(self, px, py):
        x, y = px - self.offset[0], py - self.offset[1]
        best = 1.0
        for shape in self.shapes:
            x1, y1, x2, y2 = shape.box
            if x1 - 1 <= x <= x2 + 1 and y1 - 1 <= y <= y2 + 1:
                best = min(best, shape.distance(x, y))
        return coverage(best) * self.alpha


def render(width, height, background, layers):
    """Paints the layers in order over the background (an RGBA function of the
    pixel centre) and gives rows of (r, g, b, a) floats in 0..255 / 0..1."""
    rows = []
    for j in range(height):
        row = []
        for i in range(width):
            x, y = i + 0.5, j + 0.5
            r, g, b, a = background(x, y)
            for layer in layers:
                k = layer.cover(x, y)
                if k > 0.0:
                    lr, lg, lb = layer.colour(x, y)
                    out_a = k + a * (1 - k)
                    r = (lr * k + r * a * (1 - k)) / out_a
                    g = (lg * k + g * a * (1 - k)) / out_a
                    b = (lb * k + b * a * (1 - k)) / out_a
                    a = out_a
            row.append((r, g, b, a))
        rows.append(row)
    return rows


def mix(c1, c2, t):
    return tuple(u + (v - u) * t for u, v in zip(c1, c2))


def to_byte(v):
    return max(0, min(255, int(round(v))))


# ---------------------------------------------------------- About picture ---


def word_quarnel(x, baseline, x_height, cap_height, stroke):
    """The product name in a geometric lower-case face with a capital Q, built
    from strokes; gives the shapes and the x after the last letter."""
    h = stroke / 2
    top = baseline - x_height          # top of the x-height letters
    cap = baseline - cap_height        # top of Q and l
    bowl = x_height / 2 - h            # radius of the round letters
    gap = 4.0
    shapes = []

    # Q: a ring the height of a capital with a tail through its lower right.
    r = cap_height / 2 - h
    cx, cy = x + h + r, cap + cap_height / 2
    shapes += [Arc(cx, cy, r, stroke), Capsule(cx + 0.25 * r, cy + 0.4 * r, cx + 0.95 * r, cy + 1.3 * r, stroke)]
    x += 2 * (r + h) + gap

    # u: two stems joined by a lower half ring; the right stem reaches the baseline.
    ru = bowl - 0.25
    cy = baseline - h - ru
    shapes += [Capsule(x + h, top + h, x + h, cy, stroke),
               Arc(x + h + ru, cy, ru, stroke, 0.0, math.pi),
               Capsule(x + h + 2 * ru, top + h, x + h + 2 * ru, baseline - h, stroke)]
    x += 2 * (ru + h) + gap

    # a: a ring with a stem on its right.
    cx, cy = x + h + bowl, baseline - h - bowl
    shapes += [Arc(cx, cy, bowl, stroke), Capsule(cx + bowl, top + h, cx + bowl, baseline - h, stroke)]
    x += 2 * (bowl + h) + gap

    # r: a stem with a shoulder arc over the top to the upper right.
    rr = bowl - 1
    shapes += [Capsule(x + h, top + h, x + h, baseline - h, stroke),
               Arc(x + h + rr, top + h + rr, rr, stroke, math.pi, 0.7 * math.pi)]
    x += h + rr + rr * math.cos(0.3 * math.pi) + h + gap

    # n: a stem, an arch and a second stem.
    rn = bowl - 0.25
    cy = top + h + rn
    shapes += [Capsule(x + h, top + h, x + h, baseline - h, stroke),
               Arc(x + h + rn, cy, rn, stroke, math.pi, math.pi),
               Capsule(x + h + 2 * rn, cy, x + h + 2 * rn, baseline - h, stroke)]
    x += 2 * (rn + h) + gap

    # e: a ring open at the lower right, with a bar across its middle.
    cx, cy = x + h + bowl, baseline - h - bowl
    shapes += [Arc(cx, cy, bowl, stroke, 0.75, 2 * math.pi - 0.75 - 0.12),
               Capsule(cx - bowl, cy, cx + bowl, cy, stroke * 0.8)]
    x += 2 * (bowl + h) + gap

    # l: a tall stem.
    shapes.append(Capsule(x + h, cap + h, x + h, baseline - h, stroke))
    x += stroke
    return shapes, x


def about_background(x, y):
    """A navy-to-teal band over engineering graph paper: a fine line every
    6 pixels and a stronger one every 30."""
    base = mix((14, 30, 74), (0, 112, 112), x / ABOUT_WIDTH)
    i, j = int(x), int(y)
    if i % 30 == 0 or j % 30 == 24:
        base = mix(base, (150, 220, 220), 0.22)
    elif i % 6 == 0 or j % 6 == 0:
        base = mix(base, (150, 220, 220), 0.09)
    return base + (1.0,)


def about_picture():
    baseline = 44.0
    letters, end = word_quarnel(9.0, baseline, x_height=22.0, cap_height=35.0, stroke=5.5)
    letter_fill = lambda x, y: mix((255, 255, 255), (176, 236, 180), clamp01((y - 9) / 35))

    # Beside the name, the interpolation it computes: a straight line through a
    # lower and an upper point, with the design point on it.
    left, right, floor, ceiling = end + 9, 236.0, 46.0, 11.0
    low, high = (left + 6, 38.0), (right - 3, 17.0)
    t = 0.55
    design = mix(low, high, t)
    axes = [Capsule(left, ceiling, left, floor, 1.2), Capsule(left, floor, right, floor, 1.2)]
    drops = [Capsule(design[0], design[1] + 3, design[0], floor - 1, 1.0),
             Capsule(left + 1, design[1], design[0] - 3, design[1], 1.0)]
    line = [Capsule(*low, *high, 2.2)]
    points = [Disc(*low, 2.8), Disc(*high, 2.8)]

    layers = [
        Layer(letters, (0, 10, 30), alpha=0.6, offset=(2.0, 2.0)),
        Layer(letters, letter_fill),
        Layer(axes, (190, 225, 225)),
        Layer(drops, (255, 196, 40), alpha=0.7),
        Layer(line, (255, 255, 255)),
        Layer(points, (255, 255, 255)),
        Layer([Disc(*design, 3.4)], (255, 196, 40)),
    ]
    if end > ABOUT_VISIBLE_WIDTH or right > ABOUT_VISIBLE_WIDTH:
        raise SystemExit("the About picture's drawing runs past the visible columns")
    return render(ABOUT_WIDTH, ABOUT_HEIGHT, about_background, layers)


def median_cut(pixels, size):
    """Picks `size` colours for the given (r, g, b) pixels by splitting the
    box of colours with the widest weighted spread at its median, again and
    again. Deterministic: every choice is made in a fixed order."""
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    boxes = [sorted(counts.items())]

    def spread(box):
        widest = max((max(c[k] for c, _ in box) - min(c[k] for c, _ in box), k) for k in range(3))
        return widest[0] * sum(n for _, n in box), widest[1]

    while len(boxes) < size:
        candidates = [(spread(box), i) for i, box in enumerate(boxes) if len(box) > 1]
        if not candidates:
            break
        ((_, channel), index) = max(candidates, key=lambda c: (c[0][0], -c[1]))
        box = sorted(boxes.pop(index), key=lambda item: (item[0][channel], item[0]))
        half, seen, cut = sum(n for _, n in box) / 2, 0, 1
        for cut, (_, n) in enumerate(box, start=1):
            seen += n
            if seen >= half:
                break
        cut = min(max(cut, 1), len(box) - 1)
        boxes[index:index] = [box[:cut], box[cut:]]

    palette, lookup = [], {}
    for box in boxes:
        total = sum(n for _, n in box)
        mean = tuple(to_byte(sum(c[k] * n for c, n in box) / total) for k in range(3))
        for c, _ in box:
            lookup[c] = len(palette)
        palette.append(mean)
    palette += [(0, 0, 0)] * (size - len(palette))
    return palette, lookup


def bmp_8bit(rows):
    """An uncompressed BMP with a 256-entry colour table."""
    height, width = len(rows), len(rows[0])
    pixels = [tuple(to_byte(v) for v in p[:3]) for row in rows for p in row]
    palette, lookup = median_cut(pixels, 256)
    image = Image.new("P", (width, height))
    image.putpalette([v for colour in palette for v in colour])
    image.putdata([lookup[p] for p in pixels])
    return encoded(image, "BMP")


def encoded(image, file_format, **options):
    out = io.BytesIO()
    image.save(out, format=file_format, **options)
    return out.getvalue()


def check_bmp_8bit(blob, width, height):
    """Reads back the headers of an 8-bit bitmap and checks what the About
    window relies on."""
    magic, size, _, _, offset = struct.unpack_from("<2sIHHI", blob, 0)
    (info_size, w, h, planes, bpp, compression, image_size, _, _, used, _) = struct.unpack_from("<IiiHHIIiiII", blob, 14)
    stride = (width + 3) & ~3
    expect(magic == b"BM" and size == len(blob), "BMP signature and file size")
    expect(info_size == 40 and planes == 1, "BMP info header")
    expect((w, h) == (width, height), f"BMP size {w} x {h}, wanted {width} x {height}")
    expect(bpp == 8, f"BMP has {bpp} bits per pixel, wanted 8")
    expect(compression == 0, f"BMP compression {compression}, wanted 0 (BI_RGB)")
    expect(used in (0, 256) and offset == 14 + 40 + 256 * 4, "BMP colour table of 256 entries")
    expect(image_size == stride * height and offset + image_size == len(blob), "BMP pixel data size")


# ------------------------------------------------------------------- icon ---
# A gauge on a calculator-green tile whose red needle runs out through the
# rim as the tail of a Q. Drawn in a 32-unit square, scaled to each size.


def icon_layers(size):
    s = size / 32.0

    def sc(*values):
        return [v * s for v in values]

    tile = RoundedRect(*sc(1.5, 1.5, 30.5, 30.5), 6 * s)
    green = lambda x, y: mix((70, 220, 70), (0, 140, 0), clamp01(y / size))
    ticks = []
    for k in range(4):
        a = math.radians(135 + 67.5 * k)  # from lower left over the top; the needle marks the end
        cx, cy = sc(15, 15)
        ticks.append(Capsule(cx + 6.3 * s * math.cos(a), cy + 6.3 * s * math.sin(a),
                             cx + 8.2 * s * math.cos(a), cy + 8.2 * s * math.sin(a), 1.8 * s))
    return [
        Layer([tile], green),
        Layer([Arc(*sc(16, 16, 10.8), 1.6 * s)], (0, 70, 0), alpha=0.5),  # soft shadow of the dial
        Layer([Disc(*sc(15, 15, 10.8))], (244, 250, 244)),
        Layer([Arc(*sc(15, 15, 10.8), 1.9 * s)], (34, 40, 34)),
        Layer(ticks, (34, 40, 34)),
        Layer([Capsule(*sc(15, 15, 27.5, 27.5), 2.8 * s)], (214, 24, 24)),
        Layer([Disc(*sc(15, 15, 2.4))], (34, 40, 34)),
    ], tile


def icon_rgba(size):
    layers, _ = icon_layers(size)
    return render(size, size, lambda x, y: (0.0, 0.0, 0.0, 0.0), layers)


# The 16 colours of the small icon. Index 0 is black and marks the transparent
# pixels (under the ICO's mask, and in the PNG through its transparency table),
# so no visible pixel uses it.
ICON_PALETTE = [
    (0, 0, 0), (0, 90, 0), (0, 140, 0), (24, 176, 24), (60, 210, 60), (130, 200, 130),
    (200, 232, 200), (244, 250, 244), (255, 255, 255), (34, 40, 34), (110, 116, 110),
    (176, 180, 176), (214, 24, 24), (140, 40, 30), (232, 140, 140), (128, 128, 128),
]


def icon_16_colours():
    """The 32 x 32 icon as palette indices, 0 where transparent."""
    indices = []
    for row in icon_rgba(32):
        line = []
        for r, g, b, a in row:
            if a < 0.5:
                line.append(0)
                continue
            line.append(min(range(1, 16), key=lambda k: (
                sum((u - v) ** 2 for u, v in zip((r, g, b), ICON_PALETTE[k])), k)))
        indices.append(line)
    return indices


def ico_4bit(indices):
    """An ICO file holding one 32 x 32 image with 4 bits per pixel."""
    size = len(indices)
    xor = bytearray()
    mask = bytearray()
    for row in reversed(indices):  # bottom-up rows
        xor += bytes((row[i] << 4) | row[i + 1] for i in range(0, size, 2))
        bits = 0
        for i, k in enumerate(row):
            bits |= (1 if k == 0 else 0) << (31 - i)
        mask += struct.pack(">I", bits)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in ICON_PALETTE)
    image = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image += table + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 22)
    return directory + image


def check_ico_4bit(blob):
    reserved, kind, count = struct.unpack_from("<HHH", blob, 0)
    w, h, colours, _, planes, bpp, length, offset = struct.unpack_from("<BBBBHHII", blob, 6)
    expect((reserved, kind, count) == (0, 1, 1), "ICO directory of one icon")
    expect((w, h, colours, bpp) == (32, 32, 16, 4), "ICO entry: 32 x 32, 16 colours, 4 bits")
    expect(offset == 22 and offset + length == len(blob), "ICO image offset and length")
    info_size, iw, ih, _, ibpp, compression = struct.unpack_from("<IiiHHI", blob, offset)
    expect((info_size, iw, ih, ibpp, compression) == (40, 32, 64, 4, 0),
           "ICO image: BMP header, 32 x (2 x 32), 4 bits, uncompressed")
    expect(length == 40 + 16 * 4 + 32 * 16 + 32 * 4, "ICO image size: table, colour and mask rows")
    table = blob[offset + 40:offset + 40 + 16 * 4]
    expect([(r, g, b) for b, g, r, _ in struct.iter_unpack("<BBBB", table)] == ICON_PALETTE, "ICO colour table")


def png_16_colours(indices):
    """A 4-bit palette PNG whose colour 0 is transparent."""
    image = Image.new("P", (len(indices[0]), len(indices)))
    image.putpalette([v for colour in ICON_PALETTE for v in colour])
    image.putdata([k for row in indices for k in row])
    return encoded(image, "PNG", bits=4, transparency=0, optimize=False)


def png_rgba(rows):
    image = Image.new("RGBA", (len(rows[0]), len(rows)))
    image.putdata([(to_byte(r), to_byte(g), to_byte(b), to_byte(a * 255)) for row in rows for r, g, b, a in row])
    return encoded(image, "PNG")


def check_png(blob, size, mode, bit_depth):
    expect(blob[:8] == b"\x89PNG\r\n\x1a\n" and blob[12:16] == b"IHDR", "PNG signature")
    width, height, depth = struct.unpack_from(">IIB", blob, 16)
    expect((width, height) == (size, size), f"PNG size {width} x {height}, wanted {size} x {size}")
    expect(depth == bit_depth, f"PNG bit depth {depth}, wanted {bit_depth}")
    image = Image.open(io.BytesIO(blob))
    expect(image.mode == mode, f"PNG mode {image.mode}, wanted {mode}")
    if mode == "P":
        palette = image.getpalette()[:3 * len(ICON_PALETTE)]
        expect([tuple(palette[i:i + 3]) for i in range(0, len(palette), 3)] == ICON_PALETTE, "PNG palette")
        expect(image.info.get("transparency") == 0, "PNG transparency: colour 0 only")


# Pixel comparison: a pixel differs when a channel is off by more than
# PIXEL_TOLERANCE levels; at most DIFFERING_SHARE of the pixels may, and the
# channels may be off by MEAN_TOLERANCE levels on average.
PIXEL_TOLERANCE = 16
DIFFERING_SHARE = 0.005
MEAN_TOLERANCE = 1.0


def visible(pixel):
    """A pixel as it shows over black: the colour of a transparent one does not count."""
    r, g, b, a = pixel
    return (r * a / 255, g * a / 255, b * a / 255, a)


def same_pixels(kept, drawn):
    a = Image.open(io.BytesIO(kept)).convert("RGBA")
    b = Image.open(io.BytesIO(drawn)).convert("RGBA")
    if a.size != b.size:
        return False
    total, differing, pixels = 0, 0, a.width * a.height
    for p, q in zip(a.getdata(), b.getdata()):
        offsets = [abs(u - v) for u, v in zip(visible(p), visible(q))]
        total += sum(offsets)
        differing += max(offsets) > PIXEL_TOLERANCE
    return differing <= DIFFERING_SHARE * pixels and total <= MEAN_TOLERANCE * 4 * pixels


# ------------------------------------------------------------------ main ---


def expect(condition, what):
    if not condition:
        raise SystemExit(f"make_artwork: wrong {what}")


FORMAT_CHECKS = {
    ABOUT_BMP: lambda blob: check_bmp_8bit(blob, ABOUT_WIDTH, ABOUT_HEIGHT),
    ICON_ICO: check_ico_4bit,
    ICON_PNG: lambda blob: check_png(blob, 32, "P", 4),
    **{f"packaging/icons/{n}x{n}.png": (lambda blob, n=n: check_png(blob, n, "RGBA", 8)) for n in THEME_SIZES},
}


def artwork():
    indices = icon_16_colours()
    files = {
        ABOUT_BMP: bmp_8bit(about_picture()),
        ICON_ICO: ico_4bit(indices),
        ICON_PNG: png_16_colours(indices),
    }
    for size in THEME_SIZES:
        files[f"packaging/icons/{size}x{size}.png"] = png_rgba(icon_rgba(size))
    for name, blob in files.items():
        FORMAT_CHECKS[name](blob)
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the files in the tree")
    check = parser.parse_args().check
    stale = []
    for name, blob in artwork().items():
        path = ROOT / name
        if not check:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(blob)
            print(f"wrote {name} ({len(blob)} bytes)")
            continue
        if not path.exists():
            stale.append(name)
            continue
        kept = path.read_bytes()
        FORMAT_CHECKS[name](kept)
        if not same_pixels(kept, blob):
            stale.append(name)
    if stale:
        print("make_artwork: out of date, run tools/make_artwork.py: " + ", ".join(stale), file=sys.stderr)
        return 1
    if check:
        print("make_artwork: all artwork matches its drawing")
    return 0


if __name__ == "__main__":
    sys.exit(main())
