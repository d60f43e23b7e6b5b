"""The editor's icons, drawn from primitives. Each function returns the contours of one icon
in rough design units; the generator then maps the result onto the icon's target box, so
every design below is made close to that box's proportions already (the generator refuses
a stretch of more than a few per cent)."""

import math

from geometry import (Contour, add, arc_segments, capsule, circle, ellipse, inset_polygon,
                      mirror_x, normalised, perp, polar, polygon, ring_arc, rotate_about,
                      rounded_rect, sample_arc, sample_cubic, scale, stroke_polyline, sub)


def mapped(contours, fn):
    return [c.mapped(fn) for c in contours]


# ------------------------------------------------------------------ arrows and chevrons

def bold_chevron_left():
    """A thick chevron with round ends and a rounded tip, pointing left."""
    w, h, t = 347.3, 582.0, 118.0
    r = t / 2.0
    tip, top, bottom = (r, h / 2.0), (w - r, r), (w - r, h - r)
    # Two round-ended bars meeting at the tip: the overlap fills once under non-zero winding.
    return [capsule(top, tip, r), capsule(tip, bottom, r)]


def bold_chevron(direction):
    left = bold_chevron_left()
    if direction == 'left':
        return left
    if direction == 'right':
        return mapped(left, mirror_x(347.3 / 2.0))
    turn = 90.0 if direction == 'up' else -90.0
    return mapped(left, rotate_about((0.0, 0.0), turn))


def slim_chevron(direction):
    w, h, t = 12.7, 20.9, 3.0
    pts = [(w - 1.1, 0.8), (1.6, h / 2.0), (w - 1.1, h - 0.8)]
    shape = [stroke_polyline(pts, t, miter_limit=3.0)]
    return shape if direction == 'left' else mapped(shape, mirror_x(w / 2.0))


def undo_arrow():
    """A thick arc from the lower right over the top to the left, ending in a head that
    points down."""
    c, r_in, r_out = (4.55, 3.3), 1.85, 3.15
    a_end = 400.0
    head_half, head_tip_y = 1.65, 5.6
    left_mid = c[0] - (r_in + r_out) / 2.0
    segs = [('L', (c[0] - r_out, c[1]))]
    segs += arc_segments(c, r_out, 180.0, a_end)
    segs.append(('L', polar(c, r_in, a_end)))
    segs += arc_segments(c, r_in, a_end, 180.0)
    segs.append(('L', (left_mid + head_half, c[1])))
    segs.append(('L', (left_mid, head_tip_y)))
    return [Contour((left_mid - head_half, c[1]), segs).oriented(False)]


def redo_arrow():
    return mapped(undo_arrow(), mirror_x(4.0))


def up_arrow():
    w, h = 474.8, 512.0
    head = w / 2.0
    stem = h - head
    x0 = (w - stem) / 2.0
    return [polygon([(0.0, head), (w / 2.0, 0.0), (w, head), (x0 + stem, head),
                     (x0 + stem, h), (x0, h), (x0, head)])]


def back_and_forth():
    """Two arrows: the upper one points right, the lower one left."""
    w, h = 46.5, 44.0
    shaft, head_len, head_h = 6.5, 17.0, 21.0

    def arrow_right(y):
        mid = y + head_h / 2.0
        return polygon([(0.0, mid - shaft / 2.0), (w - head_len, mid - shaft / 2.0),
                        (w - head_len, y), (w, mid), (w - head_len, y + head_h),
                        (w - head_len, mid + shaft / 2.0), (0.0, mid + shaft / 2.0)])
    upper = arrow_right(0.0)
    lower = arrow_right(h - head_h).mapped(mirror_x(w / 2.0)).oriented(False)
    return [upper, lower]


def rotate_clockwise():
    """A ring open at the upper right; its upper end carries a right-angled head pointing on
    clockwise."""
    c, r_in, r_out = (8.0, 8.0), 4.9, 6.9
    a0, a1 = 0.0, 305.0
    rm = (r_in + r_out) / 2.0
    ring = ring_arc(c, r_in, r_out, a0, a1)
    base = polar(c, rm, a1)
    radial = normalised(sub(base, c))
    forward = perp(radial)
    half = 2.8
    head = polygon([add(base, scale(radial, half)), add(base, scale(forward, half)),
                    add(base, scale(radial, -half))])
    return [ring, head]


