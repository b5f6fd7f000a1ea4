// The tuner. The positions are quiet (the capture search stood on the
// static value when they were played), so their static evaluation stands
// for the quiescence value, and a change of weights costs one evaluation a
// position. The fit is Texel's: the scale K of sigmoid(K * q) is fitted
// once to the starting set, then a local search over every tuned entry
// keeps each step that lowers the mean squared error against the results.
#include "tools/tune_tool.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/bounded_file.h"
#include "core/init.h"
#include "core/position.h"
#include "core/score.h"
#include "core/style.h"
#include "eval/evaluate.h"
#include "eval/tables.h"
#include "eval/weights.h"
#include "search/clock.h"
#include "tools/command_line.h"
#include "tools/selfplay.h"

namespace zq {

namespace {

constexpr long long MAX_DATA_FILE_BYTES = 4LL << 30;  // larger data files are refused unread
constexpr size_t MAX_DATA_LINE = 256;                 // a data line is a FEN and a result: longer ones are skipped

// One position, packed: a nibble a square (kind, and 8 for Black), the
// side, the castled flags, the castling squares not yet moved, the
// en-passant square and the result for White (0, 1, 2 halves).
struct Packed {
  unsigned char squares[32];
  unsigned char side_white;
  unsigned char castled;   // bit 0 White, bit 1 Black
  unsigned char unmoved;   // bits: e1 h1 a1 e8 h8 a8
  unsigned char ep;
  unsigned char halves;
};

constexpr int CASTLING_SQUARES[6] = {E1, H1, A1, E8, H8, A8};

Packed pack() {
  Packed p{};
  for (int i = 0; i < 64; i++) {
    const int code = board[board_squares[i]];
    const int nibble = code == EMPTY ? 0 : code > 0 ? code : 8 - code;
    p.squares[i / 2] |= static_cast<unsigned char>(nibble << (4 * (i % 2)));
  }
  p.side_white = side == WHITE;
  p.castled = static_cast<unsigned char>(white_castled | black_castled << 1);
  for (int k = 0; k < 6; k++)
    if (!square_moves[CASTLING_SQUARES[k]]) p.unmoved |= static_cast<unsigned char>(1 << k);
  p.ep = static_cast<unsigned char>(ep_square);
  return p;
}

void unpack(const Packed& p) {
  std::memcpy(board, empty_board, sizeof board);
  white_pawns = black_pawns = white_pieces = black_pieces = 0;
  white_material = black_material = 0;
  for (int i = 0; i < 64; i++) {
    const int nibble = p.squares[i / 2] >> (4 * (i % 2)) & 15;
    if (!nibble) continue;
    const int sq = board_squares[i];
    const int code = nibble < 8 ? nibble : 8 - nibble;
    board[sq] = code;
    const int kind = code > 0 ? code : -code;
    if (code == KING) white_king_sq = sq;
    else if (code == -KING) black_king_sq = sq;
    else if (code > 0) {
      white_material += material_value[kind];
      if (kind == PAWN) white_pawns++; else white_pieces++;
    } else {
      black_material += material_value[kind];
      if (kind == PAWN) black_pawns++; else black_pieces++;
    }
  }
  side = p.side_white ? WHITE : BLACK;
  white_castled = p.castled & 1;
  black_castled = p.castled >> 1 & 1;
  for (int s = 21; s <= 98; s++) square_moves[s] = 1;
  for (int k = 0; k < 6; k++)
    if (p.unmoved >> k & 1) square_moves[CASTLING_SQUARES[k]] = 0;
  ep_square = p.ep;
  fifty_clock = 2;
  game_ply = ply = 0;
  move_start[0] = move_top = 0;
  compute_men();
}

// Every `every`-th position of the file, at most limit of them (0: all):
// the positions of one game are alike, and a sample across many games
// teaches more than as many positions from few.
// A data file is a regular file of at most MAX_DATA_FILE_BYTES; a line
// longer than a data line can be is no position.
bool load(const std::string& path, std::vector<Packed>& out, long limit, long every) {
  long long bytes = 0;
  std::string why;
  std::FILE* in = open_bounded_file(path.c_str(), MAX_DATA_FILE_BYTES, &bytes, &why);
  if (!in) {
    std::fprintf(stderr, "tune: %s %s\n", path.c_str(), why.c_str());
    return false;
  }
  std::string line;
  bool cut = false;
  for (long n = 0; read_bounded_line(in, MAX_DATA_LINE, &line, &cut) && (limit <= 0 || static_cast<long>(out.size()) < limit);
       n++) {
    if (n % every || cut) continue;
    double result = 0;
    if (!read_data_line(line.c_str(), &result)) continue;
    Packed p = pack();
    p.halves = static_cast<unsigned char>(std::lround(2 * result));
    out.push_back(p);
  }
  std::fclose(in);
  return true;
}

int thread_count_wanted = 6;

// The static value of the position for White.
inline int white_eval() {
  const int e = evaluate(-INFINITE_SCORE, INFINITE_SCORE);
  return side == WHITE ? e : -e;
}

// Mean squared error of sigmoid(k * q) against the results, on every thread.
double error_of(const std::vector<Packed>& data, double k) {
  const int n = thread_count_wanted;
  std::vector<double> sums(static_cast<size_t>(n), 0.0);
  std::vector<std::thread> pool;
  const size_t size = data.size();
  for (int t = 0; t < n; t++) {
    // Each thread sets up the positions of its slice on its own board.
    pool.emplace_back([&, t] {
      double sum = 0;
      for (size_t i = size * static_cast<size_t>(t) / static_cast<size_t>(n);
           i < size * static_cast<size_t>(t + 1) / static_cast<size_t>(n); i++) {
        unpack(data[i]);
        const double q = white_eval();
        const double predicted = 1.0 / (1.0 + std::exp(-k * q));
        const double d = data[i].halves * 0.5 - predicted;
        sum += d * d;
      }
      sums[static_cast<size_t>(t)] = sum;
    });
  }
  for (std::thread& th : pool) th.join();
  double total = 0;
  for (double s : sums) total += s;
  return size ? total / static_cast<double>(size) : 0;
}

// K: golden-section search of the error over (0, 0.02].
double fit_k(const std::vector<Packed>& data) {
  double a = 0.0005, b = 0.02;
  const double g = (std::sqrt(5.0) - 1) / 2;
  double c = b - g * (b - a), d = a + g * (b - a);
  double fc = error_of(data, c), fd = error_of(data, d);
  for (int i = 0; i < 25; i++) {
    if (fc < fd) {
      b = d, d = c, fd = fc;
      c = b - g * (b - a);
      fc = error_of(data, c);
    } else {
      a = c, c = d, fc = fd;
      d = a + g * (b - a);
      fd = error_of(data, d);
    }
  }
  return (a + b) / 2;
}

// The rows the local search leaves alone: the phase, lazy-exit and scale
// thresholds (not bonuses), and the ending scorers' tables (their endings
// are scored before the terms the data sees).
bool tuned_row(const WeightRow& r) {
  static const char* const fixed[] = {"big_material", "endgame_material", "lazy_margin", "lazy_margin_big",
                                      "shelter_scale", "pawnless_scale", "lone_pawn_scale",
                                      "opposite_bishops_scale", "lead_threshold_mg", "lead_threshold_eg",
                                      "ahead_threshold", "bare_king_table", "kbnk_dark_table",
                                      "kbnk_light_table", "queen_chase_bonus"};
  for (const char* f : fixed)
    if (!std::strcmp(r.name, f)) return false;
  const size_t n = std::strlen(r.name);
  return n < 6 || std::strcmp(r.name + n - 6, "_score") != 0;
}

// Entries of the pawns' table on the first and last ranks hold no pawn.
bool live_entry(const WeightRow& r, int k) {
  if (!std::strcmp(r.name, "pawn_square")) return k >= 8 && k < 56;
  return true;
}

// The rows whose entries differ from the base set, as a weights text; with
// none, the first row as it stands, so that the file is still a weights
// file (one of comments only is refused) and reads as the base set.
std::string changed_rows(const EvalWeights& set, const EvalWeights& base) {
  EvalWeights a = set, b = base;
  auto row_text = [&](const WeightRow& r) {
    std::string text = r.name;
    for (int k = 0; k < r.count; k++) text += " " + std::to_string(*weight_entry(a, r, k));
    return text + '\n';
  };
  std::string out;
  for (int i = 0; i < weight_row_count; i++) {
    const WeightRow& r = weight_rows[i];
    bool differs = false;
    for (int k = 0; k < r.count; k++) differs |= *weight_entry(a, r, k) != *weight_entry(b, r, k);
    if (differs) out += row_text(r);
  }
  return out.empty() ? row_text(weight_rows[0]) : out;
}

bool write_weights(const std::string& path, const std::string& text, double k, double train, double valid) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "# zanquira tune: K %.6f, training error %.6f, validation error %.6f\n", k, train, valid);
  std::fputs(text.c_str(), f);
  std::fclose(f);
  return true;
}

