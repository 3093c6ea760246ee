#!/usr/bin/env python3
"""Writes the picture fixtures of the icon tests (run once; the files are kept in the tree).

Every icon image has the same mask pattern so that the tests can check it at any depth:
columns 0-7 transparent, pixel (8, 0) inverting, the rest opaque in the image's colour.
"""
import struct
import os

HERE = os.path.dirname(os.path.abspath(__file__))

VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
       (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def row_bytes(width, bpp):
    return (width * bpp + 31) // 32 * 4


def pack_row(values, bpp, width):
    out = bytearray(row_bytes(width, bpp))
    for x, v in enumerate(values):
        if bpp == 1:
            out[x >> 3] |= (v & 1) << (7 - (x & 7))
        elif bpp == 4:
            out[x >> 1] |= (v & 15) << (0 if x & 1 else 4)
        elif bpp == 8:
            out[x] = v
        elif bpp == 24:
            r, g, b = v
            out[3 * x:3 * x + 3] = bytes((b, g, r))
    return bytes(out)


def icon_image(width, height, bpp, colour, palette=None):
    """An icon image: `colour` is a palette index (bpp <= 8) or an (r, g, b) triple."""
    white = 15 if bpp == 4 else (1 if bpp == 1 else 255)
    if bpp == 24:
        white = (255, 255, 255)
    black = (0, 0, 0) if bpp == 24 else 0
    if palette is None and bpp <= 8:
        palette = {1: [(0, 0, 0), (255, 255, 255)], 4: VGA, 8: VGA + [(0, 0, 0)] * 239 + [(255, 255, 255)]}[bpp]
    header = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, bpp, 0, 0, 0, 0, 0, 0)
    table = b''.join(bytes((b, g, r, 0)) for (r, g, b) in (palette or []))
    xor_rows, mask_rows = [], []
    for y in range(height):
        pixels, mask = [], []
        for x in range(width):
            if x < 8:
                pixels.append(black), mask.append(1)
            elif (x, y) == (8, 0):
                pixels.append(white), mask.append(1)
            else:
                pixels.append(colour), mask.append(0)
        xor_rows.append(pack_row(pixels, bpp, width))
        mask_rows.append(pack_row(mask, 1, width))
    # Rows bottom-up.
    return header + table + b''.join(reversed(xor_rows)) + b''.join(reversed(mask_rows))


def picture_file(images, cursor=False, hot_spots=None):
    """An .ico / .cur file of (width, height, colour count, planes/bits or hot spot, bytes)."""
    out = struct.pack('<HHH', 0, 2 if cursor else 1, len(images))
    offset = 6 + 16 * len(images)
    body = b''
    for i, (w, h, bpp, data) in enumerate(images):
        colours = (1 << bpp) if bpp < 8 else 0
        a, b = hot_spots[i] if cursor else (1, bpp)
        out += struct.pack('<BBBBHHII', w & 255, h & 255, colours & 255, 0, a, b, len(data), offset)
        offset += len(data)
        body += data
    return out + body


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


def bitmap_file(width, height, bpp, compression, bits, palette):
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bpp, compression, len(bits), 0, 0,
                       len(palette), 0)
    table = b''.join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    offset = 14 + len(info) + len(table)
    return struct.pack('<2sIHHI', b'BM', offset + len(bits), 0, 0, offset) + info + table + bits


RED, BLUE, GREEN, YELLOW = 9, 12, 10, 11  # VGA indices

# Several depths and sizes: the screen's depth decides among the 32 x 32 ones.
write('multi.ico', picture_file([
    (16, 16, 4, icon_image(16, 16, 4, GREEN)),
    (32, 32, 1, icon_image(32, 32, 1, 1)),
    (32, 32, 4, icon_image(32, 32, 4, RED)),
    (32, 32, 8, icon_image(32, 32, 8, BLUE)),
    (48, 48, 24, icon_image(48, 48, 24, (255, 255, 0))),
]))
# Only a larger image: scaled to the system size.
write('large.ico', picture_file([(64, 64, 4, icon_image(64, 64, 4, YELLOW))]))
# Only a deeper image than a 16-colour screen: taken all the same.
write('deep.ico', picture_file([(32, 32, 8, icon_image(32, 32, 8, BLUE))]))
# An image whose mask is cut off (the directory states the shortened size).
whole = icon_image(32, 32, 4, RED)
write('cut_mask.ico', picture_file([(32, 32, 4, whole[:len(whole) - 64])]))
# A cursor with two sizes and their hot spots.
write('pointer.cur', picture_file([
    (16, 16, 1, icon_image(16, 16, 1, 0)),
    (32, 32, 1, icon_image(32, 32, 1, 0)),
], cursor=True, hot_spots=[(2, 3), (5, 7)]))

# Bitmaps: 8 x 2 pictures, left half red, right half blue (rows bottom-up).
palette = [(0, 0, 0), (255, 0, 0), (0, 0, 255)]
rle8 = bytes([4, 1, 4, 2, 0, 0, 4, 1, 4, 2, 0, 1])
write('halves_rle8.bmp', bitmap_file(8, 2, 8, 1, rle8, palette))
rle4 = bytes([4, 0x11, 4, 0x22, 0, 0, 4, 0x11, 4, 0x22, 0, 1])
write('halves_rle4.bmp', bitmap_file(8, 2, 4, 2, rle4, palette + [(0, 0, 0)] * 13))
plain = bytes([0x11, 0x11, 0x22, 0x22]) * 2
write('halves.bmp', bitmap_file(8, 2, 4, 0, plain, palette + [(0, 0, 0)] * 13))
# A header that promises 64 x 64 bytes of 8-bit pixels, and 16 bytes.
write('short_bits.bmp', bitmap_file(64, 64, 8, 0, bytes(16), palette))
