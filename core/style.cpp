/*
 * Holds the two style settings, both starting as classic, and turns option text into a Style and
 * back, ignoring case when reading.
 */
#include "core/style.h"

#include <strings.h>

namespace zq {

Style play_style = Style::classic;
Style chosen_style = Style::classic;

bool parse_style(const char* text, Style* style) {
  if (!strcasecmp(text, "classic")) {
    *style = Style::classic;
    return true;
  }
  if (!strcasecmp(text, "strong")) {
    *style = Style::strong;
    return true;
  }
  return false;
}

const char* style_name(Style style) { return style == Style::strong ? "strong" : "classic"; }

}  // namespace zq