def curved_arrow(c, r_in, r_out, a0, a1, head_half, head_len):
    """A thick arc from a0 to a1 with a triangular head at a1 pointing on along the arc."""
    rm = (r_in + r_out) / 2.0
    ring = ring_arc(c, r_in, r_out, a0, a1)
    base = polar(c, rm, a1)
    radial = normalised(sub(base, c))
    forward = perp(radial) if a1 > a0 else scale(perp(radial), -1.0)
    head = polygon([add(base, scale(radial, head_half)), add(base, scale(forward, head_len)),
                    add(base, scale(radial, -head_half))])
    return [ring, head]


def reload_arrow():
    """A ring open at the upper left, the head on its left end pointing up into the gap."""
    return curved_arrow((0.0, 0.0), 150.0, 236.3, 250.0, 560.0, 92.0, 120.0)


def loop_arrows():
    """Two arcs chasing each other clockwise, the gaps at the top and the bottom."""
    c, r_in, r_out = (0.0, 0.0), 11.2, 15.8
    right = curved_arrow(c, r_in, r_out, -55.0, 80.0, 5.6, 6.0)
    left = curved_arrow(c, r_in, r_out, 125.0, 260.0, 5.6, 6.0)
    return right + left


def play_once():
    w, h, bar = 448.0, 768.0, 86.0
    return [polygon([(0.0, 0.0), (w - bar - 22.0, h / 2.0), (0.0, h)]),
            polygon([(w - bar, 0.0), (w, 0.0), (w, h), (w - bar, h)])]


# ----------------------------------------------------------------------- general icons

def menu_bars():
    w, h, bar = 700.0, 500.0, 100.0
    r = bar / 2.0
    return [capsule((r, y + r), (w - r, y + r), r) for y in (0.0, (h - bar) / 2.0, h - bar)]


def power_symbol(w=486.8, h=512.0):
    t = 62.0
    r_out = w / 2.0
    c = (w / 2.0, h - r_out)
    ring = ring_arc(c, r_out - t, r_out, -52.0, 232.0, round_caps=True)
    bar = capsule((w / 2.0, t / 2.0), (w / 2.0, c[1] - 12.0), t / 2.0)
    return [ring, bar]


def triangle_right():
    return [polygon([(0.0, 0.0), (576.0, 512.0), (0.0, 1024.0)])]


def triangle_down():
    return [polygon([(0.0, 0.0), (1024.0, 0.0), (512.0, 576.0)])]


def pencil():
    """A pencil outline along the diagonal, its point at the lower left: body, a band
    before the eraser end, and a sharpened tip whose lead stays solid."""
    length, width, tip_len, eraser_len, line = 640.0, 150.0, 150.0, 110.0, 34.0
    hw = width / 2.0
    outer = [(0.0, 0.0), (tip_len, -hw), (length, -hw), (length, hw), (tip_len, hw)]
    body_hole = [(tip_len + line / 2.0, -hw + line), (length - eraser_len - line / 2.0, -hw + line),
                 (length - eraser_len - line / 2.0, hw - line), (tip_len + line / 2.0, hw - line)]
    eraser_hole = [(length - eraser_len + line / 2.0, -hw + line), (length - line, -hw + line),
                   (length - line, hw - line), (length - eraser_len + line / 2.0, hw - line)]
    slope = hw / tip_len
    edge_offset = line * math.sqrt(1.0 + slope * slope)
    lead = 62.0

    def tip_half(u):
        return slope * u - edge_offset

    u1 = tip_len - line / 2.0
    tip_hole = [(lead, -tip_half(lead)), (u1, -tip_half(u1)), (u1, tip_half(u1)), (lead, tip_half(lead))]
    parts = [polygon(outer), polygon(body_hole, hole=True), polygon(eraser_hole, hole=True),
             polygon(tip_hole, hole=True)]
    return mapped(parts, rotate_about((0.0, 0.0), -45.0))


