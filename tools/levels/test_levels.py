#!/usr/bin/env python3
"""Level files with one fault each: the generator refuses the level in one line naming the file
and the fault, and writes no template for it; a sound file next to it is still built. And the
checks on the teeth the generator makes: inside their page's frame, reaching every wall."""

import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "build_content.py")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(GENERATOR))
import build_content  # noqa: E402 (after the lines above, so that it is found and leaves no cache)
import level_data  # noqa: E402

SOUND_BOOK = """fall_time = 4.0
[[page]]
gaps = [[-1, 1]]
[[page]]
gaps = [[2, 4]]
short_teeth = [[-4, -2]]
"""
SOUND_RUNNER = """fall_time = 4.0
pages = [{side = "right", reach = 3.0}, {side = "left", reach = 3.0}]
cars = [{x = 1.6, z = 30, speed = 2.0}]
cones = [{x = 0, after_page = 0}]
"""

# (file, text, the one line it must give after "[build_content] FILE: ")
CASES = [
    ("book_1.toml", "fall_time = 4.0\n[[page]]\ngaps = [[0, 0.8]]\n",
     "page 0: gap [0, 0.8] is 0.8 wide, under the avatar's 0.7 and a margin of 0.3"),
    ("book_1.toml", "fall_time = 4.0\n[[page]]\ngaps = [[4, 5.5]]\n",
     "page 0: gap [4, 5.5] reaches past the book's edge at +-5"),
    ("book_1.toml", "fall_time = 4.0\n[[page]]\ngaps = [[-3, -1]]\nshort_teeth = [[-2, 0]]\n",
     "page 0: gap [-3, -1] overlaps short_teeth [-2, 0]"),
    ("book_1.toml", "fall_time = 4.0\n[[page]]\ngaps = [[-1, 1]]\n[[page]]\n",
     "page 1: no gap and no short teeth, nowhere is safe"),
    ("book_1.toml", "fall_time = 1.5\n[[page]]\ngaps = [[-5, -4]]\n",
     "page 0: its safe places are 4 from those of the start, 0.67 s at the avatar's speed, more than the "
     "fall time 1.5 less 1 s to react"),
    ("book_1.toml", "fall_time = 1.1\n[[page]]\ngaps = [[-1, 1]]\n[[page]]\ngaps = [[-1, 1]]\n",
     "a page's teeth show 0.94 s before it falls, under 1 s to react"),
    ("book_1.toml", "fall_time = 4.0\n[[page]]\ngap = [[-1, 1]]\n", "page[0]: unknown field gap"),
    ("book_1.toml", "fall_time = 4.0\n[[page]]\ngaps = [[1, -1]]\n",
     "page[0].gaps[0]: expected [from, to] with from < to, got [1, -1]"),
    ("book_1.toml", "fall_time = \n", "Invalid value (at line 1, column 13)"),
    ("book_1.toml", 'fall_time = 4.0\n[[page]]\ngaps = [[-1, 1]]\n[look]\ncover = "blue"\n',
     "look.cover: expected a colour #RRGGBB, got 'blue'"),
    ("book_1.toml", 'fall_time = 4.0\n[[page]]\ngaps = [[-1, 1]]\n[look]\nhazard = "saws"\n',
     "look.hazard: expected one of studs, blades, cones, got 'saws'"),
    ("book_1.toml", 'fall_time = 4.0\n[[page]]\ngaps = [[-1, 1]]\n[look]\nlabel = "A"\n', "look: unknown field label"),
    ("runner_1.toml", 'fall_time = 4.0\npages = [{side = "right", reach = 5.0}]\n',
     "page 0: its spikes (reach 5) leave 0.475 of the lane, under the avatar's 0.7 and a margin of 0.3"),
    ("runner_1.toml", 'fall_time = 4.0\npages = [{side = "up", reach = 3.0}]\n',
     "pages[0].side: expected one of left, right, got 'up'"),
    ("runner_1.toml", 'fall_time = 8.0\npages = [{side = "right", reach = 3.0}]\n',
     "page 0: 43.2 ahead of the avatar when it starts to rise, outside 6 to 35, where it is seen in time "
     "and clear of the fog"),
    ("runner_1.toml", 'fall_time = 4.0\npages = [{side = "right", reach = 3.0}]\ncones = [{x = 0, after_page = 1}]\n',
     "cone 0: after_page 1, but the level has pages 0 to 0"),
    ("runner_1.toml", 'fall_time = 4.0\npages = [{side = "right", reach = 3.0}, {side = "left", reach = 3.0}]\n'
     'cones = [{x = 0, after_page = 0}, {x = 0.2, after_page = 0}]\n', "cone 1 overlaps cone 0"),
    ("runner_1.toml", 'fall_time = 4.0\npages = [{side = "right", reach = 3.0}, {side = "left", reach = 3.0}]\n'
     'cones = [{x = 1.4, after_page = 0}]\ncars = [{x = 1.6, z = 30, speed = 2}]\n',
     "car 0: its lane at x 1.6 runs through cone 0"),
    ("runner_1.toml", 'fall_time = 4.0\npages = [{side = "right", reach = 3.0}]\n'
     'cars = [{x = 1.6, z = 30, speed = 2}, {x = 1.6, z = 31, speed = 3}]\n', "car 1 overlaps car 0 where they start"),
    ("runner_1.toml", 'fall_time = 4.0\npages = [{side = "right", reach = 3.0}]\ncars = [{x = 2.6, z = 30, speed = 2}]\n',
     "car 0: at x 2.6 it hangs off the track"),
]


