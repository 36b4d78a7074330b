#!/usr/bin/env python3
"""Draws the UI skin sprites of this folder and their nine-slice borders.

    python3 assets/Resources/Ui/Skins/make_skins.py

Every sprite is white or grey so that an image's colour tints it; shapes are rounded
rectangles drawn from their distance field, so their edges are anti-aliased at any size the
nine-slice stretches them to. Borders.json gives each sprite's border in pixels (left, bottom,
right, top), the part a sliced image keeps at its size. Only the standard library is used.
"""

import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, pixels):
    """pixels: rows top to bottom of (r, g, b, a) in 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def rounded_box(px, py, cx, cy, hw, hh, radius):
    """Signed distance from a point to a rounded box (negative inside)."""
    qx = abs(px - cx) - (hw - radius)
    qy = abs(py - cy) - (hh - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def coverage(d):
    """Anti-aliased coverage of a pixel whose centre is d pixels from an edge."""
    return min(max(0.5 - d, 0.0), 1.0)


def clamp_byte(v):
    return max(0, min(255, int(round(v * 255))))


def draw(size, shade):
    """shade(x, y) -> (grey, alpha) per pixel centre, y from the top."""
    w, h = size
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            grey, alpha = shade(x + 0.5, y + 0.5)
            g = clamp_byte(grey)
            row.append((g, g, g, clamp_byte(alpha)))
        rows.append(row)
    return rows


def panel():
    # A card: a white face with a soft grey lip along its bottom, radius 44.
    w, h, r, lip = 128, 128, 44, 12

    def shade(x, y):
        d = rounded_box(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, r)
        face = rounded_box(x, y, w / 2, (h - lip) / 2, w / 2 - 1, (h - lip) / 2 - 1, r)
        grey = 1.0 * coverage(face) + 0.82 * (1 - coverage(face))
        return grey, coverage(d)

    return (w, h), shade, (52, 60, 52, 52)


def button():
    # A button: a face that darkens a little downwards over a deeper lip, radius 40, with a
    # light line under its top edge.
    w, h, r, lip = 120, 128, 40, 16

    def shade(x, y):
        d = rounded_box(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, r)
        face_h = h - lip
        face = rounded_box(x, y, w / 2, face_h / 2, w / 2 - 1, face_h / 2 - 1, r)
        t = min(max(y / face_h, 0.0), 1.0)
        face_grey = 1.0 - 0.1 * t
        # The highlight: a thin band just inside the top of the face.
        band = rounded_box(x, y, w / 2, face_h / 2, w / 2 - 7, face_h / 2 - 7, r - 6)
        if band > -3.0 and y < face_h * 0.4:
            face_grey = min(1.0, face_grey + 0.08 * coverage(band + 3.0) * coverage(-band))
        grey = face_grey * coverage(face) + 0.66 * (1 - coverage(face))
        return grey, coverage(d)

    return (w, h), shade, (48, 56, 48, 48)


def shadow():
    # A soft shadow to lay under cards and buttons: black fading out over 24 pixels beyond a
    # rounded box of radius 44.
    w, h, r, blur = 160, 160, 44, 24.0

    def shade(x, y):
        d = rounded_box(x, y, w / 2, h / 2, w / 2 - blur, h / 2 - blur, r)
        a = 1.0 - min(max((d + blur * 0.25) / blur, 0.0), 1.0)
        return 0.0, 0.45 * a * a * (3 - 2 * a)

    return (w, h), shade, (72, 72, 72, 72)


def pill():
    # A round-ended bar (badges, the notch of a simulated device): a half circle at each end.
    w, h = 96, 96

    def shade(x, y):
        d = rounded_box(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, h / 2 - 1)
        return 1.0, coverage(d)

    return (w, h), shade, (47, 47, 47, 47)


def capsule(px, py, ax, ay, bx, by, radius):
    """Signed distance from a point to a segment of that radius (negative inside)."""
    abx, aby = bx - ax, by - ay
    t = ((px - ax) * abx + (py - ay) * aby) / (abx * abx + aby * aby)
    t = min(max(t, 0.0), 1.0)
    return math.hypot(px - (ax + abx * t), py - (ay + aby * t)) - radius


# Where the hand's fingertip lies in its picture, in pixels from the top left: the point that
# touches what the tutorial points at (the pointer's pivot).
HAND_TIP = (78.0, 4.0)


def hand():
    # A white glove pointing up with its index finger, the other fingers folded, with a dark
    # outline so that it reads over any button, tilted a little to the right like a right hand
    # reaching up; the fingertip is at HAND_TIP.
    w, h, outline, tilt = 160, 226, 6.0, math.radians(14)
    tx, ty = HAND_TIP
    # The upright hand below is drawn with its fingertip at (46, 4).
    ox, oy = tx - 46, ty - 4

    def glove(x, y):
        # Untilt about the fingertip, then measure against the upright hand.
        c, s = math.cos(-tilt), math.sin(-tilt)
        ux = tx + (x - tx) * c - (y - ty) * s - ox
        uy = ty + (x - tx) * s + (y - ty) * c - oy
        parts = [
            capsule(ux, uy, 46, 24, 46, 112, 19),            # the index finger
            rounded_box(ux, uy, 82, 148, 50, 44, 26),         # the palm
            capsule(ux, uy, 84, 104, 84, 124, 18),            # the folded fingers' knuckles
            capsule(ux, uy, 114, 110, 114, 128, 17),
            capsule(ux, uy, 140, 120, 138, 136, 15),
            capsule(ux, uy, 36, 150, 14, 118, 15),            # the thumb
            rounded_box(ux, uy, 86, 196, 42, 14, 8),          # the cuff
        ]
        return min(parts)

    def shade(x, y):
        d = glove(x, y)
        inner = d + outline
        # White inside, the dark outline around it, a soft grey crease along the inside edge.
        grey = 1.0 * coverage(inner) + 0.13 * (1 - coverage(inner))
        if -outline - 8 < d < -outline:
            grey -= 0.10 * (1 - (-(d + outline)) / 8) * coverage(inner)
        return grey, coverage(d)

    return (w, h), shade, (0, 0, 0, 0)


SPRITES = {"panel": panel, "button": button, "shadow": shadow, "pill": pill, "hand": hand}


def main():
    borders = {}
    for name, make in SPRITES.items():
        size, shade, border = make()
        write_png(os.path.join(HERE, name + ".png"), size[0], size[1], draw(size, shade))
        borders[name] = list(border)
    with open(os.path.join(HERE, "Borders.json"), "w") as f:
        json.dump(borders, f, indent=2, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
