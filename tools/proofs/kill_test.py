#!/usr/bin/env python3
"""Kills the game with SIGKILL while it plays winning replays on one data folder, and checks the store.

Half the kills land at a random moment of a play, half within a few milliseconds of a save (as soon
as the store's temporary file appears or the store changes). After every kill the store must load
and hold the last level saved or the one before it. A kill between writing the temporary file and
renaming it leaves "store.json.tmp" behind: it is never read and the next save replaces it, so it
is harmless; the test counts those.

    python3 tools/proofs/kill_test.py [--build release] [--kills 1000] [--seed 1]
"""

import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import common


def snapshot(path):
    try:
        info = os.stat(path)
        return (info.st_ino, info.st_mtime_ns, info.st_size)
    except FileNotFoundError:
        return None


def kill_during(program, replay, data, delay, near_save):
    """Plays `replay` and kills it after `delay` seconds, or that long after a save starts."""
    store = os.path.join(data, common.STORE)
    temporary = store + ".tmp"
    child = subprocess.Popen([program, "--headless", "--replay", replay, "--data-dir", data],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=common.environment())
    if near_save:
        before = snapshot(store)
        while child.poll() is None and not os.path.exists(temporary) and snapshot(store) == before:
            pass
    time.sleep(delay)
    killed = child.poll() is None
    if killed:
        child.send_signal(signal.SIGKILL)
    child.wait()
    return killed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="release", help="build tree under build/ (release, dev, asan)")
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    program = common.program(args.build)
    rng = random.Random(args.seed)
    winners = [name for name in common.replays() if common.replay_outcome(name) == "win"]
    data = tempfile.mkdtemp(prefix="topple-kill-")
    # How long a whole play takes, so the random kills spread over all of it.
    started = time.monotonic()
    common.run([program, "--headless", "--replay", os.path.join(common.REPLAYS, winners[0]), "--data-dir", data])
    span = time.monotonic() - started
    failures, kills, strays, attempts = [], 0, 0, 0
    level = common.stored_level(data)
    while kills < args.kills and attempts < args.kills * 4:
        attempts += 1
        name = rng.choice(winners)
        path = os.path.join(common.REPLAYS, name)
        start = common.replay_start(path).get("store", {}).get(common.LEVEL_KEY, 1)
        near_save = attempts % 2 == 0
        delay = rng.uniform(0, 0.003) if near_save else rng.uniform(0, span)
        if not kill_during(program, path, data, delay, near_save):
            level = start + 1
            continue
        kills += 1
        # What may be there: the level before this play, the one its start wrote, or the win's.
        allowed = {level, start, start + 1}
        try:
            found = common.stored_level(data)
        except (ValueError, OSError) as error:
            failures.append(f"kill {kills} in {name}: the store is damaged: {error}")
            found = None
        code, line, err, _ = common.run([program, "--headless", "--frames", "1", "--data-dir", data])
        if code != 0 or line is None or line.get("storedLevel") != found:
            failures.append(f"kill {kills} in {name}: the game read {line and line.get('storedLevel')}, "
                            f"the file holds {found} (exit {code}) {err.strip()[:200]}")
        elif found not in allowed:
            failures.append(f"kill {kills} in {name}: the store holds {found}, expected one of {sorted(allowed)}")
        if os.path.exists(os.path.join(data, common.STORE + ".tmp")):
            strays += 1
        extra = set(os.listdir(data)) - {common.STORE, common.STORE + ".tmp"}
        if extra:
            failures.append(f"kill {kills} in {name}: unexpected files {sorted(extra)}")
        level = found if found is not None else level
    print(f"kill-test: {kills} kills with {program} ({attempts - kills} plays ended first), "
          f"half within 3 ms of a save; {strays} left store.json.tmp behind (never read, replaced by "
          f"the next save); {len(failures)} failed")
    for failure in failures[:20]:
        print("kill-test: " + failure)
    shutil.rmtree(data)
    return 1 if failures or kills < args.kills else 0


if __name__ == "__main__":
    sys.exit(main())
