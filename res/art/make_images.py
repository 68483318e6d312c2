#!/usr/bin/env python3
"""Builds the images of the application and of the layer from the pixel art beside this script.

An art file starts with a legend, one "C = colour" line per character (lines starting with '#'
are comments), then a blank line, then the image: one character per pixel, rows top to bottom.
The colours are those of the standard 16-colour palette, and "transparent" for icons.

Writes 4-bit BMP and ICO files, the glyph data of the two layouts, the layer's compiled-in
copy of its stock images, and the application's icon as PNG files at the desktop theme's
sizes: 16 and 24 from their own art, the larger ones each a whole-number multiple of 24 or 32
pixel art, every pixel a square block. With --check it writes nothing and fails if any of them differs from
what it would write.
"""
import re
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ART = Path(__file__).resolve().parent

PALETTE = {
    "black": 0x000000, "maroon": 0x800000, "green": 0x008000, "olive": 0x808000,
    "navy": 0x000080, "purple": 0x800080, "teal": 0x008080, "silver": 0xC0C0C0,
    "gray": 0x808080, "red": 0xFF0000, "lime": 0x00FF00, "yellow": 0xFFFF00,
    "blue": 0x0000FF, "fuchsia": 0xFF00FF, "aqua": 0x00FFFF, "white": 0xFFFFFF,
}
COLOUR_INDEX = {name: index for index, name in enumerate(PALETTE)}
TRANSPARENT = "transparent"

BMP_FILE_HEADER = 14
INFO_HEADER = 40
PALETTE_BYTES = 4 * len(PALETTE)
HEX_DIGITS_PER_LINE = 64
BYTES_PER_CPP_LINE = 17  # as many as clang-format packs into its 110 columns


class Image:
    """Palette indices, rows top to bottom, and where the image is transparent."""

    def __init__(self, path):
        head, _, body = path.read_text().partition("\n\n")
        legend = {}
        for line in head.splitlines():
            if line.startswith("#"):
                continue
            char, separator, colour = line.partition(" = ")
            if len(char) != 1 or not separator or (colour not in PALETTE and colour != TRANSPARENT):
                sys.exit(f"{path.name}: bad legend line {line!r}")
            legend[char] = colour
        grid = body.splitlines()
        self.width, self.height = len(grid[0]), len(grid)
        if any(len(row) != self.width for row in grid):
            sys.exit(f"{path.name}: rows differ in length")
        unknown = {char for row in grid for char in row} - legend.keys()
        if unknown:
            sys.exit(f"{path.name}: characters missing from the legend: {''.join(sorted(unknown))}")
        self.transparent = [[legend[char] == TRANSPARENT for char in row] for row in grid]
        # Transparent pixels are black in the colour image, as the mask leaves them unchanged.
        self.indices = [[COLOUR_INDEX.get(legend[char], 0) for char in row] for row in grid]
        self.name = path.name


