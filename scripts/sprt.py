#!/usr/bin/env python3
"""Plays two UCI engines (two builds, or two option sets of one build) against
each other until a sequential probability ratio test decides.

Each opening of the file (FEN or EPD lines) is played twice, colours reversed;
the pair is the unit of the test (pentanomial: 0, 1/2, 1, 3/2 or 2 points of
the pair for the first engine). The tool keeps both clocks itself, checks
every move against the legal moves of the first engine's own generator
(`ENGINE perft 1 FEN`) and ends games on mate, stalemate, threefold
repetition, the fifty-move rule and insufficient material. A crash, a hang,
an illegal move or a time loss loses the game for the engine at fault and is
listed at the end.

  scripts/sprt.py --engine build/release/zanquira --opt1 Style=strong \\
      --opt2 Style=classic --openings tests/data/sprt_openings.epd \\
      --tc 10+0.1 --concurrency 6 --elo0 0 --elo1 10

Exit status: 0 when the run ended normally (whatever the verdict), 1 when a
game had a fault (crash, illegal move, time loss), 2 on a bad argument.
Python 3 standard library only.
"""

import argparse
import math
import os
import queue
import random
import subprocess
import sys
import threading
import time

# ---------------------------------------------------------------- the board

FILES = "abcdefgh"
KNIGHT_STEPS = ((1, 2), (2, 1), (2, -1), (1, -2), (-1, -2), (-2, -1), (-2, 1), (-1, 2))
KING_STEPS = ((1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1))
DIAGONALS = ((1, 1), (1, -1), (-1, 1), (-1, -1))
LINES = ((1, 0), (-1, 0), (0, 1), (0, -1))


def square(name):
    return (int(name[1]) - 1) * 8 + FILES.index(name[0])


