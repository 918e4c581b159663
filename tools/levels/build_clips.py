#!/usr/bin/env python3
"""Writes the avatar's pose clips, content/animations/Avatar/CLIP.json, from the waves below.

Every looping clip is sampled at evenly spaced keys from functions of the loop's phase p (0 to 2 pi
over the clip); the fall is a few hand-set poses. Edit the waves here, run
python3 tools/levels/build_clips.py and commit both; with --check it writes nothing and names every
clip file that differs from what it would write (exit status 1), as the tests do.
"""

import argparse
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join("animations", "Avatar")


def sin(p):
    return math.sin(p)


def cos(p):
    return math.cos(p)


def rise(p):
    """0 at the loop's start and end, 1 half-way: a slow breath in and out."""
    return (1 - math.cos(p)) / 2


def above(x):
    return max(0.0, x)


def constant(value):
    return lambda p: value


ZERO = constant(0.0)


def axes(x=ZERO, y=ZERO, z=ZERO):
    return (x, y, z)


def run(length, bounce, lean, yaw, arm, leg):
    """The three running clips differ only in stride: the hips bounce twice a loop and lean
    forward, the spine leans half as much again and twists against the hips, the head stays level
    and looks a little ahead, arms and legs swing in opposition."""
    return length, 8, {
        "Hips": {"position": axes(y=lambda p: bounce * abs(sin(p))),
                 "rotation": axes(constant(lean), lambda p: yaw * sin(p))},
        "Hips/Spine": {"rotation": axes(lambda p: 1.5 * lean + 2 * abs(sin(p)), lambda p: -1.6 * yaw * sin(p))},
        "Hips/Spine/Head": {"rotation": axes(constant(-1.25 * lean), lambda p: 0.6 * yaw * sin(p))},
        "Hips/Spine/ArmL": {"rotation": axes(lambda p: arm * cos(p), z=constant(-8))},
        "Hips/Spine/ArmR": {"rotation": axes(lambda p: -arm * cos(p), z=constant(8))},
        "Hips/LegL": {"rotation": axes(lambda p: -leg * cos(p))},
        "Hips/LegR": {"rotation": axes(lambda p: leg * cos(p))},
    }


def first_half(p):
    return p % (2 * math.pi) < math.pi - 1e-9


# name: (length in seconds, keys per loop, {joint: {channel: (x, y, z) functions of p}})
LOOPS = {
    "Idle": (1.2, 6, {
        "Hips": {"position": axes(y=lambda p: -0.012 * rise(p))},
        "Hips/Spine": {"rotation": axes(lambda p: -1.5 * rise(p))},
        "Hips/Spine/Head": {"rotation": axes(lambda p: 3 * rise(p), z=lambda p: 2 * sin(p))},
        "Hips/Spine/ArmL": {"rotation": axes(z=lambda p: -6 - 4 * rise(p))},
        "Hips/Spine/ArmR": {"rotation": axes(z=lambda p: 6 + 4 * rise(p))},
    }),
    "Run": run(0.6, bounce=0.08, lean=4.8, yaw=7, arm=45, leg=38),
    "RunFast": run(0.45, bounce=0.11, lean=10.4, yaw=9, arm=60, leg=52),
    "RunSlow": run(0.8, bounce=0.045, lean=2, yaw=4, arm=26, leg=24),
    # A sway from side to side, two hops a beat, the arms up waving and the knees kicking in turn.
    "Dance_1": (1.6, 16, {
        "Hips": {"position": axes(lambda p: 0.1 * sin(p),
                                  lambda p: 0.42 * sin(2 * p) if sin(2 * p) > 0 else 0.1 * sin(2 * p)),
                 "rotation": axes(y=lambda p: 10 * sin(p), z=lambda p: -12 * sin(p))},
        "Hips/Spine": {"rotation": axes(constant(-4), z=lambda p: 16 * sin(p))},
        "Hips/Spine/Head": {"rotation": axes(constant(-6), z=lambda p: 14 * sin(p - math.radians(136.8)))},
        "Hips/Spine/ArmL": {"rotation": axes(lambda p: 10 * sin(2 * p), z=lambda p: -158 - 18 * sin(2 * p))},
        "Hips/Spine/ArmR": {"rotation": axes(lambda p: -10 * sin(2 * p), z=lambda p: 158 - 18 * sin(2 * p))},
        "Hips/LegL": {"rotation": axes(lambda p: -8 * above(sin(2 * p)),
                                       z=lambda p: 4 * sin(p) - 14 * above(sin(2 * p)))},
        "Hips/LegR": {"rotation": axes(lambda p: -8 * above(sin(2 * p)),
                                       z=lambda p: 4 * sin(p) + 14 * above(sin(2 * p)))},
    }),
    # A spin on the spot: one big hop with the knees up in the first half, small ones with the legs
    # scissoring in the second, one arm up and shaking, the other swinging.
    "Dance_2": (1.6, 16, {
        "Hips": {"position": axes(y=lambda p: 0.4 * above(sin(2 * p)) if first_half(p) else 0.05 * abs(sin(4 * p))),
                 "rotation": axes(y=lambda p: math.degrees(p), z=lambda p: 8 * sin(2 * p))},
        "Hips/Spine": {"rotation": axes(lambda p: 6 * sin(4 * p), z=lambda p: -10 * sin(2 * p))},
        "Hips/Spine/Head": {"rotation": axes(lambda p: -10 + 8 * sin(4 * p))},
        "Hips/Spine/ArmR": {"rotation": axes(lambda p: -30 * sin(4 * p), z=lambda p: 165 - 25 * abs(sin(4 * p)))},
        "Hips/Spine/ArmL": {"rotation": axes(z=lambda p: -55 - 20 * sin(2 * p))},
        "Hips/LegL": {"rotation": axes(lambda p: -25 * above(sin(2 * p)) if first_half(p) else 10 * sin(4 * p),
                                       z=constant(-10))},
        "Hips/LegR": {"rotation": axes(lambda p: -25 * above(sin(2 * p)) if first_half(p) else -10 * sin(4 * p),
                                       z=constant(10))},
    }),
}

