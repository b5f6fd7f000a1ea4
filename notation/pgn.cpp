#include "notation/pgn.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/game_settings.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/game_record.h"
#include "moves/movegen.h"
#include "moves/set_up.h"
#include "notation/san.h"
#include "notation/move_text.h"

namespace zq {

namespace {

constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr size_t LINE_WIDTH = 79;

// Thrown inside the reader to leave a game; caught per game.
struct GameError {
  PgnError error;
};

// The text being read, with the line of the reading position.
class Reader {
 public:
  explicit Reader(const std::string& text) : t_(text) {}
  bool at_end() const { return p_ >= t_.size(); }
  char peek() const { return p_ < t_.size() ? t_[p_] : '\0'; }
  char get() {
    const char c = t_[p_++];
    if (c == '\n') {
      line_++;
      line_start_ = true;
    } else if (c != '\r') {
      line_start_ = false;
    }
    return c;
  }
  int line() const { return line_; }
  // True when the text at the reading position starts with s.
  bool looking_at(const char* s) const { return t_.compare(p_, std::strlen(s), s) == 0; }
  bool line_start() const { return line_start_; }
  // Skips blanks, and the escape lines that begin with %.
  void skip_blanks() {
    while (!at_end()) {
      if (line_start_ && peek() == '%') {
        while (!at_end() && peek() != '\n') get();
      } else if (std::isspace(static_cast<unsigned char>(peek()))) {
        get();
      } else {
        break;
      }
    }
  }
  // After an error: on to the next line that opens with a tag after a blank
  // line, where the next game's tags begin.
  // A comment left open stops where the next game's tags begin: at_tags.
  void skip_to_next_game(bool at_tags) {
    if (at_tags && line_start_ && peek() == '[') return;
    bool blank_before = false;
    while (!at_end()) {
      if (line_start_ && peek() == '[' && blank_before) return;
      if (line_start_) {
        // A line of blanks only counts as the blank line before tags.
        size_t q = p_;
        while (q < t_.size() && (t_[q] == ' ' || t_[q] == '\t' || t_[q] == '\r')) q++;
        blank_before = q >= t_.size() || t_[q] == '\n' || (blank_before && t_[q] == '[');
        if (blank_before && t_[q] == '[') {
          while (p_ < q) get();
          return;
        }
      }
      get();
    }
  }

