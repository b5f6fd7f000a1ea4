/*
 * Writes the engine's chosen move and its search progress to stdout, in one form for the console
 * and another for the protocols. Both functions only read the shared search state: the move list,
 * the board, the principal variation and the node count. A move has to be printed before it is
 * made, because the console form looks up the piece on its from square.
 */
#include "ui/thinking.h"

#include <cstdio>

#include "core/piece_code.h"
#include "core/position.h"
#include "search/clock.h"
#include "search/memory.h"
#include "search/think.h"
#include "search/threads.h"
#include "ui/protocol.h"

namespace zq {

namespace {

constexpr char console_letters[] = " PCATDR";  // by kind: Spanish piece letters
constexpr char promotion_letters[] = " pnbrqk";
constexpr char pv_letters[] = "  NBRQK";      // a pawn move shows a blank
constexpr int PROTOCOL_PV_MOVES = 12;
constexpr int CONSOLE_PV_MOVES = 8;

// Each letter string holds seven characters, indexes 0 to KING; any other kind gives a blank
// instead of reading outside the string.
inline char letter(const char* letters, int kind) { return kind >= 0 && kind <= KING ? letters[kind] : ' '; }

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
  // A pawn taking on d8 and becoming a queen reads Pe7xd8D.
  std::printf("%c%s%c%s", letter(console_letters, kind_of(board[m.from])), square_name(m.from),
              m.captured ? 'x' : '-', square_name(m.to));
  if (m.promotion) std::printf("%c", letter(console_letters, m.promotion));
}

void print_thinking(int depth, int score) {
  // A stopped search only ends the line; no score or variation is shown.
  if (stop_search) {
    std::printf("\n");
    return;
  }
  const int64_t elapsed = now_ms() - search_start_ms;
  if (protocol != Protocol::CONSOLE) {
    // Time goes out in centiseconds: 2500 ms is sent as 250.
    std::printf("%d %6d %d %d    ", depth, score, static_cast<int>(elapsed / 10), static_cast<int>(total_nodes()));
    std::fflush(stdout);
    // Real squares start at 21 for a1, so a from square of 0 marks the end of the variation.
    for (int k = 0; k < PROTOCOL_PV_MOVES && pv_table[0][k].from != 0; k++) {
      const ShortMove& m = pv_table[0][k];
      std::printf(m.captured ? "%c%sx%s " : "%c%s-%s ", letter(pv_letters, m.piece), square_name(m.from),
                  square_name(m.to));
    }
    std::printf("\n");
    std::fflush(stdout);
    return;
  }
  int minutes = 0;
  int seconds = static_cast<int>(elapsed / 1000);
  // For example, 95400 ms gives 1 minute and 35 seconds.
  if (elapsed > 60999) {
    minutes = static_cast<int>(elapsed / 60000);
    seconds = static_cast<int>(elapsed / 1000) - 60 * minutes;
  }
  int64_t whole_seconds = elapsed / 1000;
  // Prevents a division by zero during the first second.
  if (whole_seconds < 1) whole_seconds = 1;
  std::printf("                                                    \r");
  std::printf("%2d)  %2d:%2d  %5.2f %7d n/s  ", depth, minutes, seconds, static_cast<double>(score * 0.01f),
              static_cast<int>(total_nodes() / static_cast<uint64_t>(whole_seconds)));
  for (int k = 0; k < CONSOLE_PV_MOVES && pv_table[0][k].from != 0; k++) {
    const ShortMove& m = pv_table[0][k];
    std::printf(m.captured ? "%sx%s " : "%s-%s ", square_name(m.from), square_name(m.to));
  }
  std::printf("\n");
}

}  // namespace zq
