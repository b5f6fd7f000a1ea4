// Gaviota tablebases: the folders are checked (each exists, holds tables of
// one compression scheme, and a child process can read every table without
// crashing: the library trusts its files), then handed to the library; the
// probes translate the mailbox board into its piece lists.
#include "knowledge/tablebase.h"

#include "core/position.h"
#include "core/score.h"
#include "moves/game_record.h"
#include "moves/make_move.h"
#include "moves/ordering.h"

#ifdef ZQ_GAVIOTA
#include <dirent.h>
#include <gtb-probe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#endif

namespace zq {

// Turns the mailbox board into the library's square and piece lists and turns its answers into
// scores counted from the root. open_tablebases first unloads what is loaded, then scans the
// folders, picks one compression scheme, tests the tables in a child process and loads them in the
// parent. tablebase_men is the shared switch: it is 0 until a load succeeds and again after
// close_library. tablebase_root_slot makes each root move, probes the position after it and takes
// the move back, so the board ends as it began.
int tablebase_men = 0;

#ifndef ZQ_GAVIOTA

bool tablebases_built_in() { return false; }
// Null here does not mean that tables were loaded: it comes back whatever the paths, and
// tablebase_men stays 0.
const char* open_tablebases(const char*, int) { return nullptr; }
bool probe_tablebase(int*, bool) { return false; }
int tablebase_root_slot(int, int*) { return -1; }

#else

namespace {

// Such scores still fall as the distance grows, so a shorter win ranks above a longer one.
constexpr int DTM_BEYOND = 30000;  // a win too long for a mate score scores this less its plies

const char** library_paths = nullptr;  // the folder list handed to the library, or null
std::string folder_text;               // the folders of library_paths, one string
// open_tablebases returns a pointer into this buffer, so a later refusal overwrites the text an
// earlier call returned.
char reason[1024];                     // the last refusal of open_tablebases

struct TableFile {
  std::string name;  // material, as "kqkr"
  int men;
};

// Mailbox squares run from 21 (a1) to 98 (h8), the library's from 0 to 63: e4 is 55, giving (5 -
// 2) * 8 + 5 - 1 = 28.
int tb_square(int sq) { return (sq / 10 - 2) * 8 + sq % 10 - 1; }

int tb_kind(int kind) {
  static const int kinds[7] = {tb_NOPIECE, tb_PAWN, tb_KNIGHT, tb_BISHOP, tb_ROOK, tb_QUEEN, tb_KING};
  return kinds[kind];
}

// Either colour's right is enough, and men standing between king and rook do not matter, since the
// right outlasts them.
bool castling_right() {
  if (board[E1] == KING && square_moves[E1] == 0 &&
      ((board[H1] == ROOK && square_moves[H1] == 0) || (board[A1] == ROOK && square_moves[A1] == 0)))
    return true;
  return board[E8] == -KING && square_moves[E8] == 0 &&
         ((board[H8] == -ROOK && square_moves[H8] == 0) || (board[A8] == -ROOK && square_moves[A8] == 0));
}

// The table files of a folder by compression scheme: found[scheme] counts.
void scan_folder(const std::string& folder, std::vector<TableFile>& tables, int found[5]) {
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  while (const dirent* e = readdir(d)) {
    const char* n = e->d_name;
    const char* dot = std::strstr(n, ".gtb");
    if (!dot || dot == n) continue;
    int scheme = -1;
    if (!std::strcmp(dot, ".gtb")) scheme = tb_UNCOMPRESSED;
    else if (!std::strncmp(dot, ".gtb.cp", 7) && dot[7] >= '1' && dot[7] <= '4' && !dot[8]) scheme = dot[7] - '0';
    if (scheme < 0) continue;
    // For "kqkr.gtb.cp4" the material is "kqkr" and the scheme 4, stored as "kqkr.4"; the last
    // character is read back as the scheme before the test probes.
    std::string material(n, static_cast<size_t>(dot - n));
    bool ok = material.size() >= 3 && material.size() <= 6 && material[0] == 'k';
    for (char c : material) ok = ok && std::strchr("kqrbnp", c);
    if (!ok) continue;
    found[scheme]++;
    tables.push_back(TableFile{material + "." + std::to_string(scheme), static_cast<int>(material.size())});
  }
  closedir(d);
}

// A position with the material of a table name, White to move.
bool probe_sample(const std::string& material) {
  unsigned ws[8], bs[8];
  unsigned char wp[8], bp[8];
  int nw = 0, nb = 0;
  bool black = false;
  for (size_t i = 0; i < material.size(); i++) {
    const char c = material[i];
    // The second k starts Black's men: "kqkr" puts White's king on a1 and queen on d3, Black's
    // king on h8 and rook on d6.
    if (c == 'k' && i > 0) black = true;
    const char* kinds = " pnbrqk";
    const unsigned char kind = static_cast<unsigned char>(std::strchr(kinds, c) - kinds);
    if (!black) {
      ws[nw] = c == 'k' ? static_cast<unsigned>(tb_A1) : static_cast<unsigned>(tb_C3 + nw);
      wp[nw++] = kind;
    } else {
      bs[nb] = c == 'k' ? static_cast<unsigned>(tb_H8) : static_cast<unsigned>(tb_C6 + nb);
      bp[nb++] = kind;
    }
  }
  ws[nw] = bs[nb] = tb_NOSQUARE;
  wp[nw] = bp[nb] = tb_NOPIECE;
  unsigned info = 0, plies = 0;
  return tb_probe_hard(tb_WHITE_TO_MOVE, tb_NOSQUARE, tb_NOCASTLE, ws, bs, wp, bp, &info, &plies) != 0;
}

void close_library() {
  // Non-null library_paths marks the library as open, so a second call does nothing.
  if (!library_paths) return;
  tbcache_done();
  tb_done();
  // The path list is released last, after the cache and the library that was initialised with it.
  library_paths = tbpaths_done(library_paths);
  library_paths = nullptr;
  tablebase_men = 0;
}

const char** make_paths(const std::vector<std::string>& folders) {
  const char** paths = tbpaths_init();
  for (const std::string& f : folders) paths = tbpaths_add(paths, f.c_str());
  return paths;
}

}  // namespace

bool tablebases_built_in() { return true; }

const char* open_tablebases(const char* paths, int cache_mb) {
  close_library();
  if (!paths || !*paths) return nullptr;
  std::vector<std::string> folders;
  std::vector<TableFile> tables;
  int found[5] = {0, 0, 0, 0, 0};
  std::string missing;
  for (const char* p = paths; *p;) {
    const char* end = p;
    while (*end && *end != ';' && *end != ':') end++;
    std::string folder(p, static_cast<size_t>(end - p));
    p = *end ? end + 1 : end;
    // Doubled or trailing separators give empty names, which are skipped.
    if (folder.empty()) continue;
    DIR* d = opendir(folder.c_str());
    if (!d) {
      missing += (missing.empty() ? "" : ", ") + folder;
      continue;
    }
    closedir(d);
    folders.push_back(folder);
    scan_folder(folder, tables, found);
  }
  // The scheme with the most files wins, as tb_init takes just one. The strict comparison leaves
  // CP4 in place on a tie with it.
  int scheme = tb_CP4;
  for (int s = 0; s < 5; s++)
    if (found[s] > found[scheme]) scheme = s;
  if (tables.empty() || found[scheme] == 0) {
    if (!missing.empty())
      std::snprintf(reason, sizeof reason, "Gaviota tablebases: no folder %s, no tables loaded", missing.c_str());
    else
      std::snprintf(reason, sizeof reason, "Gaviota tablebases: no table files in %s", paths);
    return reason;
  }

  // The library reads its files without checking them and may crash on a
  // damaged one: a child process opens them and probes every table first.
  std::fflush(stdout);
  // Output is flushed before the fork so that the child does not inherit a copy of pending text.
  const pid_t child = fork();
  if (child == 0) {
    const char** test_paths = make_paths(folders);
    tb_init(0, scheme, test_paths);
    tbcache_init(1 << 20, 10);
    bool all = true;
    // probe_sample stands before && all, so a failed probe does not stop the later tables from
    // being tried for a crash.
    for (const TableFile& t : tables)
      if (t.name.back() - '0' == scheme) all = probe_sample(t.name.substr(0, t.name.size() - 2)) && all;
    // _exit skips the exit handlers and stream flushing inherited from the parent. Status 3 means
    // that the child survived but some probe failed.
    _exit(all ? 0 : 3);
  }
  int status = 0;
  // Only 0 and 3 are the child's own verdicts. A signal, another status or a failed fork refuses
  // the tables before the parent opens them.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 1 ||
      WEXITSTATUS(status) == 2 || WEXITSTATUS(status) > 3) {
    std::snprintf(reason, sizeof reason, "Gaviota tablebases in %s: a table file is damaged, no tables loaded",
                  paths);
    return reason;
  }
  const bool unreadable = WEXITSTATUS(status) == 3;

