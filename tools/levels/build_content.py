#!/usr/bin/env python3
"""Writes the two game scenes and the level templates under content/.

Each level is a data file under content/levels/ (book_N.toml, runner_N.toml; the comment block at
the top of each says what its fields do); this script turns them into the object trees the game
loads, content/resources/BookLevel/BookLevel_N.json and RunnerLevel/RunnerLevel_N.json, which are
its output only. Run it from anywhere: python3 tools/levels/build_content.py
With --check it writes nothing and lists every output file that differs from what it would write
(exit status 1), which is how the tests find templates left stale by an edited data file.
"""

import argparse
import json
import math
import os
import sys

sys.dont_write_bytecode = True
import level_data  # noqa: E402 (after the line above, so that no cache lands in the source tree)

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

PAPER = "#F6EBD9"
PAPER_EDGE = "#C9A98A"
COVER = "#3E7CB1"
COVER_DARK = "#2F6391"
DANGER = "#E63946"
DANGER_SHADOW = "#A4262F"
AVATAR = "#2A9D8F"
ACCENT = "#FFFFFF"
GOLD = "#FFC93C"
SAFE = "#52B788"
# The floors are the palette's, a little desaturated so that the book and the obstacles pop.
TOY_FLOOR = "#EAC486"
# Snow a shade bluer than the palette's, so that it stays apart from the pale horizon behind it.
SNOW_FLOOR = "#C9DAE8"
TABLE = "#B98258"
TABLE_EDGE = "#94643F"
# Neighbouring pages alternate between warm paper tints, so each stands out from the stack.
PAPER_TINTS = ("#F6EBD9", "#F1DFC4", "#F8F0E2")
# The floor under the play table.
TABLE_FLOOR = -7.0
# The avatar: its body's radius, its running speed (the game's movers' default, a unit a second
# per unit), how far the swipe game lets it go from the lane's middle, and where it starts on the book.
AVATAR_RADIUS = 0.35
AVATAR_SPEED = 6.0
RUNNER_X_LIMIT = 2.2
BOOK_START_X = 0.0
# The runner's game camera, behind the avatar, and where its fog starts.
RUNNER_CAMERA_BACK = 10
FOG_START = 45


def r(value):
    return round(value, 4)


def vec(*values):
    return [r(v) for v in values]


def mesh(shape, size, color, **extra):
    fields = {"Mesh": shape, "Size": vec(*size), "Color": color}
    fields.update(extra)
    return {"type": "MeshRenderer", "fields": fields}


def node(name, position=None, rotation=None, components=None, children=None, **extra):
    out = {"name": name}
    out.update(extra)
    if position is not None:
        out["position"] = vec(*position)
    if rotation is not None:
        out["rotation"] = vec(*rotation)
    if components:
        out["components"] = components
    if children:
        out["children"] = children
    return out


def box_collider(size, trigger=False, center=None):
    fields = {"Size": vec(*size)}
    if trigger:
        fields["IsTrigger"] = True
    if center is not None:
        fields["Center"] = vec(*center)
    return {"type": "BoxCollider", "fields": fields}


# What the run writes: path under content/ -> text.
OUTPUT = {}


def write(relative, data):
    OUTPUT[relative] = layout(data) + "\n"


def layout(value, depth=0):
    """JSON with one object of the tree a line, its children indented under it."""
    if isinstance(value, dict) and isinstance(value.get("children", value.get("objects")), list):
        key = "children" if "children" in value else "objects"
        head = ", ".join("%s: %s" % (json.dumps(k), inline(v)) for k, v in value.items() if k != key)
        pad = " " * (2 * depth + 2)
        items = (",\n").join(pad + layout(child, depth + 1) for child in value[key])
        return "{%s%s: [\n%s]}" % (head + ", " if head else "", json.dumps(key), items)
    return inline(value)


def inline(value):
    return json.dumps(value, separators=(", ", ": "))


# ---------------------------------------------------------------------------------------------
# Book levels. The book lies open with its spine along x at z = 0. The page block leans back
# over the far half once the book has opened; each page swings over the spine toward the camera
# and lands on the front cover. A page is paper from the spine out to PAGE_LENGTH, and beyond that
# a paper frame out to PAGE_OUTER with red teeth inside it, in the page's own plane: when the page
# lands, the teeth bite the strip of cover the avatar runs on, between an inner rim and the cover's
# edge, and the frame lies round that strip. The gaps between teeth are safe; a short tooth leaves
# the outer part of the strip behind it safe.

BOOK_WIDTH = 10.0
PAGE_LENGTH = 4.6
COVER_LENGTH = 9.8
# The page's outline stops short of the cover's edge, so that the closed book hides all of it.
PAGE_OUTER = 9.6
# The width of the frame's sides and end; every part of a tooth stays inside them.
PAGE_FRAME = 0.2
TOOTH_REACH = BOOK_WIDTH / 2 - PAGE_FRAME
LONG_TOOTH = PAGE_OUTER - PAGE_FRAME - PAGE_LENGTH
SHORT_TOOTH = 2.2
STACK_STEP = 0.06
PAGE_THICKNESS = 0.05
MAX_TOOTH = 1.7
# Thin enough that a landed tooth stays clear of the cover under it (its hinge is raised by the
# stack), so that only the avatar ever enters a tooth.
TOOTH_DEPTH = 0.08
# A tooth's trigger: this part of its width and length, moved out along the tooth by the shift.
TRIGGER_WIDTH_PART = 0.8
TRIGGER_LENGTH_PART = 0.85
TRIGGER_SHIFT = 0.15


