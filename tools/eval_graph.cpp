/*
 * Builds a game's evaluation graph as one SVG string. Elements are appended from back to front,
 * because SVG paints later ones over earlier ones: the background comes first, the curve after the
 * grid, the marks on top of it. Grid, curve and circles share two mappings, from index to x and
 * from pawns to y, which keeps them aligned. With no points the frame, title, scale and key are
 * still drawn.
 */
#include "tools/eval_graph.h"

#include <cstdio>

namespace zq {

namespace {

// The margins leave a plot of 730 by 240 with its zero line at y 160. Move numbers and key share
// the bottom margin.
constexpr int WIDTH = 800;
constexpr int HEIGHT = 320;
constexpr int LEFT = 50;     // room for the pawn scale
constexpr int RIGHT = 20;
constexpr int TOP = 40;      // room for the title
constexpr int BOTTOM = 40;   // room for the move numbers

// The cast to unsigned matters where char is signed: the bytes of a UTF-8 name are negative there
// and would be dropped as control characters. A tab stays, a newline goes.
std::string xml_escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters are not allowed in XML text.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

}  // namespace

std::string eval_graph_svg(const std::vector<GraphPoint>& points, int first_half_move, const std::string& white,
                           const std::string& black, const std::string& result) {
  const double plot_w = WIDTH - LEFT - RIGHT;
  const double plot_h = HEIGHT - TOP - BOTTOM;
  const double mid = TOP + plot_h / 2;
  const size_t n = points.size();
  // A lone point would divide by zero, so it goes to the left edge, x 50. With 74 points a step is
  // 730 / 73 = 10 units.
  auto x_of = [&](size_t i) { return LEFT + (n > 1 ? plot_w * static_cast<double>(i) / static_cast<double>(n - 1) : 0); };
  // SVG's y grows downwards, hence the minus: +5 pawns gives 40, 0 gives 160, -2.5 gives 220.
  // Values beyond the clip lie on the plot's edge.
  auto y_of = [&](double pawns) {
    if (pawns > GRAPH_CLIP_PAWNS) pawns = GRAPH_CLIP_PAWNS;
    if (pawns < -GRAPH_CLIP_PAWNS) pawns = -GRAPH_CLIP_PAWNS;
    return mid - pawns / GRAPH_CLIP_PAWNS * (plot_h / 2);
  };

  std::string s;
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(WIDTH) + "\" height=\"" +
       std::to_string(HEIGHT) + "\" viewBox=\"0 0 " + std::to_string(WIDTH) + " " + std::to_string(HEIGHT) + "\">\n";
  s += "<rect width=\"100%\" height=\"100%\" fill=\"#f4f1ea\"/>\n";
  // White's half above the line, Black's below.
  s += "<rect x=\"" + std::to_string(LEFT) + "\" y=\"" + std::to_string(TOP) + "\" width=\"" + number(plot_w) +
       "\" height=\"" + number(plot_h / 2) + "\" fill=\"#ffffff\"/>\n";
  s += "<rect x=\"" + std::to_string(LEFT) + "\" y=\"" + number(mid) + "\" width=\"" + number(plot_w) +
       "\" height=\"" + number(plot_h / 2) + "\" fill=\"#d9d4cc\"/>\n";
  // An unescaped & or < in a name would make the whole picture malformed XML.
  s += "<text x=\"" + std::to_string(WIDTH / 2) +
       "\" y=\"24\" font-family=\"sans-serif\" font-size=\"16\" text-anchor=\"middle\">" +
       xml_escaped(white + " - " + black + "  " + result) + "</text>\n";
  // The pawn scale.
  for (int p = -static_cast<int>(GRAPH_CLIP_PAWNS); p <= static_cast<int>(GRAPH_CLIP_PAWNS); p++) {
    const double y = y_of(p);
    s += "<line x1=\"" + std::to_string(LEFT) + "\" y1=\"" + number(y) + "\" x2=\"" + std::to_string(WIDTH - RIGHT) +
         "\" y2=\"" + number(y) + "\" stroke=\"" + (p == 0 ? "#555555" : "#e0dcd4") + "\" stroke-width=\"" +
         (p == 0 ? "1.5" : "0.5") + "\"/>\n";
    s += "<text x=\"" + std::to_string(LEFT - 6) + "\" y=\"" + number(y + 4) +
         "\" font-family=\"sans-serif\" font-size=\"11\" text-anchor=\"end\">" + (p > 0 ? "+" : "") +
         std::to_string(p) + "</text>\n";
  }
  // Move numbers every ten moves.
  for (size_t i = 0; i < n; i++) {
    const int half = first_half_move + static_cast<int>(i);
    // Half-moves count from 0, so even ones are White's: 18 is move 18 / 2 + 1 = 10 and gets a
    // line, 19 is skipped.
    if (half % 2 != 0 || (half / 2 + 1) % 10 != 0) continue;
    const double x = x_of(i);
    s += "<line x1=\"" + number(x) + "\" y1=\"" + std::to_string(TOP) + "\" x2=\"" + number(x) + "\" y2=\"" +
         std::to_string(HEIGHT - BOTTOM) + "\" stroke=\"#c8c2b8\" stroke-width=\"0.5\"/>\n";
    s += "<text x=\"" + number(x) + "\" y=\"" + std::to_string(HEIGHT - BOTTOM + 16) +
         "\" font-family=\"sans-serif\" font-size=\"11\" text-anchor=\"middle\">" + std::to_string(half / 2 + 1) +
         "</text>\n";
  }
  // Also keeps n - 1 below from wrapping round, as n is unsigned.
  if (n > 0) {
    // The area between the line and zero, then the line itself.
    std::string area = number(x_of(0)) + "," + number(mid);
    std::string line;
    for (size_t i = 0; i < n; i++) {
      const std::string pt = number(x_of(i)) + "," + number(y_of(points[i].pawns));
      area += " " + pt;
      line += (i ? " " : "") + pt;
    }
    // Back to zero under the last point; otherwise the fill's edge would run slanting from there
    // to the start.
    area += " " + number(x_of(n - 1)) + "," + number(mid);
    s += "<polygon points=\"" + area + "\" fill=\"#7a8fa6\" fill-opacity=\"0.35\"/>\n";
    s += "<polyline points=\"" + line + "\" fill=\"none\" stroke=\"#24476b\" stroke-width=\"1.5\"/>\n";
    for (size_t i = 0; i < n; i++) {
      const MoveMark m = points[i].mark;
      if (m == MARK_NONE) continue;
      // What is neither blunder nor mistake here is an inaccuracy. The colours must agree with the
      // key's below.
      const char* colour = m == MARK_BLUNDER ? "#c0392b" : m == MARK_MISTAKE ? "#e67e22" : "#f1c40f";
      s += "<circle cx=\"" + number(x_of(i)) + "\" cy=\"" + number(y_of(points[i].pawns)) + "\" r=\"" +
           (m == MARK_BLUNDER ? "5" : "4") + "\" fill=\"" + colour + "\" stroke=\"#333333\" stroke-width=\"0.5\"/>\n";
    }
  }
  // The key to the marks.
  const char* const names[3] = {"?! inaccuracy", "? mistake", "?? blunder"};
  const char* const colours[3] = {"#f1c40f", "#e67e22", "#c0392b"};
  for (int k = 0; k < 3; k++) {
    const int x = WIDTH - RIGHT - 330 + 115 * k;
    s += "<circle cx=\"" + std::to_string(x) + "\" cy=\"" + std::to_string(HEIGHT - 10) + "\" r=\"4\" fill=\"" +
         colours[k] + "\" stroke=\"#333333\" stroke-width=\"0.5\"/>\n";
    s += "<text x=\"" + std::to_string(x + 8) + "\" y=\"" + std::to_string(HEIGHT - 6) +
         "\" font-family=\"sans-serif\" font-size=\"11\">" + names[k] + "</text>\n";
  }
  s += "</svg>\n";
  return s;
}

}  // namespace zq
