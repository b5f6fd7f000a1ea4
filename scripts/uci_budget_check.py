#!/usr/bin/env python3
"""Checks the engine's move times in a polyglot log (scripts/uci_match.sh keeps
one) against its time budget: for every "go" that is not a ponder search,
the time from "go" (or from "ponderhit") to "bestmove" must stay within the
longest time the engine announced for it, plus 50 ms. The engine announces
it when run with --debug-budget ("info string budget B ms moves_to_go M
longest L ms": L is where its deadline rule stops the search at the latest).

    scripts/uci_budget_check.py build/uci-match/polyglot.log
"""
import re
import sys


BUDGET_LINE = re.compile(r'info string budget (\d+) ms moves_to_go -?\d+ longest (\d+) ms')


def main(path):
    searches = over = 0
    worst = None
    pending = None  # (start time, go line, is ponder, announced longest time)
    unannounced = 0
    for line in open(path, errors='replace'):
        m = re.match(r'(\d+\.\d+) (Adapter->Engine|Engine->Adapter): (.*)', line.rstrip('\n'))
        if not m:
            continue
        t, direction, msg = float(m.group(1)), m.group(2), m.group(3)
        if direction == 'Adapter->Engine':
            if msg.startswith('go '):
                pending = (t, msg, ' ponder' in msg, None)
            elif msg == 'ponderhit' and pending:
                pending = (t, pending[1], False, pending[3])
            elif msg == 'stop':
                pending = None
        elif BUDGET_LINE.match(msg) and pending:
            pending = pending[:3] + (int(BUDGET_LINE.match(msg).group(2)),)
        elif msg.startswith('bestmove') and pending:
            start, go_line, ponder, longest = pending
            pending = None
            if ponder or not re.search(r'\b[wb]time ', go_line):
                continue
            if longest is None:
                unannounced += 1
                continue
            searches += 1
            took = (t - start) * 1000
            allowed = longest
            excess = took - allowed
            if worst is None or excess > worst[0]:
                worst = (excess, took, allowed, go_line)
            if excess > 50:
                over += 1
                print(f'over: {took:.0f} ms against {allowed} ms allowed: {go_line}')
    print(f'{searches} timed searches, {over} over the longest announced by more than 50 ms')
    if unannounced:
        print(f'{unannounced} timed searches without a budget line: run the engine with --debug-budget')
    if worst:
        print(f'closest: {worst[1]:.0f} ms against {worst[2]} ms allowed ({worst[0]:+.0f} ms)')
    return 1 if over else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
