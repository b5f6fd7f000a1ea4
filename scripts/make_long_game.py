#!/usr/bin/env python3
"""Writes a long legal game for the long-game tests: random moves, with
captures taken only now and then so that men stay on the board, never a move
that leaves the opponent without a move. Stockfish lists the legal moves and
gives the final position.

    make_long_game.py [PLIES] [SEED] > tests/data/long_game.txt
"""
import os
import random
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stockfish_arbiter import Arbiter  # noqa: E402

def main():
    plies = int(sys.argv[1]) if len(sys.argv) > 1 else 700
    rnd = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 6)
    sf = Arbiter()
    moves = []
    legal, fen, _ = sf.state(moves)
    while len(moves) < plies:
        board = fen.split()[0]
        rnd.shuffle(legal)
        chosen = None
        quiet_first = [m for m in legal if not occupied(board, m[2:4]) or rnd.random() < 0.3]
        for m in quiet_first + [m for m in legal if m not in quiet_first]:
            nxt, nfen, _ = sf.state(moves + [m])
            if nxt:
                chosen, legal, fen = m, nxt, nfen
                break
        if chosen is None:
            raise SystemExit("no move keeps the game going")
        moves.append(chosen)
    print(f"# A legal game of {plies} half-moves from the start position (scripts/make_long_game.py).")
    print(f"# Final position: {fen}")
    for i in range(0, len(moves), 16):
        print(" ".join(moves[i:i + 16]))


def occupied(placement, square):
    rows = placement.split("/")
    row = rows[8 - int(square[1])]
    f = 0
    for c in row:
        if c.isdigit():
            f += int(c)
        else:
            if f == "abcdefgh".index(square[0]):
                return True
            f += 1
    return False


if __name__ == "__main__":
    main()
