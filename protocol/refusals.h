// How the interfaces word what the position and move parsers refused: the
// words the console and CECP share, and the console's Spanish. Each loop
// words the rest itself.
#pragma once

#include <string>

#include "notation/san.h"
#include "notation/move_text.h"
#include "notation/pgn.h"

namespace zq {

// A FEN text refused, as CECP and the console say it: "tellusererror
// Illegal position".
void say_illegal_position();
// A move text that would leave the king in check, as CECP and the console
// say it (in Spanish, as the console says it); any other refusal says
// nothing here.
void say_king_in_check(const MoveTextResult& result);
// A SAN move refused at the console, in Spanish: which men could make it
// when it is ambiguous, which man cannot go there, the king left in check,
// the promotion piece missing. An unreadable text says nothing.
void say_san_refusal(const SanResult& result);
// What went wrong in a PGN file, in the console's Spanish ("comentario sin
// cerrar", "jugada ilegal Nf3: ...") or in English for the tools.
std::string pgn_error_words(const PgnError& error, bool spanish);
// A command-line argument refused, for a user at a shell: one line on
// standard error naming the argument and what it must be ("zanquira:
// --hash 0: a whole number of megabytes from 1 to 4096 is needed"), then
// the hint to the usage. Returns the exit status of a bad argument, 2.
int refuse_argument(const char* argument, const char* needed);

}  // namespace zq
