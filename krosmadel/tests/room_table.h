// Every room of the maze as the player is meant to see and walk it: its kind,
// the sides on which it has a passage, and its map (the mark's inner line and
// column, and the wall pieces per inner line). Tests compare the game with it.
#pragma once

#include <string>
#include <vector>

#include "support.h"

// One row per room, keyed by the room's row and col on the maze grid, where coordinates run 1, 4,
// 7, … 16 in steps of 3; expected_map turns the mark and wall fields into the map the screen
// should show.
struct RoomRow {
    int row;
    int col;
    const char* kind;   // plain, chest, trap, fight, boss, exit
    const char* sides;  // sides with a passage
    // Both mark fields are 1-based: mark_line counts the 11 inner lines and mark_col the 19 inner
    // columns, and expected_map subtracts one from each.
    int mark_line;
    int mark_col;
    const char* walls;  // "line 2: 4-6 ▄; line 3: 4 █"
};

// Thirty-six rows, one for each of the 36 rooms the maze test reaches. room_on_screen returns the
// first row whose map matches, so each map here needs to differ from every other.
inline const std::vector<RoomRow> kRoomTable = {
    {1, 1, "plain", "down, right", 1, 2, "line 2: 4-6 ▄; line 3: 4 █"},
    {1, 4, "plain", "left, right", 1, 5, "line 2: 4-6 ▄"},
    {1, 7, "plain", "down, left, right", 1, 8, "line 3: 10 █; line 4: 10 █"},
    {1, 10, "plain", "down, left", 2, 12, "line 1: 14 █; line 2: 14 █; line 3: 10 █; line 4: 10 █"},
    {1, 13, "chest", "right", 1, 16, "line 1: 14 █; line 2: 14 █, 15-16 ▄"},
    {1, 16, "plain", "down, left", 1, 17, "line 2: 13-15 ▄"},
    {4, 1, "plain", "up, down", 3, 2, "line 2: 4 ▄; line 3: 4 █"},
    {4, 4, "trap", "right", 3, 6, "line 2: 4-7 ▄; line 3: 4 █; line 4: 4-7 ▀"},
    {4, 7, "plain", "up, down, left", 3, 9, "line 2: 4-7 ▄, 11 ▄; line 3: 11 █; line 4: 4-7 ▀, 11 ▀"},
    {4, 10, "fight", "up, right", 3, 12, "line 3: 10 █; line 4: 10-13 ▀"},
    {4, 13, "plain", "left, right", 3, 15, "line 2: 13-16 ▄; line 4: 13-16 ▀"},
    {4, 16, "plain", "up, left", 3, 18, "line 2: 13-16 ▄; line 4: 13-19 ▀"},
    {7, 1, "plain", "up, down, right", 4, 2, "line 2: 4 ▄; line 3: 4 █; line 5: 4 ▄; line 6: 4 █"},
    {7, 4, "chest", "left", 4, 6, "line 3: 4-7 ▄; line 4: 7 █; line 5: 4-7 ▀"},
    {7, 7, "trap", "up", 4, 9, "line 3: 7 ▄, 11 ▄; line 4: 7 █, 11 █; line 5: 7-11 ▀"},
    {7, 10, "plain", "down, right", 4, 13, "line 3: 11-14 ▄; line 4: 11 █; line 5: 11 ▀"},
    {7, 13, "fight", "down, left, right", 4, 15, "line 3: 13-16 ▄"},
    {7, 16, "plain", "down, left", 4, 18, "line 3: 15-19 ▄"},
    {10, 1, "fight", "up, down", 6, 2, "line 5: 4 ▄; line 6: 4 █; line 7: 4 ▀"},
    {10, 4, "chest", "right", 6, 6, "line 5: 4-7 ▄; line 6: 4 █; line 7: 4-7 ▀"},
    {10, 7, "plain", "down, left, right", 6, 8, "line 5: 6-10 ▄"},
    {10, 10, "plain", "up, left", 6, 12, "line 5: 14 ▄; line 6: 14 █; line 7: 10-14 ▀"},
    {10, 13, "plain", "up, down", 6, 15, "line 5: 14 ▄, 17 ▄; line 6: 14 █, 17 █; line 7: 14 ▀, 17 ▀"},
    {10, 16, "trap", "up", 6, 19, "line 5: 17 ▄; line 6: 17 █; line 7: 17-19 ▀"},
    {13, 1, "plain", "up, right", 8, 2, "line 9: 1-4 ▄"},
    {13, 4, "plain", "left, right", 8, 7, "line 7: 5-8 ▀; line 9: 5-8 ▄"},
    {13, 7, "plain", "up, left", 8, 8, "line 7: 10 █; line 8: 10 █; line 9: 8-9 ▄, 10 █"},
    {13, 10, "plain", "down, right", 8, 12, "line 7: 10 █, 11-13 ▀; line 8: 10 █; line 9: 10 █"},
    {13, 13, "plain", "up, down, left, right", 9, 15, "line 10: 13 █, 16 █; line 11: 13 █, 16 █"},
    {13, 16, "boss", "down, left", 9, 18, "line 10: 16 █; line 11: 16 █"},
    {16, 1, "chest", "right", 11, 2, "line 9: 1-4 ▄"},
    {16, 4, "plain", "left, right", 11, 6, "line 9: 5-8 ▄"},
    {16, 7, "fight", "left, right", 11, 10, "line 9: 8-11 ▄"},
    {16, 10, "plain", "up, left", 11, 11, "line 10: 13 █; line 11: 13 █"},
    {16, 13, "trap", "up", 11, 15, "line 10: 13 █, 16 █; line 11: 13 █, 16 █"},
    {16, 16, "exit", "up", 11, 18, "line 10: 16 █; line 11: 16 █"},
};

