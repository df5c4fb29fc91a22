// The maze: 6 by 6 rooms on a grid of 16 by 16 cells, three cells apart, with
// two corridor cells between neighbouring rooms. Its walls live only in the
// corridor rules.
#pragma once

enum class RoomKind { plain, chest, trap, fight, boss, exit };

struct Room {
    RoomKind kind;
    // Which of the four pending flags of its kind belongs to the room: rooms
    // of a kind are counted row by row, left to right. 0 for the others.
    int index;
};

// True when the coordinate is one on which rooms lie (1, 4, 7, 10, 13, 16).
bool is_room_line(int coordinate);

// The room at a room cell.
Room room_at(int pos_row, int pos_col);

// Reads one key code into move_key and moves the position by it:
// console::key::kUp, kDown, kLeft, kRight (the arrows' second codes, or
// capital H, P, K, M). A step beyond the edge of the grid is undone.
void key_step(int& move_key, int& pos_row, int& pos_col);

// The same move for a key code already read.
void move(int move_key, int& pos_row, int& pos_col);

// On a corridor cell: through a passage the player goes on into the far room,
// at a wall he goes back into the room he left. Always ends on a room cell.
void corridor_step(int& pos_row, int& pos_col);