def packed_rows(rows, bits):
    """Rows bottom to top, packed most significant bits first, each padded to four bytes."""
    data = bytearray()
    for row in reversed(rows):
        value = 0
        for sample in row:
            value = value << bits | sample
        padded_bits = (len(row) * bits + 31) // 32 * 32
        data += (value << (padded_bits - len(row) * bits)).to_bytes(padded_bits // 8, "big")
    return bytes(data)


def info_header(width, height, image_size):
    return struct.pack("<IiiHHIIiiII", INFO_HEADER, width, height, 1, 4, 0, image_size, 0, 0, len(PALETTE), 0)


def palette_bytes():
    return b"".join(struct.pack("<BBBx", rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16) for rgb in PALETTE.values())


def bmp_file(image):
    if any(any(row) for row in image.transparent):
        sys.exit(f"{image.name}: a bitmap cannot be transparent")
    pixels = packed_rows(image.indices, 4)
    offset = BMP_FILE_HEADER + INFO_HEADER + PALETTE_BYTES
    file_header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    return file_header + info_header(image.width, image.height, len(pixels)) + palette_bytes() + pixels


def ico_file(image):
    colours = packed_rows(image.indices, 4)
    mask = packed_rows(image.transparent, 1)
    # The image's header counts the rows of the colour image and of the mask together.
    dib = info_header(image.width, 2 * image.height, len(colours) + len(mask)) + palette_bytes() + colours + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", image.width, image.height, len(PALETTE), 0, 1, 4, len(dib), 6 + 16)
    return directory + entry + dib


def png_file(image, scale):
    """The image as 8-bit RGBA, each pixel a scale x scale block, transparent where the art is."""
    rows = bytearray()
    for indices, transparent in zip(image.indices, image.transparent):
        row = bytearray()
        for index, clear in zip(indices, transparent):
            rgb = list(PALETTE.values())[index]
            row += bytes((rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF, 0 if clear else 0xFF)) * scale
        rows += (b"\0" + row) * scale

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", image.width * scale, image.height * scale, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def theme_icons(small, medium, large):
    """The icon's PNG files at each size of the hicolor theme, by path."""
    sources = {16: (small, 1), 24: (medium, 1), 32: (large, 1), 48: (medium, 2), 64: (large, 2),
               128: (large, 4), 256: (large, 8)}
    return {f"packaging/icons/{size}x{size}.png": png_file(image, scale) for size, (image, scale) in sources.items()}


def with_glyph_data(layout, bmp):
    """The layout text with its Glyph.Data block holding bmp behind its length."""
    hex_digits = (struct.pack("<I", len(bmp)) + bmp).hex().upper()

    def block(match):
        indent = match.group(1)
        lines = [hex_digits[i:i + HEX_DIGITS_PER_LINE] for i in range(0, len(hex_digits), HEX_DIGITS_PER_LINE)]
        return f"{indent}Glyph.Data = {{\n" + "\n".join(f"{indent}  {line}" for line in lines) + "}"

    updated, count = re.subn(r"^( *)Glyph\.Data = \{[^}]*\}", block, layout, flags=re.MULTILINE)
    if count != 1:
        sys.exit(f"expected one Glyph.Data block in the layout, found {count}")
    return updated


def cpp_array(name, data):
    lines = [", ".join(f"0x{byte:02X}" for byte in data[i:i + BYTES_PER_CPP_LINE])
             for i in range(0, len(data), BYTES_PER_CPP_LINE)]
    body = ",\n    ".join(lines)
    return f"const std::uint8_t {name}[] = {{\n    {body}}};\nconst std::size_t {name}Size = sizeof {name};\n"


def stock_image_source(cancel_bmp, error_ico):
    return ("// Generated by res/art/make_images.py from vcl/res/Cancel.bmp and vcl/res/Error.ico; do not edit.\n"
            '#include "graphics/StockImageData.h"\n\nnamespace vcl {\n\n'
            + cpp_array("CancelBmp", cancel_bmp) + "\n" + cpp_array("ErrorIco", error_ico)
            + "\n} // namespace vcl\n")


def outputs():
    """Every file this script writes, by path relative to the repository, with its contents."""
    names = ("RunOption", "Ok", "Cancel", "MainIcon", "MainIcon16", "MainIcon24", "Error")
    art = {name: Image(ART / f"{name}.txt") for name in names}
    run_option, ok, cancel = (bmp_file(art[name]) for name in ("RunOption", "Ok", "Cancel"))
    error = ico_file(art["Error"])
    main_layout = (ROOT / "res/MainUnit.dfm").read_text()
    option_layout = (ROOT / "res/OptionUnit.dfm").read_text()
    return {
        "res/glyphs/RunOption.bmp": run_option,
        "res/glyphs/Ok.bmp": ok,
        "res/OptionApp.ico": ico_file(art["MainIcon"]),
        "vcl/res/Cancel.bmp": cancel,
        "vcl/res/Error.ico": error,
        "res/MainUnit.dfm": with_glyph_data(main_layout, run_option).encode(),
        "res/OptionUnit.dfm": with_glyph_data(option_layout, ok).encode(),
        "vcl/src/graphics/StockImageData.cpp": stock_image_source(cancel, error).encode(),
        **theme_icons(art["MainIcon16"], art["MainIcon24"], art["MainIcon"]),
    }


def main():
    if sys.argv[1:] not in ([], ["--check"]):
        sys.exit("usage: make_images.py [--check]")
    check = sys.argv[1:] == ["--check"]
    stale = []
    for relative, data in outputs().items():
        path = ROOT / relative
        if check:
            if not path.is_file() or path.read_bytes() != data:
                stale.append(relative)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    for relative in stale:
        print(f"out of date: {relative}", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