def waste_bin():
    w, h = 440.5, 512.0
    handle = [rounded_rect(w / 2.0 - 80.0, 0.0, 160.0, 70.0, 20.0),
              rounded_rect(w / 2.0 - 48.0, 30.0, 96.0, 40.0, 8.0, hole=True)]
    lid = rounded_rect(0.0, 56.0, w, 52.0, 14.0)
    body = polygon([(30.0, 130.0), (w - 30.0, 130.0), (w - 58.0, h), (58.0, h)])
    slots = [rounded_rect(x - 16.0, 180.0, 32.0, 270.0, 16.0, hole=True)
             for x in (w / 2.0 - 92.0, w / 2.0, w / 2.0 + 92.0)]
    return handle + [lid, body] + slots


def eye():
    """An almond outline with a ring for the pupil."""
    w, h = 36.6, 25.5
    mid = h / 2.0

    def almond(x0, x1, reach, hole):
        segs = [('C', (x0 + (x1 - x0) * 0.25, mid - reach), (x1 - (x1 - x0) * 0.25, mid - reach), (x1, mid)),
                ('C', (x1 - (x1 - x0) * 0.25, mid + reach), (x0 + (x1 - x0) * 0.25, mid + reach), (x0, mid))]
        return Contour((x0, mid), segs).oriented(hole)
    return [almond(0.0, w, mid, False), almond(3.6, w - 3.6, mid - 3.1, True),
            circle((w / 2.0, mid), 5.6), circle((w / 2.0, mid), 2.9, hole=True)]


def star_exact():
    corners = [(256, 12.531), (327.047, 183.922), (512, 198.531), (370.938, 319.047),
               (414.219, 499.469), (256, 402.563), (97.781, 499.469), (141.063, 319.047),
               (0, 198.531), (184.953, 183.922)]
    c = Contour(corners[0], [('L', p) for p in corners[1:]])
    return [c]


def metronome():
    """A tapering body on a wide base, a window in the body, and the pendulum arm swung to
    the left out of the body."""
    w, h = 36.1, 64.0
    base = rounded_rect(0.0, h - 7.0, w, 7.0, 1.5)
    body = polygon([(13.2, 5.0), (w - 13.2, 5.0), (w - 4.0, h - 7.0), (4.0, h - 7.0)])
    window = polygon([(16.2, 13.0), (w - 16.2, 13.0), (w - 8.6, 42.0), (8.6, 42.0)], hole=True)
    pivot = (w / 2.0, 47.0)
    arm = capsule(pivot, (3.6, 3.6), 1.8)
    weight = polygon([(8.8, 21.0), (14.8, 23.6), (13.0, 28.2), (7.0, 25.6)])
    return [base, body, window, arm, weight]


def phi():
    w, h = 277.3, 275.3
    c = (w / 2.0, h / 2.0)
    outer = circle(c, 104.0)
    ring_hole = circle(c, 70.0, hole=True)
    stroke = stroke_polyline([(22.0, h - 20.0), (w - 22.0, 20.0)], 30.0)
    return [outer, ring_hole, stroke]


def x_squared():
    """The letter x with a superscript 2."""
    x = [stroke_polyline([(3.0, 17.0), (34.0, 50.0)], 6.2),
         stroke_polyline([(34.0, 17.0), (3.0, 50.0)], 6.2)]
    two = (sample_arc((51.0, 7.6), 5.6, 200.0, 360.0, 10)
           + sample_cubic((56.6, 7.6), (56.6, 12.0), (50.0, 15.0), (45.6, 20.6), 8)[1:]
           + [(61.9, 20.6)])
    return x + [stroke_polyline(two, 3.4, miter_limit=6.0)]


def vessel():
    """A beaker standing on a base, filled in its lower part, with a curved spout beside it."""
    w, h, t = 240.9, 300.3, 18.0
    base = rounded_rect(0.0, h - 22.0, 196.0, 22.0, 6.0)
    walls = stroke_polyline([(14.0, 40.0), (30.0, h - 44.0), (166.0, h - 44.0), (182.0, 40.0)], t)
    liquid = polygon([(26.0, 150.0), (170.0, 150.0), (160.0, h - 44.0), (36.0, h - 44.0)])
    spout = stroke_polyline(sample_cubic((184.0, 28.0), (196.0, 0.0), (238.0, 6.0), (231.0, 90.0), 12),
                            t * 0.85, round_caps=True)
    return [base, walls, liquid, spout]


