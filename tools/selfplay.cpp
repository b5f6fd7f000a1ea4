// The self-play data generator. Each worker is a process of its own (the
// search's state is one per process), playing every J-th game with a fixed
// number of nodes a move, so that the games do not depend on the load of
// the machine. A game starts from the built-in book (every other game) and
// a few random legal plies; its quiet positions are written with its result.
#include "tools/selfplay.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/game_settings.h"
#include "core/init.h"
#include "core/position.h"
#include "core/random.h"
#include "core/score.h"
#include "eval/evaluate.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "knowledge/opening_book.h"
#include "search/search.h"
#include "search/start_up.h"
#include "search/limits.h"
#include "search/think.h"
#include "search/tt.h"
#include "tools/command_line.h"

namespace zq {

namespace {

constexpr int DROP_PLIES = 16;        // positions before this ply are the opening's, not written
constexpr int MAX_GAME_PLIES = 400;   // a game this long is scored a draw
constexpr int WIN_SCORE = 1000;       // both sides' searches beyond this for WIN_PLIES: the game is decided
constexpr int WIN_PLIES = 4;
constexpr int OPENING_SCORE = 250;    // an opening searched beyond this is thrown away and drawn again

struct SelfplayOptions {
  const char* out = nullptr;
  int games = 1000;
  int jobs = 1;
  long nodes = 8192;
  unsigned long long seed = 1;
};

long node_budget = 0;  // nodes a move of this worker's searches
int stop_at_budget(bool) { return nodes >= static_cast<uint64_t>(node_budget) ? 1 : 0; }
// The score of the last best line: a search stopped inside an iteration
// hands back no score of its own.
int line_score = 0;
void note_line(int, int score) {
  if (!stop_search) line_score = score;
}

// Legal moves of the root, in move_list[0 .. n): their indices.
int legal_root_moves(int* legal) {
  ply = 0;
  move_start[0] = 0;
  generate_moves();
  int n = 0;
  for (int i = 0; i < move_start[1]; i++) {
    make_move(i);
    if (move_was_legal()) legal[n++] = i;
    unmake_move();
  }
  return n;
}

int occurrences() {
  int n = 0;
  const int first = game_ply - fifty_clock > 0 ? game_ply - fifty_clock : 0;
  for (int i = first; i < game_ply; i++)
    if (undo_stack[i].hash == hash_key) n++;
  return n;
}

bool no_mating_material() {
  return white_pawns + black_pawns == 0 && white_material <= material_value[BISHOP] &&
         black_material <= material_value[BISHOP];
}

// Searches the position with the node budget; the move's slot is 0.
ThinkResult search_move() {
  SearchLimits limits;
  limits.depth = MAX_ITERATIONS;
  limits.two_move_book = test_mode == 0;
  line_score = 0;
  ThinkResult r = think(limits);
  if (!r.from_book) r.score = line_score;
  return r;
}

// The quiet test: not in check and the capture search stands on the
// static value.
bool quiet_position() {
  if (to_move_in_check()) return false;
  ply = 0;
  const int stat = evaluate(-INFINITE_SCORE, INFINITE_SCORE);
  const uint64_t saved = nodes;
  nodes = 1;  // away from a poll
  stop_search = 0;  // the last search may have stopped at its budget
  const int q = quiesce(-INFINITE_SCORE, INFINITE_SCORE, -1);
  nodes = saved;
  return q == stat;
}

struct GameRecord {
  std::vector<std::string> positions;
  double result = 0.5;  // for White
};

// Plays game g; false when its opening was thrown away too often.
bool play_game(int g, const SelfplayOptions& o, GameRecord& rec) {
  Random rng{o.seed * 1000003ULL + static_cast<uint64_t>(g)};
  static int legal[MOVE_LIST_SIZE];
  for (int attempt = 0; attempt < 20; attempt++) {
    init_game_state();
    clear_hash_tables();
    rec.positions.clear();
    const bool book = g % 2 == 0;
    test_mode = book ? 0 : 1;
    own_book = book ? 1 : 0;
    const int random_plies = 4 + static_cast<int>(rng.next() % 5) + (book ? 0 : 2);
    bool dead = false;
    for (int p = 0; p < random_plies + (book ? 2 : 0); p++) {
      if (book && p < 2) {
        const ThinkResult r = search_move();
        if (r.outcome != THINK_MOVE) {
          dead = true;
          break;
        }
        make_move(r.slot);
        continue;
      }
      const int n = legal_root_moves(legal);
      if (n == 0) {
        dead = true;
        break;
      }
      make_move(legal[rng.next() % static_cast<uint64_t>(n)]);
    }
    test_mode = 1;
    own_book = 0;
    if (dead) continue;
    const ThinkResult first = search_move();
    if (first.outcome != THINK_MOVE || first.score > OPENING_SCORE || first.score < -OPENING_SCORE) continue;

    int win_run = 0, win_side = 0;
    bool mate_seen = false;
    for (;;) {
      if (fifty_clock >= 100 || occurrences() >= 2 || no_mating_material() || game_ply >= MAX_GAME_PLIES) {
        rec.result = 0.5;
        return true;
      }
      const bool quiet = !mate_seen && game_ply >= DROP_PLIES && fifty_clock < 80 && quiet_position();
      char fen[128];
      if (quiet) write_fen(fen, 1);
      const ThinkResult r = search_move();
      if (r.outcome == THINK_NO_LEGAL_MOVE) {
        rec.result = to_move_in_check() ? (side == WHITE ? 0.0 : 1.0) : 0.5;
        return true;
      }
      if (r.outcome != THINK_MOVE) {
        rec.result = 0.5;
        return true;
      }
      if (is_mate_score(r.score)) mate_seen = true;
      if (quiet && !mate_seen) {
        // The FEN's four fields, then the castled flags.
        char line[160];
        char* cut = fen + std::strlen(fen) - 4;  // " 0 1"
        *cut = 0;
        std::snprintf(line, sizeof line, "%s %d%d", fen, white_castled, black_castled);
        rec.positions.push_back(line);
      }
      const int white_view = side == WHITE ? r.score : -r.score;
      const int sign = white_view >= WIN_SCORE ? 1 : white_view <= -WIN_SCORE ? -1 : 0;
      if (sign != 0 && sign == win_side)
        win_run++;
      else
        win_run = sign != 0 ? 1 : 0;
      win_side = sign;
      if (win_run >= WIN_PLIES) {
        rec.result = sign > 0 ? 1.0 : 0.0;
        return true;
      }
      make_move(r.slot);
    }
  }
  return false;
}

int worker(int j, const SelfplayOptions& o) {
  // A small table: it is cleared before every game.
  tt_entries = uint64_t{16} * 1024 * 1024 / sizeof(TTEntry);
  init_engine();
  node_budget = o.nodes;
  think_hooks = ThinkHooks{};
  think_hooks.poll = stop_at_budget;
  think_hooks.best_line = note_line;
  think_hooks.short_iterations = true;
  const std::string base = std::string(o.out) + ".part" + std::to_string(j);
  std::FILE* train = std::fopen((base + ".train").c_str(), "w");
  std::FILE* valid = std::fopen((base + ".valid").c_str(), "w");
  if (!train || !valid) {
    std::fprintf(stderr, "selfplay: cannot write %s.*: %s\n", base.c_str(), std::strerror(errno));
    return 1;
  }
  GameRecord rec;
  long positions = 0, played = 0;
  for (int g = j; g < o.games; g += o.jobs) {
    if (!play_game(g, o, rec)) continue;
    played++;
    std::FILE* f = g % 10 == 9 ? valid : train;
    const char* result = rec.result == 1.0 ? "1" : rec.result == 0.0 ? "0" : "0.5";
    for (const std::string& p : rec.positions) std::fprintf(f, "%s %s\n", p.c_str(), result);
    positions += static_cast<long>(rec.positions.size());
    if (played % 200 == 0) {
      std::fprintf(stderr, "selfplay worker %d: %ld games, %ld positions\n", j, played, positions);
      std::fflush(train);
      std::fflush(valid);
    }
  }
  std::fclose(train);
  std::fclose(valid);
  std::fprintf(stderr, "selfplay worker %d: done, %ld games, %ld positions\n", j, played, positions);
  free_tables();
  return 0;
}

bool append_file(const std::string& from, std::FILE* to) {
  std::FILE* f = std::fopen(from.c_str(), "r");
  if (!f) return false;
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) std::fwrite(buf, 1, n, to);
  std::fclose(f);
  std::remove(from.c_str());
  return true;
}

const char* const usage =
    "usage: zanquira selfplay OUT [--games N] [--jobs J] [--nodes N] [--seed S]\n"
    "writes OUT.train and OUT.valid (every tenth game)\n";

}  // namespace

