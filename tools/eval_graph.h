// The evaluation graph of an annotated game, as an SVG picture written by
// hand: the evaluation after every half-move, clipped, with the mistakes
// marked and the players named.
#pragma once

#include <string>
#include <vector>

namespace zq {

enum MoveMark { MARK_NONE, MARK_INACCURACY, MARK_MISTAKE, MARK_BLUNDER };

struct GraphPoint {
  double pawns;   // evaluation after the half-move, White's view, in pawns (a mate beyond the clip)
  MoveMark mark;  // how the move that led there was judged
};

constexpr double GRAPH_CLIP_PAWNS = 5.0;  // the graph shows evaluations within this many pawns

// The SVG text of the graph. first_half_move is the half-move number of
// the first point (0 for White's first move).
std::string eval_graph_svg(const std::vector<GraphPoint>& points, int first_half_move, const std::string& white,
                           const std::string& black, const std::string& result);

}  // namespace zq