  // The child's library state ended with it, so the parent builds its own.
  library_paths = make_paths(folders);
  tb_init(0, scheme, library_paths);
  tbcache_init(static_cast<size_t>(cache_mb < 1 ? 1 : cache_mb) << 20, 10);
  const unsigned available = tb_availability();
  // Each size has two bits and either one is enough: 7 = 1 + 2 + 4 gives 4 men.
  tablebase_men = available & (16 | 32) ? 5 : available & (4 | 8) ? 4 : available & (1 | 2) ? 3 : 0;
  if (tablebase_men == 0) {
    close_library();
    std::snprintf(reason, sizeof reason, "Gaviota tablebases: the tables in %s cannot be read, no tables loaded",
                  paths);
    return reason;
  }
  // From here on a message is only a warning: the library stays open and tablebase_men stays set.
  if (unreadable) {
    std::snprintf(reason, sizeof reason, "Gaviota tablebases in %s: some tables cannot be read", paths);
    return reason;
  }
  if (!missing.empty()) {
    std::snprintf(reason, sizeof reason, "Gaviota tablebases: no folder %s", missing.c_str());
    return reason;
  }
  return nullptr;
}

bool probe_tablebase(int* score, bool soft) {
  // The probes below pass tb_NOCASTLE, so a position with a right would be answered as a different
  // one.
  if (castling_right()) return false;
  unsigned ws[8], bs[8];
  unsigned char wp[8], bp[8];
  int nw = 0, nb = 0;
  for (int sq = A1; sq <= H8; sq++) {
    const int code = board[sq];
    if (code == EMPTY || code == OFFBOARD) continue;
    if (code > 0) {
      // Seven men fill indexes 0 to 6; the eighth entry is kept for the end marker that closes
      // each list.
      if (nw == 7) return false;
      ws[nw] = static_cast<unsigned>(tb_square(sq));
      wp[nw++] = static_cast<unsigned char>(tb_kind(code));
    } else {
      if (nb == 7) return false;
      bs[nb] = static_cast<unsigned>(tb_square(sq));
      bp[nb++] = static_cast<unsigned char>(tb_kind(-code));
    }
  }
  ws[nw] = bs[nb] = tb_NOSQUARE;
  wp[nw] = bp[nb] = tb_NOPIECE;
  const unsigned stm = side == WHITE ? tb_WHITE_TO_MOVE : tb_BLACK_TO_MOVE;
  const unsigned ep = ep_square ? static_cast<unsigned>(tb_square(ep_square)) : static_cast<unsigned>(tb_NOSQUARE);
  unsigned info = 0, plies = 0;
  const int ok = soft ? tb_probe_soft(stm, ep, tb_NOCASTLE, ws, bs, wp, bp, &info, &plies)
                      : tb_probe_hard(stm, ep, tb_NOCASTLE, ws, bs, wp, bp, &info, &plies);
  if (!ok) return false;
  if (info == tb_DRAW) {
    *score = 0;
    return true;
  }
  // Any other answer carries no result, so *score is left untouched.
  if (info != tb_WMATE && info != tb_BMATE) return false;
  // Black to move and a black mate make both comparisons false, hence equal: the mover wins.
  const bool mover_wins = (info == tb_WMATE) == (side == WHITE);
  // Adding ply counts from the root: a mate 9 plies away probed at ply 4 has distance 13.
  const int distance = ply + static_cast<int>(plies);
  const int magnitude = distance < MATE_SCORE - MATE_BOUND ? MATE_SCORE - distance : DTM_BEYOND - distance;
  *score = mover_wins ? magnitude : -magnitude;
  return true;
}

