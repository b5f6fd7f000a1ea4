#!/usr/bin/env python3
"""Plays UCI games between two engines over pipes, in Chess960 (both engines
get UCI_Chess960) or in normal chess, with Debian's Stockfish as the rules
arbiter: every move is checked against the arbiter's legal moves before it
is played, and the game ends by mate, stalemate, threefold repetition, the
fifty-move rule, bare material, a move limit, a time loss, an illegal move
or a crash. Castlings are counted by wing and colour.

usage: chess960_match.py --engine CMD --opponent CMD [--opponent-option NAME=VALUE ...]
         [--games N] [--base S] [--inc S] [--normal] [--seed S] [--first N]
         [--opponent-go "nodes N"] PGN
CMD is split on blanks (e.g. "taskset -c 13 build/release/zanquira").
"""
import argparse
import random
import shlex
import subprocess
import sys
import time

ARBITER = '/usr/games/stockfish'


def start_fen(n):
    """FEN of Chess960 start position n (0..959), castling field KQkq."""
    rank = [None] * 8
    rank[2 * (n % 4) + 1] = 'B'
    n //= 4
    rank[2 * (n % 4)] = 'B'
    n //= 4
    def put_free(k, letter):
        free = [f for f in range(8) if rank[f] is None]
        rank[free[k]] = letter
    put_free(n % 6, 'Q')
    n //= 6
    a, b = [(0, 1), (0, 2), (0, 3), (0, 4), (1, 2), (1, 3), (1, 4), (2, 3), (2, 4), (3, 4)][n]
    put_free(b, 'N')
    put_free(a, 'N')
    for letter in 'RKR':
        put_free(0, letter)
    white = ''.join(rank)
    return '%s/pppppppp/8/8/8/8/PPPPPPPP/%s w KQkq - 0 1' % (white.lower(), white)


