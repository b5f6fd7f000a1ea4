#!/bin/sh
# Plays Zanquira II (CECP, --chess960) against Debian's Stockfish behind
# Debian's polyglot in variant fischerandom under Debian's xboard on a
# virtual display: GAMES games (default 2) of 40 moves in 1 minute from
# random Chess960 start positions, alternating colours, keeping the PGN and
# xboard's record of everything said to and by the engines; then counts the
# castlings each engine sent and what ended the games.
#
#   scripts/xboard_chess960_match.sh [GAMES] [OUTDIR]
#
# ZANQUIRA names the engine binary (default build/release/zanquira). Needs
# xboard, polyglot, stockfish and Xvfb (xvfb-run). Not part of the test suite.
set -eu

GAMES=${1:-2}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$(mkdir -p "${2:-$ROOT/build/xboard-chess960}" && cd "${2:-$ROOT/build/xboard-chess960}" && pwd)
ENGINE=$(readlink -f "${ZANQUIRA:-$ROOT/build/release/zanquira}")

for tool in /usr/games/xboard /usr/games/polyglot /usr/games/stockfish xvfb-run; do
  command -v "$tool" > /dev/null || { echo "missing: $tool" >&2; exit 2; }
done

rm -f "$OUT/games.pgn" "$OUT/xboard.debug" "$OUT/xboard.log"
mkdir -p "$OUT/home"
printf '#!/bin/sh\nexec "%s" --chess960 "$@"\n' "$ENGINE" > "$OUT/zanquira-960"
chmod +x "$OUT/zanquira-960"
cat > "$OUT/stockfish.ini" <<INI
[PolyGlot]
EngineCommand = /usr/games/stockfish
EngineDir = .
Log = false
Resign = false
[Engine]
Hash = 16
UCI_LimitStrength = true
UCI_Elo = 2000
INI

HOME="$OUT/home" xvfb-run -a -s "-screen 0 1280x1024x24" /usr/games/xboard \
  -variant fischerandom -defaultFrcPosition -1 \
  -fcp "$OUT/zanquira-960" -fd "$OUT" -fn "Zanquira II" \
  -scp "/usr/games/polyglot $OUT/stockfish.ini" -sd "$OUT" -sn "Stockfish" \
  -mg "$GAMES" -tc 1 -mps 40 \
  -autoCallFlag true -testClaims true -checkMates true -materialDraws true \
  -ruleMoves 50 -repeatsToDraw 3 -adjudicateDrawMoves 200 \
  -sgf "$OUT/games.pgn" -debug -nameOfDebugFile "$OUT/xboard.debug" \
  -xexit -saveSettingsOnExit false \
  > "$OUT/xboard.log" 2>&1 || true

echo "results:"; grep '^\[Result\|^\[FEN\|^\[White ' "$OUT/games.pgn" || true
echo "castlings sent by the engines (first: Zanquira II):"
grep -E '^[0-9]+ <(first|second) *: *move O-O' "$OUT/xboard.debug" | sed 's/^[0-9]* //' | sort | uniq -c || true
echo "castlings xboard sent to Zanquira II:"
grep -cE '>first *: *O-O' "$OUT/xboard.debug" || true
grep -iE 'illegal|error' "$OUT/xboard.debug" | head -5 || true
