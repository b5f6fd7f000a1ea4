// Polyglot opening books: a file of 16-byte entries (key, move, weight,
// learn; big-endian), sorted by key, read whole when it is set.
#pragma once

#include <cstdint>

#include "core/random.h"

namespace zq {

extern int own_book;          // 1 (OwnBook): the built-in book and the book file are used
extern int book_for_analysis;  // 1 while the interface analyses (UCI_AnalyseMode): no book answers
extern Random book_random;    // the weighted choice among a position's entries

// Reads the book at path (an empty path closes the book). Returns null when
// it was read, else why not; the engine then plays without a book file.
const char* open_book(const char* path);

// True while a book file is open.
bool book_open();

// Root slot of a book move for the position, chosen among the entries whose
// moves are legal here (root slots 0..m-1 generated, the illegal ones marked
// as picked) by their weights; -1 when there is none.
int book_slot(int m);

}  // namespace zq
