/*
 * Turns a network image, built into the program or read from a file, into the global net. Both
 * routes go through parse_net, which checks the header, sizes and checksum before decoding any
 * weights, then has sums_fit bound the arithmetic. Each route fills a local Net and moves it into
 * net only after success, so a refused image leaves the current net in force. The built-in image
 * is loaded during static initialisation, and the program aborts if it is refused.
 */
#include "eval/net.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "core/bounded_file.h"

namespace zq {

Net net;

namespace {

// Little-endian whatever the host. Each byte is widened to unsigned first, since a top byte of
// 0x80 or more shifted left by 24 as an int would not fit.
uint32_t word_at(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The bytes 2C FF give 0xFF2C, which reads back as -212.
int16_t int16_at(const unsigned char* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8)); }

// zlib's CRC-32 (reflected, polynomial 0xEDB88320), as the exporter writes it.
uint32_t crc32(const unsigned char* p, size_t n) {
  static uint32_t table[256];
  static bool made = false;
  if (!made) {
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t c = i;
      for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    made = true;
  }
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; i++) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// True when no position can take an accumulator out of int16 or the output
// sum out of int32: a column's bias and its 32 largest weights (a position
// has at most 32 men), and the output bias with every output weight times
// the largest clipped value.
bool sums_fit(const Net& n, std::string* why) {
  std::vector<int> column(NET_INPUTS);
  for (int j = 0; j < n.hidden; j++) {
    // Weights are stored input by input, so one hidden column is read with a stride of n.hidden.
    for (int i = 0; i < NET_INPUTS; i++) column[i] = std::abs(n.ft_weight[static_cast<size_t>(i) * n.hidden + j]);
    std::partial_sort(column.begin(), column.begin() + 32, column.end(), std::greater<int>());
    long long worst = std::abs(n.ft_bias[j]);
    for (int i = 0; i < 32; i++) worst += column[i];
    // With a bias of 100, 32 weights of 1000 give 32100 and pass; 32 of 1021 give 32772 and are
    // refused.
    if (worst > 32767) {
      *why = "feature weights too large for 16-bit accumulators (hidden column " + std::to_string(j) + ")";
      return false;
    }
  }
  // Widened before taking the magnitude, because the most negative 32-bit value has no positive
  // int counterpart.
  long long worst = std::llabs(static_cast<long long>(n.out_bias));
  for (const int16_t w : n.out_weight) worst += static_cast<long long>(NET_FT_SCALE) * std::abs(w);
  if (worst > 2147483647LL) {
    *why = "output weights too large for a 32-bit sum";
    return false;
  }
  return true;
}

bool use_embedded_net(std::string* why) {
  Net n;
  if (!parse_net(embedded_net_data, embedded_net_size, &n, why)) return false;
  n.source = "<embedded>";
  n.plays = embedded_net_kept;
  net = std::move(n);
  return true;
}

// The embedded net is in force from the start: the data are constant and
// this is the one dynamic initialiser of the file, after net's own.
struct LoadEmbedded {
  LoadEmbedded() {
    std::string why;
    if (!use_embedded_net(&why)) {
      std::fprintf(stderr, "the embedded net is refused: %s\n", why.c_str());
      std::abort();
    }
  }
} load_embedded;

}  // namespace

bool parse_net(const unsigned char* data, size_t size, Net* out, std::string* why) {
  // Must come first: the magic and header words are read without further bounds checks, and the
  // size message below subtracts the header length.
  if (size < NET_HEADER_BYTES) {
    *why = std::to_string(size) + " bytes, shorter than the " + std::to_string(NET_HEADER_BYTES) + "-byte header";
    return false;
  }
  if (std::memcmp(data, "ZQNN", 4) != 0) {
    *why = "wrong magic: no Zanquira net";
    return false;
  }
  uint32_t h[10];
  for (int i = 1; i < 10; i++) h[i] = word_at(data + 4 * i);
  if (h[1] != NET_VERSION) {
    *why = "wrong version " + std::to_string(h[1]) + ", this engine reads " + std::to_string(NET_VERSION);
    return false;
  }
  if (h[2] != NET_INPUTS || h[4] != 1 || h[3] < 1 || h[3] > NET_MAX_HIDDEN) {
    *why = "wrong layer sizes " + std::to_string(h[2]) + " x " + std::to_string(h[3]) + " x " + std::to_string(h[4]) +
           ", this engine takes 768 x 1.." + std::to_string(NET_MAX_HIDDEN) + " x 1";
    return false;
  }
  // The scale is applied as a shift, so only powers of two pass: 128 & 127 is 0, while 96 & 95
  // leaves 64.
  const bool out_scale_known = h[6] >= NET_OUT_SCALE_MIN && h[6] <= NET_OUT_SCALE_MAX && (h[6] & (h[6] - 1)) == 0;
  if (h[5] != NET_FT_SCALE || !out_scale_known || h[7] != NET_CP_SCALE) {
    *why = "wrong scales " + std::to_string(h[5]) + ", " + std::to_string(h[6]) + ", " + std::to_string(h[7]) +
           ", not 255, a power of two from 64 to 8192, 400";
    return false;
  }
  const int hidden = static_cast<int>(h[3]);
  const size_t payload = net_payload_bytes(hidden);
  // The header's own count and the real length must both match, as the decoding below does no
  // bounds checks.
  if (h[8] != payload || size != NET_HEADER_BYTES + payload) {
    *why = "wrong size: " + std::to_string(size - NET_HEADER_BYTES) + " bytes of weights, " +
           std::to_string(payload) + " expected";
    return false;
  }
  const unsigned char* p = data + NET_HEADER_BYTES;
  const uint32_t crc = crc32(p, payload);
  if (crc != h[9]) {
    char text[80];
    std::snprintf(text, sizeof text, "bad checksum %08x, the header says %08x", crc, h[9]);
    *why = text;
    return false;
  }
  Net n;
  n.hidden = hidden;
  n.out_shift = __builtin_ctz(h[6]);  // a power of two, checked above
  // Advances p through the reference, so the order of the calls is the file layout, with the
  // 32-bit output bias read last from where p ends up.
  auto take = [&p](std::vector<int16_t>& v, size_t count) {
    v.resize(count);
    for (size_t i = 0; i < count; i++, p += 2) v[i] = int16_at(p);
  };
  take(n.ft_weight, static_cast<size_t>(NET_INPUTS) * hidden);
  take(n.ft_bias, static_cast<size_t>(hidden));
  take(n.out_weight, 2 * static_cast<size_t>(hidden));
  n.out_bias = static_cast<int32_t>(word_at(p));
  // Runs before *out is written, so the caller's Net is unchanged on every refusal.
  if (!sums_fit(n, why)) return false;
  *out = std::move(n);
  return true;
}

bool load_net_file(const char* path, std::string* why) {
  // A null or empty path selects the embedded net too; null is tested before the path is
  // dereferenced.
  if (!path || !*path || !std::strcmp(path, "<embedded>")) return use_embedded_net(why);
  std::string text;
  if (!read_bounded_file(path, MAX_NET_FILE_BYTES, &text, why)) return false;
  Net n;
  if (!parse_net(reinterpret_cast<const unsigned char*>(text.data()), text.size(), &n, why)) return false;
  n.source = path;
  // A net from a file always gets plays set, whereas the embedded one takes it from
  // embedded_net_kept.
  n.plays = true;
  net = std::move(n);
  return true;
}

}  // namespace zq
