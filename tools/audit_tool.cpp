// "zanquira audit DEPTH FILE": the pruning audit over a set of positions
// (search/audit.h). Exists only in the audit build.
#include "tools/audit_tool.h"

#ifdef ZQ_AUDIT

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/fen.h"
#include "core/init.h"
#include "core/position.h"
#include "core/style.h"
#include "search/audit.h"
#include "search/memory.h"
#include "search/start_up.h"
#include "search/think.h"
#include "search/threads.h"
#include "protocol/search_limits.h"
#include "core/game_settings.h"
#include "tools/command_line.h"

namespace zq {

namespace {

// Searches position after position from a file and turns the counters gathered on the way into
// printed tables. audit_tool installs iteration_ended as a think hook, which stores the running
// node count at the end of an iteration in iteration_nodes; after each search the loop folds that
// array into sums per depth. The array is the only link between hook and loop, so it is zeroed
// before every search. The audit counters are cleared once, before the loop, and so add up over
// all positions until the report reads them.
const char* const audit_usage = "usage: zanquira audit DEPTH FILE.epd [--every K] [--limit N]\n";
constexpr int AUDIT_MAX_DEPTH = 40;
constexpr int AUDIT_MAX_POSITIONS = 1000;

uint64_t iteration_nodes[AUDIT_MAX_DEPTH + 1];  // this position's nodes when each iteration ended, verifications left out

void iteration_ended(int depth, int) {
  // The stored count is cumulative, covering this iteration and the ones before it. The bounds
  // keep a depth outside 0 to AUDIT_MAX_DEPTH from writing past the array, while audit_iteration
  // moves on to the next depth in any case.
  if (depth >= 0 && depth <= AUDIT_MAX_DEPTH) iteration_nodes[depth] = nodes - audit_verify_nodes;
  audit_iteration = depth + 1;
}

}  // namespace

int audit_tool(int argc, char** argv) {
  long long depth = 0, every = 16, limit = AUDIT_MAX_POSITIONS;
  const char* file = nullptr;
  const CommandWord words[] = {
      number_in_place(&depth, 1, AUDIT_MAX_DEPTH, "a depth from %lld to %lld", true),
      text_in_place(&file),
      number_option("--every", &every, 0, 1000000, "a number from %lld to %lld"),
      number_option("--limit", &limit, 1, AUDIT_MAX_POSITIONS, "a number from %lld to %lld"),
  };
  if (const int status = read_command_line(argc, argv, words, 4, audit_usage)) return status;
  // The reader can succeed without a file word, so its absence is caught here and ends with the
  // status for a bad argument.
  if (!file) {
    std::fputs(audit_usage, stderr);
    return 2;
  }
  std::FILE* in = std::fopen(file, "r");
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", file);
    return 1;
  }

  init_engine();
  bench_mode = 1;
  audit_every = static_cast<int>(every);
  audit_clear();
  // Starting from an empty set means that no other hook runs during the audit; the previous set is
  // put back after the loop.
  const ThinkHooks kept = think_hooks;
  think_hooks = ThinkHooks{};
  think_hooks.iteration_finished = iteration_ended;

  // Per iteration: the sum of log nodes to finish it, and the positions that finished it.
  double log_nodes[AUDIT_MAX_DEPTH + 1] = {};
  // Counted for each depth separately, because a position whose search stops early must not weigh
  // on the mean of depths it never finished.
  int finished[AUDIT_MAX_DEPTH + 1] = {};
  uint64_t all_nodes = 0;
  int positions = 0;
  char line[1024];
  // The limit counts accepted positions, not lines: blank or refused lines use up none of it.
  while (positions < limit && std::fgets(line, sizeof line, in)) {
    // The board, side, castling and en-passant fields; the operations after them are not read.
    char fen[256] = {};
    int fields = 0;
    size_t n = 0;
    // Copying stops at the fourth space, so "8/8/8/8/8/8/8/K1k5 w - - bm Kb1;" leaves
    // "8/8/8/8/8/8/8/K1k5 w - -". Every space counts, so a doubled one uses up a field. The test
    // on n keeps the last byte zero, which ends the string.
    for (const char* p = line; *p && *p != '\n' && fields < 4; p++) {
      if (*p == ' ' && ++fields == 4) break;
      if (n + 1 < sizeof fen) fen[n++] = *p;
    }
    if (n == 0 || !parse_fen(fen)) continue;
    positions++;
    // Without clearing, node counts would depend on which positions came earlier in the file.
    clear_hash_tables();
    clear_move_memories();
    audit_new_position();
    // A depth this search does not finish must read 0, not the count left by the previous
    // position.
    std::memset(iteration_nodes, 0, sizeof iteration_nodes);
    max_depth = static_cast<int>(depth);
    time_limit_ms = NO_TIME_LIMIT;
    // The running total of verification nodes is set aside so that the subtractions here and in
    // iteration_ended remove only this position's share. With 500 from before and a search of 1030
    // nodes, 30 of them verifications, all_nodes gains 1000 and the total becomes 530.
    const uint64_t verify_before = audit_verify_nodes;
    audit_verify_nodes = 0;
    think(settings_limits(current_settings()));
    all_nodes += nodes - audit_verify_nodes;
    audit_verify_nodes += verify_before;
    // Summing logarithms prepares a geometric mean, which keeps one huge position from dominating.
    // The test for 0 skips unfinished depths and keeps log away from 0.
    for (int d = 1; d <= depth; d++)
      if (iteration_nodes[d] > 0) {
        log_nodes[d] += std::log(static_cast<double>(iteration_nodes[d]));
        finished[d]++;
      }
  }
  std::fclose(in);
  think_hooks = kept;
  bench_mode = 0;

