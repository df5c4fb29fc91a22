/*
 * Holds the town map and the hero's walk on it. glowna_mapka rebuilds its grid from the fixed
 * layout on every draw, puts the hero letter 'l' on the given cell, prints the grid framed in
 * `frame` and then calls rodzaj_klasy. It draws nothing while that cell holds a door letter.
 * town_walk reads one key, clears the screen and lowers u for a movement key, then moves wspolx
 * and wspoly through walk_step with the town's blocking table.
 */
#include "town.h"

#include <string>

#include "console/console.h"
#include "hero.h"
#include "maps.h"

// Indexed [column][row]: 62 columns by 32 rows, as kColumns and kRows.
char pole[62][32];
int wspolx = 7, wspoly = 25;
int u = 0;
char r = 0;
char x = static_cast<char>(0xDB);

namespace {

constexpr int kColumns = 62;
constexpr int kRows = 32;

// Door cells hold 'd' here (the door blocks); their door letters come from
// the world pass.
constexpr const char* kLayout = R"(
pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp
ppppppp#pppppppppppppppppppppppppppppppppppppppppppppppppppppp
pppppp#pppppppppppppppssnsnsnsnnsnsnsnsspppppppppppppppppppppp
ppppppppppppppppppppppiiiiiiiiiiiiiiiiiipppppppppppppppppppppp
pppp##ppppppppppppppppsppppppppppppppppspppppppppppppppppppppp
ppp##pppppppppppppppppsppooppppppppooppspppppppppiippppppppppp
ppooopppppppppppppppppspsppsppppppsppspsppppppppiiiipppppppppp
ppspsiiiiiiiipppppppppspsoospddddpsoospspppppppiiiiiippppppppp
ppspsiiiiiiiiippppppppsooooooddddoooooosppppppiiiiiiiipppppppp
p/ppp\ppppppspHHHHHpppppppppppccpppppppppppppiiiiiiiiiippppppp
/pooop\pppppspppppHpppppppppppccppppppppppppiiiiiiiiiiiipppppp
spooopspddppspppppHpppppppppppccpppppppppppppspppoopppsppppppp
sooooosoddoospHHHHHpppppppppppccpppppppppppppsppsppsppsppppppp
ppppppppcccccccccccccccpppppppccpppppppppppppsppsoosppsppppppp
ppppppppccccccccccccccccppppppccpppppppppppppspppoopppsppppppp
pppppppppppppppppppppppccpppppccpppppppppppppsppsppsppsppppppp
ppppppppppppppppppppppppccppppccpppppppppppppsppsoosppsppppppp
pppppppppppppppppppppppppccpppccpppppppppppppspppoopppsppppppp
ppppkzppppppppppppppppppppccppccpppppppppppppsppsppsppsppppppp
iiiiiiiiiipppppppppppppppppccpccpppppppppppppsppsoosppsppppppp
iiiiiiiiiiipppppppppppppppppccccpppppppppppiiiiiiiiiiiiiippppp
iiiiiiiiiiiipppppppppppppppppcccpppppppppppsppppppppppppsppppp
ppopppppppspppppppppppppppppppccpppppppppppsppppppppppppsppppp
pspsppppppspppppppppppppppppppccpppppppppppspppppddpppppsppppp
psospppddpspppppppppppppppppppccpppppppppppsoooooddooooosppppp
oooooooddospppppppppppppppppppcccccccccccccccccccccppppppppppp
pppppppccccccccccccccccccccccccccccccccccccccccccccppppppppppp
pppppppcccccccccccccccccccccccccpppppppppppppppppppppppppppppH
pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp
pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp
pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppH
pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp
)";
// A layout row edited to the wrong length stops the build instead of shifting the map.
static_assert(layout_has_shape(kLayout, kColumns, kRows), "every town row is 62 letters, 32 rows");

// 'd' cells take the frame character, the hero 'l' is drawn as 'o', and any letter not listed, 'p'
// among them, is drawn as a space.
char glyph(char letter, char frame) {
    switch (letter) {
        case 'c': return '=';
        case 'd': return frame;
        case '#': return '#';
        case '\\': return '\\';
        case 'o': return '_';
        case 's': return '|';
        case 'i': return 'x';
        case 'H': return 'H';
        case 'k': return '[';
        case 'z': return ']';
        case '/': return '/';
        case 'n': return 'n';
        case 'l': return 'o';
        default: return ' ';
    }
}

// Walls block every key; the chimney halves, the left roof slope and the
// battlements only the keys that would carry the hero into them from outside.
struct Block {
    char letter;
    const char* keys;
};
// Example: 'k' sits at column 4 of row 18, so stepping right onto it from column 3 is undone,
// while w or a may enter it.
constexpr Block kBlocks[] = {
    {'s', "wasd"}, {'i', "wasd"}, {'o', "wasd"}, {'H', "wasd"},
    {'k', "ds"},   {'z', "as"},   {'/', "ds"},   {'n', "s"},
};

// The first entry for the letter decides; letters without one, such as 'p' and 'c', never block.
bool blocks(char letter, char key) {
    for (const Block& b : kBlocks)
        if (b.letter == letter) return is_one_of(key, b.keys);
    return false;
}

}  // namespace

bool is_door_letter(char letter) { return is_one_of(letter, "qvmbf"); }

void glowna_mapka(char (&grid)[62][32], char frame, int column, int row) {
    // Returns before rebuilding, so the grid keeps whatever the door cell holds.
    if (is_door_letter(grid[column][row])) return;
    rebuild(grid, kLayout);
    grid[column][row] = 'l';
    const std::string border(kColumns + 2, frame);
    print_grid(grid, kColumns, frame, border, border,
               [frame](char letter) { return glyph(letter, frame); });
    // Reached only when the map was drawn.
    rodzaj_klasy();
}

void town_walk() {
    r = static_cast<char>(console::getch());
    if (is_one_of(r, "wsad")) {
        console::clear();
        --u;
    }
    // Other keys reach walk_step too and leave the hero in place.
    walk_step(r, wspolx, wspoly, pole, kColumns, blocks);
}
