#include "protocol/thinking.h"

#include <cstdio>

#include "core/piece_code.h"
#include "core/position.h"
#include "core/score.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "notation/san.h"
#include "search/clock.h"
#include "search/line_completion.h"
#include "search/memory.h"
#include "search/think.h"
#include "search/threads.h"
#include "protocol/protocol.h"

namespace zq {

int san_thinking = 0;

namespace {

constexpr char console_letters[] = " PCATDR";  // by kind: Spanish piece letters
constexpr char promotion_letters[] = " pnbrqk";
constexpr char pv_letters[] = "  NBRQK";      // a pawn move shows a blank
constexpr int PROTOCOL_PV_MOVES = 12;
constexpr int CONSOLE_PV_MOVES = 8;

inline char letter(const char* letters, int kind) { return kind >= 0 && kind <= KING ? letters[kind] : ' '; }

constexpr int XBOARD_MATE = 100000;  // CECP's mate scores: 100000 + N, -100000 - N

// Prints up to max_moves of line, a line from the root, in SAN, each
// followed by a blank, as far as the moves are legal. The search calls
// this between its root moves: the moves are generated above the root's
// list, made and taken back, and the root's list and position are left as
// they were.
void print_san_line(const ShortMove* line, int max_moves, SanLetters letters) {
  const int root_ply = ply;
  ply = root_ply + 1;
  int made = 0;
  for (int k = 0; k < max_moves && line[k].from != 0 && ply < MAX_PLY - 1; k++) {
    generate_moves();
    const int index = find_move(line[k].from, line[k].to, line[k].promotion ? line[k].promotion : QUEEN);
    if (index < 0 || !is_legal_move(index)) break;
    char text[SAN_TEXT_SIZE];
    write_san(index, letters, text);
    std::printf("%s ", text);
    make_move(index);
    made++;
  }
  while (made-- > 0) unmake_move();
  ply = root_ply;
}

}  // namespace

void print_move(int index) {
  const Move& m = move_list[index];
  // A Chess960 castling is named by its wing, as XBoard reads it for the
  // variant and as the console's player types it.
  if (m.castling != CASTLE_NONE && chess960) {
    const char* wing = m.castling == CASTLE_KING_SIDE ? "O-O" : "O-O-O";
    if (protocol != Protocol::CONSOLE) {
      std::printf("move %s  \n", wing);
      std::fflush(stdout);
    } else {
      std::printf("%s", wing);
    }
    return;
  }
  if (protocol != Protocol::CONSOLE) {
    std::printf("move %s", square_name(m.from));
    std::printf("%s", square_name(m.to));
    if (m.promotion) std::printf("%c", letter(promotion_letters, m.promotion));
    std::printf("  \n");
    std::fflush(stdout);
    return;
  }
  std::printf("%c%s%c%s", letter(console_letters, kind_of(board[m.from])), square_name(m.from),
              m.captured ? 'x' : '-', square_name(m.to));
  if (m.promotion) std::printf("%c", letter(console_letters, m.promotion));
}

void print_thinking(int depth, int score) {
  if (stop_search) {
    std::printf("\n");
    return;
  }
  const int64_t elapsed = now_ms() - search_start_ms;
  // Row 0 of pv_table as the search left it, carried on by the table.
  ShortMove line[COMPLETED_LINE_MOVES + 1];
  complete_line(pv_table[0], line);
  if (protocol != Protocol::CONSOLE) {
    int shown = score;
    if (san_thinking && is_mate_score(score))
      shown = score > 0 ? XBOARD_MATE + mate_in_moves(score) : -XBOARD_MATE + mate_in_moves(score);
    std::printf("%d %6d %d %d    ", depth, shown, static_cast<int>(elapsed / 10), static_cast<int>(total_nodes()));
    std::fflush(stdout);
    if (san_thinking) {
      print_san_line(line, PROTOCOL_PV_MOVES, SAN_ENGLISH);
      std::printf("\n");
      std::fflush(stdout);
      return;
    }
    for (int k = 0; k < PROTOCOL_PV_MOVES && line[k].from != 0; k++) {
      const ShortMove& m = line[k];
      std::printf(m.captured ? "%c%sx%s " : "%c%s-%s ", letter(pv_letters, m.piece), square_name(m.from),
                  square_name(m.to));
    }
    std::printf("\n");
    std::fflush(stdout);
    return;
  }
  int minutes = 0;
  int seconds = static_cast<int>(elapsed / 1000);
  if (elapsed > 60999) {
    minutes = static_cast<int>(elapsed / 60000);
    seconds = static_cast<int>(elapsed / 1000) - 60 * minutes;
  }
  int64_t whole_seconds = elapsed / 1000;
  if (whole_seconds < 1) whole_seconds = 1;
  std::printf("                                                    \r");
  std::printf("%2d)  %2d:%2d  %5.2f %7d n/s  ", depth, minutes, seconds, static_cast<double>(score * 0.01f),
              static_cast<int>(total_nodes() / static_cast<uint64_t>(whole_seconds)));
  if (san_thinking) {
    print_san_line(line, CONSOLE_PV_MOVES, SAN_SPANISH);
  } else {
    for (int k = 0; k < CONSOLE_PV_MOVES && line[k].from != 0; k++) {
      const ShortMove& m = line[k];
      std::printf(m.captured ? "%sx%s " : "%s-%s ", square_name(m.from), square_name(m.to));
    }
  }
  std::printf("\n");
}

}  // namespace zq