 private:
  const std::string& t_;
  size_t p_ = 0;
  int line_ = 1;
  bool line_start_ = true;
};

[[noreturn]] void fail(int line, PgnProblem problem, const std::string& text = "") {
  GameError e;
  e.error.line = line;
  e.error.problem = problem;
  e.error.text = text;
  throw e;
}

bool symbol_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || (c != 0 && std::strchr("_+#=:-/!?", c) != nullptr);
}

std::string read_comment(Reader& r) {
  const int start = r.line();
  std::string s;
  r.get();  // {
  for (;;) {
    if (r.at_end() || (r.line_start() && r.looking_at("[Event "))) fail(start, PGN_OPEN_COMMENT);
    const char c = r.get();
    if (c == '}') break;
    s += c == '\n' || c == '\r' ? ' ' : c;
  }
  return s;
}

void add_comment(std::string* to, const std::string& s) {
  // Blanks at the ends say nothing; two comments on one move are joined.
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return;
  size_t b = s.find_last_not_of(' ');
  if (!to->empty()) *to += ' ';
  *to += s.substr(a, b - a + 1);
}

// Marks written after a move, as their NAG numbers.
int nag_of_marks(const std::string& marks) {
  static const char* const names[] = {"", "!", "?", "!!", "??", "!?", "?!"};
  for (int i = 1; i <= 6; i++)
    if (marks == names[i]) return i;
  return 0;
}

// Where a comment read now goes: after the last move, or before the first.
std::string* comment_place(std::vector<PgnMove>* moves, std::string* lead_comment) {
  return moves->empty() ? lead_comment : &moves->back().comment;
}

// A comment from ';' to the end of its line, the ';' not yet read.
std::string read_rest_of_line(Reader& r) {
  std::string s;
  r.get();
  while (!r.at_end() && r.peek() != '\n') {
    const char d = r.get();
    if (d != '\r') s += d;
  }
  return s;
}

// A NAG, "$n", the '$' not yet read; given to the last move.
void read_nag(Reader& r, std::vector<PgnMove>* moves) {
  r.get();
  int n = 0;
  int digits = 0;
  while (std::isdigit(static_cast<unsigned char>(r.peek())) && digits < 4) {
    n = 10 * n + (r.get() - '0');
    digits++;
  }
  if (digits == 0) fail(r.line(), PGN_BAD_CHARACTER, "$");
  if (!moves->empty()) moves->back().nags.push_back(n);
}

std::string read_moves(Reader& r, std::vector<PgnMove>* moves, std::string* lead_comment, bool keep, int depth);

// A variation, the '(' not yet read: its moves to the closing parenthesis,
// kept as a variation of the last move when keep.
void read_variation(Reader& r, std::vector<PgnMove>* moves, bool keep, int depth) {
  const int line = r.line();
  r.get();
  if (moves->empty()) fail(line, PGN_UNBALANCED);
  std::vector<PgnMove> line_moves;
  std::string ignored;
  read_moves(r, &line_moves, &ignored, keep, depth + 1);
  if (!keep) return;
  if (!ignored.empty() && !line_moves.empty()) {
    // A comment before a variation's first move stays with it.
    line_moves.front().comment =
        ignored + (line_moves.front().comment.empty() ? "" : " ") + line_moves.front().comment;
  }
  moves->back().variations.push_back(std::move(line_moves));
}

bool is_result(const std::string& word) { return word == "1-0" || word == "0-1" || word == "1/2-1/2"; }

// A symbol starting at c: a move (with its marks as a NAG) added to moves, a
// move number passed over, or a result. True for a result at depth 0, which
// ends the move text: *result gets it. Results inside a variation are
// passed over.
bool read_symbol(Reader& r, char c, std::vector<PgnMove>* moves, int depth, std::string* result) {
  const int line = r.line();
  if (!symbol_char(c)) fail(line, PGN_BAD_CHARACTER, std::string(1, c));
  std::string word;
  while (!r.at_end() && (symbol_char(r.peek()) || r.peek() == '.')) word += r.get();
  auto ends = [&](const std::string& w) {
    if (!is_result(w) || depth > 0) return false;
    *result = w;
    return true;
  };
  if (is_result(word)) return ends(word);
  // Move numbers, "12." or "12...", perhaps run into their move ("12.e4")
  // or into one another ("1...1.e4"): every one is passed over, so that what
  // is left never starts with a number the writer's own would run into.
  for (;;) {
    size_t k = 0;
    while (k < word.size() && std::isdigit(static_cast<unsigned char>(word[k]))) k++;
    if (k == word.size()) return false;  // a bare number
    if (k == 0 || word[k] != '.') break;
    while (k < word.size() && word[k] == '.') k++;
    word = word.substr(k);
  }
  while (!word.empty() && word.front() == '.') word.erase(0, 1);
  if (word.find_first_not_of("0123456789.") == std::string::npos) return false;
  if (is_result(word)) return ends(word);
  PgnMove m;
  m.line = line;
  // Marks after the move become NAGs; check signs stay in the move.
  size_t end = word.size();
  while (end > 0 && (word[end - 1] == '!' || word[end - 1] == '?')) end--;
  if (const int nag = nag_of_marks(word.substr(end))) m.nags.push_back(nag);
  m.san = word.substr(0, end);
  if (m.san.empty()) fail(line, PGN_BAD_CHARACTER, word.substr(0, 1));
  // A result with marks after it ("1-0!") is still the result, not a move.
  if (is_result(m.san)) return ends(m.san);
  // A number is no move, whatever marks follow it.
  if (m.san.find_first_not_of("0123456789.") == std::string::npos) return false;
  moves->push_back(std::move(m));
  return false;
}

// Reads the move text of a game or a variation up to its end: the result
// (depth 0) or the closing parenthesis. Returns the result token at depth 0.
std::string read_moves(Reader& r, std::vector<PgnMove>* moves, std::string* lead_comment, bool keep, int depth) {
  for (;;) {
    r.skip_blanks();
    if (r.at_end()) {
      if (depth > 0) fail(r.line(), PGN_UNBALANCED);
      return "*";
    }
    const char c = r.peek();
    // Tags of the next game before a result: this game ends unfinished.
    if (c == '[' && r.line_start() && depth == 0) return "*";
    if (c == '{') {
      add_comment(comment_place(moves, lead_comment), read_comment(r));
    } else if (c == ';') {
      add_comment(comment_place(moves, lead_comment), read_rest_of_line(r));
    } else if (c == '(') {
      read_variation(r, moves, keep, depth);
    } else if (c == ')') {
      if (depth == 0) fail(r.line(), PGN_UNBALANCED);
      r.get();
      return "";
    } else if (c == '$') {
      read_nag(r, moves);
    } else if (c == '*') {
      r.get();
      if (depth == 0) return "*";
    } else {
      std::string result;
      if (read_symbol(r, c, moves, depth, &result)) return result;
    }
  }
}

void read_tag(Reader& r, PgnGame* g) {
  const int line = r.line();
  r.get();  // [
  r.skip_blanks();
  std::string name;
  while (!r.at_end() && (std::isalnum(static_cast<unsigned char>(r.peek())) || r.peek() == '_')) name += r.get();
  r.skip_blanks();
  if (name.empty() || r.peek() != '"') fail(line, PGN_BAD_TAG);
  r.get();
  std::string value;
  for (;;) {
    if (r.at_end() || r.peek() == '\n') fail(line, PGN_OPEN_STRING);
    char c = r.get();
    if (c == '"') break;
    if (c == '\\') {
      if (r.at_end()) fail(line, PGN_OPEN_STRING);
      c = r.get();
    }
    value += c;
  }
  r.skip_blanks();
  if (r.peek() != ']') fail(line, PGN_BAD_TAG);
  r.get();
  g->tags.emplace_back(name, value);
}

// Lays out tokens in lines of at most LINE_WIDTH characters.
class Layout {
 public:
  void add(const std::string& token) {
    // A line that began with % or [ would read as an escape line or a tag.
    const bool may_begin_line = token[0] != '%' && token[0] != '[';
    if (!line_.empty() && line_.size() + 1 + token.size() > LINE_WIDTH && may_begin_line) {
      out_ += line_ + "\n";
      line_.clear();
    }
    if (!line_.empty()) line_ += ' ';
    line_ += token;
  }
  // A comment's words as tokens, the braces on the first and last.
  void comment(const std::string& raw) {
    // A closing brace inside would end the comment early.
    std::string text = raw;
    for (char& c : text)
      if (c == '}') c = ')';
    std::vector<std::string> words;
    size_t p = 0;
    while (p < text.size()) {
      while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) p++;
      size_t q = p;
      while (q < text.size() && !std::isspace(static_cast<unsigned char>(text[q]))) q++;
      if (q > p) words.push_back(text.substr(p, q - p));
      p = q;
    }
    if (words.empty()) {
      add("{}");
      return;
    }
    words.front() = "{" + words.front();
    words.back() += "}";
    for (const std::string& w : words) add(w);
  }
  // The next token goes right after the last one, with no blank ("(" and ")").
  void glue_open() { open_ = true; }
  void add_glued(const std::string& token) {
    if (open_) {
      open_ = false;
      add("(" + token);
    } else {
      add(token);
    }
  }
  void close() { line_ += ")"; }
  std::string finish() {
    if (!line_.empty()) out_ += line_ + "\n";
    return out_;
  }

