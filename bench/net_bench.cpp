// The net's costs: one evaluation from accumulators already up to date
// (the output layer), one accumulator update (a quiet move: a man leaves a
// square and arrives on another, both views) and one full refresh, in
// nanoseconds, with the kernels in force and the portable ones.
#include <sys/time.h>

#include <cstdint>
#include <cstdio>

#include "core/fen.h"
#include "core/init.h"
#include "core/position.h"
#include "eval/net.h"
#include "eval/net_accumulator.h"
#include "eval/net_kernels.h"
#include "search/start_up.h"

namespace {

using namespace zq;

double now_ns() {
  timeval tv;
  gettimeofday(&tv, nullptr);
  return tv.tv_sec * 1e9 + tv.tv_usec * 1e3;
}

volatile int64_t sink = 0;

void measure(const NetKernels& k) {
  alignas(32) static int16_t acc[2][NET_MAX_HIDDEN], next[2][NET_MAX_HIDDEN];
  const int h = net.hidden;
  const int16_t* bias = net.ft_bias.data();
  const int16_t* add[1] = {&net.ft_weight[static_cast<size_t>(net_input(0, 0, 2, 21)) * h]};
  const int16_t* sub[1] = {&net.ft_weight[static_cast<size_t>(net_input(0, 0, 2, 6)) * h]};
  k.update(acc[0], bias, add, 1, sub, 1, h);
  k.update(acc[1], bias, sub, 1, add, 1, h);
  constexpr int N = 2000000;
  double t = now_ns();
  for (int i = 0; i < N; i++) {
    k.update(next[0], acc[i & 1], add, 1, sub, 1, h);
    k.update(next[1], acc[1 - (i & 1)], add, 1, sub, 1, h);
    sink += next[0][i & 15];
  }
  const double update = (now_ns() - t) / N;
  t = now_ns();
  for (int i = 0; i < N; i++) sink += k.output(acc[i & 1], acc[1 - (i & 1)], net.out_weight.data(), h);
  const double output = (now_ns() - t) / N;
  constexpr int R = 200000;
  t = now_ns();
  for (int i = 0; i < R; i++) sink += net_evaluate_fresh(k);
  const double refresh = (now_ns() - t) / R;
  std::printf("%-8s update (both views) %6.1f ns, output %6.1f ns, refresh and output %7.1f ns\n", k.name, update,
              output, refresh);
}

}  // namespace

int main() {
  init_engine();
  parse_fen("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R b KQ - 3 8");
  std::printf("net 768 x %d x 1 (%s)\n", net.hidden, net.source.c_str());
  measure(*net_kernels);
  if (net_kernels != &portable_net_kernels) measure(portable_net_kernels);
  return 0;
}
