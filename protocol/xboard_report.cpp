#include "protocol/xboard_report.h"

#include <cstdio>

#include "core/position.h"
#include "core/score.h"
#include "moves/attacks.h"
#include "search/clock.h"
#include "search/line_completion.h"
#include "search/memory.h"
#include "search/threads.h"
#include "protocol/held_lines.h"
#include "protocol/input_poll.h"
#include "protocol/thinking.h"

namespace zq {

const ThinkHooks cecp_hooks = {cecp_poll, cecp_thinking, nullptr, nullptr, cecp_final_report, false, nullptr};

namespace {

constexpr char promotion_letters[] = " pnbrqk";
constexpr char pv_letters[] = "  NBRQK";  // a pawn move shows a blank
constexpr int PV_MOVES = 12;
constexpr int XBOARD_MATE = 100000;  // CECP's mate scores: 100000 + N, -100000 - N

}  // namespace

void cecp_move_line(int index) {
  const Move& m = move_list[index];
  if (m.castling != CASTLE_NONE && chess960) {
    std::printf("move %s  \n", m.castling == CASTLE_KING_SIDE ? "O-O" : "O-O-O");
    std::fflush(stdout);
    return;
  }
  std::printf("move %s", square_name(m.from));
  std::printf("%s", square_name(m.to));
  if (m.promotion) std::printf("%c", piece_letter(promotion_letters, m.promotion));
  std::printf("  \n");
  std::fflush(stdout);
}

void cecp_thinking(int depth, int score) {
  if (stop_search) {
    std::printf("\n");
    return;
  }
  const int64_t elapsed = now_ms() - search_start_ms;
  // Row 0 of pv_table as the search left it, carried on by the table.
  ShortMove line[COMPLETED_LINE_MOVES + 1];
  complete_line(pv_table[0], line);
  int shown = score;
  if (san_thinking && is_mate_score(score))
    shown = score > 0 ? XBOARD_MATE + mate_in_moves(score) : -XBOARD_MATE + mate_in_moves(score);
  std::printf("%d %6d %d %d    ", depth, shown, static_cast<int>(elapsed / 10), static_cast<int>(total_nodes()));
  std::fflush(stdout);
  if (san_thinking) {
    print_san_line(line, PV_MOVES, SAN_ENGLISH);
    std::printf("\n");
    std::fflush(stdout);
    return;
  }
  for (int k = 0; k < PV_MOVES && line[k].from != 0; k++) {
    const ShortMove& m = line[k];
    std::printf(m.captured ? "%c%sx%s " : "%c%s-%s ", piece_letter(pv_letters, m.piece), square_name(m.from),
                square_name(m.to));
  }
  std::printf("\n");
  std::fflush(stdout);
}

void cecp_final_report(const ThinkResult& result) {
  switch (result.outcome) {
    case THINK_MOVE:
      if (search_limits.ponder || search_limits.analyse || held_move_void) break;
      // A tablebase move was not searched: its one thinking line, the exact
      // score and the move, is all the GUI's engine window gets. A book
      // move says nothing.
      if (result.from_tablebase) cecp_thinking(result.depth, result.score);
      cecp_move_line(result.slot);
      break;
    case THINK_NO_LEGAL_MOVE:
      // A mate is claimed as a stalemate is, for the GUI to end the game.
      if (!to_move_in_check())
        std::printf("1/2-1/2 {Stalemate}\n");
      else if (!search_limits.ponder && !search_limits.analyse)
        std::printf(side == WHITE ? "0-1 {Black mates}\n" : "1-0 {White mates}\n");
      std::fflush(stdout);
      break;
    case THINK_RECORD_FULL:
      if (search_limits.ponder || search_limits.analyse) break;
      std::printf("tellusererror Game record full: the engine cannot move\n");
      std::fflush(stdout);
      break;
  }
}

}  // namespace zq
