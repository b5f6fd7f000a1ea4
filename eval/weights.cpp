// The weight rows, the weights text and the tables built from the set in
// force.
#include "eval/weights.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/init.h"
#include "core/position.h"
#include "eval/tables.h"

namespace zq {

// The set in force starts with the struct's default values. A change goes through use_weights,
// which copies a style's set, reads the text over the copy, stores the result here and then calls
// apply_weights to rebuild the tables derived from it. Reading and printing a set both walk
// weight_rows and reach the ints through weight_entry, so a weight without a row can neither be
// set from a text nor appear in one.
EvalWeights weights;
const EvalWeights classic_weights{};
bool material_shifted = false;

namespace {

constexpr int LOW = -10000, HIGH = 10000;  // the range of a bonus or a penalty

// Stringising the member gives the name used in the text, so renaming a member of EvalWeights also
// changes the word that weights files must use. The offset lets one row type address members of
// different sizes.
#define ZQ_LIST(name, count, low, high) {#name, offsetof(EvalWeights, name), count, WEIGHT_LIST, low, high}
// A table whose entries from `first` on are the weights.
#define ZQ_FROM(name, first, count) \
  {#name, offsetof(EvalWeights, name) + (first) * sizeof(int), count, WEIGHT_LIST, LOW, HIGH}
#define ZQ_ONE(name) ZQ_LIST(name, 1, LOW, HIGH)
// The count comes from the member's own size, so a resized array changes how many values its line
// must give: knight_mobility has 9 ints and takes exactly 9.
#define ZQ_TABLE(name) ZQ_LIST(name, static_cast<int>(sizeof(EvalWeights::name) / sizeof(int)), LOW, HIGH)
#define ZQ_SQUARES(name) {#name, offsetof(EvalWeights, name), 64, WEIGHT_BOARD, LOW, HIGH}

}  // namespace

// The order here is the order weights_text prints. ZQ_FROM rows expose part of an array: passed_mg
// starts at entry 1 with 7 values, so entries 0 and 8 cannot be reached from a text. The scales
// have a low limit of 1 because they are used as divisors and must not become 0.
const WeightRow weight_rows[] = {
    ZQ_LIST(material, 5, 1, 5000),
    ZQ_LIST(big_material, 1, 0, 20000),
    ZQ_LIST(endgame_material, 1, 0, 20000),
    ZQ_LIST(lazy_margin, 1, 0, 20000),
    ZQ_LIST(lazy_margin_big, 1, 0, 20000),
    ZQ_SQUARES(knight_square),
    ZQ_SQUARES(bishop_square),
    ZQ_SQUARES(rook_square),
    ZQ_SQUARES(queen_square_mg),
    ZQ_SQUARES(queen_square_eg),
    ZQ_SQUARES(king_square_mg),
    ZQ_SQUARES(king_square_eg),
    ZQ_SQUARES(pawn_square),
    ZQ_FROM(development_penalty, 0, 6),
    ZQ_ONE(blocked_centre_pawn),
    ZQ_ONE(blocked_c_pawn),
    ZQ_ONE(fianchetto_blocked),
    ZQ_TABLE(fianchetto),
    ZQ_ONE(fianchetto_opposed),
    ZQ_ONE(castled),
    ZQ_ONE(centre_pawn),
    ZQ_ONE(pawn_down_development),
    ZQ_TABLE(knight_mobility),
    ZQ_TABLE(piece_tropism),
    ZQ_TABLE(queen_tropism),
    ZQ_SQUARES(knight_outpost),
    ZQ_TABLE(knight_pawn_adjust),
    ZQ_TABLE(rook_pawn_adjust),
    ZQ_TABLE(trapped_bishop),
    ZQ_TABLE(rook_file),
    ZQ_ONE(uncastled_king),
    ZQ_ONE(trapped_rook),
    ZQ_ONE(early_queen),
    ZQ_ONE(queen_hit_mg),
    ZQ_ONE(rook_hit_mg),
    ZQ_ONE(bishop_hit_mg),
    ZQ_ONE(knight_hit_mg),
    ZQ_ONE(queen_hit_eg),
    ZQ_ONE(rook_hit_eg),
    ZQ_ONE(bishop_hit_eg),
    ZQ_ONE(knight_hit_eg),
    ZQ_TABLE(queen_seventh_mg),
    ZQ_TABLE(queen_seventh_eg),
    ZQ_ONE(rook_seventh_mg),
    ZQ_ONE(rook_seventh_eg),
    ZQ_ONE(queen_seventh_mobility),
    ZQ_TABLE(bishop_mobility),
    ZQ_TABLE(rook_mobility_mg),
    ZQ_TABLE(rook_mobility_eg),
    ZQ_TABLE(queen_mobility_mg),
    ZQ_TABLE(queen_mobility_eg),
    ZQ_TABLE(king_attack_weight),
    ZQ_TABLE(shelter_home),
    ZQ_TABLE(shelter_moved),
    ZQ_ONE(shelter_advanced),
    ZQ_TABLE(shelter_rook_pawn),
    ZQ_TABLE(shelter_near_enemy),
    ZQ_TABLE(storm_mild),
    ZQ_TABLE(storm_sharp),
    ZQ_TABLE(open_king_file),
    ZQ_LIST(shelter_scale, 1, 1, 1000000),
    ZQ_FROM(backward_mg, 1, 8),
    ZQ_FROM(doubled_mg, 1, 8),
    ZQ_FROM(isolated_mg, 1, 8),
    ZQ_FROM(connected_mg, 1, 8),
    ZQ_FROM(backward_eg, 1, 8),
    ZQ_FROM(doubled_eg, 1, 8),
    ZQ_FROM(isolated_eg, 1, 8),
    ZQ_FROM(connected_eg, 1, 8),
    ZQ_ONE(open_weak_pawn),
    ZQ_FROM(passed_mg, 1, 7),
    ZQ_FROM(passed_eg, 1, 7),
    ZQ_FROM(candidate_mg, 1, 7),
    ZQ_FROM(candidate_eg, 1, 7),
    ZQ_ONE(connected_passer_mg),
    ZQ_ONE(connected_passer_eg),
    ZQ_TABLE(free_passer),
    ZQ_TABLE(king_proximity),
    ZQ_TABLE(unstoppable),
    ZQ_TABLE(lead_threshold_mg),
    ZQ_TABLE(lead_bonus_mg),
    ZQ_ONE(minor_lead_mg),
    ZQ_ONE(bishop_pair_mg),
    ZQ_ONE(knight_pair_mg),
    ZQ_ONE(rook_pair_mg),
    ZQ_ONE(bad_bishop_mg),
    ZQ_ONE(queenless_pawn_mg),
    ZQ_ONE(ahead_threshold),
    ZQ_ONE(trade_down_mg),
    ZQ_ONE(tempo_mg),
    ZQ_ONE(pawn_eg),
    ZQ_ONE(queen_eg),
    ZQ_ONE(bad_bishop_eg),
    ZQ_TABLE(lead_threshold_eg),
    ZQ_TABLE(lead_bonus_eg),
    ZQ_ONE(minor_lead_eg),
    ZQ_ONE(pawn_ending_lead),
    ZQ_TABLE(few_pawns),
    ZQ_ONE(bishop_pair_eg),
    ZQ_ONE(trade_down_eg),
    ZQ_ONE(opposition),
    ZQ_ONE(tempo_eg),
    ZQ_LIST(pawnless_scale, 1, 1, 64),
    ZQ_LIST(lone_pawn_scale, 1, 1, 64),
    ZQ_LIST(opposite_bishops_scale, 1, 1, 64),
    ZQ_SQUARES(bare_king_table),
    ZQ_SQUARES(kbnk_dark_table),
    ZQ_SQUARES(kbnk_light_table),
    ZQ_TABLE(queen_chase_bonus),
    ZQ_TABLE(bare_king_score),
    ZQ_TABLE(kbnk_score),
    ZQ_ONE(queen_rook_score),
    ZQ_TABLE(rook_bishop_score),
    ZQ_TABLE(rook_knight_score),
    ZQ_ONE(queen_minor_score),
    ZQ_TABLE(bishop_pawn_score),
    ZQ_TABLE(queen_pawn_score),
    ZQ_TABLE(rook_pawn_score),
    ZQ_TABLE(bishop_pawn_bishop_score),
    ZQ_TABLE(king_pawn_score),
    ZQ_TABLE(rook_file_pawn_score),
};
const int weight_row_count = sizeof weight_rows / sizeof weight_rows[0];

#undef ZQ_LIST
#undef ZQ_FROM
#undef ZQ_ONE
#undef ZQ_TABLE
#undef ZQ_SQUARES

// Steps from the struct's start by the row's byte offset, then counts in ints, so every row must
// describe int members. k is not checked here; callers keep it within 0..count-1.
int* weight_entry(EvalWeights& set, const WeightRow& r, int k) {
  int* first = reinterpret_cast<int*>(reinterpret_cast<char*>(&set) + r.offset);
  if (r.shape == WEIGHT_LIST) return first + k;
  // Rank 8 first, each rank from the a-file.
  const int rank = 8 - k / 8, file = k % 8 + 1;
  // Turns file order into the mailbox index: k = 0 gives rank 8, file 1 and so 91 (a8), while k =
  // 63 gives rank 1, file 8 and so 28 (h1).
  return first + 10 * (rank + 1) + file;
}

void apply_weights() {
  // The order of the pointers is the kind index of pst_mg and pst_eg, so both lists must keep it.
  // Rook, bishop and knight share one table for both phases; only queen and king differ.
  const int* mg[5] = {weights.queen_square_mg, weights.rook_square, weights.bishop_square, weights.knight_square,
                      weights.king_square_mg};
  const int* eg[5] = {weights.queen_square_eg, weights.rook_square, weights.bishop_square, weights.knight_square,
                      weights.king_square_eg};
  const int white = colour_index(WHITE), black = colour_index(BLACK);
  for (int sq = 0; sq < 120; sq++) {
    // The border entries stay 0 whatever a set holds there.
    const bool playing = on_board(sq);
    // The sets hold one table per piece, seen from White. Black's entry for a square is read from
    // the flipped square, so one weight serves both colours.
    const int mirror = flip_square[sq];
    for (int kind = 0; kind < 5; kind++) {
      pst_mg[white][kind][sq] = playing ? mg[kind][sq] : 0;
      pst_eg[white][kind][sq] = playing ? eg[kind][sq] : 0;
      pst_mg[black][kind][sq] = playing ? mg[kind][mirror] : 0;
      pst_eg[black][kind][sq] = playing ? eg[kind][mirror] : 0;
    }
    pst_pawn[white][sq] = playing ? weights.pawn_square[sq] : 0;
    pst_pawn[black][sq] = playing ? weights.pawn_square[mirror] : 0;
  }
  // The loop below can only raise the flag, so it is cleared first; otherwise going back to
  // unchanged material values would leave it set.
  material_shifted = false;
  for (int k = 0; k < 5; k++)
    if (weights.material[k] != material_value[k + 1]) material_shifted = true;
}

namespace {

const WeightRow* find_row(const char* name) {
  for (int i = 0; i < weight_row_count; i++)
    if (!std::strcmp(weight_rows[i].name, name)) return &weight_rows[i];
  return nullptr;
}

}  // namespace

bool read_weights_text(const char* text, EvalWeights& set, int* bad_line, std::string* why) {
  EvalWeights next = set;
  int line_number = 0;
  for (const char* p = text; *p;) {
    const char* end = std::strchr(p, '\n');
    if (!end) end = p + std::strlen(p);
    std::string line(p, static_cast<size_t>(end - p));
    // Steps over the newline, or stays on the terminating zero when the last line has none, which
    // ends the loop.
    p = *end ? end + 1 : end;
    line_number++;
    // The comment is cut after the line was counted, so blank and comment lines still count
    // towards the reported number.
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::vector<std::string> words;
    // Splits at blanks, tabs and carriage returns, so files with CRLF line ends read the same.
    // Trailing blanks leave j equal to i and add no word.
    for (size_t i = 0; i < line.size();) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) i++;
      size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') j++;
      if (j > i) words.push_back(line.substr(i, j - i));
      i = j;
    }
    if (words.empty()) continue;
    auto refuse = [&](const std::string& reason) {
      *bad_line = line_number;
      *why = reason;
      return false;
    };
    const WeightRow* row = find_row(words[0].c_str());
    if (!row) return refuse("unknown name " + words[0]);
    const int given = static_cast<int>(words.size()) - 1;
    if (given != row->count)
      return refuse(words[0] + " takes " + std::to_string(row->count) + (row->count == 1 ? " value, " : " values, ") +
                    std::to_string(given) + " given");
    for (int k = 0; k < given; k++) {
      const char* w = words[k + 1].c_str();
      char* stop = nullptr;
      // strtol sets errno on overflow but never clears it, so an old error would otherwise refuse
      // a good number.
      errno = 0;
      const long v = std::strtol(w, &stop, 10);
      // Refuses a word without digits, one with a tail such as "12x", and one too large for a
      // long.
      if (stop == w || *stop || errno) return refuse(std::string("not a whole number: ") + w);
      // The range is checked while the value is still a long, before the cast to int could change
      // it.
      if (v < row->low || v > row->high)
        return refuse(words[0] + " " + w + " out of range " + std::to_string(row->low) + ".." +
                      std::to_string(row->high));
      *weight_entry(next, *row, k) = static_cast<int>(v);
    }
  }
  set = next;
  return true;
}

