#!/usr/bin/env python3
"""Stands between a CECP interface and the engine and measures every move.

    timing_proxy.py LOGFILE ENGINE [ARGS...]

The engine is started with --debug-budget, so that before each search it
says its budget and the longest its deadline rule lets the search run
("# budget B ms moves_to_go M longest L ms"); those lines are kept from the
interface, every other line is relayed unchanged. For each engine move one
JSON line is appended to LOGFILE: the budget and the longest time the engine
announced, and the time from the line that started the search to the "move"
line.

Use it as the engine command of a match runner, for example
    match.py --e1 'cecp:scripts/timing_proxy.py /tmp/t.jsonl build/release/zanquira' ...
and summarise with scripts/timing_report.py.
"""
import json
import os
import subprocess
import sys
import re
import threading
import time

BUDGET_LINE = re.compile(r"# budget (\d+) ms moves_to_go (-?\d+) longest (\d+) ms")


def ms():
    return time.monotonic() * 1000.0


class Clock:
    """What the proxy follows of the game: the moves, the side the engine
    plays, and the budget the engine announced last."""

    def __init__(self):
        self.moves_to_go = 20
        self.budget = None
        self.longest = None
        self.game_ply = 0
        self.start_side = 1
        self.engine_side = -1
        self.searching_since = None

    def side(self):
        return self.start_side if self.game_ply % 2 == 0 else -self.start_side


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    log_path, cmd = sys.argv[1], sys.argv[2:]
    cmd = cmd[:1] + ["--debug-budget"] + cmd[1:]
    engine = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
    state = Clock()
    lock = threading.Lock()
    log = open(log_path, "a")

    def from_engine():
        for raw in engine.stdout:
            now = ms()
            line = raw.decode(errors="replace").strip()
            announced = BUDGET_LINE.match(line)
            if announced:
                with lock:
                    state.budget, state.moves_to_go, state.longest = (int(announced.group(k)) for k in (1, 2, 3))
                continue
            sys.stdout.buffer.write(raw)
            sys.stdout.buffer.flush()
            if line.startswith("move "):
                with lock:
                    if state.searching_since is not None and state.budget is not None:
                        used = now - state.searching_since
                        allowed = state.longest
                        log.write(json.dumps({"pid": os.getpid(), "ply": state.game_ply, "budget": state.budget,
                                              "moves_to_go": state.moves_to_go, "allowed": allowed,
                                              "used": round(used, 1), "over": round(used - allowed, 1)}) + "\n")
                        log.flush()
                    state.searching_since = None
                    state.budget = None
                    state.game_ply += 1
        sys.stdout.flush()

    reader = threading.Thread(target=from_engine, daemon=True)
    reader.start()
    for raw in sys.stdin.buffer:
        line = raw.decode(errors="replace").strip()
        words = line.split()
        with lock:
            w = words[0] if words else ""
            starts = False
            if w == "new":
                state.game_ply, state.start_side, state.engine_side = 0, 1, -1
            elif w == "setboard":
                state.game_ply = 0
                state.start_side = -1 if len(words) > 2 and words[2] == "b" else 1
            elif w == "force":
                state.engine_side = 2
            elif w == "go":
                state.engine_side = state.side()
                starts = True
            elif len(w) in (4, 5) and w[0] in "abcdefgh" and w[1] in "12345678":
                state.game_ply += 1
                starts = state.engine_side == state.side()
            if starts:
                state.searching_since = ms()
        try:
            engine.stdin.write(raw)
            engine.stdin.flush()
        except (BrokenPipeError, OSError):
            break
    try:
        engine.stdin.close()
    except OSError:
        pass
    status = engine.wait()
    reader.join(timeout=2)
    sys.exit(status)


if __name__ == "__main__":
    main()
