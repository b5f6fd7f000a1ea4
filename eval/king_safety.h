// King shelter (pawn cover, storms, open files) and king attack (zone
// counting while a side is in attack mode, and its scoring).
#pragma once

namespace zq {

struct EvalScratch;

// Shelter of the king of C, scaled by the enemy's non-pawn material / 3330.
// White's and Black's rules differ in places (see king_safety.cpp).
template <int C> int king_shelter(EvalScratch& ev);

// Mobility of a slider of C in attack mode, counting the squares of the
// enemy king zone it reaches into attackers<C> and the enemy king danger.
template <int C> int bishop_attack_mobility(EvalScratch& ev, int sq);
template <int C> int rook_attack_mobility(EvalScratch& ev, int sq);
template <int C> int queen_attack_mobility(EvalScratch& ev, int sq);

// Records z zone squares reached by one piece of C (one more unit for a queen).
template <int C> void count_king_zone(EvalScratch& ev, int z, bool queen);

// Bonus of C from its attack on the enemy king: nothing below two
// attackers; otherwise C's pawns next to and in front of the enemy king add
// to the danger, bounded by the table's last entry.
template <int C> int king_attack_score(EvalScratch& ev);

}  // namespace zq
