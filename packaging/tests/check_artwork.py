#!/usr/bin/env python3
"""Checks that the artwork in the tree has the formats, sizes and palettes the
program and the desktop rely on:

  windows/forms/resources/about.bmp       the About picture: 360 x 55, 8 bits per
                                    pixel, a 256-entry colour table, uncompressed
  windows/forms/resources/quarnel-32.png  the window icon: 32 x 32, 16 colours, 4 bits
                                    per pixel, colour 0 transparent
  packaging/icons/<n>x<n>.png       the theme icons: n x n, 8-bit RGBA

The image files are the artwork's sources; this check only guards them.

  check_artwork.py [SOURCE-ROOT]     (default: the tree this file is in)
"""

import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
PNG_PALETTE, PNG_RGBA = 3, 6  # IHDR colour types
PNG_CHANNELS = {PNG_PALETTE: 1, PNG_RGBA: 4}

failures = []


def expect(condition, name, what):
    if not condition:
        failures.append(f"{name}: {what}")
    return condition


def check_bmp(name, width, height):
    blob = (ROOT / name).read_bytes()
    magic, size, _, _, offset = struct.unpack_from("<2sIHHI", blob, 0)
    info_size, w, h, planes, bits, compression, image_size, _, _, used, _ = struct.unpack_from("<IiiHHIIiiII", blob, 14)
    table = 256 * 4
    stride = (width * bits // 8 + 3) & ~3
    expect(magic == b"BM" and size == len(blob), name, "not a BMP file of its stated size")
    expect(info_size == 40 and planes == 1, name, f"info header of {info_size} bytes, {planes} planes")
    expect((w, h) == (width, height), name, f"{w} x {h} pixels, wanted {width} x {height}")
    expect(bits == 8, name, f"{bits} bits per pixel, wanted 8")
    expect(compression == 0, name, f"compression {compression}, wanted none")
    expect(used in (0, 256) and offset == 14 + info_size + table, name, "no colour table of 256 entries")
    expect(image_size == stride * height and offset + image_size == len(blob), name, "pixel data of the wrong size")


def png_chunks(name, blob):
    """The chunks as (type, data), each checked against its CRC."""
    chunks, at = [], len(PNG_SIGNATURE)
    while at < len(blob):
        length, kind = struct.unpack_from(">I4s", blob, at)
        data = blob[at + 8:at + 8 + length]
        (crc,) = struct.unpack_from(">I", blob, at + 8 + length)
        expect(zlib.crc32(kind + data) == crc, name, f"chunk {kind!r} fails its CRC")
        chunks.append((kind, data))
        at += 12 + length
    return chunks


def check_png(name, size, colour_type, bit_depth, palette_size=None):
    blob = (ROOT / name).read_bytes()
    if not expect(blob.startswith(PNG_SIGNATURE), name, "not a PNG file"):
        return
    chunks = png_chunks(name, blob)
    kinds = [kind for kind, _ in chunks]
    if not expect(kinds[0] == b"IHDR" and kinds[-1] == b"IEND", name, "no IHDR first or no IEND last"):
        return
    width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    expect((width, height) == (size, size), name, f"{width} x {height} pixels, wanted {size} x {size}")
    expect((ctype, depth) == (colour_type, bit_depth), name,
           f"colour type {ctype} at {depth} bits, wanted {colour_type} at {bit_depth}")
    expect(interlace == 0, name, "interlaced")
    try:
        pixels = zlib.decompress(b"".join(data for kind, data in chunks if kind == b"IDAT"))
    except zlib.error as error:
        pixels = None
        expect(False, name, f"pixel data does not decompress ({error})")
    row = 1 + (width * PNG_CHANNELS.get(ctype, 1) * depth + 7) // 8  # a filter byte, then the samples
    expect(pixels is None or len(pixels) == height * row, name, "pixel data of the wrong size")
    if palette_size is not None:
        palette = b"".join(data for kind, data in chunks if kind == b"PLTE")
        transparency = b"".join(data for kind, data in chunks if kind == b"tRNS")
        expect(len(palette) == 3 * palette_size, name, f"{len(palette) // 3} palette colours, wanted {palette_size}")
        expect(transparency == b"\0", name, "transparency other than colour 0 alone")


check_bmp("windows/forms/resources/about.bmp", 360, 55)
check_png("windows/forms/resources/quarnel-32.png", 32, PNG_PALETTE, 4, palette_size=16)
for n in (48, 64, 128, 256):
    check_png(f"packaging/icons/{n}x{n}.png", n, PNG_RGBA, 8)

if failures:
    print("\n".join(["check_artwork: wrong artwork"] + failures), file=sys.stderr)
    sys.exit(1)
print("check_artwork: the About picture, the window icon and the theme icons have their formats")
