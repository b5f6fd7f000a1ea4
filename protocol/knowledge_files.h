// The book file, the tablebase folders and the weights file as the command line and the
// protocols set them, with their faults told in each interface's words.
// Each setter first stops and waits for the helper threads (settle_search):
// no search reads what it changes.
#pragma once

namespace zq {

constexpr int TABLEBASE_CACHE_DEFAULT_MB = 32;
constexpr int TABLEBASE_CACHE_MAX_MB = 1024;
constexpr long long MAX_WEIGHTS_FILE_BYTES = 1LL << 20;  // larger weights files are refused unread

// Opens the book file (empty: none) and says so when it cannot be used.
void set_book_file(const char* path);
// Loads the tablebases of the folders (empty: none) with the cache set last.
void set_tablebase_paths(const char* paths);
// The tablebase cache in megabytes; reloads the folders when they are set.
void set_tablebase_cache(int mb);

// Reads a weights file (empty: none) over the style's set and puts it in
// force; a file that cannot be read, is no regular file, is larger than
// MAX_WEIGHTS_FILE_BYTES, holds no weight or is refused is said (with the
// line at fault), and the set in force stays. True when the file was taken.
bool set_weights_file(const char* path);
// Reads a net file (empty or "<embedded>": the net built in) into force
// for the strong style; a file that cannot be read, is no regular file, is
// larger than MAX_NET_FILE_BYTES or is no good net is said, with why, and
// the net in force stays. True when the net was taken.
bool set_eval_file(const char* path);
// Puts the current style's set in force again, with the weights file over
// it: after a change of style.
void restyle_weights();
// Puts in force the style a search of that strength plays (0: full
// strength), with its set and the weights file over it, when it is not the
// style in force already.
void settle_style(int strength_elo);
// From init_engine on: a new set also clears the tables scored with the old.
void weights_tables_ready();

// Says again, as CECP's "tellusererror", what went wrong with the files the
// command line named (the console said it before the protocol started).
void repeat_file_faults_for_cecp();

}  // namespace zq
