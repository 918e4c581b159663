"""What the long-running proofs share: running the game headless and reading what it leaves."""

import json
import os
import subprocess
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
REPLAYS = os.path.join(ROOT, "content", "replays")
STORE = "store.json"
LEVEL_KEY = "LEVEL_DATA_KEY"
STATES = {"INIT", "PLAYING", "END", "DEAD", None}
GAME_SCENES = {"MainGame", "RunnerMainGame"}


def program(build):
    """The game program of a build tree under build/ (dev, release, asan)."""
    path = os.path.join(ROOT, "build", build, "app", "topple")
    if not os.access(path, os.X_OK):
        raise SystemExit(f"{path} is not built")
    return path


def environment():
    """The environment for the game: under the sanitizers, leaks found at exit fail the run (headless
    plays load no GL driver, so there is nothing of a driver's to suppress)."""
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    return env


def replays():
    return sorted(name for name in os.listdir(REPLAYS) if name.endswith(".json"))


def replay_outcome(name):
    """What a stored replay is labelled to do: 'win' for book_3, 'lose' for runner_lose."""
    return "lose" if name.endswith("_lose.json") else "win"


def replay_start(path):
    with open(path, encoding="utf-8") as file:
        return json.load(file).get("start", {})


def stored_level(data_dir):
    """The stored level in a data folder's store, 1 when there is none; raises when it is damaged."""
    path = os.path.join(data_dir, STORE)
    if not os.path.exists(path):
        return 1
    with open(path, encoding="utf-8") as file:
        return int(json.load(file).get(LEVEL_KEY, 1))


def state_line(text):
    """The state line a headless run prints last, or None."""
    lines = [line for line in text.strip().splitlines() if line.startswith("{")]
    return json.loads(lines[-1]) if lines else None


def run(args):
    """Runs the game to its end; returns (exit code, state line, stderr, peak memory in KiB)."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        child = subprocess.Popen(args, stdout=out, stderr=err, env=environment())
        # wait4 rather than wait: it reports this child's own peak memory.
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        text = out.read().decode(errors="replace")
        return child.returncode, state_line(text), err.read().decode(errors="replace"), usage.ru_maxrss