const char* const usage =
    "usage: zanquira tune DATA [--out FILE] [--threads N] [--passes N] [--limit N] [--every N] [--step N]\n"
    "reads DATA.train and DATA.valid (zanquira selfplay), writes FILE (DATA.weights)\n";

// Every tuned entry, as (row, entry).
std::vector<std::pair<int, int>> tuned_entries() {
  std::vector<std::pair<int, int>> entries;
  for (int i = 0; i < weight_row_count; i++)
    if (tuned_row(weight_rows[i]))
      for (int e = 0; e < weight_rows[i].count; e++)
        if (live_entry(weight_rows[i], e)) entries.emplace_back(i, e);
  return entries;
}

// Moves entry e of row r by step, up first, then down, while the training
// error *best falls, at most four steps, and leaves it where the error was
// lowest. True when it moved.
bool step_entry(const WeightRow& r, int e, int step, const std::vector<Packed>& train, double k, double* best) {
  int* w = weight_entry(weights, r, e);
  const int old = *w;
  int kept = old;
  for (int dir : {+1, -1}) {
    // Steps in one direction while they pay, at most four.
    for (int tries = 0; tries < 4; tries++) {
      const long next = static_cast<long>(kept) + dir * step;
      if (next < r.low || next > r.high) break;
      *w = static_cast<int>(next);
      apply_weights();
      const double error = error_of(train, k);
      if (error < *best) {
        *best = error;
        kept = *w;
      } else {
        break;
      }
    }
    *w = kept;
    apply_weights();
    if (kept != old) break;
  }
  return kept != old;
}

}  // namespace

