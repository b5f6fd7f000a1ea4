#!/usr/bin/python3
"""The size of a UCI engine's tree: nodes and time to finish a depth on each
position of an EPD file, one fresh engine (and so a fresh table) a position,
and their geometric means.

    /usr/bin/python3 scripts/tree_size.py ENGINE FILE.epd --depth 16 [--threads T] [--hash 64] [--opt Name=Value ...]

Prints a line a position (nodes, milliseconds, the best move) and the means.
Several engines measured by the same command on the same positions compare:
a nominal depth means something different in each, the nodes to reach it
are the tree. The time is the engine's own, read from its last info line
(the wall clock where it gives none). Ran on a loaded machine the times are
the load's too; the nodes are not, for one thread.
"""
import argparse
import math
import shlex
import subprocess
import sys
import time


def positions(path, limit):
    out = []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            fields = line.split()
            # An EPD line: the board's four fields, then operations; the
            # counters are added, since some engines want a whole FEN.
            fen = ' '.join(fields[:6]) if len(fields) >= 6 and fields[4].isdigit() else ' '.join(fields[:4]) + ' 0 1'
            out.append(fen)
    return out[:limit] if limit else out


def measure(cmd, fen, depth, options):
    p = subprocess.Popen(shlex.split(cmd), stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(s):
        p.stdin.write(s + '\n')
        p.stdin.flush()

    def wait_for(word):
        for line in p.stdout:
            if line.startswith(word):
                return line
        raise RuntimeError('%s ended before "%s"' % (cmd, word))

    send('uci')
    wait_for('uciok')
    for name, value in options:
        send('setoption name %s value %s' % (name, value))
    send('isready')
    wait_for('readyok')
    send('position fen ' + fen)
    start = time.monotonic()
    send('go depth %d' % depth)
    nodes, ms = 0, None
    for line in p.stdout:
        words = line.split()
        if words and words[0] == 'info' and 'nodes' in words:
            nodes = int(words[words.index('nodes') + 1])
            if 'time' in words:
                ms = int(words[words.index('time') + 1])
        elif words and words[0] == 'bestmove':
            best = words[1] if len(words) > 1 else '?'
            break
    else:
        raise RuntimeError('%s ended before its bestmove' % cmd)
    wall = int((time.monotonic() - start) * 1000)
    send('quit')
    p.wait(timeout=10)
    return nodes, ms if ms is not None else wall, best


def main(argv=None):
    ap = argparse.ArgumentParser(description="Nodes and time to finish a depth, one fresh engine a position.")
    ap.add_argument('engine', help='the UCI engine\'s command line')
    ap.add_argument('epd')
    ap.add_argument('--depth', type=int, default=16)
    ap.add_argument('--threads', type=int, default=1)
    ap.add_argument('--hash', type=int, default=64, help='table megabytes')
    ap.add_argument('--opt', action='append', default=[], help='another UCI option, Name=Value')
    ap.add_argument('--limit', type=int, default=0, help='the first N positions only')
    args = ap.parse_args(argv)
    options = [('Hash', str(args.hash)), ('Threads', str(args.threads))]
    for o in args.opt:
        if '=' not in o:
            ap.error('--opt %s: Name=Value is needed' % o)
        options.append(tuple(o.split('=', 1)))
    log_nodes, log_ms, n = 0.0, 0.0, 0
    for i, fen in enumerate(positions(args.epd, args.limit)):
        nodes, ms, best = measure(args.engine, fen, args.depth, options)
        print('%3d %12d nodes %8d ms %s' % (i + 1, nodes, ms, best), flush=True)
        log_nodes += math.log(max(nodes, 1))
        log_ms += math.log(max(ms, 1))
        n += 1
    if n == 0:
        sys.exit('tree_size: no position in %s' % args.epd)
    print('geometric means over %d positions, depth %d, %d thread(s): %.0f nodes, %.0f ms' % (
        n, args.depth, args.threads, math.exp(log_nodes / n), math.exp(log_ms / n)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
