#!/usr/bin/env python3
"""Plays every stored replay on every build that is there and checks they all end the same.

The builds are looked for under build/: dev, release and asan (the desktop program) and web (the
browser build under Node). At least two must be there; each replay's state line (hash included)
must be the same from all of them.

    python3 tools/proofs/determinism.py
"""

import os
import shutil
import sys
import tempfile

import common


def commands():
    found = {}
    for build in ("dev", "release", "asan"):
        path = os.path.join(common.ROOT, "build", build, "app", "topple")
        if os.access(path, os.X_OK):
            found[build] = lambda replay, path=path: ([path, "--replay", replay], None)
    web = os.path.join(common.ROOT, "build", "web", "app")
    if os.path.exists(os.path.join(web, "topple.js")) and shutil.which("node"):
        # The browser build reads its packed files from the folder it runs in, at /content.
        found["web"] = lambda replay: (["node", "--no-experimental-fetch", os.path.join(web, "topple.js"),
                                        "--replay", "/content/replays/" + os.path.basename(replay)], web)
    return found


def main():
    builds = commands()
    if len(builds) < 2:
        print(f"determinism: only {sorted(builds)} built; two or more are needed")
        return 1
    failures = []
    names = common.replays()
    for name in names:
        lines = {}
        for build, command in builds.items():
            args, folder = command(os.path.join(common.REPLAYS, name))
            data = tempfile.mkdtemp(prefix="topple-same-")
            cwd = os.getcwd()
            try:
                if folder:
                    os.chdir(folder)
                code, line, err, _ = common.run([args[0], *args[1:], "--headless", "--data-dir", data])
            finally:
                os.chdir(cwd)
                shutil.rmtree(data)
            lines[build] = line if code == 0 else f"exit {code}: {err.strip()[-200:]}"
        if len({str(line) for line in lines.values()}) != 1:
            failures.append(f"{name}: " + "; ".join(f"{build} {line}" for build, line in lines.items()))
    print(f"determinism: {len(names)} replays on {', '.join(builds)}: {len(failures)} differ")
    for failure in failures:
        print("determinism: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