def plug(gap, radius, w=512.0):
    """Two half discs facing each other on one horizontal line, with leads to the edges."""
    mid = radius
    lead = 0.28 * radius
    left_x, right_x = (w - gap) / 2.0, (w + gap) / 2.0
    left = Contour((left_x, mid - radius), arc_segments((left_x, mid), radius, 270.0, 90.0)
                   + [('L', (left_x, mid - radius))])
    right = Contour((right_x, mid - radius), arc_segments((right_x, mid), radius, -90.0, 90.0)
                    + [('L', (right_x, mid - radius))])
    leads = [polygon([(0.0, mid - lead / 2.0), (left_x - radius + 4.0, mid - lead / 2.0),
                      (left_x - radius + 4.0, mid + lead / 2.0), (0.0, mid + lead / 2.0)]),
             polygon([(right_x + radius - 4.0, mid - lead / 2.0), (w, mid - lead / 2.0),
                      (w, mid + lead / 2.0), (right_x + radius - 4.0, mid + lead / 2.0)])]
    return [left.oriented(False), right.oriented(False)] + leads


def die_face():
    s = 440.0
    pips = [(s / 2.0, s / 2.0), (s * 0.27, s * 0.27), (s * 0.73, s * 0.27),
            (s * 0.27, s * 0.73), (s * 0.73, s * 0.73)]
    return [rounded_rect(0.0, 0.0, s, s, 80.0)] + [circle(p, 40.0, hole=True) for p in pips]


def chain_link():
    """Two rounded links along the diagonal from lower left to upper right, overlapping
    where they hook into each other."""
    link_len, link_w, line = 330.0, 170.0, 44.0
    r = link_w / 2.0

    def link(u0):
        return [capsule((u0 + r, 0.0), (u0 + link_len - r, 0.0), r),
                capsule((u0 + r, 0.0), (u0 + link_len - r, 0.0), r - line, hole=True)]
    parts = link(0.0) + link(link_len - 2.0 * line - 40.0)
    return mapped(parts, rotate_about((0.0, 0.0), -45.0))


def bookmark():
    w, h = 437.5, 513.4
    ribbon = polygon([(0.0, 0.0), (w, 0.0), (w, h), (w / 2.0, h - 128.0), (0.0, h)])
    c, r_out, r_in = (w / 2.0, 196.0), 118.0, 47.0
    star_pts = [polar(c, r_out if i % 2 == 0 else r_in, -90.0 + 36.0 * i) for i in range(10)]
    return [ribbon, polygon(star_pts, hole=True)]


def open_folder():
    """The back of the folder as an outline with its tab, the front flap tipped forward."""
    w, h, line = 514.8, 334.6, 30.0
    back = [(0.0, 0.0), (165.0, 0.0), (200.0, 42.0), (430.0, 42.0), (430.0, h), (0.0, h)]
    flap = [(92.0, 132.0), (w, 132.0), (430.0, h), (0.0, h)]
    return [polygon(back), polygon(inset_polygon(back, line), hole=True), polygon(flap)]


def close_cross():
    s, t = 192.0, 44.0
    return [stroke_polyline([(t * 0.36, t * 0.36), (s - t * 0.36, s - t * 0.36)], t),
            stroke_polyline([(s - t * 0.36, t * 0.36), (t * 0.36, s - t * 0.36)], t)]


