#!/usr/bin/env python3
"""Games of the engine against itself over the protocol, for a build with
AddressSanitizer and UndefinedBehaviorSanitizer (cmake -DZQ_SANITIZE=ON).

    sanitizer_selfplay.py ENGINE [--games 20] [--depth 3] [--plies 240] [--jobs 4]
                                 [--seconds N --ponder]

--seconds gives each move N seconds ("st") instead of a depth, and --ponder
lets the engines think on the opponent's time ("hard").

The script is the interface: it starts two engine processes per game, relays
the moves, checks each against Stockfish's list of legal moves, and ends the
game by mate, stalemate, the fifty-move rule, threefold repetition or the
move cap. Each game opens with four random legal half-moves. Every engine's
standard error is kept and searched for sanitizer reports; the exit status
is 1 when a report, a crash, a missing move or an illegal move was seen.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stockfish_arbiter import Arbiter  # noqa: E402

REPORT = re.compile(r"ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer|SUMMARY: UndefinedBehaviorSanitizer")


class Engine:
    def __init__(self, binary, depth, err_path, seconds=0, ponder=False):
        self.err = open(err_path, "w")
        self.p = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err,
                                  text=True, bufsize=1,
                                  env={"ASAN_OPTIONS": "detect_leaks=0:abort_on_error=0",
                                       "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=0", "PATH": "/usr/bin:/bin"})
        self.send("xboard")
        self.send("protover 2")
        self.send("new")
        self.send("force")
        self.send(f"st {seconds}" if seconds else f"sd {depth}")
        self.send("hard" if ponder else "easy")
        self.send("post")

    def send(self, line):
        try:
            self.p.stdin.write(line + "\n")
            self.p.stdin.flush()
        except (BrokenPipeError, OSError):
            pass

    def wait_move(self, timeout):
        result = {}

        def read():
            for line in self.p.stdout:
                if line.startswith("move "):
                    result["move"] = line.split()[1]
                    return

        t = threading.Thread(target=read, daemon=True)
        t.start()
        t.join(timeout)
        return result.get("move")

    def quit(self):
        self.send("quit")
        try:
            self.p.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.p.kill()
            self.p.wait()
        self.err.close()
        return self.p.returncode


def play(binary, depth, plies, seed, folder, seconds=0, ponder=False):
    rnd = random.Random(seed)
    arb = Arbiter()
    engines = [Engine(binary, depth, f"{folder}/game{seed}-white.err", seconds, ponder),
               Engine(binary, depth, f"{folder}/game{seed}-black.err", seconds, ponder)]
    moves, reps = [], {}
    legal, fen, check = arb.state(moves)
    for _ in range(4):
        m = rnd.choice(legal)
        moves.append(m)
        for e in engines:
            e.send(m)
        legal, fen, check = arb.state(moves)
    started = [False, False]
    told = [len(moves), len(moves)]
    result, fault = None, None
    while result is None:
        key = " ".join(fen.split()[:4])
        reps[key] = reps.get(key, 0) + 1
        if not legal:
            result = "checkmate" if check else "stalemate"
            break
        if reps[key] >= 3:
            result = "repetition"
            break
        if int(fen.split()[4]) >= 100:
            result = "fifty moves"
            break
        if len(moves) >= plies:
            result = "move cap"
            break
        mover = len(moves) % 2
        e = engines[mover]
        # The moves this engine has not seen: in force mode they are only
        # recorded; once it plays, the opponent's move makes it answer.
        for m in moves[told[mover]:]:
            e.send(m)
        if not started[mover]:
            e.send("go")
            started[mover] = True
        m = e.wait_move(120)
        if m is None:
            result, fault = "no move", f"{'white' if mover == 0 else 'black'} sent no move"
            break
        if m not in legal:
            result, fault = "illegal", f"illegal move {m} in {fen}"
            break
        moves.append(m)
        told[mover] = len(moves)
        legal, fen, check = arb.state(moves)
    statuses = [e.quit() for e in engines]
    arb.close()
    reports = []
    for colour in ("white", "black"):
        with open(f"{folder}/game{seed}-{colour}.err") as fh:
            text = fh.read()
        if REPORT.search(text):
            reports.append(f"{colour}: " + REPORT.search(text).group(0))
    return {"seed": seed, "plies": len(moves), "result": result, "fault": fault, "statuses": statuses,
            "reports": reports}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("engine")
    ap.add_argument("--games", type=int, default=20)
    ap.add_argument("--depth", type=int, default=3)
    ap.add_argument("--plies", type=int, default=240)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--folder", default="/tmp")
    ap.add_argument("--seconds", type=int, default=0)
    ap.add_argument("--ponder", action="store_true")
    args = ap.parse_args()
    bad = 0
    start = time.time()
    with ThreadPoolExecutor(max_workers=args.jobs) as ex:
        futs = [ex.submit(play, args.engine, args.depth, args.plies, seed, args.folder,
                          args.seconds, args.ponder) for seed in range(1, args.games + 1)]
        for f in futs:
            r = f.result()
            ok = not r["fault"] and not r["reports"] and all(s == 0 for s in r["statuses"])
            bad += 0 if ok else 1
            print(f"game {r['seed']}: {r['plies']} plies, {r['result']}, exit {r['statuses']}, "
                  f"{'clean' if ok else 'FAULT ' + str(r['fault']) + ' ' + str(r['reports'])}", flush=True)
    print(f"{args.games} games in {time.time() - start:.0f} s, {bad} with faults")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