def teeth_for(blocked):
    """Splits blocked spans [(x0, x1, long)] into teeth no wider than MAX_TOOTH."""
    teeth = []
    for x0, x1, long in blocked:
        count = max(1, int(-(-(x1 - x0) // MAX_TOOTH)))
        width = (x1 - x0) / count
        for i in range(count):
            teeth.append((x0 + width * (i + 0.5), width, LONG_TOOTH if long else SHORT_TOOTH))
    return teeth


def blocked_outside(gaps, short=()):
    """The spans inside the page's frame outside the gaps; spans listed in `short` get short teeth."""
    edges = sorted(gaps)
    spans = []
    x = -TOOTH_REACH
    for g0, g1 in edges:
        if g0 > x:
            spans.append([x, min(g0, TOOTH_REACH)])
        x = max(x, g1)
    if x < TOOTH_REACH:
        spans.append([x, TOOTH_REACH])
    spans = [span for span in spans if span[1] - span[0] > 1e-6]
    out = []
    for x0, x1 in spans:
        cuts = sorted(s for s in short if s[0] < x1 and s[1] > x0)
        at = x0
        for s0, s1 in cuts:
            s0, s1 = max(s0, x0), min(s1, x1)
            if s0 > at:
                out.append((at, s0, True))
            out.append((s0, s1, False))
            at = s1
        if at < x1:
            out.append((at, x1, True))
    return out


# A tooth looks like a red board studded on both faces with rows of small pyramids, so that it reads
# as spikes whichever face lands up: two unit meshes scaled by their nodes, a box and a field of
# spikes (one mesh for all of them, standing out of both faces), so that all the boards share one
# draw call and the spike fields of each count of rows and columns another.
SPIKE_PITCH = 0.75
SPIKE_HEIGHT_BOOK = 0.5
BOARD_DEPTH = 0.1


def unit(shape, color, **extra):
    return mesh(shape, (1, 1, 1), color, **extra)


def tooth_look(width, length):
    """The children of a tooth's object, which the page's reveal shows and hides."""
    columns = max(1, int(round(width * 0.94 / SPIKE_PITCH)))
    rows = max(1, int(round(length / SPIKE_PITCH)))
    return [node("Board", scale=vec(width * 0.94, length, BOARD_DEPTH),
                 components=[unit("Box", DANGER, Gradient=0.3, EdgeColor=DANGER_SHADOW)]),
            node("Spikes", scale=vec(width * 0.94, length, 1), components=[
                mesh("Spikes", (1, 1, BOARD_DEPTH + 2 * SPIKE_HEIGHT_BOOK), DANGER, Segments=columns, Rows=rows,
                     Gradient=0.45)])]


def blade_look(width, length):
    """Saw blades in a row along the tooth, flat in the page's plane, teeth round each rim; a
    blade with its teeth fits the tooth's board."""
    outer = min(width * 0.47, 0.8, length / 2)
    edge = outer * 0.35  # a rim tooth's height
    radius = outer - edge / 2
    # Spaced at least 0.9 apart, so that a thin tooth carries a few small blades, not dozens.
    count = max(1, int(length // max(outer * 2.1, 0.9)))
    step = length / count
    out = [node("Board", scale=vec(width * 0.5, length, BOARD_DEPTH),
                components=[unit("Box", DANGER_SHADOW, Gradient=0.3)])]
    for i in range(count):
        y = -length / 2 + step * (i + 0.5)
        out.append(node("Blade%d" % i, (0, y, 0), (90, 0, 0), scale=vec(radius * 2, BOARD_DEPTH * 2.5, radius * 2),
                        components=[unit("Cylinder", DANGER, Segments=16, Gradient=0.35)]))
        for k in range(8):
            turn = math.radians(45.0 * k + 22.5 * (i % 2))
            out.append(node("Edge%d_%d" % (i, k), (radius * math.cos(turn), y + radius * math.sin(turn), 0),
                            (0, 0, math.degrees(turn) - 90), scale=vec(edge * 0.73, edge, BOARD_DEPTH * 2),
                            components=[unit("Cone", DANGER, Segments=4, Gradient=0)]))
    return out


def cone_look(width, length):
    """Traffic cones standing out of both faces of a board, in a row along the tooth."""
    count = max(1, int(round(length / 1.1)))
    step = length / count
    out = [node("Board", scale=vec(width * 0.94, length, BOARD_DEPTH),
                components=[unit("Box", DANGER, Gradient=0.3, EdgeColor=DANGER_SHADOW)])]
    lift = BOARD_DEPTH / 2 + SPIKE_HEIGHT_BOOK / 2
    for i in range(count):
        y = -length / 2 + step * (i + 0.5)
        for face, turn in ((1, 90), (-1, -90)):
            out.append(node("Cone%d%s" % (i, "u" if face > 0 else "d"), (0, y, face * lift), (turn, 0, 0),
                            scale=vec(min(width * 0.6, 0.7), SPIKE_HEIGHT_BOOK, min(width * 0.6, 0.7)),
                            components=[unit("Cone", "#FF7A45", Segments=10, Gradient=0.3)]))
    return out


HAZARD_LOOKS = {"studs": tooth_look, "blades": blade_look, "cones": cone_look}


def darker(colour, by=0.78):
    value = int(colour[1:], 16)
    parts = [int(((value >> shift) & 255) * by) for shift in (16, 8, 0)]
    return "#%02X%02X%02X" % tuple(parts)


# Seven-segment digits for the level's number on the closed book's label: segments a to g.
DIGIT_SEGMENTS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc",
                  "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def label_number(number, colour):
    """The number in segments laid on the cover's label (its outside is -y; its top toward -z)."""
    digits = str(number)
    high, wide, stroke = 2.0, 1.1, 0.28
    segments = {"a": (0, -high / 2, True), "g": (0, 0, True), "d": (0, high / 2, True),
                "f": (-wide / 2, -high / 4, False), "b": (wide / 2, -high / 4, False),
                "e": (-wide / 2, high / 4, False), "c": (wide / 2, high / 4, False)}
    out = []
    for k, digit in enumerate(digits):
        x0 = (k - (len(digits) - 1) / 2) * (wide + 0.6)
        if digit == "1":
            # A bare stem reads as the letter I: this one stands in the middle with a flag and a foot.
            flag = 0.45
            out += [node("Digit%dstem" % k, (x0 + 0.1, -0.2, 0.6),
                         components=[mesh("Box", (stroke, 0.03, high + stroke), colour, Gradient=0, Lit=False)]),
                    node("Digit%dflag" % k, (x0 + 0.1 - flag / 2 - stroke / 4, -0.2, 0.6 - high / 2 + flag / 2),
                         (0, 45, 0), components=[mesh("Box", (flag * 1.41 + stroke / 2, 0.03, stroke), colour,
                                                      Gradient=0, Lit=False)]),
                    node("Digit%dfoot" % k, (x0 + 0.1, -0.2, 0.6 + high / 2),
                         components=[mesh("Box", (wide, 0.03, stroke), colour, Gradient=0, Lit=False)])]
            continue
        for name in DIGIT_SEGMENTS[digit]:
            x, z, across = segments[name]
            size = (wide + stroke, 0.03, stroke) if across else (stroke, 0.03, high / 2 + stroke)
            out.append(node("Digit%d%s" % (k, name), (x0 + x, -0.2, 0.6 + z),
                            components=[mesh("Box", size, colour, Gradient=0, Lit=False)]))
    return out


def page_frame(tint):
    """The paper round a page's teeth: two sides from the page's edge out and an end across. The
    sides start under the page's rounded corners and are a little thinner than the page, so that
    where they overlap it only the page shows."""
    side_from = PAGE_LENGTH - 0.3
    side_length = PAGE_OUTER - side_from
    sides = [node("FrameSide%s" % name, (x * (BOOK_WIDTH - PAGE_FRAME) / 2, side_from + side_length / 2, 0),
                  (-90, 0, 0), [mesh("Page", (PAGE_FRAME, PAGE_THICKNESS * 0.9, side_length), tint, EdgeColor=PAPER_EDGE,
                        Radius=0.06)]) for name, x in (("L", -1), ("R", 1))]
    return sides + [node("FrameEnd", (0, PAGE_OUTER - PAGE_FRAME / 2, 0), (-90, 0, 0),
                         [mesh("Page", (BOOK_WIDTH, PAGE_THICKNESS, PAGE_FRAME), tint, EdgeColor=PAPER_EDGE,
                               Radius=0.08)])]


def book_page(name, teeth, tint=PAPER, hazard="studs"):
    children = [node("Paper", (0, PAGE_LENGTH / 2, 0), (-90, 0, 0),
                     [mesh("Page", (BOOK_WIDTH, PAGE_THICKNESS, PAGE_LENGTH), tint, EdgeColor=PAPER_EDGE, Radius=0.22)])]
    children += page_frame(tint)
    for i, (x, width, length) in enumerate(teeth):
        children.append(node(
            "Tooth%d" % i, (x, PAGE_LENGTH + length / 2, 0),
            components=[{"type": "Obstacle"},
                        box_collider((width * TRIGGER_WIDTH_PART, length * TRIGGER_LENGTH_PART, TOOTH_DEPTH),
                                     trigger=True, center=(0, TRIGGER_SHIFT, 0))],
            children=HAZARD_LOOKS[hazard](width, length)))
    return node(name, components=[{"type": "BookPage"}], children=children)


def level_info(look):
    """What a level says on its start overlay, from the [look] table of its file."""
    return [{"type": "LevelInfo", "fields": {"Goal": look["goal"]}}] if look.get("goal") else []


def footprint(name, teeth):
    """Where a page's teeth come down on the cover: the page turns over onto the front half, so a
    tooth at x standing out from the page's edge lands flat beyond z = -PAGE_LENGTH."""
    marks = [node("Mark%d" % i, (x, 0.045, -(PAGE_LENGTH + length / 2)),
                  components=[mesh("Plane", (width * 0.94, 0, length), "#E6394659", Gradient=0, Lit=False)])
             for i, (x, width, length) in enumerate(teeth)]
    return node(name, id=name.lower(), active=False, children=marks)


def book_level(number, fall_time, pages, look=None):
    look = look or {}
    tints = look.get("paper") or PAPER_TINTS
    cover = look.get("cover") or COVER
    band = look.get("band") or GOLD
    page_nodes = [book_page("Page%d" % i, teeth_for(blocked_outside(*page)), tints[i % len(tints)],
                            look.get("hazard", "studs"))
                  for i, page in enumerate(pages)]
    count = len(page_nodes)
    footprints = node("Footprints", children=[footprint("Footprint%d" % i, teeth_for(blocked_outside(*page)))
                                               for i, page in enumerate(pages)])
    page_nodes.append(node("FinalPage", id="final", children=[
        node("Paper", (0, PAGE_LENGTH / 2, 0), (-90, 0, 0),
             [mesh("Page", (BOOK_WIDTH, PAGE_THICKNESS, PAGE_LENGTH), PAPER, EdgeColor=PAPER_EDGE)])]))
    # The cover's outside is its -y face: a paper label with a gold band, what the closed book shows.
    page_nodes.append(node("BackCover", (0, COVER_LENGTH / 2, (count + 1) * STACK_STEP + 0.15), (-90, 0, 0),
                           [mesh("RoundedBox", (BOOK_WIDTH + 1.2, 0.3, COVER_LENGTH), cover, Radius=0.12)], children=[
        node("Label", (0, -0.17, 0.6), components=[
            mesh("Page", (5.6, 0.04, 3.0), PAPER, EdgeColor=PAPER_EDGE, Radius=0.4, Lit=False)]),
        node("Band", (0, -0.16, -3.2), components=[mesh("Box", (BOOK_WIDTH + 1.0, 0.04, 0.5), band, Gradient=0)]),
        node("BandSpine", (0, -0.16, 3.9), components=[mesh("Box", (BOOK_WIDTH + 1.0, 0.04, 0.5), band,
                                                               Gradient=0)])] + label_number(number, darker(cover))))
    half = BOOK_WIDTH / 2
    walls = node("Walls", children=[
        # Low, so that the teeth sweeping over it never touch it.
        node("Rim", (0, 0.25, -PAGE_LENGTH + 0.4), components=[box_collider((BOOK_WIDTH + 1.2, 0.5, 0.6))]),
        node("Edge", (0, 1.5, -COVER_LENGTH - 0.3), components=[box_collider((BOOK_WIDTH + 1.2, 3, 0.6))]),
        node("Left", (-half - 0.3, 1.5, -COVER_LENGTH / 2), components=[box_collider((0.6, 3, COVER_LENGTH))]),
        node("Right", (half + 0.3, 1.5, -COVER_LENGTH / 2), components=[box_collider((0.6, 3, COVER_LENGTH))]),
    ])
    root = node(
        "BookLevel_%d" % number, id="root",
        components=[{"type": "BookLevel", "fields": {
            "m_pageFallingTime": fall_time, "m_stackHeightDelta": STACK_STEP, "m_rotateTime": 2,
            "m_pageRoot": {"ref": "block"}, "m_finalPage": {"ref": "final"},
            "m_aiNavPositionTransform": [{"ref": "nav%d" % i} for i in range(3)]}},
            {"type": "PageReveal", "fields": {"m_footprints": [{"ref": "footprint%d" % i} for i in range(count)]}}]
        + level_info(look or {}),
        children=[
            node("FrontCover", (0, -0.15, -COVER_LENGTH / 2),
                 components=[mesh("RoundedBox", (BOOK_WIDTH + 1.2, 0.3, COVER_LENGTH), cover, Radius=0.12),
                             box_collider((BOOK_WIDTH + 1.2, 0.3, COVER_LENGTH))]),
            node("Endpaper", (0, 0.01, -COVER_LENGTH / 2),
                 components=[mesh("Page", (BOOK_WIDTH + 0.6, 0.02, COVER_LENGTH - 0.4), PAPER, EdgeColor=PAPER_EDGE)]),
            # An inlaid card with its own edge line, so its far side reads as an edge, not a shadow.
            node("Strip", (0, 0.03, -7.2),
                 components=[mesh("Page", (BOOK_WIDTH - 0.2, 0.02, 4.4), "#FBF3E6", EdgeColor=PAPER_EDGE, Radius=0.3)]),
            node("Spine", (0, 0, 0), (0, 0, 90),
                 components=[mesh("Cylinder", (0.4, BOOK_WIDTH + 1.2, 0.4), darker(cover), Segments=12)]),
            walls,
            footprints,
            node("NavPoints", children=[node("Nav%d" % i, (x, 0, -7.2), id="nav%d" % i)
                                        for i, x in enumerate((-3, 0, 3))]),
            node("PageBlock", (0, 0.05, 0), (-90, 0, 0), id="block", children=page_nodes),
        ])
    write(template_path("book", number), root)




# ---------------------------------------------------------------------------------------------
# Runner levels. The avatar runs along +z down a long board; pages lie flat on the shoulders,
# hinged at the board's edges, with red spikes standing on them. A page topples up to stand
# along the edge, and its spikes swing over into the lane at knee height, late and fast: the
# avatar must be on the other side by then. Pages are placed where the avatar is when they snap
# up; obstacle cars roll along the lane and cones stand on it.

TRACK_HALF = 2.8
FLAP_WIDTH = 3.2
FLAP_LENGTH = 7.0
SPIKE_HEIGHT = 0.9
RUN_SPEED = 6.0


def runner_page(name, side, z, reach):
    spikes = []
    for i in range(6):
        dz = -2.5 + i
        spikes.append(node("Spike%d" % i, (SPIKE_HEIGHT, reach / 2, dz), components=[
            {"type": "Obstacle"}, box_collider((0.4, reach * 0.95, 0.4), trigger=True),
            mesh("Cone", (0.5, reach, 0.5), DANGER, Segments=8, CastShadows=True)]))
    page = node(name, components=[{"type": "BookPage"}], children=[
        node("Paper", (FLAP_WIDTH / 2, 0.03, 0),
             components=[mesh("Page", (FLAP_WIDTH, 0.06, FLAP_LENGTH), PAPER, EdgeColor=PAPER_EDGE)])] + spikes)
    # The slot turns a left-hand page round, so that every page rises by the same local turn.
    return node("Slot" + name[4:], (side * TRACK_HALF, 0, z), (0, 0 if side > 0 else 180, 0), children=[page])


def saw_blade(position, radius=0.45, teeth=10):
    """A standing disc with teeth round its rim, facing along the lane."""
    parts = [node("Hub", (0, 0.07, 0), components=[mesh("Cylinder", (0.3, 0.06, 0.3), ACCENT, Segments=10)])]
    for k in range(teeth):
        angle = 360.0 * k / teeth
        rad = math.radians(angle)
        parts.append(node("Tooth%d" % k, (radius * math.cos(rad), 0, radius * math.sin(rad)), (0, -angle, -90),
                          scale=vec(0.16, 0.22, 0.1), components=[unit("Cone", DANGER, Segments=4, Gradient=0)]))
    return node("Blade", position, (90, 0, 0), components=[
        mesh("Cylinder", (radius * 2, 0.1, radius * 2), DANGER_SHADOW, Segments=teeth * 2)], children=parts)


def runner_level(number, fall_time, pages, cars=(), cones=(), trains=(), look=None):
    nodes = []
    for k, (side, reach) in enumerate(pages):
        z = runner_page_z(fall_time, k)
        nodes.append(runner_page("Page%d" % k, side, z, reach))
    finish_z = RUN_SPEED * fall_time * len(pages) + 14
    length = finish_z + 30
    # Cars stay below the spikes' sweep, and cones stand between the pages and off the cars' lanes,
    # so that obstacles only ever touch the avatar.
    for i, (x, z, speed) in enumerate(cars):
        nodes.append(node("Car%d" % i, (x, 0, z), components=[
            {"type": "Obstacle"}, box_collider((0.9, 0.6, 1.4), trigger=True, center=(0, 0.3, 0)),
            {"type": "MoveForward", "fields": {"StartMove": True, "Speed": speed}}], children=[
            node("Body", (0, 0.45, 0), components=[mesh("RoundedBox", (0.9, 0.6, 1.4), DANGER, Radius=0.15,
                                                        CastShadows=True)]),
            saw_blade((0, 1.0, 0))]))
    for i, (x, after) in enumerate(cones):
        z = runner_cone_z(fall_time, after)
        nodes.append(node("Cone%d" % i, (x, 0, z), components=[
            {"type": "Obstacle"}, box_collider((0.6, 1.2, 0.6), trigger=True, center=(0, 0.6, 0))], children=[
            node("Look", (0, 0.65, 0), components=[mesh("Cone", (0.7, 1.2, 0.7), DANGER, Segments=10, CastShadows=True)]),
            node("Base", (0, 0.05, 0), components=[mesh("RoundedBox", (0.9, 0.1, 0.9), DANGER_SHADOW, Radius=0.05)]),
            node("Band", (0, 0.6, 0), components=[mesh("Cylinder", (0.4, 0.16, 0.4), ACCENT, Segments=10)])]))
    for i, (x, z, speed) in enumerate(trains):
        nodes.append(node("Train%d" % i, (x, -0.35, z), components=[
            {"type": "MoveForward", "fields": {"StartMove": True, "Speed": speed}},
            mesh("RoundedBox", (1.2, 1.0, 2.6), GOLD, Radius=0.2, CastShadows=True)]))
    root = node(
        "RunnerLevel_%d" % number,
        components=[{"type": "RunnerLevel", "fields": {"m_pageFallingTime": fall_time}}] + level_info(look or {}),
        children=[
            node("Track", (0, -0.15, length / 2 - 10),
                 components=[mesh("RoundedBox", (TRACK_HALF * 2, 0.3, length), (look or {}).get("cover") or COVER,
                                  Radius=0.12)]),
            node("Lane", (0, 0.01, length / 2 - 10),
                 components=[mesh("Plane", (TRACK_HALF * 2 - 0.6, 0, length - 0.4), PAPER, Gradient=0)]),
            node("FinishLine", (0, 0, finish_z), components=[
                {"type": "FinishLine"}, box_collider((TRACK_HALF * 2, 3, 1), trigger=True, center=(0, 1.5, 0))],
                children=[
                    node("Stripe", (0, 0.02, 0), components=[mesh("Plane", (TRACK_HALF * 2, 0, 1), SAFE, Gradient=0)]),
                    node("PostL", (-TRACK_HALF, 1.5, 0), components=[mesh("Cylinder", (0.3, 3, 0.3), GOLD)]),
                    node("PostR", (TRACK_HALF, 1.5, 0), components=[mesh("Cylinder", (0.3, 3, 0.3), GOLD)]),
                    node("Banner", (0, 3, 0), components=[mesh("RoundedBox", (TRACK_HALF * 2 + 0.3, 0.5, 0.2), GOLD,
                                                                   Radius=0.08)])]),
        ] + nodes)
    write(template_path("runner", number), root)




# ---------------------------------------------------------------------------------------------
# Geometry checks, run on every level before it is built: a level that fails one is not built.

# Room a gap keeps beyond the avatar's width, for a person's aim.
GAP_MARGIN = 0.3
# Time a person needs to see an obstacle and start moving.
REACTION_TIME = 1.0
# A falling book page has swung clear of the stack, and the next one's teeth show, at this part of
# its fall (PageReveal: 20 of the 135 degrees).
BOOK_REVEAL_PART = 20.0 / 135.0
# The spikes' trigger spans this part of their reach (runner_page).
SPIKE_REACH_PART = 0.975
CONE_HALF = 0.3
CAR_HALF_WIDTH = 0.45
CAR_HALF_LENGTH = 0.7


def _width_needed():
    return 2 * AVATAR_RADIUS + GAP_MARGIN


def _overlap(a, b, tolerance=1e-6):
    return a[0] < b[1] - tolerance and b[0] < a[1] - tolerance


def _rotate(point, degrees):
    """The point turned as the engine turns by Euler angles: about z, then x, then y."""
    x, y, z = point
    ax, ay, az = (math.radians(d) for d in degrees)
    x, y = x * math.cos(az) - y * math.sin(az), x * math.sin(az) + y * math.cos(az)
    y, z = y * math.cos(ax) - z * math.sin(ax), y * math.sin(ax) + z * math.cos(ax)
    z, x = z * math.cos(ay) - x * math.sin(ay), z * math.sin(ay) + x * math.cos(ay)
    return x, y, z


def _part_box(part, at):
    """(x0, x1, y0, y1) of a part of a tooth's look, in the page's plane: its mesh's box, sized,
    scaled, turned and placed as the part's node says, the tooth's node standing at `at`."""
    size = [float(v) for v in part["components"][0]["fields"]["Size"]]
    scale = part.get("scale", [1, 1, 1])
    half = [0.5 * a * b for a, b in zip(size, scale)]
    position = part.get("position", [0, 0, 0])
    corners = [_rotate((sx * half[0], sy * half[1], sz * half[2]), part.get("rotation", [0, 0, 0]))
               for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    xs = [at[0] + position[0] + c[0] for c in corners]
    ys = [at[1] + position[1] + c[1] for c in corners]
    return min(xs), max(xs), min(ys), max(ys)


def check_teeth_inside_frame(teeth, looks=None):
    """Raises LevelError if a part of a tooth, in any of the looks, pokes past the page's frame."""
    inside = (-TOOTH_REACH, TOOTH_REACH, PAGE_LENGTH, PAGE_OUTER - PAGE_FRAME)
    for hazard, look in sorted((looks or HAZARD_LOOKS).items()):
        for x, width, length in teeth:
            for part in look(width, length):
                x0, x1, y0, y1 = _part_box(part, (x, PAGE_LENGTH + length / 2))
                tolerance = 1e-3
                if (x0 < inside[0] - tolerance or x1 > inside[1] + tolerance or y0 < inside[2] - tolerance
                        or y1 > inside[3] + tolerance):
                    raise level_data.LevelError(
                        "the %s tooth at x %g: its %s spans x %.3g to %.3g and %.3g to %.3g out from the spine, past "
                        "the page's frame (x %g to %g, %g to %g out)"
                        % (hazard, r(x), part["name"], x0, x1, y0, y1, inside[0], inside[1], inside[2], inside[3]))


def check_teeth_reach_walls(teeth, long_tooth=LONG_TOOTH):
    """Raises LevelError if the avatar could stand beyond the teeth: past a long tooth's outer end
    against the cover's edge, or beyond the outermost tooth against a side wall."""
    reach = COVER_LENGTH - 2 * AVATAR_RADIUS
    for x, width, length in teeth:
        if length == long_tooth:
            outer = PAGE_LENGTH + length / 2 + TRIGGER_SHIFT + length * TRIGGER_LENGTH_PART / 2
            if outer < reach - 1e-6:
                raise level_data.LevelError("the long tooth at x %g hits out to %.3g from the spine, short of the "
                                            "%.3g where the avatar stands against the cover's edge" % (r(x), outer, reach))
    side = BOOK_WIDTH / 2 - 2 * AVATAR_RADIUS
    for x, width, _ in teeth:
        outer = abs(x) + width * TRIGGER_WIDTH_PART / 2
        if abs(x) + width / 2 >= TOOTH_REACH - 1e-6 and outer < side - 1e-6:
            raise level_data.LevelError("the tooth at x %g hits out to %.3g across, short of the %.3g where the "
                                        "avatar stands against the side" % (r(x), outer, side))


def check_book(fall_time, pages):
    """Raises LevelError, in one line, at the first fault of a book level's geometry."""
    half = BOOK_WIDTH / 2
    previous, previous_name = [(BOOK_START_X, BOOK_START_X)], "the start"
    for number, (gaps, short) in enumerate(pages):
        where = "page %d" % number
        teeth = teeth_for(blocked_outside(gaps, short))
        try:
            check_teeth_inside_frame(teeth)
            check_teeth_reach_walls(teeth)
        except level_data.LevelError as error:
            raise level_data.LevelError("%s: %s" % (where, error)) from None
        spans = [("gap", g) for g in gaps] + [("short_teeth", s) for s in short]
        for kind, (x0, x1) in spans:
            if x0 < -half - 1e-6 or x1 > half + 1e-6:
                raise level_data.LevelError("%s: %s [%g, %g] reaches past the book's edge at +-%g"
                                            % (where, kind, x0, x1, half))
            if x1 - x0 < _width_needed() - 1e-6:
                raise level_data.LevelError("%s: %s [%g, %g] is %g wide, under the avatar's %g and a margin of %g"
                                            % (where, kind, x0, x1, x1 - x0, 2 * AVATAR_RADIUS, GAP_MARGIN))
        for i, (kind_a, a) in enumerate(spans):
            for kind_b, b in spans[i + 1:]:
                if _overlap(a, b):
                    raise level_data.LevelError("%s: %s [%g, %g] overlaps %s [%g, %g]"
                                                % (where, kind_a, a[0], a[1], kind_b, b[0], b[1]))
        if not spans:
            raise level_data.LevelError("%s: no gap and no short teeth, nowhere is safe" % where)
        safe = [span for _, span in spans]
        distance = min(max(0.0, b[0] - a[1], a[0] - b[1]) for a in previous for b in safe)
        if distance / AVATAR_SPEED > fall_time - REACTION_TIME:
            raise level_data.LevelError("%s: its safe places are %g from those of %s, %.2f s at the avatar's speed, "
                                        "more than the fall time %g less %g s to react"
                                        % (where, distance, previous_name, distance / AVATAR_SPEED, fall_time,
                                           REACTION_TIME))
        previous, previous_name = safe, where
    shown = fall_time * (1 - BOOK_REVEAL_PART)
    if len(pages) > 1 and shown < REACTION_TIME:
        raise level_data.LevelError("a page's teeth show %.2f s before it falls, under %g s to react"
                                    % (shown, REACTION_TIME))


def runner_page_z(fall_time, k):
    return RUN_SPEED * fall_time * (k + 0.9)


def runner_cone_z(fall_time, after):
    return RUN_SPEED * fall_time * (after + 1.4)


def check_runner(fall_time, pages, cars, cones, trains):
    """Raises LevelError, in one line, at the first fault of a runner level's geometry."""
    body = RUNNER_X_LIMIT + AVATAR_RADIUS  # the lane the avatar's body can cover, either side
    for k, (side, reach) in enumerate(pages):
        edge = TRACK_HALF - SPIKE_REACH_PART * reach  # how far in from the hinge the spikes sweep
        free = body + edge
        if free < _width_needed() - 1e-6:
            raise level_data.LevelError("page %d: its spikes (reach %g) leave %g of the lane, under the avatar's %g "
                                        "and a margin of %g" % (k, reach, free, 2 * AVATAR_RADIUS, GAP_MARGIN))
        ahead = runner_page_z(fall_time, k) - RUN_SPEED * fall_time * k
        if ahead < AVATAR_SPEED * REACTION_TIME or ahead + RUNNER_CAMERA_BACK > FOG_START:
            raise level_data.LevelError("page %d: %g ahead of the avatar when it starts to rise, outside %g to %g, "
                                        "where it is seen in time and clear of the fog"
                                        % (k, ahead, AVATAR_SPEED * REACTION_TIME, FOG_START - RUNNER_CAMERA_BACK))
    page_spans = [(runner_page_z(fall_time, k) - FLAP_LENGTH / 2, runner_page_z(fall_time, k) + FLAP_LENGTH / 2)
                  for k in range(len(pages))]
    cone_boxes = []
    for i, (x, after) in enumerate(cones):
        if after >= len(pages):
            raise level_data.LevelError("cone %d: after_page %d, but the level has pages 0 to %d"
                                        % (i, after, len(pages) - 1))
        z = runner_cone_z(fall_time, after)
        for k, span in enumerate(page_spans):
            if span[0] < z < span[1]:
                raise level_data.LevelError("cone %d: stands in page %d's sweep" % (i, k))
        box = ((x - CONE_HALF, x + CONE_HALF), (z - CONE_HALF, z + CONE_HALF))
        for j, other in enumerate(cone_boxes):
            if _overlap(box[0], other[0]) and _overlap(box[1], other[1]):
                raise level_data.LevelError("cone %d overlaps cone %d" % (i, j))
        cone_boxes.append(box)
    for i, (x, z, speed) in enumerate(cars):
        lane = (x - CAR_HALF_WIDTH, x + CAR_HALF_WIDTH)
        if abs(x) + CAR_HALF_WIDTH > TRACK_HALF:
            raise level_data.LevelError("car %d: at x %g it hangs off the track" % (i, x))
        for j, cone in enumerate(cone_boxes):
            if _overlap(lane, cone[0]):
                raise level_data.LevelError("car %d: its lane at x %g runs through cone %d" % (i, x, j))
        for j, (ox, oz, _) in enumerate(cars[:i]):
            if _overlap(lane, (ox - CAR_HALF_WIDTH, ox + CAR_HALF_WIDTH)) and abs(z - oz) < 2 * CAR_HALF_LENGTH:
                raise level_data.LevelError("car %d overlaps car %d where they start" % (i, j))


# ---------------------------------------------------------------------------------------------
# The scenes.

ANIMATION_STATES = [("Idle", 1.2, True), ("Run", 0.6, True), ("RunFast", 0.45, True), ("RunSlow", 0.8, True),
                    ("Dance_1", 1.6, True), ("Dance_2", 1.6, True), ("Fail", 1.0, False)]


def animator():
    states = []
    for name, length, loop in ANIMATION_STATES:
        state = {"name": name, "length": length, "loop": loop}
        if loop:
            state["events"] = [{"time": 0, "function": "OnAnimationStart", "string": "Loop"}]
        else:
            state["events"] = [{"time": length, "function": "OnAnimationEnd"}]
        states.append(state)
    return {"type": "Animator", "fields": {"States": states,
                                           "Parameters": [name for name, _, _ in ANIMATION_STATES],
                                           "DefaultState": "Idle", "CrossFadeTime": 0.15,
                                           "Clips": [{"asset": "Avatar/" + name} for name, _, _ in ANIMATION_STATES]}}


def limb(name, at, length, thickness):
    return node(name, at, children=[node(name + "Mesh", (0, -length / 2, 0), components=[
        mesh("Capsule", (thickness, length, thickness), AVATAR, CastShadows=True)])])


def avatar(position, active, cam_target):
    swipe = {"m_characterController": {"ref": "body"}, "m_playerAnimationController": {"ref": "anim"},
             "m_modelRoot": {"ref": "model"}, "m_xLimit": [-RUNNER_X_LIMIT, RUNNER_X_LIMIT]}
    if cam_target:
        swipe["m_camTarget"] = {"ref": "camTarget"}
    model = node("Model", id="model", components=[animator(), {"type": "AnimationEventReceiver"}], children=[
        node("Hips", (0, 0.78, 0), children=[
            node("Spine", (0, 0.04, 0), children=[
                node("BodyMesh", (0, 0.32, 0), components=[mesh("Capsule", (0.64, 0.82, 0.5), AVATAR, CastShadows=True)]),
                node("Belly", (0, 0.28, 0.2), components=[mesh("Sphere", (0.36, 0.42, 0.16), ACCENT)]),
                node("Head", (0, 0.78, 0), children=[
                    node("HeadMesh", (0, 0.18, 0), components=[mesh("Sphere", (0.56, 0.54, 0.54), AVATAR)]),
                    node("EyeL", (-0.11, 0.24, 0.24), components=[mesh("Sphere", (0.12, 0.14, 0.08), ACCENT, Lit=False)]),
                    node("EyeR", (0.11, 0.24, 0.24), components=[mesh("Sphere", (0.12, 0.14, 0.08), ACCENT, Lit=False)])]),
                limb("ArmL", (-0.34, 0.62, 0), 0.5, 0.18),
                limb("ArmR", (0.34, 0.62, 0), 0.5, 0.18)]),
            limb("LegL", (-0.15, 0.02, 0), 0.72, 0.22),
            limb("LegR", (0.15, 0.02, 0), 0.72, 0.22)])])
    # Pieces flung out from the chest, each along where it rests: a ring round the body, a few up.
    burst = []
    colors = (DANGER, "#FF7A45", GOLD, ACCENT)
    for i in range(16):
        turn = math.radians(360.0 * i / 12)
        x, y, z = (0.6 * math.cos(turn), 0.35 + 0.25 * (i % 3), 0.6 * math.sin(turn)) if i < 12 else \
            (0.3 * (i - 13.5), 1.0, 0.15 * (i % 2))
        shape = "Sphere" if i % 2 == 0 else "Box"
        size = 0.5 if i % 3 == 0 else 0.36
        burst.append(node("Spark%d" % i, (x, y, z), components=[mesh(shape, (size, size, size), colors[i % 4], Lit=False)]))
    return node("Player", position, id="player", tag="Player", active=active, components=[
        {"type": "CharacterController", "id": "body",
         "fields": {"Center": [0, 0.9, 0], "Radius": AVATAR_RADIUS, "Height": 1.8, "StepOffset": 0}},
        {"type": "PlayerAnimationController", "id": "anim", "fields": {"m_animation": {"ref": "model"}}},
        {"type": "PlayerController", "id": "roam",
         "fields": {"m_characterController": {"ref": "body"}, "m_playerAnimationController": {"ref": "anim"}}},
        {"type": "PlayerSwipeController", "id": "swipe", "fields": swipe},
        {"type": "Player", "fields": {"m_playerController": {"ref": "roam"}, "m_playerSwipeController": {"ref": "swipe"},
                                      "m_deathFx": {"ref": "deathFx"}}}],
        children=[model, node("DeathFx", (0, 1.0, 0), id="deathFx", active=False,
                              components=[{"type": "Burst", "fields": {"m_speed": 7.0, "m_duration": 1.1}}],
                              children=burst)])


def virtual_camera(name, camera_id, active, priority, fields, position=None, rotation=None):
    fields = dict(fields)
    fields["Priority"] = priority
    return node(name, position, rotation, id=camera_id, active=active,
                components=[{"type": "VirtualCamera", "fields": fields}])


def dust(spots, size):
    """A puff of dust, replayed by the game's feedback as a page lands: soft balls that start at 0.3
    of the spots given and drift out along them. Only a look, so it is left out of the state hash."""
    puffs = [node("Puff%d" % i, spot, scale=vec(size, size / 2, size),
                  components=[mesh("Sphere", (1, 1, 1), "#FBF6EE", Lit=False)]) for i, spot in enumerate(spots)]
    return node("Dust", (0, 0.2, 0), id="dust", active=False, lookOnly=True, components=[{"type": "Burst", "fields": {
        "m_speed": 1.6, "m_duration": 0.6, "m_gravity": 1.5, "m_spin": 0, "m_swell": True}}], children=puffs)


def dust_puff():
    """Puffs along the sides and the front of a landed book page, blown outward from the spine."""
    spots = [(side * (BOOK_WIDTH / 2 + 0.2), 0.25, -z) for side in (-1, 1) for z in (0.8, 2.0, 3.2, 4.4)]
    spots += [(x, 0.25, -PAGE_LENGTH - 0.3) for x in (-3.6, -1.2, 1.2, 3.6)]
    return dust(spots, 0.9)


def runner_dust():
    """Puffs along the foot of a runner page that has slammed up, on both its faces and at its ends;
    the game's feedback moves it to that page's hinge."""
    spots = [(side * 2.0, 0.8, z / 0.3) for side in (-1, 1) for z in (-2.4, -0.8, 0.8, 2.4)]
    spots += [(0, 0.8, end * FLAP_LENGTH / 2 / 0.3) for end in (-1, 1)]
    return dust(spots, 0.9)


def game_scene(name, scheme, levels, avatar_at, avatar_active, intro, game_camera, ground, extra, puff):
    """`intro` is the intro camera's position and the point it looks at; `ground` the floor's height
    and depth offset; `puff` the dust a landing page raises."""
    ground_y, ground_z = ground
    objects = [
        node("GameManager", components=[{"type": "MainGameManager", "fields": {
            "m_player": {"ref": "player"}, "m_maxLevel": levels, "m_controllerType": scheme,
            "m_toyGround": {"ref": "toyGround"}, "m_snowGround": {"ref": "snowGround"},
            "m_winningCamera": {"ref": "winCamera"}, "m_gameCamera": {"ref": "gameCamera"}}},
            {"type": "GameFeedback", "fields": {"m_dust": {"ref": "dust"}}},
            {"type": "VibrationService"}]),
        node("Main Camera", intro[0], id="mainCamera", tag="MainCamera", components=[
            {"type": "Camera", "fields": {"FieldOfView": 55, "BackgroundColor": "#FDF6E3", "SkyColor": "#7EC8E3",
                                          "FogStart": FOG_START, "FogEnd": 140}},
            {"type": "CameraDirector", "fields": {"BlendTime": 1.6, "BlendEase": "InOutCubic"}},
            {"type": "MainCamera", "fields": {"m_camera": {"ref": "mainCamera"}}}]),
        node("IntroFocus", intro[1], id="introFocus"),
        virtual_camera("IntroCamera", "introCamera", True, 5,
                       {"FieldOfView": 50, "LookAt": {"ref": "introFocus"}}, intro[0]),
        game_camera,
        virtual_camera("WinningCamera", "winCamera", False, 20, {
            # Level with a point over the avatar's head, so the whole avatar dances in the lower part
            # of the screen, below the win panel, with the sky behind.
            "Follow": {"ref": "player"}, "FollowOffset": [2.0, 4.6, 10.5], "LookAt": {"ref": "player"},
            "LookAtOffset": [0, 4.6, 0], "FieldOfView": 50,
            # The blend to it swings round the avatar's chest, which stays in the picture throughout.
            "BlendAroundTarget": True, "BlendPivotOffset": [0, 1.0, 0]}),
        # Light from above, to the left and in front of the player.
        node("Sun", None, (40, 30, 0), components=[{"type": "DirectionalLight", "fields": {
            "Intensity": 0.42, "AmbientColor": "#B4B0AC"}}]),
        node("ToyGround", (0, ground_y, ground_z), id="toyGround",
             components=[mesh("Plane", (200, 0, 400), TOY_FLOOR, Gradient=0)]),
        node("SnowGround", (0, ground_y, ground_z), id="snowGround", active=False,
             components=[mesh("Plane", (200, 0, 400), SNOW_FLOOR, Gradient=0)]),
    ]
    objects.extend(extra)
    objects.append(puff)
    objects.append(avatar(avatar_at, avatar_active, scheme == "Swipe"))
    objects.append(node("UICanvas", id="canvas", layer="UI", transform="RectTransform",
                        components=[{"type": "Canvas", "fields": {"ReferenceResolution": [1080, 1920]}}]))
    objects.append(node("UIMgr", components=[{"type": "MainGameUIMgr", "fields": {
        "UICavas": {"ref": "canvas"}, "UICamera": {"ref": "mainCamera"}}}]))
    write("scenes/%s.json" % name, {"objects": objects})


def play_table():
    """The table the book lies on: its top just under the book, its legs down to the floor."""
    top_y = -0.3 - 0.35
    legs = [node("Leg%d" % i, (x, TABLE_FLOOR / 2 - 0.35, z), components=[
        mesh("RoundedBox", (1.2, -TABLE_FLOOR - 0.7, 1.2), TABLE_EDGE, Radius=0.2)])
        for i, (x, z) in enumerate(((-11, -16), (11, -16), (-11, 9), (11, 9)))]
    return node("Table", children=[
        node("Top", (0, top_y, -3.5), components=[
            mesh("RoundedBox", (24, 0.7, 27), TABLE, Radius=0.3, Segments=6, EdgeColor=TABLE_EDGE)])] + legs)


def table_props():
    """Toys on the table round the book: building blocks, pencils and a mug, clear of the book."""
    top = -0.3
    blocks = [((-9.2, -13.0), "#E9C46A", 0), ((-8.0, -12.2), "#2A9D8F", 20), ((-8.7, -12.6), "#8AB17D", -15)]
    out = []
    for i, ((x, z), colour, turn) in enumerate(blocks):
        y = top + 0.6 + (1.2 if i == 2 else 0)
        out.append(node("Block%d" % i, (x, y, z), (0, turn, 0),
                        components=[mesh("RoundedBox", (1.2, 1.2, 1.2), colour, Radius=0.12, CastShadows=True)]))
    for i, (x, z, turn, colour) in enumerate(((8.6, -8.5, 70, "#E9C46A"), (9.4, -6.8, 82, "#3E7CB1"))):
        out.append(node("Pencil%d" % i, (x, top + 0.2, z), (0, turn, 90), children=[
            node("Wood", components=[mesh("Cylinder", (0.36, 5.0, 0.36), colour, Segments=6, CastShadows=True)]),
            node("Tip", (0, 2.8, 0), components=[mesh("Cone", (0.36, 0.6, 0.36), "#F2C57C", Segments=6)]),
            node("End", (0, -2.65, 0), components=[mesh("Cylinder", (0.37, 0.3, 0.37), "#F4A6A6", Segments=6)])]))
    out.append(node("Mug", (-9.3, top + 0.9, -3.5), children=[
        node("Cup", components=[mesh("Cylinder", (1.6, 1.8, 1.6), "#FFFFFF", Segments=16, CastShadows=True)]),
        node("Coffee", (0, 0.91, 0), components=[mesh("Cylinder", (1.3, 0.02, 1.3), "#7A4E2D", Segments=16)]),
        node("Handle", (0.95, 0, 0), components=[mesh("RoundedBox", (0.3, 1.0, 0.3), "#FFFFFF", Radius=0.1)])]))
    return node("Props", children=out)


def track_props():
    """Toy trees and fences along both sides of the runner's track, on the ground."""
    out = []
    ground = -0.35
    for i in range(24):
        z = -6 + i * 9.0
        side = -1 if i % 2 == 0 else 1
        # Beyond the pages' sweep (the track's edge plus a page's width) and the toy trains.
        x = side * (7.5 + (i % 3) * 1.3)
        out.append(node("Tree%d" % i, (x, ground, z), children=[
            node("Trunk", (0, 0.5, 0), components=[mesh("Cylinder", (0.35, 1.0, 0.35), "#94643F", Segments=8)]),
            node("Crown", (0, 1.9, 0), components=[mesh("Cone", (1.8, 2.4, 1.8), "#52B788" if i % 3 else "#2A9D8F",
                                                        Segments=8, CastShadows=True)])]))
        if i % 2 == 0:
            fence = [node("Post%d" % k, (0, 0.45, -1.5 + 1.5 * k),
                          components=[mesh("Box", (0.18, 0.9, 0.18), "#FFFFFF", Gradient=0.2)]) for k in range(3)]
            fence.append(node("Rail", (0, 0.6, 0), components=[mesh("Box", (0.1, 0.14, 3.2), "#FFFFFF", Gradient=0.2)]))
            out.append(node("Fence%d" % i, (-side * 11.0, ground, z + 4), children=fence))
    return node("Props", children=out)


def build(content):
    """Fills OUTPUT from the data files under content/levels; a level that cannot be built is
    reported in one line and its template left as it is. Returns the templates of those levels."""
    folder = os.path.join(content, "levels")
    failed = set()
    counts = {}
    for kind, build_level, read, check in (("book", book_level, level_data.book_level, check_book),
                                           ("runner", runner_level, level_data.runner_level, check_runner)):
        files = level_data.level_files(folder, kind)
        counts[kind] = len(files)
        if list(files) != list(range(1, len(files) + 1)):
            print("[build_content] %s levels must be numbered 1 to N with none missing, found %s"
                  % (kind, list(files)), file=sys.stderr)
            failed.add("scenes")
        for number, path in files.items():
            try:
                level = read(path)
                try:
                    check(*level)
                except level_data.LevelError as error:
                    raise level_data.LevelError("%s: %s" % (os.path.basename(path), error)) from None
                build_level(number, *level, look=level_data.level_look(path))
            except level_data.LevelError as error:
                print("[build_content] %s" % error, file=sys.stderr)
                failed.add(template_path(kind, number))
    game_scene("MainGame", "JoyStick", counts["book"], (0, 0.08, -7.2), False,
               ((-4.5, 25, -24), (0, 0.3, -4.9)),
               virtual_camera("GameCamera", "gameCamera", False, 10, {"FieldOfView": 55}, (0, 18, -16), (50, 0, 0)),
               (TABLE_FLOOR, 0), [play_table(), table_props()], dust_puff())
    game_scene("RunnerMainGame", "Swipe", counts["runner"], (0, 0.08, 0), True,
               ((5, 7, -11), (0, 0, 4)),
               virtual_camera("GameCamera", "gameCamera", False, 10, {
                   "Follow": {"ref": "camTarget"}, "FollowOffset": [0, 8.5, -RUNNER_CAMERA_BACK], "LookAt": {"ref": "camTarget"},
                   "LookAtOffset": [0, 0, 12], "FieldOfView": 55}),
               (-0.35, 150), [node("CamTarget", (0, 0, 0), id="camTarget"), track_props()], runner_dust())
    return failed


def template_path(kind, number):
    folder = "BookLevel" if kind == "book" else "RunnerLevel"
    return "resources/%s/%s_%d.json" % (folder, folder, number)


def stale_files(content, failed):
    """Output files that differ from OUTPUT, and level templates that no data file makes (but not
    those of the levels that failed)."""
    stale = [relative for relative, text in OUTPUT.items() if _read_text(os.path.join(content, relative)) != text]
    for folder in ("BookLevel", "RunnerLevel"):
        where = os.path.join(content, "resources", folder)
        for name in sorted(os.listdir(where)) if os.path.isdir(where) else []:
            relative = "resources/%s/%s" % (folder, name)
            if relative not in OUTPUT and relative not in failed:
                stale.append(relative)
    return stale


def _read_text(path):
    try:
        with open(path) as source:
            return source.read()
    except FileNotFoundError:
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="write nothing; list the stale output files")
    parser.add_argument("--content", default=os.path.join(ROOT, "content"), help="the content folder")
    args = parser.parse_args()
    failed = build(args.content)
    stale = stale_files(args.content, failed)
    if args.check:
        for relative in stale:
            print("[build_content] stale: content/%s (run python3 tools/levels/build_content.py)" % relative,
                  file=sys.stderr)
        return 0 if not failed and not stale else 1
    for relative in stale:
        path = os.path.join(args.content, relative)
        if relative in OUTPUT:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as out:
                out.write(OUTPUT[relative])
        else:
            os.remove(path)
    return 0 if not failed else 1


if __name__ == "__main__":
    sys.exit(main())
