#!/usr/bin/env python3
"""Writes the Chess960 perft fixture (tests/data/perft_chess960.epd) from a
peer engine that speaks UCI and knows UCI_Chess960 and "go perft N" (Debian's
stockfish): the 960 start positions in the standard numbering, counted to
depth 4, then positions from games played from random start positions (the
peer's own quick moves mixed with random legal ones), counted to depth 5
where that stays under a bound and to depth 4 otherwise.

usage: chess960_perft_fixture.py [--engine PATH] [--games N] [--seed S] OUT
"""
import argparse
import random
import subprocess
import sys

from chess960_match import start_fen


class Peer:
    def __init__(self, path):
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send('uci')
        self.wait('uciok')
        self.send('setoption name UCI_Chess960 value true')
        self.send('isready')
        self.wait('readyok')

    def send(self, line):
        self.p.stdin.write(line + '\n')
        self.p.stdin.flush()

    def wait(self, word):
        lines = []
        while True:
            line = self.p.stdout.readline()
            if not line:
                sys.exit('peer ended')
            line = line.strip()
            lines.append(line)
            if line.startswith(word):
                return lines

    def position(self, fen, moves):
        self.send('position fen %s%s' % (fen, ' moves ' + ' '.join(moves) if moves else ''))

    def perft(self, depth):
        self.send('go perft %d' % depth)
        lines = self.wait('Nodes searched')
        moves = [l.split(':')[0] for l in lines if ':' in l and not l.startswith('Nodes')]
        return int(lines[-1].split(':')[1]), moves

    def fen(self):
        self.send('d')
        for line in self.wait('Checkers'):
            if line.startswith('Fen:'):
                return line[4:].strip()

    def best(self, depth):
        self.send('go depth %d' % depth)
        return self.wait('bestmove')[-1].split()[1]


def counts(peer, fen, depth):
    peer.position(fen, [])
    return [peer.perft(d)[0] for d in range(1, depth + 1)]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--engine', default='/usr/games/stockfish')
    ap.add_argument('--games', type=int, default=100)
    ap.add_argument('--per-game', type=int, default=3)
    ap.add_argument('--bound', type=int, default=4000000)
    ap.add_argument('--seed', type=int, default=960)
    ap.add_argument('out')
    a = ap.parse_args()
    rng = random.Random(a.seed)
    peer = Peer(a.engine)
    out = open(a.out, 'w')
    out.write('# Chess960 perft counts from a peer engine (UCI_Chess960, go perft), one\n'
              '# position a line: FEN ;D1 n ;D2 n ... to the deepest depth counted.\n'
              '# First the 960 start positions in the standard numbering (line k is\n'
              '# position k, castling field KQkq), to depth 4; then positions from games\n'
              '# played from random start positions (the peer\'s quick moves mixed with\n'
              '# random legal ones), castling fields as the peer writes them (rook\n'
              '# files), to depth 5 where the count stays under %d and to depth 4\n'
              '# otherwise. Written by scripts/chess960_perft_fixture.py --seed %d.\n'
              % (a.bound, a.seed))
    for n in range(960):
        fen = start_fen(n)
        out.write('%s %s\n' % (fen, ''.join(' ;D%d %d' % (d + 1, c) for d, c in enumerate(counts(peer, fen, 4)))))
    for g in range(a.games):
        start = start_fen(rng.randrange(960))
        moves = []
        plies = sorted(rng.sample(range(4, 60), a.per_game))
        for ply in range(plies[-1] + 1):
            peer.position(start, moves)
            _, legal = peer.perft(1)
            if not legal:
                break
            if ply in plies:
                fen = peer.fen()
                c = counts(peer, fen, 4)
                peer.position(fen, [])
                five = peer.perft(5)[0] if c[3] * 15 < a.bound else None
                if five is not None and five < a.bound:
                    c.append(five)
                out.write('%s %s\n' % (fen, ''.join(' ;D%d %d' % (d + 1, x) for d, x in enumerate(c))))
                peer.position(start, moves)
            move = rng.choice(legal) if rng.random() < 0.3 else peer.best(rng.choice([1, 2, 4]))
            moves.append(move)
        out.flush()
    peer.send('quit')


if __name__ == '__main__':
    main()
