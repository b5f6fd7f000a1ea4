// The self-play data generator. Each worker is a process of its own (the
// search's state is one per process), playing every J-th game with a fixed
// number of nodes a move, so that the games do not depend on the load of
// the machine. A game starts from the built-in book (every other game) and
// a few random legal plies; its quiet positions are written with its result.
// The binary format writes every searched position whose chosen move is
// quiet, with the search's score, as 32-byte records (tools/train_record.h);
// such a run is resumable, each worker noting after every game how far its
// part file is good.
#include "tools/selfplay.h"

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <csignal>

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
#include "core/style.h"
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
#include "tools/train_record.h"

namespace zq {

namespace {

constexpr int DROP_PLIES = 16;        // positions before this ply are the opening's, not written
constexpr int MAX_GAME_PLIES = 400;   // a game this long is scored a draw
constexpr int WIN_SCORE = 1000;       // both sides' searches beyond this for WIN_PLIES: the game is decided
constexpr int WIN_PLIES = 4;
constexpr int OPENING_SCORE = 250;    // an opening searched beyond this is thrown away and drawn again

// What a run writes: the tuner's text, the trainer's binary records, or
// those records with each one's FEN, score and result beside them (OUT.fen,
// a line each, for checking a reader).
enum class DataFormat { text, bin, check };

struct SelfplayOptions {
  const char* out = nullptr;
  int games = 1000;
  int jobs = 1;
  long nodes = 8192;
  int depth = MAX_ITERATIONS;  // iterations a move, within the node budget
  unsigned long long seed = 1;
  DataFormat format = DataFormat::text;
};

long node_budget = 0;  // nodes a move of this worker's searches (the search looks every POLL_INTERVAL nodes)
int depth_budget = MAX_ITERATIONS;  // iterations a move of this worker's searches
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
  limits.depth = depth_budget;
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
  std::vector<unsigned char> records;  // the binary records, TRAIN_RECORD_SIZE bytes each
  std::vector<std::string> fens;       // with DataFormat::check: each record's FEN and score
  double result = 0.5;  // for White
};

// The chosen move neither takes nor promotes.
bool quiet_move(int slot) { return move_list[slot].captured == 0 && move_list[slot].promotion == 0; }

// Plays game g; false when its opening was thrown away too often.
bool play_game(int g, const SelfplayOptions& o, GameRecord& rec) {
  Random rng{o.seed * 1000003ULL + static_cast<uint64_t>(g)};
  // A binary run's book choices follow from the game's seed too, not from
  // the games its worker played before (a resumed worker has played none).
  if (o.format != DataFormat::text) book_random.state = rng.next();
  static int legal[MOVE_LIST_SIZE];
  for (int attempt = 0; attempt < 20; attempt++) {
    init_game_state();
    clear_hash_tables();
    rec.positions.clear();
    rec.records.clear();
    rec.fens.clear();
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
      const bool quiet = o.format == DataFormat::text && !mate_seen && game_ply >= DROP_PLIES && fifty_clock < 80 && quiet_position();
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
      if (o.format != DataFormat::text && !is_mate_score(r.score) && quiet_move(r.slot) && !to_move_in_check()) {
        const size_t at = rec.records.size();
        rec.records.resize(at + TRAIN_RECORD_SIZE);
        pack_train_record(r.score, &rec.records[at]);
        if (o.format == DataFormat::check) {
          char text[FEN_TEXT_SIZE];
          write_fen(text, game_ply / 2 + 1);
          rec.fens.push_back(std::string(text) + " " + std::to_string(r.score));
        }
      }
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

// Sets up a worker's engine: its tables and the hooks of its searches.
void start_worker(const SelfplayOptions& o) {
  // A small table: it is cleared before every game.
  tt_entries = uint64_t{16} * 1024 * 1024 / sizeof(TTEntry);
  init_engine();
  node_budget = o.nodes;
  depth_budget = o.depth;
  think_hooks = ThinkHooks{};
  think_hooks.poll = stop_at_budget;
  think_hooks.best_line = note_line;
  think_hooks.short_iterations = true;
}

int worker(int j, const SelfplayOptions& o) {
  start_worker(o);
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

// A binary worker's progress as its state file (OUT.partJ.state) keeps it,
// after the run's arguments: the next game to play, the games kept, their
// positions and the good lengths of its part files. A stopped run cuts its
// part files back to those lengths and goes on from that game.
struct PartState {
  long next = 0, played = 0, positions = 0, bytes = 0, fen_bytes = 0;
};

std::string run_arguments(const SelfplayOptions& o) {
  char t[256];
  std::snprintf(t, sizeof t, "style %s format %s games %d jobs %d nodes %ld depth %d seed %llu",
                style_name(play_style), o.format == DataFormat::check ? "check" : "bin", o.games, o.jobs, o.nodes,
                o.depth, o.seed);
  return t;
}

std::string part_base(const SelfplayOptions& o, int j) { return std::string(o.out) + ".part" + std::to_string(j); }

// 1 with *s read, 0 when there is no state file, -1 when it is another
// run's or no state file.
int read_state(const std::string& path, const std::string& args, PartState* s) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return 0;
  char line[512];
  const bool got = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  const size_t n = args.size();
  if (!got || std::strncmp(line, args.c_str(), n) != 0 ||
      std::sscanf(line + n, " next %ld played %ld positions %ld bytes %ld fen %ld", &s->next, &s->played,
                  &s->positions, &s->bytes, &s->fen_bytes) != 5)
    return -1;
  return 1;
}

// Replaces the state file whole (a new file renamed over the old), so that
// a run stopped at any point leaves the old state or the new one.
bool write_state(const std::string& path, const std::string& args, const PartState& s) {
  const std::string fresh = path + ".new";
  std::FILE* f = std::fopen(fresh.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "%s next %ld played %ld positions %ld bytes %ld fen %ld\n", args.c_str(), s.next, s.played,
               s.positions, s.bytes, s.fen_bytes);
  return std::fclose(f) == 0 && std::rename(fresh.c_str(), path.c_str()) == 0;
}

// Opens a part file: a new one, or an old one cut back to its good length.
std::FILE* open_part(const std::string& path, bool resumed, long good) {
  if (resumed && truncate(path.c_str(), good) != 0) return nullptr;
  return std::fopen(path.c_str(), resumed ? "ab" : "wb");
}

int binary_worker(int j, const SelfplayOptions& o) {
  start_worker(o);
  const std::string base = part_base(o, j), args = run_arguments(o);
  PartState st;
  const int known = read_state(base + ".state", args, &st);
  if (known < 0) {
    std::fprintf(stderr, "selfplay: %s.state is another run's: give that run's arguments or remove its part files\n",
                 base.c_str());
    return 1;
  }
  if (known == 0) st.next = j;
  const bool check = o.format == DataFormat::check;
  std::FILE* bin = open_part(base + ".bin", known > 0, st.bytes);
  std::FILE* fens = check ? open_part(base + ".fen", known > 0, st.fen_bytes) : nullptr;
  if (!bin || (check && !fens)) {
    std::fprintf(stderr, "selfplay: cannot write %s.*: %s\n", base.c_str(), std::strerror(errno));
    return 1;
  }
  GameRecord rec;
  for (long g = st.next; g < o.games; g += o.jobs) {
    if (play_game(static_cast<int>(g), o, rec)) {
      const size_t n = rec.records.size() / TRAIN_RECORD_SIZE;
      for (size_t i = 0; i < n; i++) {
        unsigned char* r = &rec.records[i * TRAIN_RECORD_SIZE];
        set_record_result(r, rec.result);
        if (check) {
          const int w = std::fprintf(fens, "%s %d\n", rec.fens[i].c_str(), static_cast<signed char>(r[28]));
          st.fen_bytes += w > 0 ? w : 0;
        }
      }
      std::fwrite(rec.records.data(), 1, rec.records.size(), bin);
      st.bytes += static_cast<long>(rec.records.size());
      st.positions += static_cast<long>(n);
      st.played++;
    }
    st.next = g + o.jobs;
    if (std::fflush(bin) != 0 || (fens && std::fflush(fens) != 0) || !write_state(base + ".state", args, st)) {
      std::fprintf(stderr, "selfplay: cannot write %s.*: %s\n", base.c_str(), std::strerror(errno));
      return 1;
    }
  }
  std::fclose(bin);
  if (fens) std::fclose(fens);
  free_tables();
  return 0;
}

double seconds_now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The workers' progress summed from their state files.
struct RunProgress {
  long games = 0;      // games finished (kept or thrown away)
  long positions = 0;  // records written
};
RunProgress run_progress(const SelfplayOptions& o) {
  RunProgress p;
  const std::string args = run_arguments(o);
  for (int j = 0; j < o.jobs; j++) {
    PartState s;
    if (read_state(part_base(o, j) + ".state", args, &s) <= 0) continue;
    p.games += s.next > j ? (s.next - j + o.jobs - 1) / o.jobs : 0;
    p.positions += s.positions;
  }
  return p;
}

void print_progress(const SelfplayOptions& o, const RunProgress& now, const RunProgress& at_start, double elapsed,
                    bool last) {
  const double rate = elapsed > 0 ? static_cast<double>(now.positions - at_start.positions) / elapsed : 0;
  const long played = now.games - at_start.games;
  char left[32] = "-";
  if (played > 0) {
    const long s = static_cast<long>(elapsed * static_cast<double>(o.games - now.games) / static_cast<double>(played));
    std::snprintf(left, sizeof left, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  }
  std::fprintf(stderr, "%sselfplay: %ld positions, %.0f a second, games %ld/%d, %s left%s",
               isatty(2) ? "\r" : "", now.positions, rate, now.games, o.games, left,
               isatty(2) && !last ? "   " : "\n");
  std::fflush(stderr);
}

// Concatenates the part files named base + suffix of every job into OUT +
// suffix, through a new file renamed in place.
bool join_parts(const SelfplayOptions& o, const char* suffix);

// The binary run: the workers, the progress line while they play, then the
// part files joined into OUT.bin (and OUT.fen).
int binary_run(const SelfplayOptions& o) {
  const std::string out = o.out;
  struct stat st {};
  if (stat((out + ".bin").c_str(), &st) == 0 && stat((part_base(o, 0) + ".state").c_str(), &st) != 0) {
    std::fprintf(stderr, "selfplay: %s.bin is there already: remove it to make it again\n", o.out);
    return 1;
  }
  // Every worker's state is this run's, or none yet: a run of other
  // arguments is refused before any worker starts on a part file.
  PartState ignored;
  for (int j = 0; j < o.jobs; j++)
    if (read_state(part_base(o, j) + ".state", run_arguments(o), &ignored) < 0) {
      std::fprintf(stderr, "selfplay: %s.state is another run's: give that run's arguments or remove its part files\n",
                   part_base(o, j).c_str());
      return 1;
    }
  const RunProgress at_start = run_progress(o);
  const double start = seconds_now();
  std::fflush(stdout);
  const pid_t parent = getpid();
  int alive = 0, failed = 0;
  for (int j = 0; j < o.jobs; j++) {
    const pid_t pid = fork();
    if (pid == 0) {
      // A worker ends with the run: a stopped run leaves no game playing.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(1);
      _exit(binary_worker(j, o));
    }
    if (pid < 0) {
      std::fprintf(stderr, "selfplay: fork: %s\n", std::strerror(errno));
      return 1;
    }
    alive++;
  }
  double shown = 0;
  const double every = isatty(2) ? 1 : 30;
  while (alive > 0) {
    int status = 0;
    const pid_t pid = waitpid(-1, &status, WNOHANG);
    if (pid > 0) {
      alive--;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed++;
      continue;
    }
    usleep(200000);
    const double elapsed = seconds_now() - start;
    if (elapsed - shown >= every) {
      print_progress(o, run_progress(o), at_start, elapsed, false);
      shown = elapsed;
    }
  }
  print_progress(o, run_progress(o), at_start, seconds_now() - start, true);
  if (failed) return 1;
  if (!join_parts(o, ".bin") || (o.format == DataFormat::check && !join_parts(o, ".fen"))) {
    std::fprintf(stderr, "selfplay: cannot write %s: %s\n", o.out, std::strerror(errno));
    return 1;
  }
  for (int j = 0; j < o.jobs; j++) {
    std::remove((part_base(o, j) + ".bin").c_str());
    std::remove((part_base(o, j) + ".fen").c_str());
    std::remove((part_base(o, j) + ".state").c_str());
  }
  return 0;
}

bool copy_file(const std::string& from, std::FILE* to) {
  std::FILE* f = std::fopen(from.c_str(), "rb");
  if (!f) return false;
  static char buf[1 << 16];
  size_t n;
  bool ok = true;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) ok = ok && std::fwrite(buf, 1, n, to) == n;
  std::fclose(f);
  return ok;
}

bool join_parts(const SelfplayOptions& o, const char* suffix) {
  const std::string to = std::string(o.out) + suffix, fresh = to + ".new";
  std::FILE* f = std::fopen(fresh.c_str(), "wb");
  if (!f) return false;
  bool ok = true;
  for (int j = 0; j < o.jobs && ok; j++) ok = copy_file(part_base(o, j) + suffix, f);
  return std::fclose(f) == 0 && ok && std::rename(fresh.c_str(), to.c_str()) == 0;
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
    "usage: zanquira selfplay OUT [--games N] [--jobs J] [--nodes N] [--depth D] [--seed S]\n"
    "       [--format text|bin|check]\n"
    "writes OUT.train and OUT.valid (every tenth game), or with --format bin\n"
    "OUT.bin (32-byte records; check: OUT.fen beside it)\n";

bool parse_format(const char* text, DataFormat* format) {
  if (!text) return false;
  if (!std::strcmp(text, "text")) *format = DataFormat::text;
  else if (!std::strcmp(text, "bin")) *format = DataFormat::bin;
  else if (!std::strcmp(text, "check")) *format = DataFormat::check;
  else return false;
  return true;
}

bool known_format(const char* text) {
  DataFormat ignored;
  return parse_format(text, &ignored);
}

}  // namespace

int selfplay_tool(int argc, char** argv) {
  SelfplayOptions o;
  long long games = o.games, jobs = o.jobs, move_nodes = o.nodes, depth = o.depth, seed = static_cast<long long>(o.seed);
  const char* format = "text";
  const CommandWord words[] = {
      text_in_place(&o.out),
      number_option("--games", &games, 1, 100000000, "a whole number of games from %lld to %lld"),
      number_option("--jobs", &jobs, 1, 64, "a whole number of processes from %lld to %lld"),
      number_option("--nodes", &move_nodes, 1, 100000000, "a whole number of nodes from %lld to %lld"),
      number_option("--depth", &depth, 1, MAX_ITERATIONS, "a whole number of iterations from %lld to %lld"),
      number_option("--seed", &seed, 1, 100000000, "a whole number from %lld to %lld"),
      text_option("--format", &format, "text, bin or check", known_format),
  };
  if (const int status = read_command_line(argc, argv, words, sizeof words / sizeof words[0], usage)) return status;
  o.games = static_cast<int>(games);
  o.jobs = static_cast<int>(jobs);
  o.nodes = static_cast<long>(move_nodes);
  o.depth = static_cast<int>(depth);
  o.seed = static_cast<unsigned long long>(seed);
  parse_format(format, &o.format);
  if (o.format != DataFormat::text) return binary_run(o);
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
