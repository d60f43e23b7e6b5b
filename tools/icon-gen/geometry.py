"""Small vector toolkit for the icon generator: closed or open contours of lines, quadratic
and cubic curves, with helpers for the shapes the icons are made of. Coordinates are
y-down, as the editor draws them. Solid parts wind clockwise on screen and holes
counter-clockwise, so the icons fill correctly with the non-zero rule and unions of
overlapping solid parts need no boolean geometry."""

import math

class Contour:
    """A start point and segments: ('L', p), ('Q', c, p) or ('C', c1, c2, p)."""

    def __init__(self, start, segments=None, closed=True):
        self.start = start
        self.segments = list(segments or [])
        self.closed = closed

    def points(self):
        """Every point, control points included (what the path's bounds are made of)."""
        pts = [self.start]
        for seg in self.segments:
            pts.extend(seg[1:])
        return pts

    def sampled(self, per_curve=16):
        """The outline as a polyline, curves sampled, for area and orientation."""
        pts = [self.start]
        cur = self.start
        for seg in self.segments:
            kind = seg[0]
            if kind == 'L':
                pts.append(seg[1])
            elif kind == 'Q':
                c, p = seg[1], seg[2]
                for i in range(1, per_curve + 1):
                    t = i / per_curve
                    pts.append(lerp(lerp(cur, c, t), lerp(c, p, t), t))
            else:
                c1, c2, p = seg[1], seg[2], seg[3]
                for i in range(1, per_curve + 1):
                    t = i / per_curve
                    a, b, d = lerp(cur, c1, t), lerp(c1, c2, t), lerp(c2, p, t)
                    pts.append(lerp(lerp(a, b, t), lerp(b, d, t), t))
            cur = seg[-1]
        return pts

    def signed_area(self):
        """Positive for clockwise on screen (y down)."""
        pts = self.sampled()
        area = 0.0
        for i in range(len(pts)):
            x0, y0 = pts[i]
            x1, y1 = pts[(i + 1) % len(pts)]
            area += x0 * y1 - x1 * y0
        return area / 2.0

    def reversed(self):
        nodes = [self.start] + [seg[-1] for seg in self.segments]
        out = []
        for i in range(len(self.segments) - 1, -1, -1):
            seg = self.segments[i]
            target = nodes[i]
            if seg[0] == 'L':
                out.append(('L', target))
            elif seg[0] == 'Q':
                out.append(('Q', seg[1], target))
            else:
                out.append(('C', seg[2], seg[1], target))
        return Contour(nodes[-1], out, self.closed)

    def oriented(self, hole):
        area = self.signed_area()
        if (area < 0) != hole:
            return self.reversed()
        return self

    def mapped(self, fn):
        segs = []
        for seg in self.segments:
            segs.append((seg[0],) + tuple(fn(p) for p in seg[1:]))
        return Contour(fn(self.start), segs, self.closed)


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def scale(a, s):
    return (a[0] * s, a[1] * s)


def length(a):
    return math.hypot(a[0], a[1])


def normalised(a):
    n = length(a)
    return (a[0] / n, a[1] / n)


def perp(a):
    """Rotates a direction a quarter turn clockwise on screen."""
    return (-a[1], a[0])


def polar(centre, r, degrees):
    a = math.radians(degrees)
    return (centre[0] + r * math.cos(a), centre[1] + r * math.sin(a))


def rotate_about(centre, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)

    def fn(p):
        dx, dy = p[0] - centre[0], p[1] - centre[1]
        return (centre[0] + dx * c - dy * s, centre[1] + dx * s + dy * c)
    return fn


def mirror_x(axis_x):
    return lambda p: (2.0 * axis_x - p[0], p[1])


def line_intersection(p0, d0, p1, d1):
    det = d0[0] * d1[1] - d0[1] * d1[0]
    if abs(det) < 1e-12:
        return None
    t = ((p1[0] - p0[0]) * d1[1] - (p1[1] - p0[1]) * d1[0]) / det
    return add(p0, scale(d0, t))


# ---------------------------------------------------------------------------- shapes

def polygon(points, hole=False):
    c = Contour(points[0], [('L', p) for p in points[1:]])
    return c.oriented(hole)


def arc_segments(centre, r, a0, a1, ry=None):
    """Cubic pieces of the arc from angle a0 to a1 (degrees, y-down so increasing angles
    turn clockwise on screen). Pieces break at every quarter angle (0, 90, 180, 270), so
    no control point pokes out past the circle's box and an icon's bounds, which count
    control points, stay those of its visible shape."""
    ry = r if ry is None else ry
    lo, hi = min(a0, a1), max(a0, a1)
    cuts = [q * 90.0 for q in range(int(math.floor(lo / 90.0)) + 1, int(math.ceil(hi / 90.0)))
            if lo + 1e-6 < q * 90.0 < hi - 1e-6]
    stops = [a0] + (cuts if a1 > a0 else cuts[::-1]) + [a1]
    segs = []
    for s_deg, e_deg in zip(stops, stops[1:]):
        k = 4.0 / 3.0 * math.tan(math.radians(e_deg - s_deg) / 4.0)
        s, e = math.radians(s_deg), math.radians(e_deg)
        p0 = (centre[0] + r * math.cos(s), centre[1] + ry * math.sin(s))
        p3 = (centre[0] + r * math.cos(e), centre[1] + ry * math.sin(e))
        c1 = (p0[0] - k * r * math.sin(s), p0[1] + k * ry * math.cos(s))
        c2 = (p3[0] + k * r * math.sin(e), p3[1] - k * ry * math.cos(e))
        segs.append(('C', c1, c2, p3))
    return segs