class Uci:
    def __init__(self, cmd, options, chess960):
        self.cmd = cmd
        self.p = subprocess.Popen(shlex.split(cmd), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.send('uci')
        self.read_until('uciok')
        if chess960:
            self.send('setoption name UCI_Chess960 value true')
        for name, value in options:
            self.send('setoption name %s value %s' % (name, value))
        self.ready()

    def send(self, line):
        self.p.stdin.write(line + '\n')
        self.p.stdin.flush()

    def read_until(self, word):
        lines = []
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise EOFError(self.cmd)
            line = line.rstrip('\n')
            lines.append(line)
            if line.split()[:1] == [word]:
                return lines

    def ready(self):
        self.send('isready')
        self.read_until('readyok')

    def close(self):
        try:
            self.send('quit')
            self.p.wait(timeout=2)
        except Exception:
            self.p.kill()


class Arbiter(Uci):
    def __init__(self, chess960):
        Uci.__init__(self, ARBITER, [], chess960)

    def state(self, fen, moves):
        """Legal moves, FEN, in check, of the position after moves."""
        self.send('position fen %s%s' % (fen, ' moves ' + ' '.join(moves) if moves else ''))
        self.send('go perft 1')
        out = self.read_until('Nodes')
        legal = [l.split(':')[0] for l in out if ':' in l and not l.startswith('Nodes')]
        self.send('d')
        out = self.read_until('Checkers:')
        now = next(l[5:] for l in out if l.startswith('Fen: '))
        return legal, now, out[-1][len('Checkers:'):].strip() != ''


def board_of(fen):
    rows = fen.split()[0].split('/')
    board = {}
    for r, row in enumerate(rows):
        f = 0
        for ch in row:
            if ch.isdigit():
                f += int(ch)
            else:
                board['abcdefgh'[f] + str(8 - r)] = ch
                f += 1
    return board


def castling_of(fen, move, chess960):
    """'O-O' or 'O-O-O' when move castles in the position fen, else None."""
    board = board_of(fen)
    piece = board.get(move[:2])
    if piece not in ('K', 'k'):
        return None
    target = board.get(move[2:4])
    if chess960:
        if target is None or target not in ('R', 'r') or target.isupper() != piece.isupper():
            return None
        return 'O-O' if move[2] > move[0] else 'O-O-O'
    if move[0] == 'e' and move[2] in 'gc' and move[1] == move[3]:
        return 'O-O' if move[2] == 'g' else 'O-O-O'
    return None


def bare(fen):
    men = [c for c in fen.split()[0] if c.isalpha() and c not in 'Kk']
    return not men or (len(men) == 1 and men[0] in 'NBnb')


def play(engines, names, arbiter, start, chess960, base, inc, max_plies, opponent_go=None):
    """One game; engines[0] has White. Returns (result, reason, moves, castlings, fault)."""
    for e in engines:
        e.send('ucinewgame')
        e.ready()
    moves, seen, castles = [], {}, []
    clock = [base, base]
    fen_now = start
    while True:
        legal, fen_now, check = arbiter.state(start, moves)
        key = ' '.join(fen_now.split()[:4])
        seen[key] = seen.get(key, 0) + 1
        turn = len(moves) % 2 if start.split()[1] == 'w' else (len(moves) + 1) % 2
        if not legal:
            return ('0-1' if turn == 0 else '1-0') if check else '1/2-1/2', 'mate' if check else 'stalemate', moves, castles, None
        if seen[key] >= 3:
            return '1/2-1/2', 'repetition', moves, castles, None
        if int(fen_now.split()[4]) >= 100:
            return '1/2-1/2', 'fifty moves', moves, castles, None
        if bare(fen_now):
            return '1/2-1/2', 'bare material', moves, castles, None
        if len(moves) >= max_plies:
            return '1/2-1/2', 'move limit', moves, castles, None
        e = engines[turn]
        e.send('position fen %s%s' % (start, ' moves ' + ' '.join(moves) if moves else ''))
        fixed = opponent_go and names[turn] == 'opponent'
        if fixed:
            e.send('go ' + opponent_go)
        else:
            e.send('go wtime %d btime %d winc %d binc %d' % (clock[0] * 1000, clock[1] * 1000, inc * 1000, inc * 1000))
        t0 = time.monotonic()
        try:
            move = e.read_until('bestmove')[-1].split()[1]
        except (EOFError, IndexError, BrokenPipeError):
            return '0-1' if turn == 0 else '1-0', 'crash', moves, castles, 'crash of %s' % names[turn]
        if not fixed:
            clock[turn] -= time.monotonic() - t0
        if clock[turn] < 0:
            return '0-1' if turn == 0 else '1-0', 'time', moves, castles, 'time loss of %s' % names[turn]
        clock[turn] += inc
        if move not in legal:
            return '0-1' if turn == 0 else '1-0', 'illegal move ' + move, moves, castles, \
                'illegal move %s of %s after %s' % (move, names[turn], ' '.join(moves))
        c = castling_of(fen_now, move, chess960)
        if c:
            castles.append((names[turn], 'white' if turn == 0 else 'black', c))
        moves.append(move)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--engine', required=True)
    ap.add_argument('--opponent', required=True)
    ap.add_argument('--engine-option', action='append', default=[])
    ap.add_argument('--opponent-option', action='append', default=[])
    ap.add_argument('--games', type=int, default=2)
    ap.add_argument('--base', type=float, default=5.0)
    ap.add_argument('--inc', type=float, default=0.05)
    ap.add_argument('--normal', action='store_true', help='normal chess from the classical start')
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--first', type=int, default=0, help='index of the first game (colours alternate by it)')
    ap.add_argument('--max-plies', type=int, default=400)
    ap.add_argument('--opponent-go', help='the opponent searches "go OPPONENT_GO" (e.g. "nodes 20000") off the clock')
    ap.add_argument('pgn')
    a = ap.parse_args()
    chess960 = not a.normal
    opts = lambda l: [tuple(o.split('=', 1)) for o in l]
    rng = random.Random(a.seed)
    arbiter = Arbiter(chess960)
    out = open(a.pgn, 'a')
    score = [0.0, 0]
    faults = 0
    for g in range(a.first, a.first + a.games):
        n = rng.randrange(960)
        start = start_fen(n) if chess960 else 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1'
        zq = Uci(a.engine, opts(a.engine_option), chess960)
        sf = Uci(a.opponent, opts(a.opponent_option), chess960)
        engines, names = ([zq, sf], ['zanquira', 'opponent']) if g % 2 == 0 else ([sf, zq], ['opponent', 'zanquira'])
        result, reason, moves, castles, fault = play(engines, names, arbiter, start, chess960, a.base, a.inc, a.max_plies,
                                                    a.opponent_go)
        zq.close()
        sf.close()
        points = {'1-0': 1.0, '0-1': 0.0, '1/2-1/2': 0.5}[result]
        if names[0] != 'zanquira':
            points = 1.0 - points
        score[0] += points
        score[1] += 1
        if fault and 'zanquira' in fault:
            faults += 1
        out.write('[Event "%s"]\n[Round "%d"]\n[White "%s"]\n[Black "%s"]\n[Result "%s"]\n'
                  '[Variant "%s"]\n[FEN "%s"]\n[SetUp "1"]\n[Termination "%s"]\n[Castlings "%s"]\n'
                  % ('Chess960' if chess960 else 'normal chess', g + 1, names[0], names[1], result,
                     'Chess960' if chess960 else 'Standard', start, reason,
                     '; '.join('%s %s %s' % c for c in castles)))
        if fault:
            out.write('[Fault "%s"]\n' % fault)
        out.write('\n%s %s\n\n' % (' '.join(moves), result))
        out.flush()
        print('game %d (start %d): %s %s, %d plies, castlings: %s%s' %
              (g + 1, n, result, reason, len(moves), ', '.join('%s %s %s' % c for c in castles) or 'none',
               ', FAULT: ' + fault if fault else ''), flush=True)
    arbiter.close()
    print('score of zanquira: %.1f / %d, faults of zanquira: %d' % (score[0], score[1], faults), flush=True)


if __name__ == '__main__':
    main()