// The room's map as the screen shows it: two empty lines, then 13 lines.
inline std::string expected_map(const RoomRow& room) {
    // Each cell is a string, not a char, because the wall glyphs take several bytes in UTF-8.
    std::vector<std::vector<std::string>> inner(11, std::vector<std::string>(19, " "));
    // The mark goes in first, so a wall piece that names the same cell would overwrite it.
    inner[room.mark_line - 1][room.mark_col - 1] = "*";
    const std::string walls = room.walls;
    std::size_t at = 0;
    // Splits walls at ';' into one part per inner line. The last part ends at the string's end,
    // and at = end + 1 then ends the loop.
    while (at < walls.size()) {
        std::size_t end = walls.find(';', at);
        if (end == std::string::npos) end = walls.size();
        const std::string part = walls.substr(at, end - at);
        at = end + 1;
        const std::size_t colon = part.find(':');
        const int line = std::stoi(part.substr(part.find("line") + 4, colon));
        std::size_t p = colon + 1;
        // Pieces are split at ','; each one looks like " 4-6 ▄" or " 11 ▄" and may have a leading
        // space.
        while (p < part.size()) {
            std::size_t q = part.find(',', p);
            if (q == std::string::npos) q = part.size();
            const std::string piece = part.substr(p, q - p);  // " 4-6 ▄"
            p = q + 1;
            const std::size_t first_digit = piece.find_first_not_of(' ');
            const std::size_t space = piece.find(' ', first_digit);
            // The range is the text from the first non-space character to the next space, and the
            // glyph is everything after that space.
            const std::string range = piece.substr(first_digit, space - first_digit);
            const std::string glyph = piece.substr(space + 1);
            const std::size_t dash = range.find('-');
            const int from = std::stoi(range.substr(0, dash));
            // Without a dash the piece covers one column. "4-6" fills columns 4, 5 and 6, which
            // are indices 3 to 5 of that line.
            const int to = dash == std::string::npos ? from : std::stoi(range.substr(dash + 1));
            for (int c = from; c <= to; ++c) inner[line - 1][c - 1] = glyph;
        }
    }
    // The border is 21 cells wide: 19 inner cells plus a full-block side on each end. Every map
    // line is indented three spaces.
    std::string map = "\n\n   " + support::repeat(support::kLower, 21) + "\n";
    for (const auto& cells : inner) {
        map += "   " + support::kFull;
        for (const std::string& cell : cells) map += cell;
        map += support::kFull + "\n";
    }
    map += "   " + support::repeat(support::kUpper, 21) + "\n";
    return map;
}

// The room whose map opens the screen, as {row, col}; {0, 0} when none does.
inline std::pair<int, int> room_on_screen(const std::string& screen) {
    for (const RoomRow& room : kRoomTable) {
        const std::string map = expected_map(room);
        // This is a prefix match, because the room's screen goes on past its map. A screen shorter
        // than the map never matches.
        if (screen.compare(0, map.size(), map) == 0) return {room.row, room.col};
    }
    // {0, 0} can mean "no room" because every real coordinate is at least 1.
    return {0, 0};
}