 private:
  std::string out_;
  std::string line_;
  bool open_ = false;
};

std::string escaped(const std::string& v) {
  std::string s;
  for (char c : v) {
    if (c == '"' || c == '\\') s += '\\';
    s += c;
  }
  return s;
}

// Writes moves from half-move number ply (0 = White's first move).
void write_moves(Layout& out, const std::vector<PgnMove>& moves, int half_move, bool variation) {
  bool number_needed = true;
  bool first = true;
  for (const PgnMove& m : moves) {
    std::string token;
    if (half_move % 2 == 0)
      token = std::to_string(half_move / 2 + 1) + ". ";
    else if (number_needed)
      token = std::to_string(half_move / 2 + 1) + "... ";
    token += m.san;
    number_needed = false;
    // The number and the move stay on one line.
    if (first && variation) out.add_glued(token);
    else out.add(token);
    first = false;
    for (int nag : m.nags) out.add("$" + std::to_string(nag));
    if (!m.comment.empty()) {
      out.comment(m.comment);
      number_needed = true;
    }
    for (const std::vector<PgnMove>& v : m.variations) {
      if (v.empty()) continue;
      out.glue_open();
      write_moves(out, v, half_move, true);
      out.close();
      number_needed = true;
    }
    half_move++;
  }
}

}  // namespace

std::string PgnGame::tag(const std::string& name) const {
  for (const auto& t : tags)
    if (t.first == name) return t.second;
  return "";
}

void PgnGame::set_tag(const std::string& name, const std::string& value) {
  for (auto& t : tags)
    if (t.first == name) {
      t.second = value;
      return;
    }
  tags.emplace_back(name, value);
}