def mod_target():
    """A plus with rounded outer corners cut out of a disc."""
    c, disc_r, half, reach, corner = (768.0, 768.0), 768.0, 128.0, 448.0, 64.0

    def arm_end(direction):
        """Up the arm's left side, round its two outer corners, and across its end;
        `side` is a quarter turn clockwise from the arm's direction."""
        side = perp(direction)
        end = add(c, scale(direction, reach))
        a = math.degrees(math.atan2(direction[1], direction[0]))
        left_corner = add(add(end, scale(side, -half + corner)), scale(direction, -corner))
        right_corner = add(add(end, scale(side, half - corner)), scale(direction, -corner))
        segs = [('L', add(left_corner, scale(side, -corner)))]
        segs += arc_segments(left_corner, corner, a - 90.0, a)
        segs.append(('L', add(right_corner, scale(direction, corner))))
        segs += arc_segments(right_corner, corner, a, a + 90.0)
        inner = add(add(c, scale(direction, half)), scale(side, half))
        segs.append(('L', inner))
        return segs

    segs = []
    for direction in ((0.0, -1.0), (1.0, 0.0), (0.0, 1.0), (-1.0, 0.0)):
        segs += arm_end(direction)
    plus = Contour(segs[-1][-1], segs[:-1]).oriented(True)
    return [circle(c, disc_r), plus]


def info_disc():
    """A disc with an italic lower-case i cut out of it: its dot, and a slanted stem with a
    hook at the top and a foot curling to the right."""
    w, h = 924.0, 922.67
    c = (w / 2.0, h / 2.0)
    disc = ellipse(c, w / 2.0, h / 2.0)
    dot = circle((500.0, 222.0), 68.0, hole=True)
    stem_line = ([(342.0, 428.0), (478.0, 398.0), (412.0, 652.0)]
                 + sample_cubic((412.0, 652.0), (396.0, 716.0), (470.0, 728.0), (538.0, 662.0), 8)[1:])
    stem = stroke_polyline(stem_line, 84.0, round_caps=True, miter_limit=3.0, hole=True)
    return [disc, dot, stem]


def closed_folder():
    w, h = 512.0, 400.0
    top = polygon([(0.0, 0.0), (190.0, 0.0), (228.0, 44.0), (w, 44.0), (w, 96.0), (0.0, 96.0)])
    front = rounded_rect(0.0, 118.0, w, h - 118.0, 18.0)
    return [top, front]


def file_page():
    w, h, fold, gap = 384.0, 512.0, 120.0, 22.0
    page = polygon([(0.0, 0.0), (w - fold - gap, 0.0), (w - fold - gap, fold + gap),
                    (w, fold + gap), (w, h), (0.0, h)])
    ear = polygon([(w - fold, 0.0), (w, fold), (w - fold, fold)])
    return [page, ear]


def crosshair_frame():
    """A square frame crossed at the middle of each side by a short tick reaching past it,
    with a square dot at the centre: where a dragged source will land."""
    size, frame_at, frame_w, tick_half, tick_len, dot = 512.0, 96.0, 40.0, 20.0, 160.0, 72.0
    c = size / 2.0
    outer = polygon([(frame_at, frame_at), (size - frame_at, frame_at),
                     (size - frame_at, size - frame_at), (frame_at, size - frame_at)])
    inner_at = frame_at + frame_w
    inner = polygon([(inner_at, inner_at), (size - inner_at, inner_at),
                     (size - inner_at, size - inner_at), (inner_at, size - inner_at)], hole=True)
    ticks = [polygon([(c - tick_half, 0.0), (c + tick_half, 0.0), (c + tick_half, tick_len), (c - tick_half, tick_len)]),
             polygon([(c - tick_half, size - tick_len), (c + tick_half, size - tick_len), (c + tick_half, size), (c - tick_half, size)]),
             polygon([(0.0, c - tick_half), (tick_len, c - tick_half), (tick_len, c + tick_half), (0.0, c + tick_half)]),
             polygon([(size - tick_len, c - tick_half), (size, c - tick_half), (size, c + tick_half), (size - tick_len, c + tick_half)])]
    centre_dot = polygon([(c - dot / 2.0, c - dot / 2.0), (c + dot / 2.0, c - dot / 2.0),
                          (c + dot / 2.0, c + dot / 2.0), (c - dot / 2.0, c + dot / 2.0)])
    return [outer, inner] + ticks + [centre_dot]