  std::printf("style %s, %d positions of %s, depth %lld, one act in %lld verified\n", style_name(play_style),
              positions, file, depth, every);
  std::printf("nodes %llu (verifications %llu more)\n\n", static_cast<unsigned long long>(all_nodes),
              static_cast<unsigned long long>(audit_verify_nodes));
  std::printf("%-22s %12s %10s %9s %8s %8s\n", "step (* shadow)", "acts", "per 1000", "checked", "wrong", "error %");
  for (int s = 0; s < AUDIT_STEPS; s++) {
    const AuditCount& c = audit_count[s];
    // The two rates have different bases: acts are set against all nodes outside verification,
    // errors against checked acts only. 200 acts in 50000 nodes print 4.00 per 1000, and 3 wrong
    // out of 12 checked print 25.0 %.
    std::printf("%-22s %12llu %10.2f %9llu %8llu %8.1f\n", audit_step_name(s), static_cast<unsigned long long>(c.acts),
                all_nodes ? 1000.0 * static_cast<double>(c.acts) / static_cast<double>(all_nodes) : 0.0,
                static_cast<unsigned long long>(c.checked), static_cast<unsigned long long>(c.wrong),
                c.checked ? 100.0 * static_cast<double>(c.wrong) / static_cast<double>(c.checked) : 0.0);
  }
  std::printf("\n%-9s %14s %8s %9s\n", "iteration", "nodes (geo)", "EBF", "positions");
  double last = 0;
  for (int d = 1; d <= depth; d++) {
    if (!finished[d]) continue;
    // The geometric mean: 100 and 10000 nodes give 1000, not 5050. EBF divides it by the mean of
    // the last depth printed, so it compares cumulative counts, and the first row shows 0.00 for
    // want of a predecessor.
    const double g = std::exp(log_nodes[d] / finished[d]);
    std::printf("%-9d %14.0f %8.2f %9d\n", d, g, last > 0 ? g / last : 0.0, finished[d]);
    last = g;
  }
  const AuditEval& e = audit_eval;
  auto mean = [](double sum, uint64_t n) { return n ? sum / static_cast<double>(n) : 0.0; };
  std::printf("\nstatic evaluation at %llu nodes: slot two plies up another position's %.1f %%, improving %.1f %%\n",
              static_cast<unsigned long long>(e.nodes), 100.0 * mean(static_cast<double>(e.stale), e.nodes),
              100.0 * mean(static_cast<double>(e.improving), e.nodes));
  std::printf("  of those, that position was in check: %.1f %%\n", 100.0 * mean(static_cast<double>(e.stale_in_check), e.nodes));
  std::printf("  of those, the slot of the other side's position one or three plies up (a pass between): %.1f %%\n",
              100.0 * mean(static_cast<double>(e.stale_flipped), e.nodes));
  if (e.four_back || e.none_known)
    std::printf("  past a check, the slot four plies up read: %.1f %%, neither known (improving): %.1f %%\n",
                100.0 * mean(static_cast<double>(e.four_back), e.nodes),
                100.0 * mean(static_cast<double>(e.none_known), e.nodes));
  std::printf("  mean |eval - eval two plies up| %.1f cp (%llu nodes)\n", mean(e.swing_two, e.swing_two_n),
              static_cast<unsigned long long>(e.swing_two_n));
  // The sum measures a swing when scores are given for the side to move: 30 before the pass and
  // -30 after it make 0. These means and the buckets below share null_swing_n as their base.
  std::printf("  mean |eval + eval after a pass| %.1f cp, |quiescence - eval| %.1f cp (signed %+.1f), %llu nodes\n",
              mean(e.null_swing, e.null_swing_n), mean(e.quiet_gap, e.null_swing_n),
              mean(e.quiet_gap_signed, e.null_swing_n), static_cast<unsigned long long>(e.null_swing_n));
  std::printf("  |quiescence - eval|: 0 %.0f %%, <50 %.0f %%, <100 %.0f %%, <200 %.0f %%, <400 %.0f %%, more %.0f %%\n",
              100.0 * mean(static_cast<double>(e.gap_bucket[0]), e.null_swing_n),
              100.0 * mean(static_cast<double>(e.gap_bucket[1]), e.null_swing_n),
              100.0 * mean(static_cast<double>(e.gap_bucket[2]), e.null_swing_n),
              100.0 * mean(static_cast<double>(e.gap_bucket[3]), e.null_swing_n),
              100.0 * mean(static_cast<double>(e.gap_bucket[4]), e.null_swing_n),
              100.0 * mean(static_cast<double>(e.gap_bucket[5]), e.null_swing_n));
  // The base is a sixteenth of the nodes, whatever --every says: 1600 nodes give 100. Below 16
  // nodes the division yields 0 and 1 takes its place.
  std::printf("  lazy exit: the window changed the value at %.1f %% of them, by %.1f cp on average\n",
              100.0 * mean(static_cast<double>(e.lazy_differs), e.nodes / 16 ? e.nodes / 16 : 1),
              mean(e.lazy_gap, e.nodes / 16 ? e.nodes / 16 : 1));
  std::printf("exact nodes (ply 2-8) also searched the iteration before: %llu; best move cut there: %llu (%.2f %%)\n",
              static_cast<unsigned long long>(audit_revisit.exact_nodes),
              static_cast<unsigned long long>(audit_revisit.was_cut),
              100.0 * mean(static_cast<double>(audit_revisit.was_cut), audit_revisit.exact_nodes));
  std::fflush(stdout);
  free_tables();
  return 0;
}

}  // namespace zq

#endif
