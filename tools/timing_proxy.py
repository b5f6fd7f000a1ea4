#!/usr/bin/env python3
"""Stands between a CECP interface and the engine and measures every move.

    timing_proxy.py LOGFILE ENGINE [ARGS...]

Every line is relayed unchanged. For each engine move one JSON line is
appended to LOGFILE: the budget the engine computed from the last "time"
command (the same rule as ui/time_control.cpp), the longest the search may
run (the budget, twice it when more than four moves remain to the control),
and the time from the line that started the search to the "move" line.

Use it as the engine command of a match runner, for example
    match.py --e1 'cecp:tools/timing_proxy.py /tmp/t.jsonl build/release/zanquira' ...
and summarise with tools/timing_report.py.
"""
import json
import os
import subprocess
import sys
import threading
import time

CLOCK_RESERVE_MS = 1000
NO_TIME_LIMIT = 33554432


def ms():
    return time.monotonic() * 1000.0


class Clock:
    """The engine's time-control memory, replayed from the commands it reads."""

    def __init__(self):
        self.level_mps = self.protocol_mps = self.inc_ms = 0
        self.opp_ms = 0
        self.moves_to_go = 20
        self.budget = 20000
        self.game_ply = 0
        self.start_side = 1
        self.engine_side = -1
        self.searching_since = None

    def side(self):
        return self.start_side if self.game_ply % 2 == 0 else -self.start_side

    def level(self, args):
        try:
            mps = max(int(args[0]), 0)
        except (IndexError, ValueError):
            mps = 0
        try:
            inc = float(args[2])
            inc_ms = int(inc * 1000) if inc > 0 else 0
        except (IndexError, ValueError):
            inc_ms = 0
        self.level_mps = self.protocol_mps = mps
        self.inc_ms = inc_ms

    def time(self, n):
        t = n * 10 if n > 0 else 0
        if self.protocol_mps == 0:
            limit = (t // 30 if t < self.opp_ms else t // 20) + self.inc_ms // 2
        else:
            mtg = self.protocol_mps - self.game_ply // 2
            if self.engine_side == 1:
                mtg -= 1
            while mtg < 0 and self.level_mps > 0:
                self.protocol_mps += self.level_mps
                mtg += self.level_mps
            if mtg == 0:
                mtg = self.level_mps
                self.protocol_mps += self.level_mps
                share = self.level_mps - self.level_mps // 10
                limit = t // (share if share > 0 else 1)
            elif mtg <= 3:
                spendable = t - CLOCK_RESERVE_MS if t >= 2 * CLOCK_RESERVE_MS else t - t // 2
                limit = spendable // (mtg if mtg > 0 else 1)
            else:
                limit = t // min(mtg, 30)
            self.moves_to_go = mtg
        reserve = CLOCK_RESERVE_MS if t >= 2 * CLOCK_RESERVE_MS else t // 2
        limit = min(limit, t - reserve)
        self.budget = max(limit, 1)
        self.clock_ms = t


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    log_path, cmd = sys.argv[1], sys.argv[2:]
    engine = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
    state = Clock()
    lock = threading.Lock()
    log = open(log_path, "a")

    def from_engine():
        for raw in engine.stdout:
            now = ms()
            sys.stdout.buffer.write(raw)
            sys.stdout.buffer.flush()
            line = raw.decode(errors="replace").strip()
            if line.startswith("move "):
                with lock:
                    if state.searching_since is not None:
                        used = now - state.searching_since
                        allowed = state.budget * (2 if state.moves_to_go > 4 else 1)
                        log.write(json.dumps({"pid": os.getpid(), "ply": state.game_ply, "budget": state.budget,
                                              "moves_to_go": state.moves_to_go, "allowed": allowed,
                                              "clock": getattr(state, "clock_ms", None),
                                              "used": round(used, 1), "over": round(used - allowed, 1)}) + "\n")
                        log.flush()
                    state.searching_since = None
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
            elif w == "level":
                state.level(words[1:])
            elif w == "otim" and len(words) > 1:
                state.opp_ms = int(words[1]) * 10
            elif w == "time" and len(words) > 1:
                state.time(int(words[1]))
            elif w == "st" and len(words) > 1:
                state.budget = int(words[1]) * 1000
            elif w == "sd":
                state.budget = NO_TIME_LIMIT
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