// Prints every row in full, so reading the result over any set restores all the entries that have
// rows. The copy is needed because weight_entry takes a set it may modify.
std::string weights_text(const EvalWeights& set) {
  EvalWeights copy = set;
  std::string out;
  for (int i = 0; i < weight_row_count; i++) {
    const WeightRow& r = weight_rows[i];
    out += r.name;
    for (int k = 0; k < r.count; k++) {
      out += ' ';
      out += std::to_string(*weight_entry(copy, r, k));
    }
    out += '\n';
  }
  return out;
}

namespace {

// The strong style's set: the classic set with the tuned text over it.
struct StrongSet {
  EvalWeights set;
  StrongSet() {
    static const char* const text =
#include "eval/strong_weights.inc"
        ;
    // The line number and reason are only there to satisfy the call; they are dropped when the
    // constructor ends.
    int line = 0;
    std::string why;
    set = classic_weights;
    // The text is checked by the tests; a fault here leaves the classic set.
    if (!read_weights_text(text, set, &line, &why)) set = classic_weights;
  }
};

}  // namespace

const EvalWeights& style_weights(Style style) {
  // Built on the first call, whichever style is asked for, and kept until the program ends, so the
  // returned reference stays valid.
  static const StrongSet strong;
  return style == Style::strong ? strong.set : classic_weights;
}

// The text goes over the style's own set, not over the set in force, so values from an earlier
// call do not carry over. The tables are rebuilt only after the assignment, because apply_weights
// reads the global set.
bool use_weights(Style style, const std::string& text, int* bad_line, std::string* why) {
  EvalWeights next = style_weights(style);
  if (!read_weights_text(text.c_str(), next, bad_line, why)) return false;
  weights = next;
  apply_weights();
  return true;
}

}  // namespace zq
