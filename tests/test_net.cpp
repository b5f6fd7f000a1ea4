// The strong style's net: its file refused for every fault with the net in
// force kept, the accumulators kept move by move equal to a refresh along
// real games, the AVX2 and portable paths giving the same integers, and
// EvalFile and --eval-file through the real interfaces.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/game_settings.h"
#include "core/search_steps.h"
#include "eval/net.h"
#include "eval/net_accumulator.h"
#include "eval/net_kernels.h"
#include "moves/legality.h"
#include "search/style_row.h"
#include "tests/engine_fixture.h"
#include "tests/session.h"
#include "tests/test_search_util.h"
#include "tests/test_uci_session.h"

namespace zq {
namespace {

using search_test::find_move;
using search_test::set_position;

std::vector<unsigned char> embedded_bytes() {
  return std::vector<unsigned char>(embedded_net_data, embedded_net_data + embedded_net_size);
}

void put_word(std::vector<unsigned char>& b, int at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// The header's checksum made right again after the payload changed.
void fix_checksum(std::vector<unsigned char>& b) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = NET_HEADER_BYTES; i < b.size(); i++) {
    c ^= b[i];
    for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  put_word(b, 36, c ^ 0xFFFFFFFFu);
}

std::string write_file(const std::string& name, const std::vector<unsigned char>& bytes) {
  const std::string path = ::testing::TempDir() + "zq_net_" + std::to_string(getpid()) + "_" + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

struct BadNet {
  const char* name;
  void (*spoil)(std::vector<unsigned char>&);
  const char* why;  // the start of the reason
};

const BadNet bad_nets[] = {
    {"magic", [](std::vector<unsigned char>& b) { b[0] = 'X'; }, "wrong magic"},
    {"version", [](std::vector<unsigned char>& b) { put_word(b, 4, 2); }, "wrong version 2"},
    {"inputs", [](std::vector<unsigned char>& b) { put_word(b, 8, 769); }, "wrong layer sizes 769 x"},
    {"hidden", [](std::vector<unsigned char>& b) { put_word(b, 12, 255); }, "wrong size"},
    {"too wide", [](std::vector<unsigned char>& b) { put_word(b, 12, 4096); }, "wrong layer sizes 768 x 4096"},
    {"scale", [](std::vector<unsigned char>& b) { put_word(b, 20, 127); }, "wrong scales 127"},
    {"output scale", [](std::vector<unsigned char>& b) { put_word(b, 24, 100); }, "wrong scales 255, 100, 400"},
    {"output scale too fine", [](std::vector<unsigned char>& b) { put_word(b, 24, 16384); }, "wrong scales 255, 16384"},
    {"checksum", [](std::vector<unsigned char>& b) { b[b.size() / 2] ^= 1; }, "bad checksum"},
    {"truncated", [](std::vector<unsigned char>& b) { b.resize(b.size() - 1); }, "wrong size"},
    {"header only", [](std::vector<unsigned char>& b) { b.resize(20); }, "20 bytes, shorter than the 40-byte header"},
};

using NetTest = EngineTest;

// Every fault is named and the net in force stays, its value unchanged.
TEST_F(NetTest, BadFilesAreRefusedAndTheNetInForceStays) {
  ASSERT_TRUE(parse_fen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"));
  const int before = net_evaluate_fresh(portable_net_kernels);
  for (const BadNet& bad : bad_nets) {
    std::vector<unsigned char> bytes = embedded_bytes();
    bad.spoil(bytes);
    const std::string path = write_file(bad.name, bytes);
    std::string why;
    EXPECT_FALSE(load_net_file(path.c_str(), &why)) << bad.name;
    EXPECT_EQ(why.rfind(bad.why, 0), 0u) << bad.name << ": " << why;
    EXPECT_EQ(net.source, "<embedded>") << bad.name;
    EXPECT_EQ(net_evaluate_fresh(portable_net_kernels), before) << bad.name;
    std::remove(path.c_str());
  }
  std::string why;
  EXPECT_FALSE(load_net_file("/dev/zero", &why));
  EXPECT_EQ(why, "is not a regular file");
  // A net whose sums could overflow: one column's weights at the int16 top.
  std::vector<unsigned char> big = embedded_bytes();
  for (int input = 0; input < 32; input++) {
    const size_t at = NET_HEADER_BYTES + 2 * (static_cast<size_t>(input) * net.hidden);
    big[at] = 0xFF;
    big[at + 1] = 0x7F;
  }
  zq::Net n;
  fix_checksum(big);  // so that the bound is what refuses it
  EXPECT_FALSE(parse_net(big.data(), big.size(), &n, &why));
  EXPECT_EQ(why.rfind("feature weights too large for 16-bit accumulators", 0), 0u) << why;
  // A good file is taken, and the embedded one comes back.
  const std::string good = write_file("good", embedded_bytes());
  EXPECT_TRUE(load_net_file(good.c_str(), &why)) << why;
  EXPECT_EQ(net.source, good);
  EXPECT_EQ(net_evaluate_fresh(portable_net_kernels), before);
  EXPECT_TRUE(load_net_file("<embedded>", &why));
  EXPECT_EQ(net.source, "<embedded>");
  std::remove(good.c_str());
}

// The output weights' unit is the header's: the embedded net written in
// units four times finer, every output weight and the bias times four,
// gives the same values.
TEST_F(NetTest, TheOutputUnitIsTheHeaders) {
  std::vector<unsigned char> fine = embedded_bytes();
  ASSERT_EQ(fine[24] | fine[25] << 8, 64);
  put_word(fine, 24, 256);
  const size_t out_at = NET_HEADER_BYTES + 2 * (static_cast<size_t>(NET_INPUTS) + 1) * net.hidden;
  for (int i = 0; i < 2 * net.hidden; i++) {
    unsigned char* p = &fine[out_at + 2 * i];
    const int16_t w = static_cast<int16_t>(p[0] | p[1] << 8);
    const uint16_t w4 = static_cast<uint16_t>(w * 4);
    p[0] = static_cast<unsigned char>(w4);
    p[1] = static_cast<unsigned char>(w4 >> 8);
  }
  const size_t bias_at = out_at + 4 * net.hidden;
  uint32_t bias = 0;
  for (int i = 0; i < 4; i++) bias |= static_cast<uint32_t>(fine[bias_at + i]) << (8 * i);
  put_word(fine, static_cast<int>(bias_at), static_cast<uint32_t>(static_cast<int32_t>(bias) * 4));
  fix_checksum(fine);
  const std::string path = write_file("fine", fine);
  const char* fens[] = {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
                        "8/5k2/8/3Q4/8/8/2K5/8 b - - 0 1", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"};
  std::vector<int> coarse;
  for (const char* fen : fens) {
    ASSERT_TRUE(parse_fen(fen));
    coarse.push_back(net_evaluate_fresh(portable_net_kernels));
  }
  std::string why;
  ASSERT_TRUE(load_net_file(path.c_str(), &why)) << why;
  for (size_t i = 0; i < coarse.size(); i++) {
    ASSERT_TRUE(parse_fen(fens[i]));
    EXPECT_EQ(net_evaluate_fresh(portable_net_kernels), coarse[i]) << fens[i];
  }
  EXPECT_TRUE(load_net_file("<embedded>", &why));
  std::remove(path.c_str());
}

// The strong style plays a net the user names; the embedded one only once
// games have kept it. Classic never plays a net.
TEST(NetFile, TheStrongStylePlaysANamedOrKeptNet) {
  std::string why;
  const std::string good = write_file("named", embedded_bytes());
  ASSERT_TRUE(load_net_file(good.c_str(), &why)) << why;
  EXPECT_TRUE(style_row(Style::strong).steps.net_eval);
  EXPECT_FALSE(style_row(Style::classic).steps.net_eval);
  ASSERT_TRUE(load_net_file("<embedded>", &why)) << why;
  EXPECT_EQ(style_row(Style::strong).steps.net_eval, embedded_net_kept);
  EXPECT_FALSE(style_row(Style::classic).steps.net_eval);
  std::remove(good.c_str());
}

// A move by its coordinates ("e1g1", "e7e8q"), or -1.
int coordinate_move(const std::string& text) {
  const std::string from = text.substr(0, 2), to = text.substr(2, 2);
  const int promotion = text.size() > 4 ? static_cast<int>(std::string(" pnbrqk").find(text[4])) : 0;
  return find_move(from.c_str(), to.c_str(), promotion);
}

struct NetGame {
  const char* fen;
  int chess960;
  const char* moves;  // "null" for a null move
};

// Both castlings, en passant both ways, promotions with and without a
// capture, null moves, and Chess960 castlings where the king lands on the
// rook's square and the rook on the king's.
const NetGame net_games[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0,
     "e2e4 d7d5 e4e5 f7f5 e5f6 null g1f3 b8c6 f1c4 c8e6 e1g1 d8d6 b1c3 e8c8 f6g7 d5c4 g7h8q d6d2 null d2c2 h8g8"},
    {"r3k2r/1P4p1/8/8/2Pp4/8/6p1/R3K2R b KQkq c3 0 1", 0, "d4c3 e1c1 g2g1q d1g1 e8g8 b7b8n a8b8 h1h7 null g1g7"},
    // King d1 and rook c1: the queen-side castling swaps them.
    {"rk5r/pppppppp/8/8/8/8/PPPPPPPP/2RK3R w CHah - 0 1", 1, "d1c1 b8a8 null h7h6 e2e4"},
    // King f1 and rook g1: the king-side castling swaps them.
    {"r3k1r1/pppppppp/8/8/8/8/PPPPPPPP/R4KR1 w AGag - 0 1", 1, "f1g1 e8a8 null b7b6 a2a4"},
};

TEST_F(NetTest, IncrementalAccumulatorsEqualARefreshAlongGames) {
  for (const NetGame& g : net_games) {
    const int saved = chess960_game;
    chess960_game = g.chess960 ? CHESS960_ON : CHESS960_OFF;
    set_position(g.fen);
    ASSERT_EQ(chess960, g.chess960) << g.fen;
    net_begin_search(true);
    std::vector<bool> nulls;
    std::string moves = g.moves;
    size_t at = 0;
    int made = 0;
    while (at < moves.size()) {
      size_t end = moves.find(' ', at);
      if (end == std::string::npos) end = moves.size();
      const std::string m = moves.substr(at, end - at);
      at = end + 1;
      if (m == "null") {
        make_null_move();
        nulls.push_back(true);
      } else {
        const int i = coordinate_move(m);
        ASSERT_GE(i, 0) << g.fen << ": " << m;
        make_move(i);
        ASSERT_EQ(move_was_legal(), 1) << g.fen << ": " << m;
        nulls.push_back(false);
      }
      ply = 0;
      made++;
      EXPECT_EQ(net_evaluate(), net_evaluate_fresh(portable_net_kernels)) << g.fen << " after " << m;
      verify_net_accumulators("the test's move");
    }
    // And back to the start, popping.
    for (int k = made - 1; k >= 0; k--) {
      if (nulls[k]) {
        unmake_null_move();
      } else {
        ply = 1;
        unmake_move();
      }
      ply = 0;
      EXPECT_EQ(net_evaluate(), net_evaluate_fresh(portable_net_kernels)) << g.fen << " back to move " << k;
    }
    net_end_search();
    chess960_game = saved;
  }
}

// A strong search in the checked engine compares the accumulators with a
// refresh after every make and unmake, null moves included.
TEST_F(NetTest, StrongSearchKeepsTheAccumulatorsExact) {
  const char* fens[] = {"r3k2r/pPpp1ppp/8/4P3/8/8/PpPP1PPP/R3K2R w KQkq - 0 1",
                        "rk5r/pppppppp/8/8/8/8/PPPPPPPP/2RK3R w CHah - 0 1",
                        "r3k1r1/pppppppp/8/8/8/8/PPPPPPPP/R4KR1 w AGag - 0 1"};
  const int saved = chess960_game;
  for (const char* fen : fens) {
    chess960_game = std::strstr(fen, "w KQkq") ? CHESS960_OFF : CHESS960_ON;
    set_position(fen, 5);
    SearchLimits limits{};
    limits.depth = 5;
    StyleRow row = style_row(Style::strong);
    row.steps.net_eval = true;  // whether or not the embedded net is a kept one
    search_test::capture_stdout([&] { think(limits, row); });
    EXPECT_FALSE(net_in_use);
  }
  chess960_game = saved;
}

// The AVX2 path gives the portable path's integers (where it runs).
TEST_F(NetTest, AvxAndPortablePathsAgree) {
  if (!avx2_supported()) GTEST_SKIP() << "no AVX2 here";
  const char* fens[] = {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                        "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R b KQ - 3 8",
                        "8/5k2/8/3P4/8/8/5K2/8 w - - 0 1", "4k3/8/8/8/8/8/8/RNBQK3 b Q - 0 1"};
  for (const char* fen : fens) {
    ASSERT_TRUE(parse_fen(fen));
    EXPECT_EQ(net_evaluate_fresh(avx2_net_kernels), net_evaluate_fresh(portable_net_kernels)) << fen;
  }
  // The kernels themselves, on rows that are not the net's.
  alignas(32) int16_t a[2][NET_MAX_HIDDEN], b[2][NET_MAX_HIDDEN], x[NET_MAX_HIDDEN], y[NET_MAX_HIDDEN];
  for (int hidden : {16, 256, 37}) {
    for (int i = 0; i < hidden; i++) {
      x[i] = static_cast<int16_t>((i * 7919) % 601 - 300);
      y[i] = static_cast<int16_t>((i * 104729) % 97 - 48);
    }
    const int16_t* add[2] = {x, y};
    const int16_t* sub[1] = {y};
    portable_net_kernels.update(a[0], x, add, 2, sub, 1, hidden);
    avx2_net_kernels.update(b[0], x, add, 2, sub, 1, hidden);
    EXPECT_EQ(std::memcmp(a[0], b[0], 2 * hidden), 0) << hidden;
    EXPECT_EQ(portable_net_kernels.output(x, a[0], y, hidden / 2), avx2_net_kernels.output(x, b[0], y, hidden / 2))
        << hidden;
  }
}

}  // namespace
}  // namespace zq

namespace {

using zq_test::Session;
using zq_test::Uci;

// EvalFile: a bad file is said as an "info string" and the search goes on
// with the net in force; a good one and "<embedded>" are taken quietly.
TEST(NetFile, EvalFileOptionUnderUci) {
  const std::string bad = ::testing::TempDir() + "zq_net_uci_bad_" + std::to_string(getpid());
  std::ofstream(bad) << "not a net but some forty-odd bytes of plain text\n";
  const std::string good = ::testing::TempDir() + "zq_net_uci_good_" + std::to_string(getpid());
  std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(zq::embedded_net_data),
                                              static_cast<std::streamsize>(zq::embedded_net_size));
  Uci u;
  EXPECT_NE(u.s.output().find("option name EvalFile type string default <embedded>\n"), std::string::npos);
  u.set("Style", "strong");
  u.s.send("position startpos moves e2e4 e7e5");
  const std::string first = u.bestmove_after("go depth 4");
  for (const std::string& value : {bad, std::string("/dev/zero")}) {
    u.s.mark();
    u.set("EvalFile", value);
    u.s.send("isready");
    ASSERT_TRUE(u.s.wait_for("readyok", 5000));
    EXPECT_EQ(u.s.since_mark(), "info string Eval file " + value + " refused: " +
                                    (value == bad ? "wrong magic: no Zanquira net" : "is not a regular file") +
                                    "; the net in force is <embedded>\nreadyok\n");
  }
  EXPECT_EQ(u.bestmove_after("go depth 4"), first);
  // The named file plays (the embedded net plays only once kept); the
  // embedded one again gives the first search's move.
  for (const std::string& value : {good, std::string("<embedded>"), std::string("<empty>")}) {
    u.s.mark();
    u.set("EvalFile", value);
    u.s.send("isready");
    ASSERT_TRUE(u.s.wait_for("readyok", 5000));
    EXPECT_EQ(u.s.since_mark(), "readyok\n") << value;
    const std::string move = u.bestmove_after("go depth 4");
    if (value != good) {
      EXPECT_EQ(move, first) << value;
    }
  }
  std::remove(bad.c_str());
  std::remove(good.c_str());
}

// --eval-file: the eval tool names the net it used beside the hand-made
// value; a bad file stops the tool with status 2.
TEST(NetFile, EvalFileOnTheCommandLine) {
  const std::string good = ::testing::TempDir() + "zq_net_cli_good_" + std::to_string(getpid());
  std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(zq::embedded_net_data),
                                              static_cast<std::streamsize>(zq::embedded_net_size));
  Session builtin(Session::PIPES, "eval");
  EXPECT_EQ(builtin.wait_exit(5000), 0);
  Session file(Session::PIPES, "--eval-file " + good + " eval");
  EXPECT_EQ(file.wait_exit(5000), 0);
  const std::string a = builtin.output(), b = file.output();
  ASSERT_NE(a.find("\nnet: "), std::string::npos) << a;
  EXPECT_NE(a.find(" (<embedded>)\n"), std::string::npos) << a;
  EXPECT_EQ(b.substr(0, b.find(" (")), a.substr(0, a.find(" ("))) << b;
  EXPECT_NE(b.find("(" + good + ")\n"), std::string::npos) << b;
  Session refused(Session::PIPES, "--eval-file /dev/zero eval");
  EXPECT_EQ(refused.wait_exit(5000), 2);
  EXPECT_EQ(refused.output(), "Eval file /dev/zero refused: is not a regular file; the net in force is <embedded>\n");
  std::remove(good.c_str());
}

}  // namespace