def four_way_arrow():
    """A plus sign whose four arms end in arrowheads: move in any direction."""
    size, arm_half, head_half, head_len = 512.0, 28.0, 88.0, 110.0
    c = size / 2.0
    pts = []
    # Walk clockwise around the outline, one arm at a time, starting with the top arm.
    for k in range(4):
        rot = rotate_about((c, c), 90.0 * k)
        arm = [(c - arm_half, c - arm_half), (c - arm_half, head_len), (c - head_half, head_len),
               (c, 0.0), (c + head_half, head_len), (c + arm_half, head_len)]
        pts += [rot(p) for p in arm]
    return [polygon(pts)]

# ------------------------------------------------------------------ rack header and lanes

def padlock(open_shackle):
    """A rounded body with a keyhole under a shackle; the open shackle is lifted and its
    right leg stands free of the body."""
    w, h = 400.0, 520.0
    body_top = 230.0
    body = rounded_rect(0.0, body_top, w, h - body_top, 40.0)
    hole = circle((w / 2.0, body_top + 110.0), 38.0, hole=True)
    slot = polygon([(w / 2.0 - 16.0, body_top + 120.0), (w / 2.0 + 16.0, body_top + 120.0),
                    (w / 2.0 + 16.0, body_top + 210.0), (w / 2.0 - 16.0, body_top + 210.0)],
                   hole=True)
    c, r_in, r_out = (w / 2.0, 150.0), 92.0, 148.0
    if open_shackle:
        # the shackle swung up and left: its left leg still in the body, the right one free
        c = (w / 2.0 - 120.0, 150.0)
        ring = ring_arc(c, r_in, r_out, 180.0, 360.0)
        left_leg = polygon([(c[0] - r_out, c[1]), (c[0] - r_in, c[1]),
                            (c[0] - r_in, body_top + 10.0), (c[0] - r_out, body_top + 10.0)])
        right_leg = polygon([(c[0] + r_in, c[1]), (c[0] + r_out, c[1]),
                             (c[0] + r_out, c[1] + 40.0), (c[0] + r_in, c[1] + 40.0)])
        parts = [body, hole, slot, ring, left_leg, right_leg]
    else:
        ring = ring_arc(c, r_in, r_out, 180.0, 360.0)
        legs = [polygon([(c[0] - r_out, c[1]), (c[0] - r_in, c[1]),
                         (c[0] - r_in, body_top + 10.0), (c[0] - r_out, body_top + 10.0)]),
                polygon([(c[0] + r_in, c[1]), (c[0] + r_out, c[1]),
                         (c[0] + r_out, body_top + 10.0), (c[0] + r_in, body_top + 10.0)])]
        parts = [body, hole, slot, ring] + legs
    return parts


def unplugged():
    """A plug with two prongs and, apart from it, a socket, each with its cable."""
    w, h = 512.0, 260.0
    mid = h / 2.0
    plug_body = rounded_rect(110.0, mid - 80.0, 110.0, 160.0, 24.0)
    prongs = [rounded_rect(220.0, mid - 55.0, 60.0, 26.0, 8.0),
              rounded_rect(220.0, mid + 29.0, 60.0, 26.0, 8.0)]
    cable_l = rounded_rect(0.0, mid - 18.0, 114.0, 36.0, 10.0)
    socket = rounded_rect(330.0, mid - 80.0, 90.0, 160.0, 24.0)
    holes = [rounded_rect(338.0, mid - 55.0, 30.0, 26.0, 6.0, hole=True),
             rounded_rect(338.0, mid + 29.0, 30.0, 26.0, 6.0, hole=True)]
    cable_r = rounded_rect(416.0, mid - 18.0, w - 416.0, 36.0, 10.0)
    top = polygon([(300.0, 0.0), (312.0, 0.0), (312.0, 1.0), (300.0, 1.0)])
    bottom = polygon([(300.0, h - 1.0), (312.0, h - 1.0), (312.0, h), (300.0, h)])
    return [cable_l, plug_body] + prongs + [socket] + holes + [cable_r, top, bottom]


