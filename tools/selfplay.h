// "zanquira selfplay": games of the engine against itself, written as
// quiet positions labelled with the games' results, for the tuner.
#pragma once

namespace zq {

// One position of a data file, as selfplay writes it and the tuner reads it:
// the four FEN fields, the two castled flags (White's then Black's, "00" to
// "11": a FEN cannot tell a king that castled from one that lost its
// rights), and the game's result for White (1, 0.5 or 0), separated by
// spaces.
//
// argv[0] is "selfplay", then OUT and the options (see the usage line).
// Writes OUT.train and OUT.valid (every tenth game). Returns the exit status.
int selfplay_tool(int argc, char** argv);

// Sets up a data line's position (its castled flags too) and its result
// for White; false when the line is no data line.
bool read_data_line(const char* line, double* result);

}  // namespace zq
