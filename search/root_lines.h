// The root's choice among several lines: the lines an analyst asks for
// (MultiPV), the root moves a GUI limits the search to (searchmoves), and
// the strength limit, which searches a few lines shallowly and does not
// always play the best.
#pragma once

#include <cstdint>

#include "core/style.h"
#include "moves/move_memories.h"
#include "search/limits.h"

namespace zq {

constexpr int MAX_LINES = 64;          // most lines a search reports

// One level of the strength limit, measured against an opponent of that
// strength: the nodes a move searches (0: the engine at full strength,
// unlimited), the most centipawns a move may give away, and the style.
struct StrengthRow {
  int elo;
  uint64_t nodes;
  int slack_cp;
  Style style;
};

// The calibrated levels, lowest first; each row is tuned on its own (the
// README gives each row's games). The last row is the top of the range.
constexpr StrengthRow STRENGTH_ROWS[] = {
    {1320, 2200, 120, Style::classic},
    {1600, 12000, 40, Style::classic},
    {1900, 225000, 22, Style::classic},
    {2000, 350000, 16, Style::strong},
    {2200, 4000000, 6, Style::strong},
    {2300, 8000000, 3, Style::strong},
    {2400, 0, 0, Style::strong},
};
constexpr int STRENGTH_ROW_COUNT = sizeof STRENGTH_ROWS / sizeof STRENGTH_ROWS[0];
constexpr int STRENGTH_ELO_MIN = STRENGTH_ROWS[0].elo;
constexpr int STRENGTH_ELO_MAX = STRENGTH_ROWS[STRENGTH_ROW_COUNT - 1].elo;

// The level of a strength (clamped to the range): a row's own values at
// its number; between two rows, the lower row's style, with the nodes
// interpolated geometrically and the allowance linearly between the two
// when both play that style and search a budget, the lower row's values
// otherwise.
StrengthRow strength_level(int elo);

// The style a search plays: the chosen one at full strength (strength_elo
// 0); under the strength limit, its level's, so that the top levels reach
// the strong engine and the lower ones play the classic, where they were
// calibrated on it.
Style style_in_force(Style chosen, int strength_elo);

// True when the running search's strength is limited below the engine's
// own: the highest setting is the engine at full strength.
bool strength_limited();
// True when the root needs the line search below instead of the normal one.
bool root_lines_needed();

// The strength limit's search, a budget of nodes, takes a few milliseconds
// whatever the clock. Its move is played no sooner than this many
// milliseconds after the search began: half of limit_ms, the budget the
// clock gives the move (a fixed move time's half). The wait searches
// nothing: the move was chosen before it.
int strength_pace_ms(int limit_ms);

// Marks as picked every legal root move (of the m generated) that the
// search limits' filter leaves out, and returns how many legal ones remain. A filter that
// would leave none is ignored.
int apply_root_filter(int m, int legal);

// Iterative deepening that keeps an exact score and a line for each of the
// best lines: every root move is searched with its lower bound at the
// score of the last of those lines. Moves the chosen one to slot 0 with its
// line in row 0 of pv_table, sets current_iteration to the iteration of
// that line and returns its score.
int iterate_lines(int m, int legal, int depth_limit);

}  // namespace zq
