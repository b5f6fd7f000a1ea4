// Static exchange evaluation: what a move to a square wins or loses when both
// sides keep capturing there with their cheapest men.
#pragma once

namespace zq {

// Material balance, in piece_value units and from the mover's view, of the
// side to move playing the man on from to to and the exchange on to that
// follows. The board is the same on return.
int see(int from, int to);
// The exchange of a quiet move already made from from to to, as see would
// have scored it before the move: the man is put back for the count and
// returned to to. The board is the same on return.
int see_of_made_move(int from, int to);

}  // namespace zq
