// Faults go out as "info string" under UCI, "tellusererror" under CECP and a
// line of their own on the console; the engine plays on without the file.
#include "protocol/knowledge_files.h"

#include <cstdio>
#include <string>

#include "core/bounded_file.h"
#include "core/style.h"
#include "eval/net.h"
#include "eval/weights.h"
#include "knowledge/opening_book.h"
#include "knowledge/tablebase.h"
#include "search/root_lines.h"
#include "search/start_up.h"
#include "search/threads.h"
#include "protocol/protocol.h"

namespace zq {

namespace {

std::string tablebase_folders;        // the folders last set, "" for none
int tablebase_cache_mb = TABLEBASE_CACHE_DEFAULT_MB;  // cache size last set
std::string startup_faults[4];       // [0] book, [1] tables, [2] weights, [3] net: faults of the command line's files, told on the console
std::string weights_file_text;       // the weights file in force, "" for none
bool tables_ready = false;           // the engine's tables are allocated: a new set clears them

// A line with a word before any "#": a file without one is only comments.
bool holds_a_weight(const std::string& text) {
  bool in_comment = false;
  for (const char c : text) {
    if (c == '\n') in_comment = false;
    else if (c == '#') in_comment = true;
    else if (!in_comment && c != ' ' && c != '\t' && c != '\r') return true;
  }
  return false;
}

void tell(const char* fault, int which) {
  if (!fault) return;
  switch (protocol) {
    case Protocol::UCI:
      std::printf("info string %s\n", fault);
      break;
    case Protocol::CECP:
      std::printf("tellusererror %s\n", fault);
      break;
    case Protocol::CONSOLE:
      std::printf("%s\n", fault);
      startup_faults[which] = fault;
      break;
  }
  std::fflush(stdout);
}

}  // namespace

void set_book_file(const char* path) {
  settle_search();
  startup_faults[0].clear();
  tell(open_book(path), 0);
}

void set_tablebase_paths(const char* paths) {
  settle_search();
  tablebase_folders = paths ? paths : "";
  startup_faults[1].clear();
  if (!tablebases_built_in()) {
    if (!tablebase_folders.empty()) tell("this build has no Gaviota tablebase support", 1);
    return;
  }
  tell(open_tablebases(tablebase_folders.c_str(), tablebase_cache_mb), 1);
}

void set_tablebase_cache(int mb) {
  if (mb < 1) mb = 1;
  if (mb > TABLEBASE_CACHE_MAX_MB) mb = TABLEBASE_CACHE_MAX_MB;
  tablebase_cache_mb = mb;
  if (!tablebase_folders.empty()) set_tablebase_paths(tablebase_folders.c_str());
}

bool set_weights_file(const char* path) {
  settle_search();
  startup_faults[2].clear();
  std::string text;
  std::string why;
  if (path && *path) {
    // A weights file is a few kilobytes of text: a folder, a device, an
    // endless FIFO or a file of no weight at all is no weights file.
    if (!read_bounded_file(path, MAX_WEIGHTS_FILE_BYTES, &text, &why)) {
      if (why.rfind("cannot", 0) == 0) why = "cannot be read";
      tell(("Weights file " + std::string(path) + " " + why).c_str(), 2);
      return false;
    }
    if (text.empty() || !holds_a_weight(text)) {
      tell(("Weights file " + std::string(path) + (text.empty() ? " is empty" : " holds no weight")).c_str(), 2);
      return false;
    }
  }
  int line = 0;
  if (!use_weights(play_style, text, &line, &why)) {
    tell(("Weights file " + std::string(path) + " refused, line " + std::to_string(line) + ": " + why).c_str(), 2);
    return false;
  }
  weights_file_text = text;
  if (tables_ready) clear_hash_tables();
  return true;
}

bool set_eval_file(const char* path) {
  settle_search();
  startup_faults[3].clear();
  std::string why;
  if (!load_net_file(path, &why)) {
    tell(("Eval file " + std::string(path) + " refused: " + why + "; the net in force is " + net.source).c_str(), 3);
    return false;
  }
  // The table's scores are the old net's.
  if (tables_ready) clear_hash_tables();
  return true;
}

void restyle_weights() {
  settle_search();
  int line = 0;
  std::string why;
  // The file was taken over a set with the same names: it reads again.
  use_weights(play_style, weights_file_text, &line, &why);
  if (tables_ready) clear_hash_tables();
}

void settle_style(int strength_elo) {
  settle_search();
  const Style style = style_in_force(chosen_style, strength_elo);
  if (style == play_style) return;
  play_style = style;
  restyle_weights();
}

void weights_tables_ready() { tables_ready = true; }

void repeat_file_faults_for_cecp() {
  for (const std::string& fault : startup_faults)
    if (!fault.empty()) std::printf("tellusererror %s\n", fault.c_str());
}

}  // namespace zq