def run_generator(files):
    """Writes the level files into a fresh content folder and runs the generator there: (exit
    status, error lines, the templates written)."""
    with tempfile.TemporaryDirectory() as content:
        os.makedirs(os.path.join(content, "levels"))
        for name, text in files.items():
            with open(os.path.join(content, "levels", name), "w") as out:
                out.write(text)
        done = subprocess.run([sys.executable, GENERATOR, "--content", content], capture_output=True, text=True)
        written = []
        for folder in ("BookLevel", "RunnerLevel"):
            where = os.path.join(content, "resources", folder)
            written += sorted(os.listdir(where)) if os.path.isdir(where) else []
        return done.returncode, done.stderr.splitlines(), written


class LevelChecks(unittest.TestCase):
    def test_sound_levels_are_built(self):
        status, errors, written = run_generator({"book_1.toml": SOUND_BOOK, "runner_1.toml": SOUND_RUNNER})
        self.assertEqual((status, errors), (0, []))
        self.assertEqual(written, ["BookLevel_1.json", "RunnerLevel_1.json"])

    def test_a_faulty_level_is_refused_in_one_line_and_not_built(self):
        for name, text, message in CASES:
            with self.subTest(message=message):
                other = ("runner_1.toml", SOUND_RUNNER) if name.startswith("book") else ("book_1.toml", SOUND_BOOK)
                status, errors, written = run_generator({name: text, other[0]: other[1]})
                self.assertEqual(status, 1)
                self.assertEqual(errors, ["[build_content] %s: %s" % (name, message)])
                self.assertEqual(written, ["RunnerLevel_1.json" if name.startswith("book") else "BookLevel_1.json"])


def wide_board(width, length):
    return [build_content.node("Board", scale=build_content.vec(width * 1.2, length, 0.1),
                               components=[build_content.unit("Box", "#E63946")])]


class ToothGeometry(unittest.TestCase):
    """The checks behind every level's teeth: whatever look a tooth takes, it stays inside its page's
    frame, and the teeth leave the avatar no place to stand against the cover's edge or a side."""

    def test_a_tooth_past_the_frame_or_short_of_a_wall_is_refused(self):
        long_tooth = build_content.LONG_TOOTH
        reach = build_content.TOOTH_REACH
        cases = [
            ("a board wider than its tooth", lambda: build_content.check_teeth_inside_frame(
                [(reach - 0.75, 1.5, long_tooth)], {"wide": wide_board}),
             "the wide tooth at x 4.05: its Board spans x 3.15 to 4.95"),
            ("a tooth out over the frame's end", lambda: build_content.check_teeth_inside_frame(
                [(0.0, 1.5, long_tooth + 0.1)]), "past the page's frame"),
            ("a tooth over the frame's side", lambda: build_content.check_teeth_inside_frame(
                [(reach - 0.5, 1.2, long_tooth)]), "past the page's frame"),
            ("long teeth cut short of the cover's edge", lambda: build_content.check_teeth_reach_walls(
                [(0.0, 1.5, long_tooth - 0.4)], long_tooth - 0.4),
             "short of the 9.1 where the avatar stands against the cover's edge"),
            ("an outer tooth whose trigger stops short of the side", lambda: build_content.check_teeth_reach_walls(
                [(reach - 2.6, 5.2, 2.2)]), "short of the 4.3 where the avatar stands against the side"),
        ]
        for name, check, message in cases:
            with self.subTest(name):
                with self.assertRaises(level_data.LevelError) as caught:
                    check()
                self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
