// King shelter and king attack.
#include "eval/king_safety.h"

#include <cstdlib>

#include "core/init.h"
#include "core/position.h"
#include "eval/evaluate.h"
#include "eval/side_view.h"
#include "eval/slider_rays.h"
#include "eval/tables.h"

namespace zq {

namespace {

inline bool file_open(int f) { return white_pawn_rear_rank[f] == 8 && black_pawn_rear_rank[f] == 1; }

// Storm penalties by (bishop's, knight's, rook's file) and relative rank 3, 4, 5.
const int storm_mild[3][3] = {{16, 8, 4}, {24, 16, 8}, {24, 16, 8}};
const int storm_sharp[3][3] = {{18, 12, 8}, {32, 24, 12}, {32, 24, 12}};

}  // namespace

// The shelter, from the king's own side: rank 2 is the king's second rank,
// an own pawn is one of C's. White and Black differ in three places:
//  - a white king counts as on the king side from file g, a black one from
//    file f (a black king on d or e has no shelter rows, a white one on d, e
//    or f);
//  - Black's king side with the kings on neighbouring files charges every
//    enemy pawn on g6, g5, h6 and h5, not only the nearer one of each file;
//  - Black's storm penalties on the queen side are the king-side ones.
template <int C>
int king_shelter(EvalScratch& ev) {
  const int own = C * PAWN, enemy = -C * PAWN;
  const int kf = square_file[king_sq<C>()];
  const int d = kf - square_file[king_sq<-C>()];
  auto at = [](int file, int rel_rank) { return board[square_at<C>(file, rel_rank)]; };

  int s = 0;
  const bool queen_side = kf <= 3;
  const bool king_side = kf >= (C == WHITE ? 7 : 6);
  if (queen_side || king_side) {
    const int bf = king_side ? 6 : 3, nf = king_side ? 7 : 2, rf = king_side ? 8 : 1;
    int a, b, c, dd;
    if (at(bf, 2) == own) {
      a = king_side ? 22 : 14, b = 6, c = -6, dd = -14;
    } else {
      a = king_side ? 12 : 4, b = -4, c = -16, dd = -24;
      if (at(bf, 3) == own) a += 4, b += 4, c += 4, dd += 4;
    }
    const int v = at(nf, 2) == own ? b : at(nf, 3) == own ? c : dd;
    if (at(rf, 2) == own)
      s = v + 4;
    else if (at(rf, 3) == own)
      s = v - 8;
    else
      s = v - 16;
    if (at(nf, 3) == own && at(nf, 2) == C * BISHOP && at(rf, 2) == own) s = a;  // fianchetto

    const int ad = std::abs(d);
    if (ad <= 1) {
      if (C == BLACK && king_side) {
        s -= 8 * (at(7, 3) == enemy) + 4 * (at(7, 4) == enemy) + 8 * (at(8, 3) == enemy) + 4 * (at(8, 4) == enemy);
      } else {
        s -= at(rf, 3) == enemy ? 8 : at(rf, 4) == enemy ? 4 : 0;
        s -= at(nf, 3) == enemy ? 8 : at(nf, 4) == enemy ? 4 : 0;
      }
    } else if (ad >= 3) {
      const int(*storm)[3] = (king_side || C == BLACK) ? storm_sharp : storm_mild;
      const int files[3] = {bf, nf, rf};
      for (int i = 0; i < 3; i++) {
        for (int rr = 3; rr <= 5; rr++) {
          if (at(files[i], rr) == enemy) {
            s -= storm[i][rr - 3];
            break;
          }
        }
      }
    }
  }

  if (file_open(kf))
    s -= 24;
  else if (kf > 1 && file_open(kf - 1))
    s -= 16;
  else if (kf < 8 && file_open(kf + 1))
    s -= 16;
  return s * npm<-C>(ev) / 3330;
}

template int king_shelter<WHITE>(EvalScratch&);
template int king_shelter<BLACK>(EvalScratch&);

template <int C>
void count_king_zone(EvalScratch& ev, int z, bool queen) {
  if (z <= 0) return;
  attackers<C>(ev)++;
  king_danger<-C>(ev) += z + (queen ? 1 : 0);
}

namespace {

// One walk for the three kinds in attack mode; every square it crosses,
// blocker included, adds its centre weight.
template <int C, int KIND>
int attack_walk(EvalScratch& ev, int s) {
  const int b = square_bit(s);
  const RayWalk w = walk_rays<C, KIND, true>(b);
  const uint64_t near = w.reached & slider_rays.zone[square_bit(king_sq<-C>())];
  if (near) count_king_zone<C>(ev, square_count(near), KIND == QUEEN);
  if (KIND == BISHOP) return w.weight + bishop_mobility_table[w.count];
  if (KIND == ROOK) return w.weight + rook_mobility_mg[w.count];
  return w.weight + queen_mobility_mg[w.count];
}

}  // namespace

template <int C> int bishop_attack_mobility(EvalScratch& ev, int sq) { return attack_walk<C, BISHOP>(ev, sq); }
template <int C> int rook_attack_mobility(EvalScratch& ev, int sq) { return attack_walk<C, ROOK>(ev, sq); }
template <int C> int queen_attack_mobility(EvalScratch& ev, int sq) { return attack_walk<C, QUEEN>(ev, sq); }

template <int C>
int king_attack_score(EvalScratch& ev) {
  if (attackers<C>(ev) < 2) return 0;
  // C's pawns capture onto the squares beside the enemy king and the three
  // on C's side of it: the zone less the king and the rank away from C.
  const int kb = square_bit(king_sq<-C>()), rank = kb / 8;
  const uint64_t near_side = C == WHITE ? ~uint64_t{0} >> (56 - 8 * rank) : ~uint64_t{0} << (8 * rank);
  const uint64_t near = slider_rays.zone[kb] & near_side & ~(uint64_t{1} << kb);
  int& danger = king_danger<-C>(ev);
  danger += square_count(pawn_attack_set<C>() & near);
  // Many attackers or promoted queens can pass the end of the table: such a
  // count reads its last entry.
  const int index = danger > KING_ATTACK_WEIGHT_LAST ? KING_ATTACK_WEIGHT_LAST : danger;
  return king_attack_weight[index];
}

template int bishop_attack_mobility<WHITE>(EvalScratch&, int);
template int bishop_attack_mobility<BLACK>(EvalScratch&, int);
template int rook_attack_mobility<WHITE>(EvalScratch&, int);
template int rook_attack_mobility<BLACK>(EvalScratch&, int);
template int queen_attack_mobility<WHITE>(EvalScratch&, int);
template int queen_attack_mobility<BLACK>(EvalScratch&, int);
template void count_king_zone<WHITE>(EvalScratch&, int, bool);
template void count_king_zone<BLACK>(EvalScratch&, int, bool);
template int king_attack_score<WHITE>(EvalScratch&);
template int king_attack_score<BLACK>(EvalScratch&);

}  // namespace zq
