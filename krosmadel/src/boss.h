// The boss room (13,16), on the only way to the exit: while the boss stands,
// every arrival runs the boss fight before the room is drawn.
#pragma once

#include "state.h"

// The boss room's whole block: the banner and the fight while boss_pending is
// 1, then, unless the fight was lost, a cleared screen with the room's map and
// the plain room screen. The boss picture leaves grey (7) in force. Returns
// true when the fight was lost, after its message and pause: the game is over
// and the restart point follows.
bool boss_room(GameState& game);
