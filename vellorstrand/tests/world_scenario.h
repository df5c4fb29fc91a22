// Running the world from a chosen spot and reading back where the screen shows
// the hero. Shared by the town, forest, interior and world tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/script.h"
#include "forest.h"
#include "hero.h"
#include "interiors.h"
#include "loop.h"
#include "town.h"

namespace world_scenario {

enum class Place { Town, Forest, House, Tower, Smithy, Hall };

inline const char* place_name(Place place) {
    switch (place) {
        case Place::Town: return "town";
        case Place::Forest: return "forest";
        case Place::House: return "house";
        case Place::Tower: return "tower";
        case Place::Smithy: return "smithy";
        case Place::Hall: return "hall";
    }
    return "?";
}

// A cell of a place: the town's own cell, or the hero's cell inside a place.
struct Spot {
    Place place;
    int column;
    int row;
};

inline bool operator==(const Spot& l, const Spot& r) {
    return l.place == r.place && l.column == r.column && l.row == r.row;
}

inline std::ostream& operator<<(std::ostream& out, const Spot& spot) {
    return out << place_name(spot.place) << " (" << spot.column << "," << spot.row << ")";
}

// Fork copies the test process, so the child reads what the test set here.
inline Spot start_spot{Place::Town, 7, 26};
inline void (*start_extra)() = nullptr;

// The hero of most scenarios: a fresh mage who put his three points into
// faith (status "$: 500   PZ: 70/70   PS: 60/60 ... Obrazenia magiczne: 40").
inline void make_mage() {
    klasa1 = 1;
    witalnosc = 2;
    wiedza = 2;
    wiara = 5;
    skupienie = 2;
    ptg = 0;
}

// Puts the hero on the spot: in the town directly, inside a place by its
// door cell and the place's own position.
inline void put_hero(const Spot& spot) {
    struct Entrance {
        Place place;
        int door_column, door_row;
        int* column;
        int* row;
    };
    const Entrance entrances[] = {
        {Place::Town, spot.column, spot.row, &wspolx, &wspoly},
        {Place::Forest, 61, 28, &lx, &ly},
        {Place::House, 7, 25, &px, &py},
        {Place::Tower, 49, 24, &mx, &my},
        {Place::Smithy, 8, 12, &kx, &ky},
        {Place::Hall, 30, 8, &ax, &ay},
    };
    for (const Entrance& e : entrances) {
        if (e.place != spot.place) continue;
        wspolx = e.door_column;
        wspoly = e.door_row;
        *e.column = spot.column;
        *e.row = spot.row;
    }
}

inline int world_from_start_spot() {
    make_mage();
    put_hero(start_spot);
    if (start_extra) start_extra();
    game = 7;
    return vellorstrand_main();
}

// The world with the hero on `start`, `extra` run in the child before the
// first pass, and `keys` typed.
inline console::script::Result run_world(Spot start, const std::string& keys,
                                         void (*extra)() = nullptr) {
    start_spot = start;
    start_extra = extra;
    return console::script::run(world_from_start_spot, keys);
}

// A line split into its UTF-8 characters.
inline std::vector<std::string> glyphs(const std::string& line) {
    std::vector<std::string> out;
    for (size_t i = 0; i < line.size();) {
        const unsigned char lead = static_cast<unsigned char>(line[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(line.substr(i, length));
        i += length;
    }
    return out;
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Which map the screen shows and the one cell where it shows the hero 'o';
// nothing when the screen is no map or shows no hero, or more than one.
inline std::optional<Spot> hero_on(const std::string& screen) {
    const std::vector<std::string> lines = lines_of(screen);
    if (lines.size() < 2) return std::nullopt;
    Place place;
    int columns;
    int rows;
    switch (glyphs(lines[0]).size()) {
        case 64:
            columns = 62;
            rows = 32;
            place = lines[1].find('X') != std::string::npos ? Place::Forest : Place::Town;
            break;
        case 14: place = Place::House; columns = 12; rows = 6; break;
        case 22: place = Place::Tower; columns = 20; rows = 15; break;
        case 25: place = Place::Smithy; columns = 23; rows = 7; break;
        case 24: place = Place::Hall; columns = 22; rows = 8; break;
        default: return std::nullopt;
    }
    if (static_cast<int>(lines.size()) <= rows) return std::nullopt;
    std::optional<Spot> found;
    for (int row = 0; row < rows; ++row) {
        const std::vector<std::string> cells = glyphs(lines[row + 1]);
        for (int column = 0; column < columns && column + 1 < static_cast<int>(cells.size()); ++column) {
            if (cells[column + 1] != "o") continue;
            if (found) return std::nullopt;
            found = Spot{place, column, row};
        }
    }
    return found;
}

// A walk: from a spot, the keys typed, and where the last screen shows the hero.
struct WalkCase {
    const char* name;
    Spot start;
    const char* keys;
    Spot end;
};

inline void expect_walks(const std::vector<WalkCase>& cases) {
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const console::script::Result result = run_world(c.start, c.keys);
        EXPECT_TRUE(result.end_of_input);
        const std::optional<Spot> shown = hero_on(result.screen());
        if (!shown) {
            ADD_FAILURE() << "no map with the hero on the last screen:\n" << result.screen();
            continue;
        }
        EXPECT_EQ(*shown, c.end);
    }
}

}  // namespace world_scenario
