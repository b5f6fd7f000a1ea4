// The book file and the tablebase folders as the command line and the
// protocols set them, with their faults told in each interface's words.
#pragma once

namespace zq {

constexpr int TABLEBASE_CACHE_DEFAULT_MB = 32;
constexpr int TABLEBASE_CACHE_MAX_MB = 1024;

// Opens the book file (empty: none) and says so when it cannot be used.
void set_book_file(const char* path);
// Loads the tablebases of the folders (empty: none) with the cache set last.
void set_tablebase_paths(const char* paths);
// The tablebase cache in megabytes; reloads the folders when they are set.
void set_tablebase_cache(int mb);

// Says again, as CECP's "tellusererror", what went wrong with the files the
// command line named (the console said it before the protocol started).
void repeat_file_faults_for_cecp();

}  // namespace zq