PgnFile read_pgn(const std::string& text, bool keep_variations) {
  PgnFile file;
  Reader r(text);
  int number = 0;
  for (;;) {
    r.skip_blanks();
    if (r.at_end()) break;
    number++;
    PgnGame g;
    g.line = r.line();
    g.number = number;
    try {
      for (;;) {
        r.skip_blanks();
        if (r.peek() != '[') break;
        read_tag(r, &g);
      }
      g.result = read_moves(r, &g.moves, &g.comment, keep_variations, 0);
      if (g.moves.empty() && g.tags.empty() && g.result == "*" && g.comment.empty()) {
        number--;
        continue;
      }
      file.games.push_back(std::move(g));
    } catch (const GameError& e) {
      PgnError err = e.error;
      err.game = number;
      file.errors.push_back(err);
      r.skip_to_next_game(err.problem == PGN_OPEN_COMMENT);
    }
  }
  return file;
}

std::string write_pgn(const PgnGame& game) {
  static const char* const roster[] = {"Event", "Site", "Date", "Round", "White", "Black", "Result"};
  std::string out;
  for (const char* name : roster) {
    std::string v = !std::strcmp(name, "Result") ? game.result : game.tag(name);
    if (v.empty()) v = !std::strcmp(name, "Date") ? "????.??.??" : "?";
    out += std::string("[") + name + " \"" + escaped(v) + "\"]\n";
  }
  for (const auto& t : game.tags) {
    bool in_roster = false;
    for (const char* name : roster) in_roster = in_roster || t.first == name;
    if (!in_roster) out += "[" + t.first + " \"" + escaped(t.second) + "\"]\n";
  }
  out += "\n";
  // The move number of the first move comes from the FEN.
  int first_half_move = 0;
  const std::string fen = game.tag("FEN");
  if (!fen.empty()) {
    const size_t s = fen.find(' ');
    const bool black = s != std::string::npos && s + 1 < fen.size() && fen[s + 1] == 'b';
    int full_move = 1;
    const size_t last = fen.find_last_of(' ');
    if (last != std::string::npos && last > s + 1) {
      const int n = std::atoi(fen.c_str() + last + 1);
      if (n > 0 && n < 10000) full_move = n;
    }
    first_half_move = 2 * (full_move - 1) + (black ? 1 : 0);
  }
  Layout layout;
  if (!game.comment.empty()) layout.comment(game.comment);
  write_moves(layout, game.moves, first_half_move, false);
  layout.add(game.result);
  return out + layout.finish() + "\n";
}

std::string pgn_start_fen(const PgnGame& game) {
  const std::string fen = game.tag("FEN");
  return fen.empty() ? START_FEN : fen;
}

bool pgn_is_chess960(const PgnGame& game) {
  std::string v;
  for (const char c : game.tag("Variant"))
    if (c != ' ') v += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return v == "chess960" || v == "fischerandom";
}

bool play_pgn_game(const PgnGame& game, PgnError* error) {
  error->game = game.number;
  const int depth = max_depth;
  const int set_up = test_mode;
  const int accepted = set_up_fen(pgn_start_fen(game).c_str());
  // A set-up keeps the book away; the level stays the player's.
  max_depth = depth;
  test_mode = set_up || !game.tag("FEN").empty();
  if (!accepted) {
    error->line = game.line;
    error->problem = PGN_BAD_FEN;
    error->text = game.tag("FEN");
    return false;
  }
  for (const PgnMove& m : game.moves) {
    if (record_full()) {
      error->line = m.line;
      error->problem = PGN_TOO_LONG;
      return false;
    }
    ply = 0;
    move_start[0] = 0;
    const SanResult r = read_san(m.san.c_str(), SAN_ENGLISH);
    if (!r) {
      error->line = m.line;
      error->problem = PGN_BAD_MOVE;
      error->text = m.san;
      error->reason = r.status;
      return false;
    }
    play_on_record(r.index);
  }
  move_start[0] = 0;
  return true;
}

const char* result_on_board() {
  const int saved_ply = ply;
  ply = 0;
  move_start[0] = 0;
  const int legal = count_legal_moves();
  ply = saved_ply;
  if (legal == 0) {
    if (!to_move_in_check()) return "1/2-1/2";
    return side == WHITE ? "0-1" : "1-0";
  }
  if (fifty_clock >= 100) return "1/2-1/2";
  return "*";
}

}  // namespace zq