int selfplay_tool(int argc, char** argv) {
  SelfplayOptions o;
  long long games = o.games, jobs = o.jobs, move_nodes = o.nodes, seed = static_cast<long long>(o.seed);
  const CommandWord words[] = {
      text_in_place(&o.out),
      number_option("--games", &games, 1, 100000000, "a whole number of games from %lld to %lld"),
      number_option("--jobs", &jobs, 1, 64, "a whole number of processes from %lld to %lld"),
      number_option("--nodes", &move_nodes, 1, 100000000, "a whole number of nodes from %lld to %lld"),
      number_option("--seed", &seed, 1, 100000000, "a whole number from %lld to %lld"),
  };
  if (const int status = read_command_line(argc, argv, words, sizeof words / sizeof words[0], usage)) return status;
  o.games = static_cast<int>(games);
  o.jobs = static_cast<int>(jobs);
  o.nodes = static_cast<long>(move_nodes);
  o.seed = static_cast<unsigned long long>(seed);
  std::fflush(stdout);
  std::vector<pid_t> children;
  for (int j = 0; j < o.jobs; j++) {
    const pid_t pid = fork();
    if (pid == 0) _exit(worker(j, o));
    if (pid < 0) {
      std::fprintf(stderr, "selfplay: fork: %s\n", std::strerror(errno));
      return 1;
    }
    children.push_back(pid);
  }
  int failed = 0;
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed++;
  }
  const std::string out = o.out;
  std::FILE* train = std::fopen((out + ".train").c_str(), "w");
  std::FILE* valid = std::fopen((out + ".valid").c_str(), "w");
  if (!train || !valid) {
    std::fprintf(stderr, "selfplay: cannot write %s.train/.valid\n", o.out);
    return 1;
  }
  for (int j = 0; j < o.jobs; j++) {
    const std::string base = out + ".part" + std::to_string(j);
    append_file(base + ".train", train);
    append_file(base + ".valid", valid);
  }
  std::fclose(train);
  std::fclose(valid);
  return failed ? 1 : 0;
}

bool read_data_line(const char* line, double* result) {
  // Four FEN fields, the flags, the result.
  const char* p = line;
  for (int field = 0; field < 4; field++) {
    p = std::strchr(p, ' ');
    if (!p) return false;
    p++;
  }
  char fen[128];
  const size_t len = static_cast<size_t>(p - line);
  if (len >= sizeof fen || p[0] < '0' || p[0] > '1' || p[1] < '0' || p[1] > '1' || p[2] != ' ') return false;
  std::memcpy(fen, line, len);
  fen[len] = 0;
  if (!read_fen(fen)) return false;
  white_castled = static_cast<unsigned char>(p[0] - '0');
  black_castled = static_cast<unsigned char>(p[1] - '0');
  *result = std::strtod(p + 3, nullptr);
  return true;
}

}  // namespace zq
