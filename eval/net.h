// The strong style's evaluation network: its integer weights as
// scripts/export_net.py writes them, the net in force and the reading of a
// net file. The accumulators the search keeps are in eval/net_accumulator.h.
//
// A net file, all little-endian: a 40-byte header of ten uint32 words
//   magic "ZQNN", version 1, inputs 768, hidden H, outputs 1,
//   FT_SCALE 255, OUT_SCALE (a power of two from 64 to 8192), NET_SCALE 400,
//   payload bytes,
//   CRC-32 of the payload (zlib's)
// then int16 feature weights [768][H], int16 feature biases [H], int16
// output weights [2H] (the side to move's half first) and an int32 output
// bias. An input of a view is own/other (0/1) * 384 + (kind - 1) * 64 +
// square bit, the bits of Black's view mirrored top to bottom (bit ^ 56).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zq {

constexpr int NET_INPUTS = 768;       // a view: own or other x six kinds x 64 squares
constexpr int NET_MAX_HIDDEN = 1024;  // the widest hidden layer the engine takes
constexpr int NET_FT_SCALE = 255;     // a feature weight's unit; the accumulator clipped to [0, 255]
constexpr int NET_OUT_SCALE_MIN = 64;    // the coarsest output weights' unit a file may give (the first nets')
constexpr int NET_OUT_SCALE_MAX = 8192;  // the finest
constexpr int NET_CP_SCALE = 400;     // centipawns a unit of the float net's output
constexpr int NET_VERSION = 1;
constexpr size_t NET_HEADER_BYTES = 40;

// The payload of a net with a hidden layer of that width.
constexpr size_t net_payload_bytes(int hidden) {
  return 2 * static_cast<size_t>(NET_INPUTS) * hidden + 2 * static_cast<size_t>(hidden) + 4 * static_cast<size_t>(hidden) + 4;
}
// Larger net files are refused unread: the widest net the engine takes.
constexpr long long MAX_NET_FILE_BYTES = static_cast<long long>(NET_HEADER_BYTES + net_payload_bytes(NET_MAX_HIDDEN));

// An integer net.
struct Net {
  int hidden = 0;                   // width of each view's hidden layer; 0 before a net is loaded
  std::vector<int16_t> ft_weight;   // [input][hidden]
  std::vector<int16_t> ft_bias;     // [hidden]
  std::vector<int16_t> out_weight;  // [2 * hidden]: the side to move's half, then the other's
  int32_t out_bias = 0;
  int out_shift = 6;                // an output weight's unit is 2^out_shift: the output sum over FT_SCALE << out_shift is the float net's
  std::string source;               // "<embedded>" or the file it came from
  bool plays = false;               // the strong style evaluates with it: a file named by the user, or an embedded net games have kept
};

// The net in force. Written only while no search runs (settle_search).
extern Net net;

// The net of a file's bytes in *out, or false with why it is none in *why
// ("wrong magic", "checksum ...", ..) and *out untouched. Refused too: a
// net whose 16-bit accumulators or 32-bit output could overflow.
bool parse_net(const unsigned char* data, size_t size, Net* out, std::string* why);

// Reads a net file (bounded by MAX_NET_FILE_BYTES) into force; the empty
// name and "<embedded>" mean the embedded net. False with the reason in
// *why, the net in force kept.
bool load_net_file(const char* path, std::string* why);

// The net built into the binary (nets/, turned into a source by CMake).
extern const unsigned char embedded_net_data[];
extern const size_t embedded_net_size;
extern const bool embedded_net_kept;  // games have kept it: the strong style plays it by default

// The column of an input: man of colour_black (0/1) and kind 1..6 on
// square bit 0..63, in the view of White (0) or Black (1).
inline int net_input(int view, int colour_black, int kind, int bit) {
  return (colour_black != view) * 384 + (kind - 1) * 64 + (bit ^ (56 * view));
}

}  // namespace zq
