#include "maze.h"

#include "console/console.h"

namespace {

constexpr int kGrid = 16;
constexpr int kRoomsPerSide = 6;

// One mark a room, rows of rooms from the top: S start (a plain room), o plain,
// $ chest, T trap, F fight, B boss, X exit. "---" between two rooms side by
// side and '|' between two rooms one above the other are passages; a blank is
// a wall. The passages form a tree: one route between any two rooms.
const char* const kLayout[2 * kRoomsPerSide - 1] = {
    "S---o---o---o   $---o",
    "|       |   |       |",
    "o   T---o   F---o---o",
    "|       |            ",
    "o---$   T   o---F---o",
    "|           |   |   |",
    "F   $---o---o   o   T",
    "|       |       |    ",
    "o---o---o   o---o---B",
    "            |   |   |",
    "$---o---F---o   T   X",
};

// Room number 0..5 along a row or column of the grid.
int room_number(int coordinate) { return (coordinate - 1) / 3; }

char layout_mark(int room_r, int room_c) { return kLayout[2 * room_r][4 * room_c]; }

// Between the rooms (room_r, room_c) and (room_r, room_c + 1).
bool passage_right(int room_r, int room_c) { return kLayout[2 * room_r][4 * room_c + 1] == '-'; }

// Between the rooms (room_r, room_c) and (room_r + 1, room_c).
bool passage_down(int room_r, int room_c) { return kLayout[2 * room_r + 1][4 * room_c] == '|'; }

RoomKind kind_of(char mark) {
    switch (mark) {
    case '$': return RoomKind::chest;
    case 'T': return RoomKind::trap;
    case 'F': return RoomKind::fight;
    case 'B': return RoomKind::boss;
    case 'X': return RoomKind::exit;
    default: return RoomKind::plain;
    }
}

// A corridor cell's rule along one axis: offset 1 lies next to the room
// before it, offset 2 next to the room after it. Returns the change to the
// coordinate.
int corridor_rule(int coordinate, bool open) {
    const bool near_room_before = (coordinate - 1) % 3 == 1;
    if (near_room_before) return open ? 2 : -1;
    return open ? -2 : 1;
}

}  // namespace

bool is_room_line(int coordinate) {
    return coordinate >= 1 && coordinate <= kGrid && (coordinate - 1) % 3 == 0;
}

Room room_at(int pos_row, int pos_col) {
    const int room_r = room_number(pos_row);
    const int room_c = room_number(pos_col);
    const RoomKind kind = kind_of(layout_mark(room_r, room_c));
    int index = 0;
    if (kind != RoomKind::plain) {
        for (int r = 0; r <= room_r; ++r)
            for (int c = 0; c < kRoomsPerSide && (r < room_r || c < room_c); ++c)
                if (kind_of(layout_mark(r, c)) == kind) ++index;
    }
    return {kind, index};
}

void move(int move_key, int& pos_row, int& pos_col) {
    if (move_key == console::key::kUp) pos_row -= 1;
    if (move_key == console::key::kDown) pos_row += 1;
    if (move_key == console::key::kLeft) pos_col -= 1;
    if (move_key == console::key::kRight) pos_col += 1;
    if (pos_col > kGrid) pos_col -= 1;
    if (pos_col <= 0) pos_col += 1;
    if (pos_row > kGrid) pos_row -= 1;
    if (pos_row <= 0) pos_row += 1;
}

void key_step(int& move_key, int& pos_row, int& pos_col) {
    move_key = console::getch();
    move(move_key, pos_row, pos_col);
}

void corridor_step(int& pos_row, int& pos_col) {
    const bool row_of_rooms = is_room_line(pos_row);
    const bool column_of_rooms = is_room_line(pos_col);
    if (row_of_rooms && !column_of_rooms) {
        const bool open = passage_right(room_number(pos_row), room_number(pos_col));
        pos_col += corridor_rule(pos_col, open);
    } else if (column_of_rooms && !row_of_rooms) {
        const bool open = passage_down(room_number(pos_row), room_number(pos_col));
        pos_row += corridor_rule(pos_row, open);
    }
}