def keyboard_in_frame():
    """A rounded frame holding five white keys with three black keys between them."""
    w, h, t = 600.0, 400.0, 34.0
    frame = rounded_rect(0.0, 0.0, w, h, 50.0)
    inner_x, inner_y, inner_w, inner_h = t, t, w - 2.0 * t, h - 2.0 * t
    gap = 14.0
    key_w = (inner_w - 4.0 * gap) / 5.0
    holes = [rounded_rect(inner_x + i * (key_w + gap), inner_y, key_w, inner_h, 10.0, hole=True)
             for i in range(5)]
    black_w, black_h = 0.55 * key_w, 0.58 * inner_h
    blacks = []
    for i in (0, 1, 3):
        cx = inner_x + (i + 1) * (key_w + gap) - gap / 2.0
        blacks.append(rounded_rect(cx - black_w / 2.0, inner_y, black_w, black_h, 8.0))
    return [frame] + holes + blacks


def slide_arrow():
    """A thick arc that turns back on itself, ending in a head."""
    return curved_arrow((0.0, 0.0), 120.0, 190.0, 200.0, 470.0, 80.0, 110.0)


# name, target width, target height (None: exact corners, no mapping), maker
ICONS = [
    ('arrowLeftSvgData', 347.3, 582.0, lambda: bold_chevron('left')),
    ('arrowRightSvgData', 346.0, 582.0, lambda: bold_chevron('right')),
    ('arrowUpSvgData', 580.0, 347.3, lambda: bold_chevron('up')),
    ('arrowDownSvgData', 580.0, 349.3, lambda: bold_chevron('down')),
    ('svgArwL', 12.7, 20.9, lambda: slim_chevron('left')),
    ('svgArwR', 12.7, 20.9, lambda: slim_chevron('right')),
    ('undoSvgData', 8.0, 6.0, undo_arrow),
    ('redoSvgData', 8.0, 6.0, redo_arrow),
    ('menuSvgData', 700.0, 500.0, menu_bars),
    ('onoffSvgData', 486.8, 512.0, power_symbol),
    ('panelHideSvgData', 576.0, 1024.0, triangle_right),
    ('panelShowSvgData', 1024.0, 576.0, triangle_down),
    ('editSvgData', 512.0, 512.0, pencil),
    ('reloadSvgData', 512.5, 472.6, reload_arrow),
    ('trashSvgData', 440.5, 512.0, waste_bin),
    ('svgPrev', 36.6, 25.5, eye),
    ('starSvgData', None, None, star_exact),
    ('svgMetronome', 36.1, 64.0, metronome),
    ('svgPhi', 277.3, 275.3, phi),
    ('svgExp', 61.5, 52.0, x_squared),
    ('svgSat', 240.9, 300.3, vessel),
    ('svgSc', 512.0, 158.0, lambda: plug(150.0, 79.0)),
    ('svgSc2', 512.0, 172.6, lambda: plug(14.0, 86.3)),
    ('diceSvgData', 440.0, 440.0, die_face),
    ('svgRotData', 16.0, 16.0, rotate_clockwise),
    ('svgOnceData', 448.0, 768.0, play_once),
    ('svgLoopData', 34.8, 41.2, loop_arrows),
    ('svgBackForceData', 46.5, 44.0, back_and_forth),
    ('svgLinkData', 517.0, 517.3, chain_link),
    ('bookmarkSvgData', 437.5, 513.4, bookmark),
    ('upSvgData', 474.8, 512.0, up_arrow),
    ('folderSvgData', 514.8, 334.6, open_folder),
    ('svgCloseData', 192.0, 192.0, close_cross),
    ('svgModTarget', 1536.0, 1536.0, mod_target),
    ('infoSvgData', 924.0, 922.67, info_disc),
    ('svgFolder', 512.0, 400.0, closed_folder),
    ('svgFile', 384.0, 512.0, file_page),
    ('ddSvg', 512.0, 512.0, crosshair_frame),
    ('dragIconSvgData', 512.0, 512.0, four_way_arrow),
    ('lockCloseSvg', 400.0, 518.0, lambda: padlock(False)),
    ('lockOpenSvg', 468.0, 518.0, lambda: padlock(True)),
    ('bypSvg', 512.0, 260.0, unplugged),
    ('svgKey', 600.0, 400.0, keyboard_in_frame),
    ('svgSlide', 368.54, 410.83, slide_arrow),
]
