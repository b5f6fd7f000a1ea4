// The playing style: `classic` is the engine as designed (its evaluation and
// its search, the default); `strong` is the tuned evaluation and the search
// that games showed to be stronger.
#pragma once

namespace zq {

enum class Style : unsigned char { classic, strong };

extern Style play_style;    // style of every evaluation and of the row each search resolves; set only between searches
extern Style chosen_style;  // style the user chose; the strength limit may play the other

// The style named by text ("classic" or "strong", any case); false when the
// name is not a style's, and then *style is left alone.
bool parse_style(const char* text, Style* style);
// The style's name as the options print it.
const char* style_name(Style style);

}  // namespace zq
