#!/usr/bin/env python3
"""Writes a contact sheet per level: its stored winning replay played headless by the given game
program, with the frame drawn near the end of each page's fall laid side by side in OUT/KIND_N_pages.png.

    python3 tools/levels/previews.py build/release/app/topple build/release/previews
"""

import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    program, out = sys.argv[1], sys.argv[2]
    replays = os.path.join(ROOT, "content", "replays")
    names = sorted((n for n in os.listdir(replays) if re.fullmatch(r"(book|runner)_[0-9]+\.json", n)),
                   key=lambda n: (n.split("_")[0], int(n.split("_")[1][:-5])))
    failed = 0
    for name in names:
        path = os.path.join(replays, name)
        with open(path) as source:
            frames = json.load(source)["length"]
        with tempfile.TemporaryDirectory() as data:
            done = subprocess.run([program, "--headless", "--replay", path, "--frames", str(frames), "--capture", out,
                                   "--capture-pages", "--data-dir", data], capture_output=True, text=True)
        sheet = os.path.join(out, name[:-5] + "_pages.png")
        if done.returncode != 0 or not os.path.isfile(sheet):
            print("previews: %s failed: %s" % (name, done.stderr.strip().splitlines()[-1:] or done.returncode),
                  file=sys.stderr)
            failed += 1
            continue
        print(sheet)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
