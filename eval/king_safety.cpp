// King shelter and king attack.
#include "eval/king_safety.h"

#include <cstdlib>

#include "core/init.h"
#include "core/position.h"
#include "eval/evaluate.h"
#include "eval/side_view.h"
#include "eval/slider_rays.h"
#include "eval/tables.h"
#include "eval/weights.h"

namespace zq {

namespace {

inline bool file_open(int f) { return white_pawn_rear_rank[f] == 8 && black_pawn_rear_rank[f] == 1; }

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
    // Fianchetto (king side, queen side), then the knight's-file pawn at
    // home, advanced, gone.
    const int* t = at(bf, 2) == own ? weights.shelter_home : weights.shelter_moved;
    const int up = at(bf, 2) != own && at(bf, 3) == own ? weights.shelter_advanced : 0;
    int a = (king_side ? t[0] : t[1]) + up, b = t[2] + up, c = t[3] + up, dd = t[4] + up;
    const int v = at(nf, 2) == own ? b : at(nf, 3) == own ? c : dd;
    const int* rook_pawn = weights.shelter_rook_pawn;
    if (at(rf, 2) == own)
      s = v + rook_pawn[0];
    else if (at(rf, 3) == own)
      s = v + rook_pawn[1];
    else
      s = v + rook_pawn[2];
    if (at(nf, 3) == own && at(nf, 2) == C * BISHOP && at(rf, 2) == own) s = a;  // fianchetto

    const int ad = std::abs(d);
    if (ad <= 1) {
      const int n3 = weights.shelter_near_enemy[0], n4 = weights.shelter_near_enemy[1];
      if (C == BLACK && king_side) {
        s -= n3 * (at(7, 3) == enemy) + n4 * (at(7, 4) == enemy) + n3 * (at(8, 3) == enemy) + n4 * (at(8, 4) == enemy);
      } else {
        s -= at(rf, 3) == enemy ? n3 : at(rf, 4) == enemy ? n4 : 0;
        s -= at(nf, 3) == enemy ? n3 : at(nf, 4) == enemy ? n4 : 0;
      }
    } else if (ad >= 3) {
      // [file][relative rank 3, 4, 5]
      const int* storm = (king_side || C == BLACK) ? weights.storm_sharp : weights.storm_mild;
      const int files[3] = {bf, nf, rf};
      for (int i = 0; i < 3; i++) {
        for (int rr = 3; rr <= 5; rr++) {
          if (at(files[i], rr) == enemy) {
            s -= storm[3 * i + rr - 3];
            break;
          }
        }
      }
    }
  }

  if (file_open(kf))
    s -= weights.open_king_file[0];
  else if (kf > 1 && file_open(kf - 1))
    s -= weights.open_king_file[1];
  else if (kf < 8 && file_open(kf + 1))
    s -= weights.open_king_file[1];
  return s * npm<-C>(ev) / weights.shelter_scale;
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
  if (KIND == BISHOP) return w.weight + weights.bishop_mobility[w.count];
  if (KIND == ROOK) return w.weight + weights.rook_mobility_mg[w.count];
  return w.weight + weights.queen_mobility_mg[w.count];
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
  return weights.king_attack_weight[index];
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