int tune_tool(int argc, char** argv) {
  const char* data_name = nullptr;
  const char* out_name = nullptr;
  long long threads = thread_count_wanted, passes = 6, first_step = 16, limit = 0, every = 1;
  const CommandWord words[] = {
      text_in_place(&data_name),
      text_option("--out", &out_name, "a file"),
      number_option("--threads", &threads, 1, 256, "a whole number of threads from %lld to %lld"),
      number_option("--passes", &passes, 1, 100, "a whole number of passes from %lld to %lld"),
      number_option("--limit", &limit, 1, LONG_MAX, "a whole number of positions from %lld to %lld"),
      number_option("--every", &every, 1, LONG_MAX, "a whole number from %lld to %lld"),
      number_option("--step", &first_step, 1, 256, "a whole number from %lld to %lld"),
  };
  if (const int status = read_command_line(argc, argv, words, sizeof words / sizeof words[0], usage)) return status;
  thread_count_wanted = static_cast<int>(threads);
  const std::string data = data_name;
  const std::string out = out_name ? out_name : data + ".weights";

  init_game_state();  // the keys a set-up computes
  std::vector<Packed> train, valid;
  if (!load(data + ".train", train, limit, every) || !load(data + ".valid", valid, 0, 1) || train.empty()) {
    std::fprintf(stderr, "tune: cannot read %s.train and %s.valid\n", data.c_str(), data.c_str());
    return 1;
  }
  std::fprintf(stderr, "tune: %zu training and %zu validation positions, %d threads\n", train.size(),
               valid.size(), thread_count_wanted);
  const EvalWeights base = weights;
  const int64_t start = now_ms();
  auto minutes = [&] { return static_cast<double>(now_ms() - start) / 60000.0; };

  const double k = fit_k(train);
  const double valid_before = error_of(valid, k);
  double best = error_of(train, k);
  std::fprintf(stderr, "tune: K %.6f, training error %.6f, validation error %.6f (%.1f min)\n", k, best,
               valid_before, minutes());

  // The starting set is the file until a pass does better on the
  // validation positions.
  write_weights(out, changed_rows(weights, base), k, best, valid_before);

  const std::vector<std::pair<int, int>> entries = tuned_entries();

  // The set written is the one with the lowest validation error: a pass
  // that fits the training positions better and the others worse is
  // learning the games, not the evaluation, and the search stops there.
  EvalWeights best_set = weights;
  double best_valid = valid_before;
  int step = first_step;
  for (int pass = 1; pass <= passes; pass++) {
    int moved = 0;
    for (size_t n = 0; n < entries.size(); n++) {
      if (step_entry(weight_rows[entries[n].first], entries[n].second, step, train, k, &best)) moved++;
      if (n % 50 == 49)
        std::fprintf(stderr, "tune: pass %d step %d, %zu/%zu entries, %d moved, error %.6f (%.1f min)\n", pass,
                     step, n + 1, entries.size(), moved, best, minutes());
    }
    const double v = error_of(valid, k);
    std::fprintf(stderr, "tune: pass %d done, step %d, %d entries moved, training error %.6f, validation %.6f (%.1f min)\n",
                 pass, step, moved, best, v, minutes());
    if (v >= best_valid) {
      std::fprintf(stderr, "tune: the validation error rose: the set of the pass before is kept\n");
      break;
    }
    best_valid = v;
    best_set = weights;
    write_weights(out, changed_rows(weights, base), k, best, v);
    if (moved == 0 && step == 1) break;
    if (step > 1) step /= 2;
  }
  weights = best_set;
  apply_weights();
  const double valid_after = error_of(valid, k);
  std::fprintf(stderr, "tune: validation error %.6f before, %.6f after; weights in %s (%.1f min)\n", valid_before,
               valid_after, out.c_str(), minutes());
  return 0;
}

}  // namespace zq
