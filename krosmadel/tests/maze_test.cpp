// Walking the maze: walls, edges, corridors and the keys that move.
#include <gtest/gtest.h>

#include <map>
#include <queue>

#include "console/script.h"
#include "game.h"
#include "maze.h"
#include "room_table.h"
#include "support.h"

using console::script::run;

namespace {

using Cell = std::pair<int, int>;

const std::map<std::string, int> kKeyOf = {{"up", 72}, {"down", 80}, {"left", 75}, {"right", 77}};

Cell neighbour(Cell room, int key) {
    switch (key) {
    case 72: return {room.first - 3, room.second};
    case 80: return {room.first + 3, room.second};
    case 75: return {room.first, room.second - 3};
    default: return {room.first, room.second + 3};
    }
}

// Where one key code takes the player from a room, by the game's own rules.
Cell step(Cell room, int key) {
    int row = room.first, col = room.second;
    move(key, row, col);
    corridor_step(row, col);
    return {row, col};
}

bool has_side(const RoomRow& room, const std::string& side) {
    return std::string(room.sides).find(side) != std::string::npos;
}

TEST(Maze, EveryRoomOpensExactlyOnItsPassages) {
    for (const RoomRow& room : kRoomTable) {
        for (const auto& [side, key] : kKeyOf) {
            SCOPED_TRACE("(" + std::to_string(room.row) + "," + std::to_string(room.col) + ") " + side);
            const Cell from{room.row, room.col};
            EXPECT_EQ(step(from, key), has_side(room, side) ? neighbour(from, key) : from);
        }
    }
}

TEST(Maze, OtherKeyCodesMoveNothing) {
    for (const int key : std::initializer_list<int>{224, 0, 13, 'h', 'p', 'k', 'm', 'w', 'a', 's', 'd', 71, 73, 76, 78, 79, 81})
        EXPECT_EQ(step({4, 7}, key), Cell(4, 7)) << key;
}

TEST(Maze, RoomKindsAndTheirPendingFlags) {
    std::map<std::string, RoomKind> kinds = {{"plain", RoomKind::plain}, {"chest", RoomKind::chest},
                                             {"trap", RoomKind::trap},   {"fight", RoomKind::fight},
                                             {"boss", RoomKind::boss},   {"exit", RoomKind::exit}};
    for (const RoomRow& room : kRoomTable)
        EXPECT_EQ(room_at(room.row, room.col).kind, kinds.at(room.kind)) << room.row << "," << room.col;
    // The flag of each encounter room, as the game state lists them.
    const std::vector<std::pair<RoomKind, std::vector<Cell>>> flags = {
        {RoomKind::fight, {{4, 10}, {7, 13}, {10, 1}, {16, 7}}},
        {RoomKind::chest, {{1, 13}, {7, 4}, {10, 4}, {16, 1}}},
        {RoomKind::trap, {{4, 4}, {7, 7}, {10, 16}, {16, 13}}},
    };
    for (const auto& [kind, rooms] : flags)
        for (int i = 0; i < 4; ++i) {
            const Room room = room_at(rooms[i].first, rooms[i].second);
            EXPECT_EQ(room.kind, kind);
            EXPECT_EQ(room.index, i) << rooms[i].first << "," << rooms[i].second;
        }
}

TEST(Maze, ShortestRouteToTheExitPassesTheBoss) {
    // Breadth first over the game's own moves, from the start room.
    std::map<Cell, Cell> came_from;
    std::queue<Cell> todo;
    todo.push({1, 1});
    came_from[{1, 1}] = {1, 1};
    while (!todo.empty()) {
        const Cell room = todo.front();
        todo.pop();
        for (const auto& [side, key] : kKeyOf) {
            const Cell next = step(room, key);
            if (came_from.count(next) == 0) {
                came_from[next] = room;
                todo.push(next);
            }
        }
    }
    EXPECT_EQ(came_from.size(), 36u);  // every room can be reached

    std::vector<Cell> route;
    for (Cell room = {16, 16}; room != Cell(1, 1); room = came_from.at(room)) route.insert(route.begin(), room);
    const std::vector<Cell> expected = {{4, 1},   {7, 1},   {10, 1},  {13, 1},  {13, 4},  {13, 7},  {10, 7},
                                        {10, 10}, {7, 10},  {7, 13},  {10, 13}, {13, 13}, {13, 16}, {16, 16}};
    EXPECT_EQ(route, expected);
}

// The room whose map each pass of the maze loop drew, in order.
std::vector<Cell> rooms_walked(const std::string& keys) {
    const auto r = run(&krosmadel_main, support::start_game() + keys);
    EXPECT_TRUE(support::ended_cleanly(r));
    EXPECT_TRUE(r.end_of_input);
    std::vector<Cell> rooms;
    for (const std::string& screen : r.screens())
        if (const Cell room = room_on_screen(screen); room != Cell(0, 0)) rooms.push_back(room);
    return rooms;
}

struct WalkCase {
    const char* keys;
    std::vector<Cell> rooms;
};

TEST(Maze, WalkingFromTheStartRoom) {
    const WalkCase cases[] = {
        // An arrow's prefix code takes a pass of its own.
        {"{right}", {{1, 1}, {1, 1}, {1, 4}}},
        {"{down}", {{1, 1}, {1, 1}, {4, 1}}},
        // Capital letters carry the arrows' codes and move in one pass; the
        // small ones move nothing.
        {"M", {{1, 1}, {1, 4}}},
        {"P", {{1, 1}, {4, 1}}},
        {"mpHK", {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        // Off the edge of the grid: the player stays.
        {"{up}{left}", {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        // (1,10) is walled on the right and open to the left.
        {"MMMMK", {{1, 1}, {1, 4}, {1, 7}, {1, 10}, {1, 10}, {1, 7}}},
        // (1,4) has a wall below it and the edge above.
        {"MPH", {{1, 1}, {1, 4}, {1, 4}, {1, 4}}},
        // The shortest way to the exit room, as far as its first fight room,
        // where the fight waits for typed words; the whole way, with its
        // fights, is walked by the finish tests.
        {"PPPPMMHMHMPPMP", {{1, 1}, {4, 1}, {7, 1}, {10, 1}}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(rooms_walked(c.keys), c.rooms);
    }
}

TEST(Maze, EveryPassRedrawsTheRoomOnAClearedScreen) {
    const auto r = run(&krosmadel_main, support::start_game() + "xM");
    // The same room twice, each time its whole screen, then the next room.
    EXPECT_EQ(r.screen_at_key(3), r.screen_at_key(4));
    EXPECT_EQ(room_on_screen(r.screen_at_key(4)), Cell(1, 1));
    EXPECT_EQ(room_on_screen(r.screen()), Cell(1, 4));
}

}  // namespace
