#!/usr/bin/env python3
"""Summary of an xboard match between Zanquira II ("first") and an opponent.

    scripts/xboard_match_report.py GAMES.pgn XBOARD.debug

From the PGN: each game's result and how it ended, and Zanquira's score.
From xboard's debug record (every line to and from the engines, stamped in
milliseconds): protocol errors, and for each of Zanquira's moves the time
it took against the budget it announced (the engine runs with
--debug-budget: "# budget B ms moves_to_go M longest L ms", or the same
words in an "info string" passed on by a UCI adapter: L is the longest its
deadline rule lets the search run), and depth and nodes per second
of its last thinking line. Middle game: moves 10
to 30 of each game.
"""
import re
import sys

ENGINE = "Zanquira"
PROBLEM_WORDS = ("illegal", "forfeit", "on time", "crash", "disconnect", "exit", "false", "lost contact")


def read_games(path):
    text = open(path, encoding="utf-8", errors="replace").read()
    games = []
    for chunk in re.split(r"\n(?=\[Event )", text):
        tags = dict(re.findall(r'\[(\w+) "([^"]*)"\]', chunk))
        if "Result" not in tags:
            continue
        body = re.sub(r"\[[^\]]*\]", "", chunk)
        comments = re.findall(r"\{([^}]*)\}", body)
        ending = comments[-1] if comments else ""
        moves = len(re.findall(r"\b\d+\.(?!\.)", re.sub(r"\{[^}]*\}", "", body)))
        games.append((tags, ending, moves))
    return games


BUDGET_RE = re.compile(r"budget (\d+) ms moves_to_go (-?\d+) longest (\d+) ms")
NO_TIME_LIMIT = 33554432


def read_debug(path):
    searches = []  # (game, move number, used ms, budget, longest, depth, nps, clock)
    errors = []
    game = 0
    line_re = re.compile(r"^(\d+) ([<>])first : (.*)$")
    think_re = re.compile(r"^(\d+) +(-?\d+) (\d+) (-?\d+)\b")
    state = None
    for raw in open(path, encoding="utf-8", errors="replace"):
        m = line_re.match(raw.rstrip("\n"))
        if not m:
            if "first" in raw and re.search(r"illegal|crash|exited|died", raw, re.I):
                errors.append(raw.strip())
            continue
        stamp, direction, text = int(m.group(1)), m.group(2), m.group(3)
        if direction == ">":
            if text == "xboard":  # the engine is started anew for every game
                game += 1
            if text == "new":
                state = {"ply": 0, "clock": None, "sent": stamp, "white": None, "last": None, "budget": None}
                continue
            if state is None:
                continue
            state["sent"] = stamp
            if text.startswith("time "):
                state["clock"] = int(text.split()[1]) * 10
            elif text == "go":
                state["white"] = state["ply"] % 2 == 0
            elif re.fullmatch(r"[a-h][1-8][a-h][1-8][qrbn]?", text):
                state["ply"] += 1
                if state["white"] is None:
                    state["white"] = False
                state["last"] = None
        else:
            if state is None:
                continue
            if text.startswith("Error") or text.startswith("Illegal"):
                errors.append(f"game {game}: {text}")
            announced = BUDGET_RE.search(text)
            if announced:
                b, longest = int(announced.group(1)), int(announced.group(3))
                state["budget"] = None if b >= NO_TIME_LIMIT else (b, longest)
                continue
            t = think_re.match(text)
            if t:
                state["last"] = (int(t.group(1)), int(t.group(3)), int(t.group(4)))
            if text.startswith("move "):
                if state["white"] is None:
                    state["white"] = state["ply"] % 2 == 0
                used = stamp - state["sent"]
                budget, longest = state["budget"] or (None, None)
                state["budget"] = None
                depth = nps = None
                if state["last"]:
                    depth, cs, nodes = state["last"]
                    nps = nodes * 100 // cs if cs > 0 else None
                searches.append((game, state["ply"] // 2 + 1, used, budget, longest, depth, nps, state["clock"]))
                state["ply"] += 1
                state["last"] = None
    # Number the games as the PGN does: engine starts without a move (xboard
    # probes the engine once before the match) do not count.
    played = sorted({s[0] for s in searches})
    rank = {g: i + 1 for i, g in enumerate(played)}
    searches = [(rank[s[0]],) + s[1:] for s in searches]
    return searches, errors


def main():
    pgn, debug = sys.argv[1], sys.argv[2]
    games = read_games(pgn)
    score = 0.0
    problems = 0
    print(f"{len(games)} games")
    for i, (tags, ending, moves) in enumerate(games, 1):
        white, black, result = tags.get("White", "?"), tags.get("Black", "?"), tags["Result"]
        ours_white = white.startswith(ENGINE)
        if result == "1-0":
            score += 1 if ours_white else 0
        elif result == "0-1":
            score += 0 if ours_white else 1
        elif result == "1/2-1/2":
            score += 0.5
        bad = any(w in ending.lower() for w in PROBLEM_WORDS) or result == "*"
        problems += bad
        print(f"{i:3}. {white} - {black}: {result} after {moves} moves, {ending}{'   <-- check' if bad else ''}")
    print(f"{ENGINE} scored {score} of {len(games)}")

    searches, errors = read_debug(debug)
    over = [s for s in searches if s[3] is not None and s[2] > s[4] + 100]
    middle = [s for s in searches if 10 <= s[1] <= 30 and s[5] is not None]
    print(f"{len(searches)} moves of {ENGINE} timed; protocol errors or illegal moves: {len(errors)}")
    for e in errors[:20]:
        print("   ", e)
    if middle:
        depths = [s[5] for s in middle]
        rates = [s[6] for s in middle if s[6]]
        print(f"middle game (moves 10-30, {len(middle)} searches with thinking output): "
              f"average depth {sum(depths) / len(depths):.1f}, "
              f"average {sum(rates) // max(1, len(rates))} nodes per second")
    print(f"moves over the longest the engine announced (100 ms allowed for the pipes): {len(over)}")
    for s in over[:20]:
        print(f"    game {s[0]} move {s[1]}: {s[2]} ms, budget {s[3]} ms, longest {s[4]} ms, clock {s[7]} ms")
    if searches:
        worst = max(searches, key=lambda s: s[2])
        print(f"longest move: game {worst[0]} move {worst[1]}: {worst[2]} ms (budget {worst[3]}, clock {worst[7]})")
    return 1 if problems or errors else 0


if __name__ == "__main__":
    sys.exit(main())
