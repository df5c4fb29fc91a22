// The trap rooms: a trap springs on the first visit of a game, costs points,
// and a die roll decides whether it costs health too; death ends the program.
#pragma once

#include "state.h"

// Springs a trap: seeds the generator, takes 5 points, rolls the die into
// trap_roll and tells the roll. The last line is left open, without a line
// break. Health is the caller's business.
void TRAP(int& trap_roll, int& score);

// A trap room's block after its map: while trap_pending is 1 the trap springs
// (with its tone, but never in room (16,13)); a survivor sees the room's map
// and the plain room screen again. Afterwards the room is a plain room.
// Returns true when the player died: the program is to end.
bool trap_room(GameState& game, int& trap_pending);
