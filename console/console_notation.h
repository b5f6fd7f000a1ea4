// The console's notation: SAN moves in its Spanish letters, and the commands
// that show, set up, save, load and list the game (FEN, GUARDA, CARGA,
// JUGADAS).
#pragma once

#include "notation/move_text.h"

namespace zq {

// Carries out line (as typed) when it is one of the notation commands;
// false when it is none of them.
bool console_notation_command(const char* line);

enum ConsoleSanOutcome {
  CONSOLE_SAN_MADE,      // the move is made
  CONSOLE_SAN_REFUSED,   // a SAN move that cannot be played; why is printed
  CONSOLE_SAN_NOT_SAN,   // not a move in SAN; nothing printed
};

// Reads line (as typed) as a SAN move of the side to move and makes it.
ConsoleSanOutcome console_san_move(const char* line);

// A move text refused, in Spanish: the full record or the king left in
// check; an unreadable text says nothing.
void console_move_refusal(const MoveTextResult& result);

// The lines HELP adds for these, after its own.
extern const char* const notation_help_text[6];

}  // namespace zq
