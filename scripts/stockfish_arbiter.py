"""Debian's Stockfish as the rules arbiter of the tools: the legal moves and
the FEN of a position given by moves from the start position."""
import re
import subprocess

STOCKFISH = "/usr/games/stockfish"


class Arbiter:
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
        """The legal moves, the FEN, and whether the side to move is in check."""
        self.p.stdin.write("position startpos" + (" moves " + " ".join(moves) if moves else "") + "\n")
        out = self.ask("go perft 1", "Nodes searched")
        legal = [l.split(":")[0] for l in out if re.match(r"^[a-h][1-8][a-h][1-8][qrbn]?: ", l)]
        d = self.ask("d", "Checkers")
        fen = next(l[5:] for l in d if l.startswith("Fen: "))
        return legal, fen, d[-1][len("Checkers:"):].strip() != ""

    def close(self):
        self.p.kill()
