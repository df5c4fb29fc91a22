// The room maps: one fixed plan per room, with the player's mark '*' and the
// walls around the room he stands in.
#pragma once

// Two empty lines, then the map of the room at (row, col) in 13 lines, drawn
// with the given cells. Draws nothing for a cell that is not a room.
void draw_room_map(int row, int col, char& FULL_BLOCK, char& LOWER_HALF, char& UPPER_HALF);
