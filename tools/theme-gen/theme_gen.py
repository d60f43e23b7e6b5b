#!/usr/bin/env python3
"""Generates gui/foundation/Vantor_ColorThemeTable.cpp, the colour values of the editor's 19 schemes.

Re-run from the repository root after changing a rule or a fixed value below:

    python3 tools/theme-gen/theme_gen.py > gui/foundation/Vantor_ColorThemeTable.cpp
    python3 tools/theme-gen/theme_gen.py --swatch /tmp/themes.png   # optional look at the result

Review the diff of the table before committing it; the build never runs this script.
The swatch (plain PNG, no extra modules) shows every role as a column, one row per
scheme, with the text roles drawn over their backgrounds, and lists weak text contrast.

Where the values come from:
  * scheme 0 ("Default") is the fixed default column below, for every role;
  * roles 2, 21, 24 and 25 are fixed in every scheme (section background, the
    translucent graph colour, accent, second accent);
  * roles 0, 13, 28, 38, 42, 49 and 51 keep their default value in every scheme;
  * role 31 equals role 24 (the accent), role 11 is a lighter copy of the accent and
    role 55 a deeper one (its scheme-18 value is fixed);
  * the remaining roles follow the scheme's section background: each scheme takes the
    hue and (capped) saturation of role 2 as its tint.  Roles drawn on the section
    keep their default contrast with it: in a light scheme they keep (most of) their
    default lightness step from the section, in a dark scheme each role has its own
    offset from the section's lightness (text and thumbs lighter, tracks and shades
    darker); the header-button text keeps its step above the button.  The near-black
    roles keep their default lightness with a faint tint and never let a channel pass
    0x40.  The rack greys keep their default lightness, shifted a little with the
    section's, and take a faint tint.
  * schemes 1 to 3 share one section background, so they differ only in the accent
    roles (11, 21, 24, 25, 31, 55).
"""

import colorsys
import sys

NUM_SCHEMES = 19

ROLE_NAMES = [
    "menuBarBg", "frameBg", "sectionBg", "controlBg", "sectionButton", "sectionButtonText",
    "sectionShade", "sectionLine", "filterBgFill", "filterRouteControl", "displayText",
    "twoOscToggleOn", "twoOscToggleOn2", "role13", "secondaryButtonText", "knobThumb",
    "knobThumbAlt", "knobText", "knobTrackBg", "graphColour1", "graphColour2", "graphColour3",
    "graphColour4", "modOscPropColour", "accent", "accent2", "modKnobOutline", "oscKnobBg",
    "tooltipLabelBg", "rackBg", "bottomBg", "fxDisplayAccent", "midiFxUnitBg",
    "midiFxControlBg", "midiFxHeaderButton", "pageButton", "stepButtonOn", "noteEchoSliderBg",
    "stepPanelBg", "midiFxKnobThumb", "midiFxKnobTrackBg", "harmModKnobOutline", "arpControl",
    "fxUnitBg", "fxDisplayInk", "unitHeaderButton", "numberBoxText", "fxModeButton", "role48",
    "fxModeButtonText", "numberBoxBg", "fxKnobOutline", "numberBoxModKnobOutline",
    "fxLabelText", "fxModKnobOutline", "sourceTileRole",
]

DEFAULT_COLUMN = [
    0xff2f2f2f, 0xff202020, 0xffdadada, 0xff292929, 0xff414141, 0xff888888, 0xff727272,
    0xffd5d5d5, 0xff1b1b1b, 0xff3a3a3a, 0xff484848, 0xffbbdbf3, 0xffc6c6c6, 0xff202020,
    0xff606060, 0xff656565, 0xffeeeeee, 0xff313131, 0xff656565, 0xff6f6f6f, 0xff202020,
    0xffbbdbf3, 0xffdadada, 0xff353535, 0xffbbdbf3, 0xfff19ca7, 0xffbdbdbd, 0xffc9c9c9,
    0xff616263, 0xff1d1d1d, 0xff3c3c3c, 0xffbbdbf3, 0xff686868, 0xff4b4b4b, 0xff565656,
    0xff343434, 0xffb3b3b3, 0xff545454, 0xff161616, 0xffa0a0a0, 0xff808080, 0xff818181,
    0xff1f1f1f, 0xff5f5f5f, 0xff464646, 0xff4f4f4f, 0xffcccccc, 0xff2f2f2f, 0xffafafaf,
    0xff787878, 0xff1f1f1f, 0xff161616, 0xff696969, 0xffaaaaaa, 0xff747474, 0xff0073a8,
]