# The fall: poses at set times, (time, x, y, z), held to the end.
POSES = {
    "Fail": (1.0, {
        "Hips": {
            "position": [(0, 0, 0, 0), (0.15, 0, 0.06, 0.05), (0.5, 0, -0.5, -0.2), (0.62, 0, -0.44, -0.24),
                         (0.76, 0, -0.56, -0.26), (1.0, 0, -0.55, -0.26)],
            "rotation": [(0, 0, 0, 0), (0.15, -14, 0, 6), (0.35, -50, 0, 10), (0.5, -88, 0, 6), (0.62, -80, 0, 3),
                         (0.76, -92, 0, 0), (1.0, -90, 0, 0)]},
        "Hips/Spine": {"rotation": [(0, 0, 0, 0), (0.15, -8, 0, 0), (0.5, 6, 0, 0), (0.62, -6, 0, 0),
                                    (0.76, 2, 0, 0), (1.0, 0, 0, 0)]},
        "Hips/Spine/Head": {"rotation": [(0, 0, 0, 0), (0.15, -12, 0, 0), (0.5, 18, 0, 0), (0.62, -10, 0, 8),
                                         (0.76, 4, 0, 14), (1.0, 0, 0, 16)]},
        "Hips/Spine/ArmL": {"rotation": [(0, 0, 0, 0), (0.15, -40, 0, -70), (0.35, -80, 0, -120), (0.5, -60, 0, -95),
                                         (0.62, -50, 0, -110), (0.76, -20, 0, -90), (1.0, -10, 0, -85)]},
        "Hips/Spine/ArmR": {"rotation": [(0, 0, 0, 0), (0.15, -40, 0, 70), (0.35, -80, 0, 120), (0.5, -60, 0, 95),
                                         (0.62, -50, 0, 110), (0.76, -20, 0, 90), (1.0, -10, 0, 85)]},
        "Hips/LegL": {"rotation": [(0, 0, 0, 0), (0.15, -20, 0, -6), (0.5, -55, 0, -12), (0.62, -30, 0, -12),
                                   (0.76, -45, 0, -14), (1.0, -40, 0, -14)]},
        "Hips/LegR": {"rotation": [(0, 0, 0, 0), (0.15, 10, 0, 6), (0.5, -35, 0, 12), (0.62, -15, 0, 12),
                                   (0.76, -25, 0, 14), (1.0, -22, 0, 14)]},
    }),
}


def number(value):
    """Three decimals, whole numbers without a point, never -0."""
    value = round(value, 3)
    if value == int(value):
        return int(value)
    return value


def sampled(length, keys, joints):
    out = {}
    for joint, channels in joints.items():
        out[joint] = {}
        for channel, functions in channels.items():
            rows = []
            for k in range(keys + 1):
                p = 2 * math.pi * k / keys
                rows.append([number(length * k / keys)] + [number(f(p)) for f in functions])
            out[joint][channel] = rows
    return out


def layout(clip):
    """The clip's JSON with its keys wrapped to lines of at most 100 characters."""
    lines = ["{", '  "length": %s,' % json.dumps(clip["length"]), '  "joints": {']
    joints = list(clip["joints"].items())
    for j, (joint, channels) in enumerate(joints):
        lines.append('    %s: {' % json.dumps(joint))
        items = list(channels.items())
        for c, (channel, rows) in enumerate(items):
            lines.append('      %s: [' % json.dumps(channel))
            line = ""
            for r, row in enumerate(rows):
                text = json.dumps(row) + ("," if r + 1 < len(rows) else "")
                if line and len(line) + 1 + len(text) > 100:
                    lines.append(line)
                    line = ""
                line = (line + " " + text) if line else " " * 8 + text
            lines.append(line)
            lines.append("      ]" + ("," if c + 1 < len(items) else ""))
        lines.append("    }" + ("," if j + 1 < len(joints) else ""))
    lines += ["  }", "}"]
    return "\n".join(lines) + "\n"


def clips():
    """{file under content/: text}."""
    out = {}
    for name, (length, keys, joints) in LOOPS.items():
        out[os.path.join(OUT, name + ".json")] = layout({"length": length, "joints": sampled(length, keys, joints)})
    for name, (length, joints) in POSES.items():
        rows = {joint: {channel: [[number(v) for v in key] for key in keys] for channel, keys in channels.items()}
                for joint, channels in joints.items()}
        out[os.path.join(OUT, name + ".json")] = layout({"length": length, "joints": rows})
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="write nothing; list the stale clip files")
    parser.add_argument("--content", default=os.path.join(ROOT, "content"), help="the content folder")
    args = parser.parse_args()
    stale = []
    for relative, text in clips().items():
        path = os.path.join(args.content, relative)
        try:
            with open(path) as source:
                if source.read() == text:
                    continue
        except FileNotFoundError:
            pass
        stale.append(relative)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as out:
                out.write(text)
    if args.check:
        for relative in stale:
            print("[build_clips] stale: content/%s (run python3 tools/levels/build_clips.py)" % relative,
                  file=sys.stderr)
        return 1 if stale else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
