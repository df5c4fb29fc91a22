#include "interiors.h"

#include <iostream>
#include <string>

#include "console/console.h"
#include "hero.h"
#include "maps.h"
#include "screen.h"
#include "town.h"

char pokoj[12][6];
char mag[20][15];
char kow[23][7];
char arena[24][8];
int px = 8, py = 4, mx = 9, my = 13, kx = 15, ky = 5, ax = 10, ay = 6;
int eluwina = 1, magi = 1, ss = 1, aa = 1;
char r1 = 0, r2 = 0, r3 = 0, r4 = 0;
int minuty = 0, sekundy = 0;
char zupa = static_cast<char>(0xDC);

namespace {

// Layouts hold floor 'p' on every trigger cell: the world pass writes the
// trigger letters, and a drawing must show those cells as floor. A letter
// that is furniture in one interior may be a trigger letter in another, so
// each interior names its own furniture.

// Bed 'X', wardrobe "koz", low shelf '-'.
constexpr const char* kHouseLayout = R"(
pXppppkozppp
pXpppppppppp
pppppppppppp
pppppppppppp
pppppppppppp
pp---ppppppp
)";
static_assert(layout_has_shape(kHouseLayout, 12, 6), "house: 12 columns, 6 rows");

// Blocks '.', Samson ';', the line ',' between him and his talk cell.
constexpr const char* kTowerLayout = R"(
pppppppp.pp.pppppppp
pp...pppppppppp...pp
pp...pppppppppp...pp
pppppppppppppppppppp
pppppppppppppppppppp
pppppppppppppppppppp
ppppppppp;pppppppppp
pppppppp,,,,pppppppp
pppppppppppppppppppp
pppppppppppppppppppp
pppppppppppppppppppp
pppppppppppppppppppp
pp...pppppppppp...pp
pp...pppppppppp...pp
pppppppppppppppppppp
)";
static_assert(layout_has_shape(kTowerLayout, 20, 15), "mage tower: 20 columns, 15 rows");

// Shelves "<ooz", "kz" and "koz", the furnace 'y', Kowal Jack '&', the bar 's'.
constexpr const char* kSmithyLayout = R"(
ppp<oozpppkozpkozppyyyy
ppppkzppppppppppppppyyy
ppppppppppppppppppppppy
ppppppppppppppppppppppp
ppppppppppppppppppppppp
pppp&pspppppppppppppppp
ppppppspppppppppppppppp
)";
static_assert(layout_has_shape(kSmithyLayout, 23, 7), "blacksmith: 23 columns, 7 rows");

// Walls '#' with an alcove for each rival.
constexpr const char* kHallLayout = R"(
######################
#########pppp#########
###ppppp#pppp#ppppp###
#pppppppppppppppppppp#
#pppppppppppppppppppp#
###pppppppppppppppp###
#pppppppppppppppppppp#
#pppppppppppppppppppp#
)";
// The hall's grid is 24 columns wide, but only 22 are used and drawn.
static_assert(layout_has_shape(kHallLayout, 22, 8), "arena hall: 22 columns, 8 rows");

char house_glyph(char letter) {
    switch (letter) {
        case 'X': return 'X';
        case 'k': return '[';
        case 'o': return '_';
        case 'z': return ']';
        case '-': return zupa;
        case 'l': return 'o';
        default: return ' ';
    }
}

char tower_glyph(char letter) {
    switch (letter) {
        case '.': return '#';
        case ',': return a1;
        case ';': return '&';
        case 'l': return 'o';
        default: return ' ';
    }
}

char smithy_glyph(char letter) {
    switch (letter) {
        case 'k': return '[';
        case 'o': return '_';
        case 'z': return ']';
        case '<': return '<';
        case 'y': return 'C';
        case 's': return '|';
        case '&': return '&';
        case 'l': return 'o';
        default: return ' ';
    }
}

char hall_glyph(char letter) {
    switch (letter) {
        case '#': return '#';
        case 'l': return 'o';
        default: return ' ';
    }
}