FIXED_ROWS = {
    2: [0xffdadada, 0xff484848, 0xff484848, 0xff484848, 0xffa59c8f, 0xff7a6759, 0xffa1a2a4,
        0xff92a760, 0xffc3c2ca, 0xff323944, 0xff32333d, 0xff7a3636, 0xffb0b49c, 0xff54404e,
        0xff384a41, 0xffa4787e, 0xff9c8f79, 0xff434a63, 0xff414146],
    21: [0xffbbdbf3, 0x3357a0d2, 0x339acd32, 0x33db7093, 0xb261db98, 0x33f5ce56, 0x99f4b72d,
         0x99e3dccd, 0x99feafba, 0x33fbb92b, 0x334bcddb, 0x1ad9d1bc, 0x99b983b0, 0x1a31f7c8,
         0x1af39146, 0x9974d8d3, 0x999dc2b3, 0x1afea3a0, 0x1ac3c3c4],
    24: [0xffbbdbf3, 0xff57a0d2, 0xff9acd32, 0xffdb7093, 0xff52d88e, 0xfff5ca46, 0xfff4b72d,
         0xffe3dccd, 0xfffeafba, 0xfffbb92b, 0xff4bcddb, 0xffd9d1bc, 0xffb983b0, 0xff31f7c8,
         0xfff39146, 0xff74d8d3, 0xff9dc2b3, 0xfffea3a0, 0xffc3c3c4],
    25: [0xfff19ca7, 0xfffcabbd, 0xffe594a6, 0xff93db70, 0xfff6943d, 0xffe46d57, 0xff85d1e5,
         0xfff88a6e, 0xff63d09a, 0xff85d1e5, 0xffdb94c6, 0xffd4af37, 0xffafc530, 0xfff7b598,
         0xffc5c28a, 0xffe2e12a, 0xffc5a272, 0xff05d1d8, 0xffdfb159],
}

SINGLE_COLOURS = [
    ("lfoColour", 0xff41b57d), ("envColour", 0xffec7ba8), ("macroColour", 0xffed6d46),
    ("stepSeqColour", 0xfff0e54d), ("mathColour", 0xff9079b6), ("pointOutline", 0xff101010),
    ("single1071", 0xffdddddd), ("single1072", 0xff757575), ("single1073", 0xff4a4a4a),
    ("messageBg", 0xff414b64), ("messageText", 0xffccced4),
]

CONSTANT_ROLES = {0, 13, 28, 38, 42, 49, 51}
NEAR_BLACK_ROLES = {1, 3, 8, 9, 29, 47, 50}
NEAR_BLACK_LIMIT = 0x40
SOURCE_TILE_LAST = 0xff00a1e9  # role 55, scheme 18: the one entry of that role the panels read

# Roles drawn on (or against) the section background, with their lightness offset from
# the section's lightness in a dark scheme.  In a light scheme the default step is kept
# (see section_relative).
SECTION_ROLES_DARK_OFFSET = {
    4: -0.12,   # sectionButton: header buttons sit a step below the section
    6: -0.10,   # sectionShade: used darkened for shading
    7: +0.40,   # sectionLine: the section titles on the header strip (role 4)
    10: +0.45,  # displayText
    12: +0.07,  # twoOscToggleOn2: the sync toggle's body when off, under role 14 text
    14: +0.40,  # secondaryButtonText
    15: +0.42,  # knobThumb: on the oscillator knob background
    16: +0.58,  # knobThumbAlt
    17: +0.55,  # knobText: must read on the knob body, which is the section colour
    18: -0.12,  # knobTrackBg: a dark track lets the accent thumb stand out
    19: +0.22,  # graphColour1
    20: -0.16,  # graphColour2
    22: 0.0,    # graphColour4: the section colour itself
    23: -0.07,  # modOscPropColour
    26: +0.22,  # modKnobOutline
    27: +0.06,  # oscKnobBg
}