def square_name(sq):
    return FILES[sq % 8] + str(sq // 8 + 1)


class Board:
    """Just enough of the rules to follow a game: the men, castling rights,
    en passant, the clocks, check, and the draws by material. Which moves are
    legal the engine's own generator says."""

    def __init__(self, fen):
        fields = fen.split()
        if len(fields) < 4:
            raise ValueError("FEN needs at least four fields: " + fen)
        self.men = [None] * 64
        rank = 7
        for row in fields[0].split("/"):
            f = 0
            for ch in row:
                if ch.isdigit():
                    f += int(ch)
                else:
                    self.men[rank * 8 + f] = ch
                    f += 1
            rank -= 1
        self.white = fields[1] == "w"
        self.castling = "" if fields[2] == "-" else fields[2]
        self.ep = None if fields[3] == "-" else square(fields[3])
        self.halfmove = int(fields[4]) if len(fields) > 4 else 0
        self.fullmove = int(fields[5]) if len(fields) > 5 else 1

    def fen(self):
        rows = []
        for rank in range(7, -1, -1):
            row, empty = "", 0
            for f in range(8):
                man = self.men[rank * 8 + f]
                if man is None:
                    empty += 1
                    continue
                if empty:
                    row += str(empty)
                    empty = 0
                row += man
            rows.append(row + (str(empty) if empty else ""))
        ep = square_name(self.ep) if self.ep is not None and self._ep_capturable() else "-"
        return "%s %s %s %s %d %d" % ("/".join(rows), "w" if self.white else "b", self.castling or "-", ep,
                                      self.halfmove, self.fullmove)

    def key(self):
        """The position as the repetition rule compares it."""
        return " ".join(self.fen().split()[:4])

    def _ep_capturable(self):
        pawn = "P" if self.white else "p"
        r, f = divmod(self.ep, 8)
        r += -1 if self.white else 1
        return any(0 <= f + d < 8 and 0 <= r < 8 and self.men[r * 8 + f + d] == pawn for d in (-1, 1))

    def attacked(self, sq, by_white):
        r0, f0 = divmod(sq, 8)

        def man_at(r, f):
            return self.men[r * 8 + f] if 0 <= r < 8 and 0 <= f < 8 else "off"

        def own(kind):
            return kind.upper() if by_white else kind

        pawn_rank = r0 - 1 if by_white else r0 + 1
        if own("p") in (man_at(pawn_rank, f0 - 1), man_at(pawn_rank, f0 + 1)):
            return True
        if any(man_at(r0 + dr, f0 + df) == own("n") for dr, df in KNIGHT_STEPS):
            return True
        if any(man_at(r0 + dr, f0 + df) == own("k") for dr, df in KING_STEPS):
            return True
        for steps, kinds in ((DIAGONALS, "bq"), (LINES, "rq")):
            for dr, df in steps:
                r, f = r0 + dr, f0 + df
                while man_at(r, f) is None:
                    r, f = r + dr, f + df
                man = man_at(r, f)
                if man != "off" and man in (own(kinds[0]), own(kinds[1])):
                    return True
        return False

    def in_check(self):
        king = self.men.index("K" if self.white else "k")
        return self.attacked(king, not self.white)

    def insufficient_material(self):
        """No mate is possible by any sequence: bare kings, one minor piece,
        or bishops all on squares of one colour."""
        others = [(sq, m) for sq, m in enumerate(self.men) if m is not None and m not in "Kk"]
        if any(m in "PpRrQq" for _, m in others):
            return False
        if len(others) <= 1:
            return True
        if all(m in "Bb" for _, m in others):
            return len({(sq // 8 + sq % 8) % 2 for sq, _ in others}) == 1
        return False

    def play(self, move):
        """Makes a UCI move, known to be legal."""
        frm, to = square(move[0:2]), square(move[2:4])
        man = self.men[frm]
        captured = self.men[to]
        pawn = man in "Pp"
        if pawn and to == self.ep and captured is None:
            self.men[to + (-8 if self.white else 8)] = None
            captured = "p"
        self.men[to] = man
        self.men[frm] = None
        if len(move) > 4:
            self.men[to] = move[4].upper() if self.white else move[4].lower()
        if man in "Kk" and abs(to - frm) == 2:
            rook_from, rook_to = (frm + 3, frm + 1) if to > frm else (frm - 4, frm - 1)
            self.men[rook_to] = self.men[rook_from]
            self.men[rook_from] = None
        lost = {"K": "KQ", "k": "kq"}.get(man, "")
        for corner, right in ((0, "Q"), (7, "K"), (56, "q"), (63, "k")):
            if frm == corner or to == corner:
                lost += right
        self.castling = "".join(c for c in self.castling if c not in lost)
        self.ep = (frm + to) // 2 if pawn and abs(to - frm) == 16 else None
        self.halfmove = 0 if pawn or captured is not None else self.halfmove + 1
        if not self.white:
            self.fullmove += 1
        self.white = not self.white


def legal_moves(engine, fen):
    """The legal moves of the position by the engine's own generator."""
    out = subprocess.run([engine, "perft", "1", fen], capture_output=True, text=True, timeout=30)
    if out.returncode != 0:
        raise RuntimeError("%s perft 1 %s: status %d %s" % (engine, fen, out.returncode, out.stderr.strip()))
    moves = set()
    for line in out.stdout.splitlines():
        head, sep, _ = line.partition(":")
        if sep and 4 <= len(head) <= 5 and head[0] in FILES and head[1].isdigit():
            moves.add(head)
    return moves


# ------------------------------------------------------------ the engines


class EngineFault(Exception):
    """The engine crashed, hung or said something it should not."""


class Engine:
    def __init__(self, command, options, name):
        self.name = name
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.send("uci")
        self.wait_for("uciok", 10)
        for name_, value in options:
            self.send("setoption name %s value %s" % (name_, value))
        self.ready()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, text):
        try:
            self.proc.stdin.write(text + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            raise EngineFault("%s: the engine is gone (status %s)" % (self.name, self.proc.poll()))

    def wait_for(self, word, timeout, on_line=None):
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            try:
                line = self.lines.get(timeout=max(left, 0.001))
            except queue.Empty:
                raise EngineFault("%s: no %s within %.1f s" % (self.name, word, timeout))
            if line is None:
                self.proc.wait()
                raise EngineFault("%s: the engine ended (status %s) before %s" % (self.name, self.proc.returncode, word))
            if on_line:
                on_line(line)
            if line.split()[:1] == [word]:
                return line

    def ready(self):
        self.send("isready")
        self.wait_for("readyok", 10)

    def quit(self):
        try:
            self.send("quit")
            self.proc.wait(timeout=2)
        except (EngineFault, subprocess.TimeoutExpired):
            self.proc.kill()
            self.proc.wait()


def parse_score(line):
    """The score of an info line from the mover's side, in centipawns (mates
    as +-30000 less the distance), or None."""
    words = line.split()
    if words[:1] != ["info"] or "score" not in words:
        return None
    i = words.index("score")
    try:
        kind, value = words[i + 1], int(words[i + 2])
    except (IndexError, ValueError):
        return None
    if kind == "cp":
        return value
    if kind == "mate":
        return 30000 - value if value > 0 else -30000 - value
    return None


# ---------------------------------------------------------------- one game


class Limits:
    def __init__(self, args):
        self.nodes = args.nodes
        self.depth = args.depth
        self.base_ms, self.inc_ms = 0, 0
        if not self.nodes and not self.depth:
            base, _, inc = args.tc.partition("+")
            self.base_ms = int(float(base) * 1000)
            self.inc_ms = int(float(inc or 0) * 1000)
        self.hang_ms = args.hang_ms
        self.margin_ms = args.margin_ms
        self.max_plies = args.max_plies
        self.resign = args.resign_cp, args.resign_moves
        self.draw = args.draw_cp, args.draw_moves, args.draw_after


def play_game(args, limits, white_side, black_side, opening, legality_engine):
    """One game; returns (result, reason, fault, moves) with result 1, 0.5 or
    0 from White's side and fault the text of what went wrong, if anything."""
    board = Board(opening)
    start_fen = board.fen()
    engines = []
    moves = []
    try:
        for side in (white_side, black_side):
            engines.append(Engine(side["command"], side["options"], side["name"]))
    except EngineFault as e:
        for eng in engines:
            eng.quit()
        return None, "start", str(e), moves
    for eng in engines:
        eng.send("ucinewgame")
        eng.ready()
    clock = [limits.base_ms, limits.base_ms]
    seen = {board.key(): 1}
    scores = []  # the mover's score of every move, as reported
    result, reason, fault = None, "", ""
    try:
        while True:
            legal = legal_moves(legality_engine, board.fen())
            if not legal:
                if board.in_check():
                    result, reason = (0 if board.white else 1), "checkmate"
                else:
                    result, reason = 0.5, "stalemate"
                break
            if board.insufficient_material():
                result, reason = 0.5, "insufficient material"
                break
            if board.halfmove >= 100:
                result, reason = 0.5, "fifty moves"
                break
            if seen[board.key()] >= 3:
                result, reason = 0.5, "threefold repetition"
                break
            if len(moves) >= limits.max_plies:
                result, reason = 0.5, "move limit"
                break
            mover = 0 if board.white else 1
            eng = engines[mover]
            eng.send("position fen %s%s" % (start_fen, " moves " + " ".join(moves) if moves else ""))
            if limits.nodes:
                go, wait_ms = "go nodes %d" % limits.nodes, limits.hang_ms
            elif limits.depth:
                go, wait_ms = "go depth %d" % limits.depth, limits.hang_ms
            else:
                go = "go wtime %d btime %d winc %d binc %d" % (max(clock[0], 1), max(clock[1], 1), limits.inc_ms,
                                                                 limits.inc_ms)
                wait_ms = clock[mover] + limits.hang_ms
            last = [None]

            def on_line(line, last=last):
                s = parse_score(line)
                if s is not None:
                    last[0] = s

            started = time.monotonic()
            eng.send(go)
            line = eng.wait_for("bestmove", wait_ms / 1000.0, on_line)
            spent = int((time.monotonic() - started) * 1000)
            words = line.split()
            move = words[1] if len(words) > 1 else ""
            if not limits.nodes and not limits.depth:
                clock[mover] -= spent
                if clock[mover] < -limits.margin_ms:
                    result, reason = (0 if board.white else 1), "time loss"
                    fault = "%s lost on time (%d ms over) in %s" % (eng.name, -clock[mover], board.fen())
                    break
                clock[mover] += limits.inc_ms
            if move not in legal:
                result, reason = (0 if board.white else 1), "illegal move"
                fault = "%s played %r in %s" % (eng.name, move, board.fen())
                break
            board.play(move)
            moves.append(move)
            seen[board.key()] = seen.get(board.key(), 0) + 1
            scores.append(last[0])
            adjudged = adjudicate(limits, scores, len(moves))
            if adjudged is not None:
                # adjudged is from the side that just moved: White moved when
                # the board now has Black to move.
                white_moved = not board.white
                result = adjudged if white_moved or adjudged == 0.5 else 1 - adjudged
                reason = "adjudication"
                break
    except EngineFault as e:
        at_fault = engines[0 if board.white else 1]
        result, reason = (0 if board.white else 1), "crash or hang"
        fault = str(e) if at_fault.name in str(e) else "%s: %s" % (at_fault.name, e)
    finally:
        for eng in engines:
            eng.quit()
    return result, reason, fault, moves


def adjudicate(limits, scores, plies):
    """1 or 0 for the side that just moved when both engines have agreed on
    a decisive score long enough, 0.5 for a long dead-level stretch, else
    None. scores[k] is the mover's score of ply k."""
    resign_cp, resign_moves = limits.resign
    if resign_cp > 0 and len(scores) >= 2 * resign_moves:
        recent = scores[-2 * resign_moves:]
        if None not in recent:
            # The last mover's scores at even offsets from the end, the other side's at odd ones.
            mine, theirs = recent[-1::-2], recent[-2::-2]
            if all(s >= resign_cp for s in mine) and all(s <= -resign_cp for s in theirs):
                return 1
            if all(s <= -resign_cp for s in mine) and all(s >= resign_cp for s in theirs):
                return 0
    draw_cp, draw_moves, draw_after = limits.draw
    if draw_cp > 0 and plies >= draw_after and len(scores) >= 2 * draw_moves:
        recent = scores[-2 * draw_moves:]
        if None not in recent and all(abs(s) <= draw_cp for s in recent):
            return 0.5
    return None


# ------------------------------------------------------------- statistics


def logistic(elo):
    return 1 / (1 + 10 ** (-elo / 400))


def elo_of(score):
    score = min(max(score, 1e-6), 1 - 1e-6)
    return -400 * math.log10(1 / score - 1)


class Tally:
    """Pairs of games by the first engine's points in them: 0, 1/2, 1, 3/2, 2."""

    def __init__(self):
        self.pairs = [0] * 5
        self.wins = self.draws = self.losses = 0

    def add_pair(self, a, b):
        for s in (a, b):
            if s == 1:
                self.wins += 1
            elif s == 0:
                self.losses += 1
            else:
                self.draws += 1
        self.pairs[int(round((a + b) * 2))] += 1

    def moments(self):
        n = sum(self.pairs)
        if n == 0:
            return 0, 0.5, 0
        mean = sum(k / 4 * c for k, c in enumerate(self.pairs)) / n
        var = sum((k / 4 - mean) ** 2 * c for k, c in enumerate(self.pairs)) / n
        return n, mean, var

    def elo(self):
        """The Elo of the first engine and the half-width of its 95% interval."""
        n, mean, var = self.moments()
        if n == 0:
            return 0.0, float("inf")
        half = 1.959964 * math.sqrt(var / n) if var > 0 else 0.0
        return elo_of(mean), (elo_of(min(mean + half, 1)) - elo_of(max(mean - half, 0))) / 2

    def llr(self, elo0, elo1):
        """Log-likelihood ratio of elo1 against elo0 (logistic Elo) in the
        normal approximation of the pair scores' mean."""
        n, mean, var = self.moments()
        if n < 2 or var <= 0:
            return 0.0
        s0, s1 = logistic(elo0), logistic(elo1)
        return n * (s1 - s0) * (2 * mean - s0 - s1) / (2 * var)


# ------------------------------------------------------------------ driver


def parse_options(items):
    options = []
    for item in items or []:
        name, sep, value = item.partition("=")
        if not sep:
            raise SystemExit("option %r: NAME=VALUE is needed" % item)
        options.append((name, value))
    return options


def read_openings(path):
    openings = []
    with open(path) as f:
        for line in f:
            line = line.split(";")[0].strip()
            if not line or line.startswith("#"):
                continue
            fields = line.split()
            # EPD lines have four fields and operations; FEN lines have six.
            if len(fields) >= 6 and fields[4].isdigit() and fields[5].isdigit():
                openings.append(" ".join(fields[:6]))
            else:
                openings.append(" ".join(fields[:4]) + " 0 1")
    return openings


def main():
    ap = argparse.ArgumentParser(description="SPRT match of two UCI engines or option sets")
    ap.add_argument("--engine", default="build/release/zanquira", help="binary of both sides unless --engine2")
    ap.add_argument("--engine2", help="binary of the second side (the base)")
    ap.add_argument("--opt1", action="append", help="NAME=VALUE for the first side (the test), repeatable")
    ap.add_argument("--opt2", action="append", help="NAME=VALUE for the second side (the base), repeatable")
    ap.add_argument("--name1", default="test")
    ap.add_argument("--name2", default="base")
    ap.add_argument("--openings", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                                        "data", "sprt_openings.epd"))
    ap.add_argument("--tc", default="10+0.1", help="seconds+increment a side")
    ap.add_argument("--nodes", type=int, default=0, help="fixed nodes a move in place of a clock")
    ap.add_argument("--depth", type=int, default=0, help="fixed depth a move in place of a clock")
    ap.add_argument("--overhead", type=int, default=20, help="Move Overhead given to both engines, ms")
    ap.add_argument("--hash", type=int, default=16, help="Hash of both engines, MB")
    ap.add_argument("--margin-ms", type=int, default=0, help="time a move may run past the clock before it is lost")
    ap.add_argument("--hang-ms", type=int, default=5000, help="past the clock, a silent engine is taken as hung")
    ap.add_argument("--concurrency", type=int, default=1, help="games at once")
    ap.add_argument("--elo0", type=float, default=0.0)
    ap.add_argument("--elo1", type=float, default=10.0)
    ap.add_argument("--alpha", type=float, default=0.05)
    ap.add_argument("--beta", type=float, default=0.05)
    ap.add_argument("--games", type=int, default=20000, help="at most this many games (even)")
    ap.add_argument("--seed", type=int, default=1, help="order of the openings")
    ap.add_argument("--max-plies", type=int, default=600)
    ap.add_argument("--resign-cp", type=int, default=1000, help="0: no resign adjudication")
    ap.add_argument("--resign-moves", type=int, default=4)
    ap.add_argument("--draw-cp", type=int, default=8, help="0: no draw adjudication")
    ap.add_argument("--draw-moves", type=int, default=8)
    ap.add_argument("--draw-after", type=int, default=80, help="plies before draw adjudication may act")
    ap.add_argument("--pgn", help="write the games to this file")
    ap.add_argument("--quiet", action="store_true", help="only the final report")
    args = ap.parse_args()

    engine1 = os.path.abspath(args.engine)
    engine2 = os.path.abspath(args.engine2 or args.engine)
    for e in (engine1, engine2):
        if not os.access(e, os.X_OK):
            print("no engine binary at " + e, file=sys.stderr)
            return 2
    common = [("Hash", str(args.hash)), ("Move Overhead", str(args.overhead)), ("OwnBook", "false")]
    spec1 = {"command": [engine1], "options": common + parse_options(args.opt1), "name": args.name1}
    spec2 = {"command": [engine2], "options": common + parse_options(args.opt2), "name": args.name2}
    openings = read_openings(args.openings)
    if not openings:
        print("no openings in " + args.openings, file=sys.stderr)
        return 2
    random.Random(args.seed).shuffle(openings)
    limits = Limits(args)
    lower = math.log(args.beta / (1 - args.alpha))
    upper = math.log((1 - args.beta) / args.alpha)

    tally = Tally()
    faults = []
    reasons = {}
    lock = threading.Lock()
    stop = threading.Event()
    next_pair = [0]
    pgn = open(args.pgn, "w") if args.pgn else None
    verdict = ["inconclusive: the game limit came first"]

    def report(final=False):
        elo, half = tally.elo()
        llr = tally.llr(args.elo0, args.elo1)
        games = tally.wins + tally.draws + tally.losses
        text = "Games %d: +%d =%d -%d  pairs %s  Elo %.1f +- %.1f  LLR %.2f [%.2f, %.2f]" % (
            games, tally.wins, tally.draws, tally.losses, tally.pairs, elo, half, llr, lower, upper)
        if final or not args.quiet:
            print(text, flush=True)

    def write_pgn(white, black, opening, result, reason, moves):
        if not pgn:
            return
        res = {1: "1-0", 0: "0-1", 0.5: "1/2-1/2"}.get(result, "*")
        pgn.write('[White "%s"]\n[Black "%s"]\n[Result "%s"]\n[FEN "%s"]\n[SetUp "1"]\n[Termination "%s"]\n\n%s %s\n\n'
                  % (white, black, res, opening, reason, " ".join(moves), res))
        pgn.flush()

    def worker():
        while not stop.is_set():
            with lock:
                k = next_pair[0]
                if 2 * k >= args.games:
                    return
                next_pair[0] += 1
            opening = openings[k % len(openings)]
            points = []
            for white, black in ((spec1, spec2), (spec2, spec1)):
                result, reason, fault, moves = play_game(args, limits, white, black, opening, engine1)
                if result is None:
                    with lock:
                        faults.append(fault)
                    stop.set()
                    return
                with lock:
                    reasons[reason] = reasons.get(reason, 0) + 1
                    if fault:
                        faults.append(fault)
                    write_pgn(white["name"], black["name"], opening, result, reason, moves)
                points.append(result if white is spec1 else 1 - result)
            with lock:
                tally.add_pair(*points)
                report()
                llr = tally.llr(args.elo0, args.elo1)
                if llr >= upper:
                    verdict[0] = "H1 accepted: %s is stronger (elo1 %g)" % (args.name1, args.elo1)
                    stop.set()
                elif llr <= lower:
                    verdict[0] = "H0 accepted: %s is no stronger (elo0 %g)" % (args.name1, args.elo0)
                    stop.set()

    threads = [threading.Thread(target=worker) for _ in range(max(1, args.concurrency))]
    start = time.monotonic()
    for t in threads:
        t.start()
    try:
        for t in threads:
            t.join()
    except KeyboardInterrupt:
        stop.set()
        verdict[0] = "interrupted"
        for t in threads:
            t.join()
    print("%s vs %s, %s, openings %s, elo0 %g elo1 %g alpha %g beta %g, %.0f s" % (
        args.name1, args.name2,
        "nodes %d" % args.nodes if args.nodes else "depth %d" % args.depth if args.depth else "tc " + args.tc,
        args.openings, args.elo0, args.elo1, args.alpha, args.beta, time.monotonic() - start))
    report(final=True)
    print("Endings: " + ", ".join("%s %d" % kv for kv in sorted(reasons.items())))
    print("Verdict: " + verdict[0])
    print("Faults: %d" % len(faults))
    for f in faults:
        print("  " + f)
    if pgn:
        pgn.close()
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