// What tells the four interiors apart; the walk and the exit are the same.
template <int C, int R>
struct Room {
    char (&grid)[C][R];
    int columns;  // used and drawn
    const char* layout;
    const char* furniture;
    char (*glyph)(char);
    int& column;
    int& row;
    int start_column, start_row;
    int& redraw;
    char& key;
    bool clears_before_drawing;
    int bottom_left, bottom_gap, bottom_right;  // the bottom row: '#', spaces, '#'
    int town_column, town_row;                  // below the building's door
};

const Room<12, 6> kHouse{pokoj, 12, kHouseLayout, "Xkoz-", house_glyph, px, py, 8, 4,
                         eluwina, r1, true, 9, 2, 3, 7, 26};
const Room<20, 15> kTower{mag, 20, kTowerLayout, ".,;", tower_glyph, mx, my, 9, 13,
                          magi, r2, false, 10, 2, 10, 49, 25};
const Room<23, 7> kSmithy{kow, 23, kSmithyLayout, "kozy<s&", smithy_glyph, kx, ky, 15, 5,
                          ss, r3, false, 16, 2, 7, 8, 13};
const Room<24, 8> kHall{arena, 22, kHallLayout, "#", hall_glyph, ax, ay, 10, 6,
                        aa, r4, false, 10, 4, 10, 30, 9};

template <int C, int R>
void draw(const Room<C, R>& room) {
    // The other interiors are entered by a key that cleared the screen, and
    // every screen that hands the hero back has cleared it too.
    if (room.clears_before_drawing) console::clear();
    rebuild(room.grid, room.layout, room.columns);
    room.grid[room.column][room.row] = 'l';
    const std::string top(room.columns + 2, '#');
    const std::string bottom = std::string(room.bottom_left, '#') +
                               std::string(room.bottom_gap, ' ') +
                               std::string(room.bottom_right, '#');
    print_grid(room.grid, room.columns, '#', top, bottom, room.glyph);
    rodzaj_klasy();
}

template <int C, int R>
void walk(const Room<C, R>& room) {
    if (room.redraw == 1) {
        room.redraw = 0;
        draw(room);
    }
    if (!console::kbhit()) return;
    console::clear();
    room.redraw = 1;
    room.key = static_cast<char>(console::getch());
    walk_step(room.key, room.column, room.row, room.grid, room.columns,
              [&room](char letter, char) { return is_one_of(letter, room.furniture); });
}

template <int C, int R>
void leave(const Room<C, R>& room) {
    console::clear();
    wspolx = room.town_column;
    wspoly = room.town_row;
    room.column = room.start_column;
    room.row = room.start_row;
    glowna_mapka(pole, x, wspolx, wspoly);
}

}  // namespace

void house_walk() { walk(kHouse); }
void tower_walk() { walk(kTower); }
void smithy_walk() { walk(kSmithy); }
void hall_walk() { walk(kHall); }

void house_exit() { leave(kHouse); }
void tower_exit() { leave(kTower); }
void smithy_exit() { leave(kSmithy); }
void hall_exit() { leave(kHall); }

void bed() {
    console::clear();
    for (int n = 90; n >= 0; --n) {
        minuty = n / 60;
        sekundy = n - 60 * minuty;
        console::clear();
        std::cout << std::string(10, '\n') << std::string(26, ' ') << "Zzzzzzz... \n\n"
                  << std::string(20, ' ') << "Pozostalo: " << minuty << " min " << sekundy
                  << " s";
        console::sleep_ms(1000);
    }
    // The curse lifted; the hero wakes with health, focus and stamina full.
    smierc = 0;
    const Maxima full = hero_maxima();
    hp = full.health;
    ps = full.focus;
    pk = full.stamina;
    px = 3;
    py = 1;
}

void samson_missing_gold() {
    console::clear();
    std::cout << std::string(10, '\n') << std::string(10, ' ')
              << "Samson: -Masz juz luske smoka. Brakuje ci jeszcze zlota.\n\n"
              << std::string(19, ' ') << "Wroc, gdy bedziesz mial wiecej niz 24999 $.\n\n\n";
    console::sleep_ms(5000);
    console::clear();
    // Back on the floor below the talk cell, like Samson's other ways out; the
    // step onto the talk cell left the tower's redraw flag set.
    mx = 9;
    my = 9;
}
