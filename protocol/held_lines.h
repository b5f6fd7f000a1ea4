// Protocol lines that the CECP poll read during a search and keeps, in the
// order they came, for the protocol loop to act on once the search is over.
#pragma once

#include <cstddef>

namespace zq {

constexpr int HELD_LINES = 64;          // lines kept at most; a full store stops the search
constexpr size_t HELD_LINE_SIZE = 256;  // as the protocol loop's line buffer

extern bool held_move_void;  // a held line ended the search and leaves its move unplayed ("new", "force", ...)

// Keeps line (cut to HELD_LINE_SIZE - 1 characters); false when the store is full.
bool hold_line(const char* line);
// The oldest held line into buf (at most size - 1 characters); false when none is held.
bool take_held_line(char* buf, size_t size);
// Lines held now.
int held_line_count();

}  // namespace zq
