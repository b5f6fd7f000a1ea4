/*
 * Puts refused positions, arguments, moves and PGN games into words. The say_ functions print on
 * stdout, and the two for moves stay silent on a status they have no sentence for. pgn_error_words
 * returns its text instead, in Spanish or English, and takes the reason for a bad move from one of
 * two parallel tables.
 */
#include "protocol/refusals.h"

#include <cstdio>

#include "core/piece_code.h"
#include "core/position.h"

namespace zq {

void say_illegal_position() {
  std::printf("tellusererror Illegal position\n");
  // A piped stdout is buffered, so without the flush the line could stay unsent.
  std::fflush(stdout);
}

int refuse_argument(const char* argument, const char* needed) {
  std::fprintf(stderr, "zanquira: %s: %s is needed\n", argument, needed);
  std::fprintf(stderr, "Try \"zanquira --help\" for the usage.\n");
  return 2;
}

void say_king_in_check(const MoveTextResult& result) {
  if (result.status != MOVE_KING_IN_CHECK) return;
  std::printf(result.mover == WHITE ? "\nRey blanco en %s en jaque\n" : "\nRey negro en %s en jaque\n",
              square_name(result.king_square));
}

namespace {

const char* const spanish_names[7] = {"", "peon", "caballo", "alfil", "torre", "dama", "rey"};
// Torre and dama are feminine: their article and "ninguna".
inline bool feminine(int kind) { return kind == ROOK || kind == QUEEN; }

// SAN_FOUND and unknown values give an empty text, never null, so pgn_error_words can append the
// result.
const char* spanish_san_problem(int status) {
  switch (status) {
    case SAN_UNREADABLE: return "no es una jugada";
    case SAN_NO_SUCH_MOVE: return "ninguna pieza puede hacerla";
    case SAN_KING_IN_CHECK: return "deja al rey en jaque";
    case SAN_AMBIGUOUS: return "es ambigua";
    case SAN_NO_PROMOTION: return "falta la pieza de la coronacion";
    default: return "";
  }
}

// Mirrors spanish_san_problem: a status added to one needs its line in the other, or the reason
// after the colon comes out empty.
const char* english_san_problem(int status) {
  switch (status) {
    case SAN_UNREADABLE: return "not a move";
    case SAN_NO_SUCH_MOVE: return "no man can make it";
    case SAN_KING_IN_CHECK: return "it leaves the king in check";
    case SAN_AMBIGUOUS: return "ambiguous";
    case SAN_NO_PROMOTION: return "the promotion piece is missing";
    default: return "";
  }
}

}  // namespace

void say_san_refusal(const SanResult& r) {
  // The range check keeps a piece of 0, as in an unreadable text, or a stray value from indexing
  // the table.
  const char* name = r.piece >= PAWN && r.piece <= KING ? spanish_names[r.piece] : "";
  switch (r.status) {
    case SAN_FOUND:
    case SAN_UNREADABLE:
      break;
    case SAN_AMBIGUOUS: {
      std::printf("\nJugada ambigua: ");
      // candidates counts every match but from holds only SAN_MAX_CANDIDATES squares: of 12
      // matches the first 10 are listed.
      const int shown = r.candidates < SAN_MAX_CANDIDATES ? r.candidates : SAN_MAX_CANDIDATES;
      for (int i = 0; i < shown; i++)
        std::printf("%s%s %s de %s", i == 0 ? "" : i == shown - 1 ? " y " : ", ", feminine(r.piece) ? "la" : "el", name,
                    square_name(r.from[i]));
      std::printf(" pueden ir a %s\n", square_name(r.to));
      break;
    }
    case SAN_NO_SUCH_MOVE:
      // A castling has no arrival square, so 0 selects its own sentence.
      if (r.to == 0)
        std::printf("\nJugada ilegal: no se puede enrocar\n");
      else
        std::printf("\nJugada ilegal: %s %s puede ir a %s\n", feminine(r.piece) ? "ninguna" : "ningun", name,
                    square_name(r.to));
      break;
    case SAN_KING_IN_CHECK:
      // The colour comes from the global side, not from r, so this must run before the turn
      // changes.
      std::printf(side == WHITE ? "\nJugada ilegal: Rey blanco en %s en jaque\n" : "\nJugada ilegal: Rey negro en %s en jaque\n",
                  square_name(r.king_square));
      break;
    case SAN_NO_PROMOTION:
      std::printf("\nFalta la pieza de la coronacion: %s=D, %s=T, %s=A o %s=C\n", square_name(r.to),
                  square_name(r.to), square_name(r.to), square_name(r.to));
      break;
  }
}

std::string pgn_error_words(const PgnError& e, bool spanish) {
  switch (e.problem) {
    case PGN_BAD_TAG: return spanish ? "etiqueta mal formada" : "malformed tag";
    case PGN_OPEN_STRING: return spanish ? "texto sin comillas de cierre" : "tag value without its closing quote";
    case PGN_OPEN_COMMENT: return spanish ? "comentario sin cerrar" : "comment not closed";
    case PGN_UNBALANCED: return spanish ? "variante sin cerrar o sin abrir" : "unbalanced variation";
    case PGN_BAD_CHARACTER: return (spanish ? "caracter inesperado " : "unexpected character ") + e.text;
    case PGN_BAD_MOVE:
      // e.reason is read as a SanStatus: SAN_AMBIGUOUS on "Nd2" gives "illegal move Nd2:
      // ambiguous".
      return (spanish ? "jugada ilegal " : "illegal move ") + e.text + ": " +
             (spanish ? spanish_san_problem(e.reason) : english_san_problem(e.reason));
    case PGN_BAD_FEN: return (spanish ? "posicion FEN ilegal " : "illegal FEN ") + e.text;
    case PGN_TOO_LONG: return spanish ? "partida demasiado larga" : "game too long";
  }
  return "";
}

}  // namespace zq
