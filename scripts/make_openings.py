#!/usr/bin/env python3
"""Writes the opening set of scripts/sprt.py: the engine's two-move book (its
first move 1.d4 and its replies to 1.d4, 1.e4, 1.f4 and 1.Nf3, and 1.c4 e5),
then random legal plies, kept when the engine's own search at a small depth
finds the position near level. Deterministic for a seed.

  scripts/make_openings.py build/release/zanquira 200 > tests/data/sprt_openings.epd
"""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sprt import Board, Engine, EngineFault, legal_moves, parse_score  # noqa: E402

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
BOOK = [["d2d4", "g8f6"], ["e2e4", "e7e5"], ["f2f4", "d7d5"], ["g1f3", "d7d5"], ["c2c4", "e7e5"]]
RANDOM_PLIES = (4, 5, 6)  # after the book's two
DEPTH = 7
LEVEL_CP = 90  # |score| at most this


def main():
    engine = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 21
    rng = random.Random(seed)
    judge = Engine([engine], [("Hash", "16"), ("OwnBook", "false")], "judge")
    kept, seen = [], set()
    while len(kept) < count:
        board = Board(START)
        for move in rng.choice(BOOK):
            board.play(move)
        ok = True
        for _ in range(rng.choice(RANDOM_PLIES)):
            moves = sorted(legal_moves(engine, board.fen()))
            if not moves:
                ok = False
                break
            board.play(rng.choice(moves))
        if not ok or board.in_check() or not legal_moves(engine, board.fen()):
            continue
        key = board.key()
        if key in seen:
            continue
        seen.add(key)
        judge.send("ucinewgame")
        judge.send("position fen " + board.fen())
        last = [None]

        def on_line(line):
            s = parse_score(line)
            if s is not None:
                last[0] = s

        judge.send("go depth %d" % DEPTH)
        try:
            judge.wait_for("bestmove", 60, on_line)
        except EngineFault as e:
            print(e, file=sys.stderr)
            return 1
        if last[0] is None or abs(last[0]) > LEVEL_CP:
            continue
        kept.append(board.fen())
    judge.quit()
    for fen in kept:
        # EPD: the four position fields.
        print(" ".join(fen.split()[:4]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