int tablebase_root_slot(int m, int* score) {
  if (tablebase_men == 0) return -1;
  const int on_board = white_pawns + black_pawns + white_pieces + black_pieces + 2;
  int root_score = 0;
  if (on_board > tablebase_men || !probe_tablebase(&root_score, false)) return -1;
  int best = -1, best_value = -INFINITE_SCORE;
  for (int i = 0; i < m; i++) {
    // Picked slots are the illegal root moves, which must not be made here.
    if (move_list[i].score == SCORE_PICKED) continue;
    make_move(i);
    // The engine's own draws first: a repetition and the fifty-move count.
    int v = 0;
    // A draw by the game's own rules needs no probe: v stays 0 and counts as known.
    bool known = true;
    if (!is_repetition() && fifty_clock <= 99) {
      known = probe_tablebase(&v, false);
      // The probe scores for the opponent, now to move, so the sign is turned for the root side.
      v = -v;
    }
    unmake_move();
    // One unknown reply makes the comparison incomplete, so no move is chosen; the move has
    // already been taken back.
    if (!known) return -1;
    // Among equal values the earliest slot is kept.
    if (v > best_value) {
      best_value = v;
      best = i;
    }
  }
  *score = best_value;
  // With no slot left to try this is still -1, and *score holds -INFINITE_SCORE.
  return best;
}

#endif

}  // namespace zq
