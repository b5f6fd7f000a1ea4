// The book file: read and checked once when it is set, then looked up by
// binary search on the Polyglot key; a weighted, seeded choice among the
// legal entries of the position.
#include "knowledge/opening_book.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/bounded_file.h"
#include "core/position.h"
#include "knowledge/polyglot_key.h"
#include "moves/ordering.h"

namespace zq {

int own_book = 1;
int book_for_analysis = 0;
Random book_random{0x2545f4914f6cdd1dULL};

namespace {

constexpr size_t ENTRY_BYTES = 16;
constexpr long long MAX_BOOK_BYTES = 1LL << 30;  // larger files are refused unread

struct BookEntry {
  uint64_t key;
  uint16_t move;
  uint16_t weight;
};

std::vector<BookEntry> book;  // the entries of the book file, in the file's order (by key)

uint64_t read_be(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; i++) v = v << 8 | p[i];
  return v;
}

// The mailbox square of a book square (0 = a1 .. 63 = h8).
int mailbox(int sq) { return 10 * (sq / 8 + 2) + sq % 8 + 1; }

// Root slot of the entry's move among slots 0..m-1, or -1. Castling is
// written as the king taking its own rook; promotions name the piece.
int slot_of(uint16_t move, int m) {
  const int to = mailbox(move & 63);
  const int from = mailbox(move >> 6 & 63);
  const int promo_code = move >> 12 & 7;
  static const int promotion_kind[5] = {0, KNIGHT, BISHOP, ROOK, QUEEN};
  if (promo_code > 4) return -1;
  const int promotion = promotion_kind[promo_code];
  int target = to;
  if (board[from] == side * KING && board[to] == side * ROOK && !chess960) {
    if (from == E1 && to == H1) target = G1;
    else if (from == E1 && to == A1) target = C1;
    else if (from == E8 && to == H8) target = G8;
    else if (from == E8 && to == A8) target = C8;
  }
  for (int i = 0; i < m; i++) {
    const Move& mv = move_list[i];
    if (mv.from != from || mv.to != target || mv.promotion != promotion) continue;
    if (target != to && mv.castling == CASTLE_NONE) continue;
    return mv.score == SCORE_PICKED ? -1 : i;
  }
  return -1;
}

}  // namespace

const char* open_book(const char* path) {
  static char reason[512];
  book.clear();
  book.shrink_to_fit();
  if (!path || !*path) return nullptr;
  long long size = 0;
  std::string why;
  std::FILE* f = open_bounded_file(path, MAX_BOOK_BYTES, &size, &why);
  if (!f) {
    if (why.rfind("cannot", 0) == 0) why = "cannot be opened";
    std::snprintf(reason, sizeof reason, "book file %s %s", path, why.c_str());
    return reason;
  }
  if (size <= 0 || size % static_cast<long long>(ENTRY_BYTES) != 0) {
    std::fclose(f);
    std::snprintf(reason, sizeof reason, "book file %s is not a Polyglot book (%lld bytes, not whole 16-byte entries)",
                  path, size);
    return reason;
  }
  std::vector<BookEntry> entries(static_cast<size_t>(size) / ENTRY_BYTES);
  unsigned char raw[ENTRY_BYTES];
  bool sorted = true;
  for (size_t i = 0; i < entries.size(); i++) {
    if (std::fread(raw, 1, ENTRY_BYTES, f) != ENTRY_BYTES) {
      sorted = false;
      break;
    }
    entries[i] = BookEntry{read_be(raw, 8), static_cast<uint16_t>(read_be(raw + 8, 2)),
                           static_cast<uint16_t>(read_be(raw + 10, 2))};
    if (i > 0 && entries[i].key < entries[i - 1].key) sorted = false;
  }
  std::fclose(f);
  if (!sorted) {
    std::snprintf(reason, sizeof reason, "book file %s is not a Polyglot book (entries out of order)", path);
    return reason;
  }
  book.swap(entries);
  return nullptr;
}

bool book_open() { return !book.empty(); }

int book_slot(int m) {
  if (book.empty() || !own_book || book_for_analysis) return -1;
  const uint64_t key = polyglot_key();
  size_t lo = 0, hi = book.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (book[mid].key < key) lo = mid + 1;
    else hi = mid;
  }
  // The legal entries and their total weight; an entry of weight 0 is kept
  // only when all of them weigh 0.
  uint64_t total = 0;
  int any = -1;
  for (size_t i = lo; i < book.size() && book[i].key == key; i++) {
    const int s = slot_of(book[i].move, m);
    if (s < 0) continue;
    if (any < 0) any = s;
    total += book[i].weight;
  }
  if (any < 0 || total == 0) return any;
  uint64_t pick = book_random.next() % total;
  for (size_t i = lo; i < book.size() && book[i].key == key; i++) {
    const int s = slot_of(book[i].move, m);
    if (s < 0) continue;
    if (pick < book[i].weight) return s;
    pick -= book[i].weight;
  }
  return any;
}

}  // namespace zq
