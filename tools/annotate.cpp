#include "tools/annotate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/bounded_file.h"
#include "core/game_settings.h"
#include "core/position.h"
#include "core/score.h"
#include "core/style.h"
#include "eval/win_chances.h"
#include "moves/attacks.h"
#include "moves/game_record.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "moves/move_memories.h"
#include "notation/san.h"
#include "search/clock.h"
#include "search/start_up.h"
#include "search/limits.h"
#include "search/think.h"
#include "search/threads.h"
#include "search/tt.h"
#include "knowledge/opening_book.h"
#include "tools/command_line.h"
#include "tools/eval_graph.h"
#include "protocol/knowledge_files.h"
#include "notation/pgn.h"
#include "protocol/refusals.h"
#include "protocol/uci_options.h"

namespace zq {

namespace {

constexpr int DEFAULT_MOVETIME_MS = 1000;
constexpr int LINE_MOVES = 10;     // moves of a better line written as a variation
constexpr int CLIP_CP = 1000;      // scores beyond this count as this for the average loss

const char* const annotate_usage =
    "usage: zanquira annotate IN.pgn [--out FILE] [--movetime MS | --depth D]\n"
    "                [--threads N] [--hash MB] [--style NAME] [--book FILE] [--svg DIR]\n";

struct Options {
  const char* in = nullptr;
  const char* out = nullptr;
  const char* svg_dir = nullptr;
  const char* book = nullptr;
  int movetime_ms = DEFAULT_MOVETIME_MS;
  int depth = 0;  // above 0: a fixed depth in place of the time
  int threads = 0;  // above 0: the threads to search with
  int hash_mb = 0;  // above 0: the table's size
};

// What the search of one position found.
struct Analysis {
  int side = WHITE;        // side to move
  int material = 0;        // on the board (board_material)
  bool terminal = false;   // no legal move: mate or stalemate
  int score = 0;           // side to move's view
  int depth = 0;           // iteration the score and the best move come from
  Move best{};             // the move it would play
  std::vector<std::string> line;  // the better line in SAN, from best
  std::vector<int> iteration_scores;  // [n]: root score of finished iteration n, NO_SCORE if none
};

constexpr int NO_SCORE = -INFINITE_SCORE;

// The best line as it stood at the last new best move of the think.
ShortMove kept_line[MAX_PLY + 1];
int kept_length = 0;
int kept_score = 0;             // root score of the last line or iteration reported
int kept_depth = 0;             // ... and its iteration
bool kept_score_valid = false;  // a line or an iteration was reported in this think
int kept_iterations[MAX_ITERATIONS + 2];  // [n]: root score of finished iteration n, NO_SCORE if none

// A search the clock stopped reports its line once more, without a score.
void keep_score(int depth, int score) {
  if (stop_search || score <= -INFINITE_SCORE || score >= INFINITE_SCORE) return;
  kept_score = score;
  kept_depth = depth;
  kept_score_valid = true;
}

void keep_iteration(int depth, int score) {
  keep_score(depth, score);
  if (!stop_search && depth >= 0 && depth <= MAX_ITERATIONS && score > -INFINITE_SCORE && score < INFINITE_SCORE)
    kept_iterations[depth] = score;
}

void keep_line(int depth, int score) {
  if (stop_search || score <= -INFINITE_SCORE || score >= INFINITE_SCORE) return;
  keep_score(depth, score);
  kept_length = 0;
  while (kept_length < LINE_MOVES && pv_table[0][kept_length].from != 0) {
    kept_line[kept_length] = pv_table[0][kept_length];
    kept_length++;
  }
}

// The SAN of the best move and of the line after it, as far as it is legal.
std::vector<std::string> line_in_san(const Move& best) {
  std::vector<std::string> out;
  const int start_ply = ply;
  int made = 0;
  for (int k = 0; k < LINE_MOVES; k++) {
    generate_moves();
    int index;
    if (k == 0) {
      index = find_move(best.from, best.to, best.promotion ? best.promotion : QUEEN);
    } else {
      if (k >= kept_length) break;
      index = find_move(kept_line[k].from, kept_line[k].to, QUEEN);
    }
    if (index < 0 || !is_legal_move(index)) break;
    char text[SAN_TEXT_SIZE];
    write_san(index, SAN_ENGLISH, text);
    out.push_back(text);
    make_move(index);
    made++;
    // The rest of the line is the search's only when it starts from its best move.
    if (k == 0 && (kept_length == 0 || kept_line[0].from != best.from || kept_line[0].to != best.to)) break;
  }
  while (made-- > 0) unmake_move();
  ply = start_ply;
  return out;
}

SearchLimits limits_of(const Options& o) {
  SearchLimits limits;
  if (o.depth > 0) {
    limits.depth = o.depth;
  } else {
    limits.time_limit_ms = o.movetime_ms;
    limits.hard_deadline = true;
  }
  return limits;
}

Analysis analyse(const SearchLimits& limits) {
  Analysis a;
  a.side = side;
  a.material = board_material();
  ply = 0;
  move_start[0] = 0;
  if (count_legal_moves() == 0) {
    a.terminal = true;
    a.score = to_move_in_check() ? -MATE_SCORE : 0;
    return a;
  }
  kept_length = 0;
  kept_score_valid = false;
  kept_depth = 0;
  for (int& k : kept_iterations) k = NO_SCORE;
  own_book = 0;  // the book's move is no search
  const ThinkResult r = think(limits);
  ply = 0;
  move_start[0] = 0;
  if (r.outcome != THINK_MOVE) {
    a.terminal = true;
    return a;
  }
  // An iteration the clock cut may leave the result without a score: the
  // last line found, or the last iteration ended, has one.
  a.score = kept_score_valid ? kept_score : r.score > -INFINITE_SCORE && r.score < INFINITE_SCORE ? r.score : 0;
  a.depth = kept_score_valid ? kept_depth : r.depth;
  a.iteration_scores.assign(kept_iterations, kept_iterations + MAX_ITERATIONS + 1);
  a.best = move_list[r.slot];
  a.line = line_in_san(a.best);
  return a;
}

// A move searched less deep than this many plies gets its evaluation but
// no judgement: at lower depths the score swings by more than the marks'
// thresholds from one iteration to the next.
constexpr int MIN_JUDGED_DEPTH = 8;  // see the README's "Annotating games"
constexpr int BUILT_IN_BOOK_PLIES = 2;  // the built-in book answers the first two plies of the classical start
const char* const CLASSICAL_START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// True when the book file holds m in the position on the board: the
// search's own book door, asked with the root restricted to m.
bool in_book_file(const Move& m) {
  if (!book_open()) return false;
  SearchLimits limits;
  limits.depth = 1;
  limits.filter_count = 1;
  limits.filter[0] = ShortMove{m.from, m.to, 0, 0, static_cast<unsigned char>(m.promotion)};
  own_book = 1;
  const ThinkResult r = think(limits);
  own_book = 0;
  ply = 0;
  move_start[0] = 0;
  return r.outcome == THINK_MOVE && r.from_book_file;
}

bool same_move(const Move& a, const Move& b) { return a.from == b.from && a.to == b.to && a.promotion == b.promotion; }

// The played move is judged on the score of the position after it at the
// depth the best move's score was found at, less the ply it made: the root
// search of iteration n searches each reply n - 1 plies deep. Comparing
// with the after position's own deeper search would read every swing
// between odd and even depths as a loss. When the after position's search
// did not finish that iteration, it is searched to it here (within the
// move time). A mate it found is exact as it stands.
void settle_played_score(const Analysis& before, const Move& played, bool from_book, Analysis* after,
                         const SearchLimits& limits) {
  const int k = before.depth - 1;
  if (from_book || before.terminal || after->terminal || is_mate_score(after->score) || same_move(played, before.best) || k < 1 ||
      k > MAX_ITERATIONS || after->iteration_scores[k] != NO_SCORE)
    return;
  SearchLimits to_depth = limits;
  to_depth.depth = k;
  const Analysis again = analyse(to_depth);
  after->iteration_scores[k] = again.iteration_scores[k];
}

// The scores a played move is judged on, the side to move's view: the best
// move's and the played move's at the same depth. False when the move is
// not judged: the search did not see deep enough, or the played move's
// score at that depth is not known.
bool judged_scores(const Analysis& before, const Move& played, const Analysis& after, int* best_cp, int* played_cp) {
  if (before.terminal || (before.depth < MIN_JUDGED_DEPTH && !is_mate_score(before.score))) return false;
  *best_cp = before.score;
  if (same_move(played, before.best)) {
    *played_cp = before.score;
    return true;
  }
  if (after.terminal || is_mate_score(after.score)) {
    // A mate found is exact at any depth.
    *played_cp = -after.score;
    return true;
  }
  const int k = before.depth - 1;
  if (k < 1 || k > MAX_ITERATIONS || after.iteration_scores[k] == NO_SCORE) return false;
  *played_cp = -after.iteration_scores[k];
  return true;
}

// Creates the folder and those above it as needed; true when files can be
// written in it. errno tells why not.
bool usable_folder(const char* dir) {
  std::string path(dir);
  for (size_t at = 1; at <= path.size(); at++) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  if (stat(dir, &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return access(dir, W_OK | X_OK) == 0;
}

int clipped(int cp) { return cp > CLIP_CP ? CLIP_CP : cp < -CLIP_CP ? -CLIP_CP : cp; }

// "[%eval 0.35]", "[%eval #4]", "[%eval #-2]": White's view.
std::string eval_text(const Analysis& a) {
  char buf[40];
  const int white = a.side == WHITE ? a.score : -a.score;
  if (a.terminal && a.score != 0) {
    // The side to move is mated.
    std::snprintf(buf, sizeof buf, "[%%eval #%s0]", a.side == WHITE ? "-" : "");
  } else if (is_mate_score(a.score)) {
    const int n = mate_in_moves(a.score);
    std::snprintf(buf, sizeof buf, "[%%eval #%d]", a.side == WHITE ? n : -n);
  } else {
    std::snprintf(buf, sizeof buf, "[%%eval %.2f]", white / 100.0);
  }
  return buf;
}

double graph_pawns(const Analysis& a) {
  const int white = a.side == WHITE ? a.score : -a.score;
  if (is_mate_score(white)) return white > 0 ? GRAPH_CLIP_PAWNS + 1 : -GRAPH_CLIP_PAWNS - 1;
  return white / 100.0;
}

std::string duration(int64_t ms) {
  char buf[32];
  const int64_t s = (ms + 999) / 1000;
  std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
  return buf;
}


bool write_file(const std::string& name, const std::string& text) {
  std::FILE* f = std::fopen(name.c_str(), "w");
  if (!f) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && written;
}

struct SideTally {
  int moves = 0;
  long long loss = 0;  // centipawns, clipped
  double accuracy = 0;  // sum over the judged moves of move_accuracy
  int marks[4] = {0, 0, 0, 0};
};

std::string tally_text(const char* name, const SideTally& t) {
  char accuracy[32] = "-";
  if (t.moves) std::snprintf(accuracy, sizeof accuracy, "%.1f%%", t.accuracy / t.moves);
  char buf[200];
  std::snprintf(buf, sizeof buf,
                "%s: average loss %lld centipawns, accuracy %s; inaccuracies %d, mistakes %d, blunders %d.", name,
                t.moves ? t.loss / t.moves : 0, accuracy, t.marks[MARK_INACCURACY], t.marks[MARK_MISTAKE],
                t.marks[MARK_BLUNDER]);
  return buf;
}

// Reads the tool's words into o. Returns 0, or the exit status of a
// refused argument.
int read_options(int argc, char** argv, Options* o) {
  long long movetime_ms = DEFAULT_MOVETIME_MS, depth = 0, threads = 0, hash_mb = 0;
  const char* style = nullptr;
  const CommandWord words[] = {
      text_in_place(&o->in),
      text_option("--out", &o->out, "a file"),
      text_option("--book", &o->book, "a book file"),
      text_option("--svg", &o->svg_dir, "a folder"),
      number_option("--movetime", &movetime_ms, 1, NO_TIME_LIMIT - 1,
                    "a whole number of milliseconds from %lld to %lld"),
      number_option("--depth", &depth, 1, DEEPEST_ITERATION, "a depth from %lld to %lld"),
      number_option("--threads", &threads, 1, MAX_THREADS, "a whole number of threads from %lld to %lld"),
      number_option("--hash", &hash_mb, 1, HASH_MAX_MB, "a whole number of megabytes from %lld to %lld"),
      text_option("--style", &style, "classic or strong",
                  [](const char* name) { return parse_style(name, &chosen_style); }),
  };
  if (const int status = read_command_line(argc, argv, words, sizeof words / sizeof words[0], annotate_usage))
    return status;
  o->movetime_ms = static_cast<int>(movetime_ms);
  o->depth = static_cast<int>(depth);
  o->threads = static_cast<int>(threads);
  o->hash_mb = static_cast<int>(hash_mb);
  return 0;
}

// The games of the file whose moves are all legal; the others are told.
// *searches counts the positions they need searched.
std::vector<const PgnGame*> playable_games(const PgnFile& file, const char* in, long long* searches) {
  for (const PgnError& e : file.errors)
    std::fprintf(stderr, "%s:%d: game %d left out: %s\n", in, e.line, e.game, pgn_error_words(e, false).c_str());
  std::vector<const PgnGame*> games;
  *searches = 0;
  for (const PgnGame& g : file.games) {
    PgnError e;
    if (!play_pgn_game(g, &e)) {
      std::fprintf(stderr, "%s:%d: game %d left out: %s\n", in, e.line, g.number, pgn_error_words(e, false).c_str());
      continue;
    }
    games.push_back(&g);
    *searches += static_cast<long long>(g.moves.size()) + 1;
  }
  return games;
}

// Every position of one game searched, with the moves played from them.
struct GameAnalysis {
  std::vector<Analysis> positions;  // [i]: before move i; the last one after the last move
  std::vector<Move> played;         // [i]: move i
  std::vector<bool> from_book;      // [i]: the book's move, or a position the built-in book answers
};

// The run's progress for the line on standard error: searches done of all,
// and when it started.
struct Progress {
  long long done = 0;
  long long searches = 0;
  int64_t started = 0;
};

// Searches every position of game gi from its start, telling the progress.
GameAnalysis analyse_game(const PgnGame& g, size_t gi, size_t game_count, const std::string& start_fen,
                          const Options& o, const SearchLimits& limits, Progress* progress) {
  parse_fen(start_fen.c_str());
  const bool classical_start = !chess960 && start_fen == CLASSICAL_START_FEN;
  test_mode = 1;  // no book move stands in for a search
  const size_t n = g.moves.size();
  GameAnalysis ga;
  std::vector<Analysis>& an = ga.positions;
  for (size_t i = 0; i <= n; i++) {
    an.push_back(analyse(limits));
    if (i > 0) settle_played_score(an[i - 1], ga.played[i - 1], ga.from_book[i - 1], &an[i], limits);
    const long long done = ++progress->done;
    const long long searches = progress->searches;
    const int64_t spent = now_ms() - progress->started;
    const int64_t left = o.depth > 0 ? (done ? spent * (searches - done) / done : 0)
                                     : static_cast<int64_t>(searches - done) * o.movetime_ms;
    std::fprintf(stderr, "\rgame %zu of %zu, move %zu of %zu, %s left   ", gi + 1, game_count, i < n ? i + 1 : n, n,
                 duration(left).c_str());
    std::fflush(stderr);
    if (i == n) break;
    ply = 0;
    move_start[0] = 0;
    SanResult r = read_san(g.moves[i].san.c_str(), SAN_ENGLISH);
    ga.played.push_back(move_list[r.index]);
    ga.from_book.push_back((classical_start && i < BUILT_IN_BOOK_PLIES) || in_book_file(ga.played.back()));
    ply = 0;
    move_start[0] = 0;
    r = read_san(g.moves[i].san.c_str(), SAN_ENGLISH);
    play_on_record(r.index);
  }
  return ga;
}

// The game written back: each move with its evaluation and its mark, the
// better line after a mistake or worse, the summary of both sides; points
// gets the evaluation graph's.
PgnGame annotated_game(const PgnGame& g, const GameAnalysis& ga, const Options& o, std::vector<GraphPoint>* points) {
  PgnGame out;
  out.tags = g.tags;
  out.result = g.result;
  out.set_tag("Annotator", "Zanquira II 2023");
  SideTally tally[2];
  for (size_t i = 0; i < g.moves.size(); i++) {
    const Analysis& before = ga.positions[i];
    const Analysis& after = ga.positions[i + 1];
    int cp_before = 0, cp_after = 0;
    const bool judged = !ga.from_book[i] && judged_scores(before, ga.played[i], after, &cp_before, &cp_after);
    // Both scores are read at the material of the position the move was
    // chosen in: the drop compares the moves there, not the boards after.
    double drop = judged ? expected_score(cp_before, before.material) - expected_score(cp_after, before.material) : 0;
    if (drop < 0) drop = 0;
    const MoveMark mark = drop >= BLUNDER_DROP ? MARK_BLUNDER
                          : drop >= MISTAKE_DROP ? MARK_MISTAKE
                          : drop >= INACCURACY_DROP ? MARK_INACCURACY
                                                    : MARK_NONE;
    SideTally& t = tally[before.side == WHITE ? 0 : 1];
    if (judged) {
      t.moves++;
      t.accuracy += move_accuracy(drop);
      if (clipped(cp_before) > clipped(cp_after)) t.loss += clipped(cp_before) - clipped(cp_after);
    }
    t.marks[mark]++;
    PgnMove pm;
    pm.san = g.moves[i].san;
    if (mark == MARK_INACCURACY) pm.nags.push_back(6);
    if (mark == MARK_MISTAKE) pm.nags.push_back(2);
    if (mark == MARK_BLUNDER) pm.nags.push_back(4);
    pm.comment = eval_text(after);
    if (mark >= MARK_MISTAKE && !before.line.empty()) {
      std::vector<PgnMove> line;
      for (const std::string& text : before.line) {
        PgnMove v;
        v.san = text;
        line.push_back(v);
      }
      line.front().comment = eval_text(before);
      pm.variations.push_back(line);
    }
    out.moves.push_back(pm);
    points->push_back(GraphPoint{graph_pawns(after), mark});
  }
  char how[80];
  if (o.depth > 0)
    std::snprintf(how, sizeof how, "depth %d", o.depth);
  else
    std::snprintf(how, sizeof how, "%d ms a move", o.movetime_ms);
  out.comment = std::string("Zanquira II 2023, ") + how + ". " + tally_text("White", tally[0]) + " " +
                tally_text("Black", tally[1]);
  return out;
}

// Writes the game's evaluation graph as game-NNN.svg in the folder, its
// moves numbered from the start position's; false when it cannot.
bool write_graph(const char* dir, const PgnGame& g, const std::string& start_fen,
                 const std::vector<GraphPoint>& points) {
  const std::string& fen = start_fen;
  const size_t blank = fen.find(' ');
  const bool black_first = blank != std::string::npos && fen.compare(blank, 3, " b ") == 0;
  int full_move = 1;
  const size_t last = fen.find_last_of(' ');
  if (last != std::string::npos && last > blank) {
    const int f = std::atoi(fen.c_str() + last + 1);
    if (f > 0 && f < 10000) full_move = f;
  }
  const int first_half = 2 * (full_move - 1) + (black_first ? 1 : 0);
  char name[64];
  std::snprintf(name, sizeof name, "/game-%03d.svg", g.number);
  const std::string svg = eval_graph_svg(points, first_half, g.tag("White"), g.tag("Black"), g.result);
  if (write_file(std::string(dir) + name, svg)) return true;
  std::fprintf(stderr, "\nzanquira annotate: cannot write %s%s\n", dir, name);
  return false;
}

}  // namespace

double expected_score(int centipawns, int material) {
  if (is_mate_score(centipawns)) return centipawns > 0 ? 1.0 : 0.0;
  double win, loss;
  win_loss_probabilities(centipawns, material, &win, &loss);
  return (1.0 + win - loss) / 2;
}

double move_accuracy(double drop) { return 100.0 * std::exp(-ACCURACY_SLOPE * (drop > 0 ? drop : 0)); }

int annotate_tool(int argc, char** argv) {
  Options o;
  if (const int status = read_options(argc, argv, &o)) return status;
  std::string text;
  std::string why;
  if (!read_bounded_file(o.in, MAX_PGN_FILE_BYTES, &text, &why)) {
    std::fprintf(stderr, "zanquira annotate: %s %s\n", o.in, why.c_str());
    return 1;
  }
  if (o.hash_mb > 0) tt_entries = static_cast<uint64_t>(o.hash_mb) * 1024 * 1024 / sizeof(TTEntry);
  if (o.threads > 0) set_threads(o.threads);
  // The style's weights with its search: --style here or before the word.
  settle_style(0);
  init_engine();
  if (o.book) {
    if (const char* refusal = open_book(o.book)) {
      std::fprintf(stderr, "zanquira annotate: cannot use the book %s: %s\n", o.book, refusal);
      free_tables();
      return 1;
    }
  }
  think_hooks = ThinkHooks{};
  think_hooks.best_line = keep_line;
  think_hooks.iteration_finished = keep_iteration;
  think_hooks.short_iterations = true;

  const PgnFile file = read_pgn(text, false);
  Progress progress;
  const std::vector<const PgnGame*> games = playable_games(file, o.in, &progress.searches);
  bool any_move = false;
  for (const PgnGame* g : games) any_move = any_move || !g->moves.empty();
  if (!any_move) {
    std::fprintf(stderr, "zanquira annotate: no game to annotate in %s\n", o.in);
    free_tables();
    return 1;
  }
  // The outputs are tried before hours of analysis, not after them.
  std::FILE* out_file = nullptr;
  if (o.out && !(out_file = std::fopen(o.out, "w"))) {
    std::fprintf(stderr, "zanquira annotate: cannot write %s: %s\n", o.out, std::strerror(errno));
    free_tables();
    return 1;
  }
  if (o.svg_dir && !usable_folder(o.svg_dir)) {
    std::fprintf(stderr, "zanquira annotate: cannot write in %s: %s\n", o.svg_dir, std::strerror(errno));
    if (out_file) std::fclose(out_file);
    free_tables();
    return 1;
  }

  const SearchLimits limits = limits_of(o);
  std::string output;
  bool svg_failed = false;
  progress.started = now_ms();
  for (size_t gi = 0; gi < games.size(); gi++) {
    const PgnGame& g = *games[gi];
    const std::string start_fen = pgn_start_fen(g);
    const GameAnalysis ga = analyse_game(g, gi, games.size(), start_fen, o, limits, &progress);
    std::vector<GraphPoint> points;
    output += write_pgn(annotated_game(g, ga, o, &points));
    if (o.svg_dir && !write_graph(o.svg_dir, g, start_fen, points)) svg_failed = true;
  }
  std::fprintf(stderr, "\n");
  free_tables();
  if (out_file) {
    const bool written = std::fwrite(output.data(), 1, output.size(), out_file) == output.size();
    if (std::fclose(out_file) != 0 || !written) {
      std::fprintf(stderr, "zanquira annotate: cannot write %s\n", o.out);
      return 1;
    }
  } else {
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
  }
  return svg_failed ? 1 : 0;
}

}  // namespace zq