def ellipse(centre, rx, ry, hole=False):
    start = (centre[0] + rx, centre[1])
    return Contour(start, arc_segments(centre, rx, 0.0, 360.0, ry)).oriented(hole)


def circle(centre, r, hole=False):
    return ellipse(centre, r, r, hole)


def rounded_rect(x, y, w, h, r, hole=False):
    r = min(r, w / 2.0, h / 2.0)
    segs = [('L', (x + w - r, y))]
    segs += arc_segments((x + w - r, y + r), r, -90.0, 0.0)
    segs.append(('L', (x + w, y + h - r)))
    segs += arc_segments((x + w - r, y + h - r), r, 0.0, 90.0)
    segs.append(('L', (x + r, y + h)))
    segs += arc_segments((x + r, y + h - r), r, 90.0, 180.0)
    segs.append(('L', (x, y + r)))
    segs += arc_segments((x + r, y + r), r, 180.0, 270.0)
    return Contour((x + r, y), segs).oriented(hole)


def capsule(p0, p1, r, hole=False):
    """A bar of width 2r from p0 to p1 with round ends."""
    d = normalised(sub(p1, p0))
    a = math.degrees(math.atan2(d[1], d[0]))
    n = perp(d)
    segs = [('L', add(p1, scale(n, -r)))]
    segs += arc_segments(p1, r, a - 90.0, a + 90.0)
    segs.append(('L', add(p0, scale(n, r))))
    segs += arc_segments(p0, r, a + 90.0, a + 270.0)
    return Contour(add(p0, scale(n, -r)), segs).oriented(hole)


def ring_arc(centre, r_in, r_out, a0, a1, round_caps=False, hole=False):
    """A thick arc between two radii from angle a0 to a1, with butt or round ends."""
    rm, hw = (r_in + r_out) / 2.0, (r_out - r_in) / 2.0
    segs = arc_segments(centre, r_out, a0, a1)
    if round_caps:
        segs += arc_segments(polar(centre, rm, a1), hw, a1, a1 + 180.0 if a1 > a0 else a1 - 180.0)
    else:
        segs.append(('L', polar(centre, r_in, a1)))
    segs += arc_segments(centre, r_in, a1, a0)
    if round_caps:
        segs += arc_segments(polar(centre, rm, a0), hw, a0 + 180.0 if a1 > a0 else a0 - 180.0,
                             a0 + 360.0 if a1 > a0 else a0 - 360.0)
    return Contour(polar(centre, r_out, a0), segs).oriented(hole)


def stroke_polyline(points, width, round_caps=False, miter_limit=4.0, hole=False):
    """The outline of an open polyline stroked with the given width: mitred joins (bevelled
    past the limit) and butt or round ends."""
    hw = width / 2.0
    dirs = [normalised(sub(points[i + 1], points[i])) for i in range(len(points) - 1)]

    def side(sign):
        out = [add(points[0], scale(perp(dirs[0]), sign * hw))]
        for i in range(1, len(points) - 1):
            n0, n1 = scale(perp(dirs[i - 1]), sign * hw), scale(perp(dirs[i]), sign * hw)
            hit = line_intersection(add(points[i], n0), dirs[i - 1], add(points[i], n1), dirs[i])
            if hit is None:
                out.append(add(points[i], n0))
            elif length(sub(hit, points[i])) > miter_limit * hw:
                out.append(add(points[i], n0))
                out.append(add(points[i], n1))
            else:
                out.append(hit)
        out.append(add(points[-1], scale(perp(dirs[-1]), sign * hw)))
        return out

    left, right = side(-1.0), side(1.0)
    segs = [('L', p) for p in left[1:]]
    if round_caps:
        a = math.degrees(math.atan2(dirs[-1][1], dirs[-1][0]))
        segs += arc_segments(points[-1], hw, a - 90.0, a + 90.0)
    else:
        segs.append(('L', right[-1]))
    segs += [('L', p) for p in reversed(right[:-1])]
    if round_caps:
        a = math.degrees(math.atan2(dirs[0][1], dirs[0][0]))
        segs += arc_segments(points[0], hw, a + 90.0, a + 270.0)
    return Contour(left[0], segs).oriented(hole)


def inset_polygon(points, d):
    """A simple polygon moved inwards by d along every edge (mitred corners)."""
    c = polygon(points)
    pts = [c.start] + [s[1] for s in c.segments]
    n = len(pts)
    out = []
    for i in range(n):
        a, b, e = pts[i - 1], pts[i], pts[(i + 1) % n]
        d0, d1 = normalised(sub(b, a)), normalised(sub(e, b))
        # Clockwise on screen: the inside lies a quarter turn clockwise from each edge.
        hit = line_intersection(add(a, scale(perp(d0), d)), d0, add(b, scale(perp(d1), d)), d1)
        out.append(hit if hit else add(b, scale(perp(d0), d)))
    return out


def sample_arc(centre, r, a0, a1, steps):
    return [polar(centre, r, a0 + (a1 - a0) * i / steps) for i in range(steps + 1)]


def sample_cubic(p0, c1, c2, p3, steps):
    out = []
    for i in range(steps + 1):
        t = i / steps
        a, b, d = lerp(p0, c1, t), lerp(c1, c2, t), lerp(c2, p3, t)
        out.append(lerp(lerp(a, b, t), lerp(b, d, t), t))
    return out
