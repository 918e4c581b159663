#!/usr/bin/env python3
"""Plays the game headless thousands of times, restarting it between plays, and checks each end.

Every stored replay, and seeded random input in both modes from stored levels 1 to 30, each group
on a data folder the plays share. After each play the game must have ended in a state its manager
allows, the stored level must have risen by at most one, and only on a win, never fallen; the
peak memory of the first and the last hundred plays (the same plays) must agree within 5 %.

    python3 tools/proofs/soak.py [--build release] [--plays 3000] [--seed 1]
"""

import argparse
import json
import os
import random
import shutil
import sys
import tempfile

import common

WIDTH, HEIGHT = 1080, 1920


def random_replay(rng, mode):
    """A replay of random taps and drags: starts the game, then steers without a plan."""
    length = rng.randint(300, 2400)
    frames = {}
    frame = rng.randint(20, 120)
    while frame < length - 2:
        x, y = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)
        events = frames.setdefault(frame, [])
        events.append(["down", round(x, 1), round(y, 1)])
        hold = rng.randint(1, 90)
        for step in range(1, hold):
            x = min(max(x + rng.gauss(0, 40), 0), WIDTH)
            y = min(max(y + rng.gauss(0, 20), 0), HEIGHT)
            frames.setdefault(frame + step, []).append(["move", round(x, 1), round(y, 1)])
        frames.setdefault(frame + hold, []).append(["up", round(x, 1), round(y, 1)])
        frame += hold + rng.randint(1, 150)
    return {
        "screen": {"width": WIDTH, "height": HEIGHT, "dpi": 0},
        "length": max(length, max(frames, default=0) + 1),
        "start": {"scene": "Boot", "mode": mode, "seed": rng.randint(1, 2**31)},
        "frames": [{"frame": f, "events": e} for f, e in sorted(frames.items())],
    }


class Soak:
    def __init__(self, args):
        self.program = common.program(args.build)
        self.work = tempfile.mkdtemp(prefix="topple-soak-")
        self.rng = random.Random(args.seed)
        self.failures = []
        self.peaks = []
        self.counts = {"replay": 0, "random": 0, "won": 0}
        self.folders = {}

    def folder(self, name, level=None):
        """A data folder shared by a group of plays, its store set to `level` when first made."""
        if name not in self.folders:
            path = os.path.join(self.work, name)
            os.makedirs(path)
            if level is not None:
                with open(os.path.join(path, common.STORE), "w", encoding="utf-8") as file:
                    json.dump({common.LEVEL_KEY: level}, file)
            self.folders[name] = path
        return self.folders[name]

    def plan(self, count):
        """The plays in order; the last hundred repeat the first hundred, for the memory check."""
        plays = []
        names = common.replays()
        for index in range(count):
            if index % 3 == 0:
                plays.append(("replay", names[(index // 3) % len(names)], None))
            else:
                mode = "book" if index % 2 == 0 else "runner"
                level = self.rng.randint(1, 30)
                plays.append(("random", (mode, level), self.rng.randint(0, 2**31)))
        if count >= 200:
            plays[-100:] = plays[:100]
        return plays

    def play(self, index, kind, what, seed):
        if kind == "replay":
            path = os.path.join(common.REPLAYS, what)
            before = common.replay_start(path).get("store", {}).get(common.LEVEL_KEY, 1)
            data = self.folder("replays")
            label = what
        else:
            mode, level = what
            data = self.folder(f"{mode}-{level}", level)
            before = common.stored_level(data)
            path = os.path.join(self.work, "random.json")
            with open(path, "w", encoding="utf-8") as file:
                json.dump(random_replay(random.Random(seed), mode), file)
            label = f"random {mode} from level {level} (seed {seed})"
        code, line, err, peak = common.run([self.program, "--headless", "--replay", path, "--data-dir", data])
        self.counts[kind] += 1
        self.peaks.append(peak)
        problem = self.check(kind, what, code, line, err, data, before)
        if problem:
            self.failures.append(f"play {index}, {label}: {problem}")
            if kind == "random":
                shutil.copy(path, os.path.join(self.work, f"failed-{index}.json"))

    def check(self, kind, what, code, line, err, data, before):
        if code != 0:
            return f"exit {code}: {err.strip().splitlines()[-3:]}"
        if line is None:
            return "no state line"
        if line.get("gameState") not in common.STATES:
            return f"state {line.get('gameState')!r}"
        if (line.get("scene") in common.GAME_SCENES) != (line.get("gameState") is not None):
            return f"state {line.get('gameState')!r} in scene {line.get('scene')!r}"
        try:
            after = common.stored_level(data)
        except (ValueError, OSError) as error:
            return f"the store cannot be read: {error}"
        if after != line.get("storedLevel"):
            return f"the store holds {after}, the game said {line.get('storedLevel')}"
        if not before <= after <= before + 1:
            return f"the stored level went from {before} to {after}"
        won = after == before + 1
        self.counts["won"] += won
        if kind == "replay" and won != (common.replay_outcome(what) == "win"):
            return f"labelled {common.replay_outcome(what)}, but the stored level went {before} -> {after}"
        return None

    def memory(self):
        if len(self.peaks) < 200:
            return None
        first, last = sum(self.peaks[:100]), sum(self.peaks[-100:])
        change = (last - first) / first
        print(f"soak: peak memory of the first hundred plays {first // 100} KiB on average, "
              f"of the last {last // 100} KiB ({change:+.1%})")
        return None if abs(change) <= 0.05 else f"peak memory changed by {change:+.1%}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="release", help="build tree under build/ (release, dev, asan)")
    parser.add_argument("--plays", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    soak = Soak(args)
    plays = soak.plan(args.plays)
    for index, (kind, what, seed) in enumerate(plays):
        soak.play(index, kind, what, seed)
        if (index + 1) % 500 == 0:
            print(f"soak: {index + 1} plays, {len(soak.failures)} failed", flush=True)
    problem = soak.memory()
    if problem:
        soak.failures.append(problem)
    print(f"soak: {len(plays)} plays with {soak.program}: {soak.counts['replay']} stored replays, "
          f"{soak.counts['random']} of random input, {soak.counts['won']} won; {len(soak.failures)} failed")
    for failure in soak.failures[:20]:
        print("soak: " + failure)
    if soak.failures:
        print(f"soak: the failing random inputs are kept in {soak.work}")
        return 1
    shutil.rmtree(soak.work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
