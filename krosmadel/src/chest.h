// The chest rooms: a chest opens on the first visit of a game, giving points
// and first-aid kits; afterwards the room is a plain room.
#pragma once

#include "state.h"

// Opens a chest: 10 points, the chest room screen (its kit line still shows
// the kits held before the find), then one to three kits found. Draws from
// the random generator without seeding it.
void HUDS(int& player_hp, int& medkits, int& chest_roll, int& score);

// A chest room's block after its map: the chest tune (with sounds on) and
// the opening while chest_pending is 1, the plain room screen afterwards.
void chest_room(GameState& game, int& chest_pending);