# How strongly each kind of role takes the scheme's tint (fraction of the section's
# saturation, and a cap).
TINT_SECTION = (0.75, 0.45)
TINT_TEXT = (0.35, 0.20)
TINT_GREY = (0.45, 0.22)
TINT_NEAR_BLACK = (0.60, 0.30)
TEXT_ROLES = {5, 10, 14, 17, 46, 53}
RACK_LIGHTNESS_FOLLOW = 0.12  # share of the section's lightness change the rack greys follow


def argb(value):
    return (value >> 24) & 0xff, (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff


def to_hls(value):
    _, r, g, b = argb(value)
    return colorsys.rgb_to_hls(r / 255.0, g / 255.0, b / 255.0)


def from_hls(h, l, s, alpha=0xff):
    l = min(max(l, 0.0), 1.0)
    s = min(max(s, 0.0), 1.0)
    r, g, b = colorsys.hls_to_rgb(h, l, s)
    channels = [int(round(c * 255.0)) for c in (r, g, b)]
    return (alpha << 24) | (channels[0] << 16) | (channels[1] << 8) | channels[2]


def clamp_channels(value, limit):
    a, r, g, b = argb(value)
    return (a << 24) | (min(r, limit) << 16) | (min(g, limit) << 8) | min(b, limit)


def tint(section, kind):
    h, _, s = to_hls(section)
    share, cap = kind
    return h, min(s * share, cap)


def is_light(section):
    return to_hls(section)[1] > 0.5


def section_relative(role, scheme):
    section = FIXED_ROWS[2][scheme]
    _, lsec, _ = to_hls(section)
    _, lsec0, _ = to_hls(FIXED_ROWS[2][0])
    _, lrole0, _ = to_hls(DEFAULT_COLUMN[role])
    if is_light(section):
        if lrole0 <= lsec0:
            # The default's step below the section, shortened a little on darker sections
            # so that shades and buttons do not all collapse into black.
            l = lsec - (lsec0 - lrole0) * (0.5 + 0.5 * lsec / lsec0)
        else:  # lighter than the section: keep the same share of the way to white
            l = lsec + (1.0 - lsec) * (lrole0 - lsec0) / (1.0 - lsec0)
    else:
        l = lsec + SECTION_ROLES_DARK_OFFSET[role]
    l = min(max(l, 0.04), 0.96)
    h, s = tint(section, TINT_TEXT if role in TEXT_ROLES else TINT_SECTION)
    return from_hls(h, l, s)


def button_text(scheme):
    # Read on the section header buttons, so it keeps the default step above their lightness.
    _, lbutton, _ = to_hls(value(4, scheme))
    _, l4, _ = to_hls(DEFAULT_COLUMN[4])
    _, l5, _ = to_hls(DEFAULT_COLUMN[5])
    h, s = tint(FIXED_ROWS[2][scheme], TINT_TEXT)
    return from_hls(h, lbutton + (l5 - l4), s)


def near_black(role, scheme):
    section = FIXED_ROWS[2][scheme]
    _, l, _ = to_hls(DEFAULT_COLUMN[role])
    h, s = tint(section, TINT_NEAR_BLACK)
    return clamp_channels(from_hls(h, l, s), NEAR_BLACK_LIMIT)


def rack_grey(role, scheme):
    section = FIXED_ROWS[2][scheme]
    _, lsec, _ = to_hls(section)
    _, lsec0, _ = to_hls(FIXED_ROWS[2][0])
    _, l, _ = to_hls(DEFAULT_COLUMN[role])
    l += (lsec - lsec0) * RACK_LIGHTNESS_FOLLOW
    h, s = tint(section, TINT_TEXT if role in TEXT_ROLES else TINT_GREY)
    return from_hls(h, l, s)


def accent_variant(scheme, lighten):
    h, l, s = to_hls(FIXED_ROWS[24][scheme])
    return from_hls(h, l + (1.0 - l) * lighten, s)


def source_tile(scheme):
    if scheme == NUM_SCHEMES - 1:
        return SOURCE_TILE_LAST
    h, l, s = to_hls(FIXED_ROWS[24][scheme])
    return from_hls(h, l * 0.6, min(s, 0.7))


# Text drawn in one role on another, as the panels and looks draw it.  In every scheme but the
# fixed default each text role is moved away from its backgrounds until it reads at least
# MIN_TEXT_CONTRAST against all of them (WCAG contrast; 3:1 is the floor for text this size).
TEXT_PAIRS = [
    (7, 4),     # section titles on the header strip
    (10, 2),    # display captions on the section
    (14, 12),   # "Osc Sync" off
    (14, 2),    # secondary button texts on the section
    (17, 2),    # modulatable knob texts on their body
    (46, 50),   # number box texts
    (20, 2),    # value texts of the filter, envelope, vibrato and XY knobs on the section
    (20, 22),   # ... and over their value bars
    (23, 2),    # the modulated oscillator's mode menu text
]

# Backgrounds that darken (or lighten) under a text role the Parts keep constant.
BACKGROUND_UNDER_CONSTANT_TEXT = {47: 49}   # effect mode buttons under their fixed off text
MIN_TEXT_CONTRAST = 3.2   # a little above the floor: antialiased strokes read lighter


def readable(role, scheme, v):
    backgrounds = [value(bg, scheme) for text, bg in TEXT_PAIRS if text == role]
    if not backgrounds or scheme == 0 or role in FIXED_ROWS:
        return v
    h, l, s = to_hls(v)
    darker_ground = sum(to_hls(b)[1] for b in backgrounds) / len(backgrounds) < 0.5
    step = 0.01 if darker_ground else -0.01
    while min(contrast(v, b) for b in backgrounds) < MIN_TEXT_CONTRAST and 0.0 < l < 1.0:
        l += step
        v = from_hls(h, l, s)
    return v


def value(role, scheme):
    v = readable(role, scheme, base_value(role, scheme))
    if role in BACKGROUND_UNDER_CONSTANT_TEXT and scheme != 0:
        text = DEFAULT_COLUMN[BACKGROUND_UNDER_CONSTANT_TEXT[role]]
        h, l, s = to_hls(v)
        while contrast(text, v) < MIN_TEXT_CONTRAST and l > 0.0:
            l -= 0.005
            v = clamp_channels(from_hls(h, l, s), NEAR_BLACK_LIMIT)
    return v


def base_value(role, scheme):
    if scheme == 0 and role != 55:
        return DEFAULT_COLUMN[role]
    if role in FIXED_ROWS:
        return FIXED_ROWS[role][scheme]
    if role == 55:
        return DEFAULT_COLUMN[55] if scheme == 0 else source_tile(scheme)
    if role in CONSTANT_ROLES:
        return DEFAULT_COLUMN[role]
    if role == 31:
        return FIXED_ROWS[24][scheme]
    if role == 11:
        return accent_variant(scheme, 0.35)
    if role in NEAR_BLACK_ROLES:
        return near_black(role, scheme)
    if role == 5:
        return button_text(scheme)
    if role in SECTION_ROLES_DARK_OFFSET:
        return section_relative(role, scheme)
    return rack_grey(role, scheme)


def table():
    return [[value(role, scheme) for scheme in range(NUM_SCHEMES)] for role in range(len(ROLE_NAMES))]


def check(rows):
    for role, row in enumerate(rows):
        for scheme, v in enumerate(row):
            if (v >> 24) != 0xff and not (role == 21 and scheme > 0):
                raise SystemExit(f"role {role} scheme {scheme} is not opaque")
            if role in NEAR_BLACK_ROLES and max(argb(v)[1:]) > NEAR_BLACK_LIMIT:
                raise SystemExit(f"role {role} scheme {scheme} is not near black")
    for role in range(len(rows)):
        if role not in (11, 21, 24, 25, 31, 55) and len({rows[role][s] for s in (1, 2, 3)}) != 1:
            raise SystemExit(f"role {role} differs among the three dark schemes")


def emit(rows):
    out = []
    out.append("// Generated by tools/theme-gen/theme_gen.py; edit the generator, not this table.")
    out.append("// One row per colour role, one ARGB value per scheme (0 to 18).")
    out.append("")
    out.append("#include \"gui/Vantor_ColorTheme.h\"")
    out.append("")
    out.append("const std::uint32_t Vantor_ColorTheme::roleValues[numRoles][numSchemes] = {")
    for role, row in enumerate(rows):
        cells = [f"0x{v:08x}" for v in row]
        out.append(f"    // {role} {ROLE_NAMES[role]}")
        out.append("    { " + ", ".join(cells[:10]) + ",")
        out.append("      " + ", ".join(cells[10:]) + " },")
    out.append("};")
    out.append("")
    out.append("const std::uint32_t Vantor_ColorTheme::singleValues[numSingles] = {")
    for name, v in SINGLE_COLOURS:
        out.append(f"    0x{v:08x}, // {name}")
    out.append("};")
    return "\n".join(out) + "\n"


# Roles read as text or thumbs, each against the role it is drawn on.
TEXT_AGAINST = {5: 4, 10: 2, 14: 2, 15: 27, 16: 18, 17: 2, 44: 43, 46: 50, 53: 43}


def luminance(value):
    def lin(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    _, r, g, b = argb(value)
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def write_png(path, width, height, pixels):
    import struct
    import zlib

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    raw = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def swatch(rows, path):
    """One column per role, one row per scheme.  Text roles show as three text-like bars
    on the colour they are read against; translucent values show over the section colour.
    Also prints the text roles whose contrast falls clearly below the default scheme's."""
    cell_w, cell_h, gap = 24, 24, 2
    width, height = len(rows) * cell_w, NUM_SCHEMES * cell_h
    pixels = bytearray(width * height * 3)

    def fill(x0, y0, x1, y1, rgb):
        for y in range(y0, y1):
            for x in range(x0, x1):
                pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] = bytes(rgb)

    for scheme in range(NUM_SCHEMES):
        y = scheme * cell_h
        for role, row in enumerate(rows):
            x = role * cell_w
            a, r, g, b = argb(row[scheme])
            if role in TEXT_AGAINST:
                fill(x, y, x + cell_w - gap, y + cell_h - gap, argb(rows[TEXT_AGAINST[role]][scheme])[1:])
                for line in range(3):
                    fill(x + 4, y + 4 + line * 6, x + cell_w - gap - 4 - line * 4, y + 7 + line * 6, (r, g, b))
            else:
                _, sr, sg, sb = argb(rows[2][scheme])
                k = a / 255.0
                mix = [int(round(c * k + s * (1 - k))) for c, s in ((r, sr), (g, sg), (b, sb))]
                fill(x, y, x + cell_w - gap, y + cell_h - gap, mix)
            if role in TEXT_AGAINST:
                ratio = contrast(row[scheme], rows[TEXT_AGAINST[role]][scheme])
                reference = contrast(row[0], rows[TEXT_AGAINST[role]][0])
                if ratio < min(3.0, 0.8 * reference):
                    print(f"scheme {scheme:2} role {role:2} {ROLE_NAMES[role]}: contrast {ratio:.2f}"
                          f" (default {reference:.2f})")
    write_png(path, width, height, pixels)


def main(argv):
    rows = table()
    check(rows)
    if len(argv) == 3 and argv[1] == "--swatch":
        swatch(rows, argv[2])
        return
    sys.stdout.write(emit(rows))


if __name__ == "__main__":
    main(sys.argv)
