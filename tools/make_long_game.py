#!/usr/bin/env python3
"""Writes a long legal game for the long-game tests: random moves, with
captures taken only now and then so that men stay on the board, never a move
that leaves the opponent without a move. Stockfish lists the legal moves and
gives the final position.

    make_long_game.py [PLIES] [SEED] > tests/data/long_game.txt
"""
import random
import re
import subprocess
import sys

STOCKFISH = "/usr/games/stockfish"


class Lister:
    def __init__(self):
        self.p = subprocess.Popen([STOCKFISH], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.ask("uci", "uciok")

    def ask(self, text, until):
        self.p.stdin.write(text + "\n")
        self.p.stdin.flush()
        out = []
        for line in self.p.stdout:
            out.append(line.rstrip("\n"))
            if line.startswith(until):
                return out
        raise RuntimeError("stockfish ended")

    def state(self, moves):
        self.p.stdin.write("position startpos" + (" moves " + " ".join(moves) if moves else "") + "\n")
        out = self.ask("go perft 1", "Nodes searched")
        legal = [l.split(":")[0] for l in out if re.match(r"^[a-h][1-8][a-h][1-8][qrbn]?: ", l)]
        d = self.ask("d", "Checkers")
        fen = next(l[5:] for l in d if l.startswith("Fen: "))
        return legal, fen


def main():
    plies = int(sys.argv[1]) if len(sys.argv) > 1 else 700
    rnd = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 6)
    sf = Lister()
    moves = []
    legal, fen = sf.state(moves)
    while len(moves) < plies:
        board = fen.split()[0]
        rnd.shuffle(legal)
        chosen = None
        quiet_first = [m for m in legal if not occupied(board, m[2:4]) or rnd.random() < 0.3]
        for m in quiet_first + [m for m in legal if m not in quiet_first]:
            nxt, nfen = sf.state(moves + [m])
            if nxt:
                chosen, legal, fen = m, nxt, nfen
                break
        if chosen is None:
            raise SystemExit("no move keeps the game going")
        moves.append(chosen)
    print(f"# A legal game of {plies} half-moves from the start position (tools/make_long_game.py).")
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
