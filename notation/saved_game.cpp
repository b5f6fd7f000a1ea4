#include "notation/saved_game.h"

#include <cstring>
#include <ctime>

#include "core/fen.h"
#include "core/game_settings.h"
#include "core/position.h"
#include "moves/game_record.h"
#include "moves/movegen.h"
#include "moves/set_up.h"

namespace zq {

namespace {

constexpr const char* INITIAL_PLACEMENT = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// The console's "C" turns the side to move without a move: a move of the
// record by the other colour is played after the same turn.
void match_mover(int from) { set_side_to_move(board[from] > 0 ? WHITE : BLACK); }

// Finds the recorded move among the moves of ply 0 and makes it; -1 when it
// is not there.
int replay(const RecordedMove& m) {
  ply = 0;
  move_start[0] = 0;
  match_mover(m.from);
  generate_moves();
  const int index = find_move(m.from, m.to, m.promotion ? m.promotion : QUEEN);
  return index;
}

}  // namespace

GameRecord read_game_record(SanLetters letters) {
  GameRecord record;
  record.time_limit_ms = time_limit_ms;
  record.max_depth = max_depth;
  record.test_mode = test_mode;
  record.engine_side = engine_side;
  record.moves_to_go = moves_to_go;
  record.ponder_enabled = ponder_enabled;
  record.force_mode = force_mode;
  record.chess960_game = chess960_game;
  const int n = game_ply;
  record.moves.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    const UndoRec& u = undo_stack[i];
    record.moves[static_cast<size_t>(i)] = RecordedMove{u.from, u.to, u.promotion};
  }
  take_back_moves(n);
  char fen[FEN_TEXT_SIZE];
  write_fen(fen, 1);
  record.start_fen = fen;
  record.from_initial_position = std::strncmp(fen, INITIAL_PLACEMENT, std::strlen(INITIAL_PLACEMENT)) == 0;
  for (const RecordedMove& m : record.moves) {
    const int index = replay(m);
    char text[SAN_TEXT_SIZE] = "??";
    if (index >= 0) {
      write_san(index, letters, text);
      play_on_record(index);
    }
    record.san.push_back(text);
  }
  return record;
}

void restore_game_record(const GameRecord& record) {
  chess960_game = record.chess960_game;
  set_up_fen(record.start_fen.c_str());
  time_limit_ms = record.time_limit_ms;
  max_depth = record.max_depth;
  test_mode = record.test_mode;
  engine_side = record.engine_side;
  moves_to_go = record.moves_to_go;
  ponder_enabled = record.ponder_enabled;
  force_mode = record.force_mode;
  for (const RecordedMove& m : record.moves) {
    const int index = replay(m);
    if (index < 0) break;
    play_on_record(index);
  }
  move_start[0] = 0;
}

PgnGame record_as_pgn(const GameRecord& record, const std::string& white, const std::string& black) {
  PgnGame g;
  char date[16] = "????.??.??";
  const std::time_t now = std::time(nullptr);
  if (const std::tm* t = std::localtime(&now)) std::strftime(date, sizeof date, "%Y.%m.%d", t);
  g.set_tag("Event", "Zanquira II");
  g.set_tag("Site", "?");
  g.set_tag("Date", date);
  g.set_tag("Round", "-");
  g.set_tag("White", white);
  g.set_tag("Black", black);
  g.result = result_on_board();
  g.set_tag("Result", g.result);
  // A Chess960 game's start is its own even where it is the initial
  // position, and its castling rights read only by the variant's rules.
  if (!record.from_initial_position || chess960) {
    g.set_tag("SetUp", "1");
    g.set_tag("FEN", record.start_fen);
  }
  if (chess960) g.set_tag("Variant", "Chess960");
  for (const std::string& s : record.san) {
    PgnMove m;
    m.san = s;
    g.moves.push_back(m);
  }
  return g;
}

int full_move_number() {
  // The colour that moved first: the side to move, turned once a half-move.
  const int first = game_ply % 2 == 0 ? side : -side;
  return 1 + (game_ply + (first == BLACK ? 1 : 0)) / 2;
}

}  // namespace zq
