#!/bin/sh
# A UCI engine that misbehaves as FAKE_UCI says, for the match tool's test:
# "illegal" answers every go with a1a1, "crash" leaves at the first go,
# "slow" answers a second late.
while read -r line; do
  case "$line" in
    uci) echo "uciok" ;;
    isready) echo "readyok" ;;
    go*)
      [ "$FAKE_UCI" = crash ] && exit 3
      [ "$FAKE_UCI" = slow ] && sleep 1
      echo "bestmove a1a1" ;;
    quit) exit 0 ;;
  esac
done
