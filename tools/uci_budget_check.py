#!/usr/bin/env python3
"""Checks the engine's move times in a polyglot log (tools/uci_match.sh keeps
one) against its time budget: for every "go" that is not a ponder search,
the time from "go" (or from "ponderhit") to "bestmove" must stay within twice
the budget that the clock rule gives (t / min(movestogo, 30), or
(t - 1000) / movestogo for three moves or fewer), plus 50 ms.

    tools/uci_budget_check.py build/uci-match/polyglot.log
"""
import re
import sys


def budget(go_line, side_clock):
    fields = dict(re.findall(r'(wtime|btime|winc|binc|movestogo) (\d+)', go_line))
    t = int(fields[side_clock])
    mtg = int(fields.get('movestogo', 0))
    if mtg == 0:
        inc = int(fields.get('winc' if side_clock == 'wtime' else 'binc', 0))
        return t // 20 + inc // 2
    if mtg <= 3:
        return max(1, (t - 1000) // mtg)
    return t // min(mtg, 30)


def main(path):
    searches = over = 0
    worst = None
    pending = None  # (start time, go line, is ponder)
    side_clock = 'wtime'
    for line in open(path, errors='replace'):
        m = re.match(r'(\d+\.\d+) (Adapter->Engine|Engine->Adapter): (.*)', line.rstrip('\n'))
        if not m:
            continue
        t, direction, msg = float(m.group(1)), m.group(2), m.group(3)
        if direction == 'Adapter->Engine':
            if msg.startswith('position'):
                moves = msg.split(' moves ')[1].split() if ' moves ' in msg else []
                white_to_move = ' b ' not in msg.split(' moves ')[0]
                if len(moves) % 2:
                    white_to_move = not white_to_move
                side_clock = 'wtime' if white_to_move else 'btime'
            elif msg.startswith('go '):
                pending = (t, msg, ' ponder' in msg, side_clock)
            elif msg == 'ponderhit' and pending:
                pending = (t, pending[1], False, pending[3])
            elif msg == 'stop':
                pending = None
        elif msg.startswith('bestmove') and pending:
            start, go_line, ponder, clock = pending
            pending = None
            if ponder:
                continue
            searches += 1
            took = (t - start) * 1000
            allowed = 2 * budget(go_line, clock)
            excess = took - allowed
            if worst is None or excess > worst[0]:
                worst = (excess, took, allowed, go_line)
            if excess > 50:
                over += 1
                print(f'over: {took:.0f} ms against {allowed} ms allowed: {go_line}')
    print(f'{searches} timed searches, {over} over twice the budget by more than 50 ms')
    if worst:
        print(f'closest: {worst[1]:.0f} ms against {worst[2]} ms allowed ({worst[0]:+.0f} ms)')
    return 1 if over else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
