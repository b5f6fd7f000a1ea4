#!/bin/sh
# Plays Zanquira II against Debian's fairymax under Debian's xboard on a
# virtual display: GAMES games (default 10) of 40 moves in 1 minute with
# alternating colours and pondering on, keeping the PGN and xboard's record
# of everything said to and by the engines; then summarises them.
#
#   scripts/xboard_match.sh [GAMES] [OUTDIR]
#
# ZANQUIRA names the engine binary (default build/release/zanquira); it is
# started with its console, which hands over to the protocol on the line
# "xboard" that xboard sends first. Needs xboard, fairymax, Xvfb (xvfb-run)
# and python3. Not part of the test suite.
set -eu

GAMES=${1:-10}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$(mkdir -p "${2:-$ROOT/build/xboard-match}" && cd "${2:-$ROOT/build/xboard-match}" && pwd)
ENGINE=$(readlink -f "${ZANQUIRA:-$ROOT/build/release/zanquira}")
OPPONENT=/usr/games/fairymax

for tool in /usr/games/xboard "$OPPONENT" xvfb-run python3; do
  command -v "$tool" > /dev/null || { echo "missing: $tool" >&2; exit 2; }
done
[ -x "$ENGINE" ] || { echo "no engine binary at $ENGINE (make release, or set ZANQUIRA)" >&2; exit 2; }

rm -f "$OUT/games.pgn" "$OUT/xboard.debug" "$OUT/xboard.log"
mkdir -p "$OUT/home"
# The engine announces each move's budget (--debug-budget) for the report;
# a wrapper keeps the option out of the GUI's engine command.
printf '#!/bin/sh\nexec "%s" --debug-budget "$@"\n' "$ENGINE" > "$OUT/zanquira-budget"
chmod +x "$OUT/zanquira-budget"

# A private HOME keeps xboard's saved settings out of the user's.
HOME="$OUT/home" xvfb-run -a -s "-screen 0 1280x1024x24" /usr/games/xboard \
  -fcp "$OUT/zanquira-budget" -fd "$OUT" -fn "Zanquira II" \
  -scp "$OPPONENT" -sd "$OUT" \
  -mg "$GAMES" -tc 1 -mps 40 -ponder \
  -autoCallFlag true -testClaims true -checkMates true -materialDraws true \
  -ruleMoves 50 -repeatsToDraw 3 -adjudicateDrawMoves 200 \
  -sgf "$OUT/games.pgn" -debug -nameOfDebugFile "$OUT/xboard.debug" \
  -xexit -saveSettingsOnExit false \
  > "$OUT/xboard.log" 2>&1 || true

python3 "$ROOT/scripts/xboard_match_report.py" "$OUT/games.pgn" "$OUT/xboard.debug"
