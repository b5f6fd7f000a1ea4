#!/bin/sh
# The match tool over real pipes: two option sets of one build at a few
# nodes a move, the rules that end a game, and the faults it must report.
#   sprt_tool_test.sh TOOL ENGINE DATA
set -u
tool=$1 engine=$2 data=$3
fail() { echo "FAIL: $1"; echo "$out"; exit 1; }

out=$(python3 "$tool" --engine "$engine" --opt1 Style=strong --opt2 Style=classic --nodes 1500 --games 4 \
  --concurrency 2 --quiet --openings "$data/sprt_openings.epd" 2>&1) || fail "a clean match"
echo "$out" | grep -q '^Games 4: +[0-9]* =[0-9]* -[0-9]*  pairs \[' || fail "the score line"
echo "$out" | grep -q '^Verdict: inconclusive' || fail "the verdict"
echo "$out" | grep -q '^Faults: 0$' || fail "no fault"

out=$(python3 "$tool" --engine "$engine" --nodes 3000 --games 8 --quiet --resign-cp 0 --draw-cp 0 \
  --openings "$data/sprt_rules.epd" 2>&1) || fail "the rules match"
echo "$out" | grep -q '^Endings: checkmate 2, fifty moves 2, insufficient material 2, stalemate 2$' || fail "the endings"
echo "$out" | grep -q '^Games 8: +1 =6 -1 ' || fail "the rules' results"

for fault in illegal crash slow; do
  limit="--nodes 500"
  [ $fault = slow ] && limit="--tc 0.3+0"
  out=$(FAKE_UCI=$fault python3 "$tool" --engine "$engine" --engine2 "$data/fake_uci.sh" $limit --games 2 \
    --quiet --openings "$data/sprt_openings.epd" 2>&1) && fail "$fault: exit status 0"
  echo "$out" | grep -q '^Faults: [12]$' || fail "$fault: the fault count"
  case $fault in
    illegal) echo "$out" | grep -q "base played 'a1a1' in " || fail "illegal: the move and position" ;;
    crash) echo "$out" | grep -q 'base: the engine ended' || fail "crash: who crashed" ;;
    slow) echo "$out" | grep -q 'base lost on time' || fail "slow: the time loss" ;;
  esac
done
echo ok
