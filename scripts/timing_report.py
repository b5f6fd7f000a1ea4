#!/usr/bin/env python3
"""Summarises the move times logged by scripts/timing_proxy.py.

    timing_report.py LOGFILE...

Prints the number of moves, the worst overrun of the longest allowed time
(the budget, or twice it where the poll may extend), the worst overrun of
the bare budget, and the moves that overran the allowed time by more than
50 ms.
"""
import json
import sys


def main():
    rows = []
    for path in sys.argv[1:]:
        with open(path) as fh:
            rows += [json.loads(l) for l in fh if l.strip()]
    if not rows:
        sys.exit("no moves logged")
    worst = max(rows, key=lambda r: r["over"])
    worst_budget = max(rows, key=lambda r: r["used"] - r["budget"])
    print(f"moves: {len(rows)}  processes: {len({r['pid'] for r in rows})}")
    print(f"worst overrun of the allowed time: {worst['over']:.1f} ms  ({worst})")
    print(f"worst overrun of the bare budget: {worst_budget['used'] - worst_budget['budget']:.1f} ms  ({worst_budget})")
    print(f"longest move: {max(r['used'] for r in rows):.1f} ms")
    late = [r for r in rows if r["over"] > 50]
    print(f"moves more than 50 ms over: {len(late)}")
    for r in late[:20]:
        print("  ", r)


if __name__ == "__main__":
    main()
