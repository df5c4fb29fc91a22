/*
 * Draws and walks the forest map. The grid las is rebuilt from the fixed kLayout text on each
 * draw, the hero's cell is marked, and letters are turned into screen characters. forest_walk()
 * redraws only after a key has been read and moves the hero through walk_step() with this file's
 * blocking rule. forest_exit() puts the hero back on the town map and resets his forest start.
 */
#include "forest.h"

#include <string>

#include "console/console.h"
#include "hero.h"
#include "maps.h"
#include "town.h"

// The grid is indexed [column][row], 62 by 32, as las[lx][ly] shows.
char las[62][32];
// This is the hero's forest cell, and forest_exit() restores this start each time he leaves.
int lx = 1, ly = 5;
// Redraw flag: 1 means draw on the next pass. Drawing drops it to 0, and each key read raises it
// again.
int woods = 1;
char forest = 0;

namespace {

constexpr int kColumns = 62;
constexpr int kRows = 32;

// The trigger cells (the way back, the merchant's talk cell, the cave mouth
// and the camp's gaps) are open ground here; the world pass marks them.
constexpr const char* kLayout = R"(
XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
pXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXppppppXXXXXXXXXXX
ppXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXppppppppXXXXXXXXXX
ppppp&pppppppppppppppp##pppppppppppppppppppppppppppppppppppppp
Hppppppppppppp###ppppp##ppppp##ppppppppppppppppppppppppppppppp
pppccccppppppp###pppppppppppp##pppppcpcpccccccccppccccccccpccc
ppcpppccccccppppppppppppppppppppppppcpccpccccccccccpccccccppcc
Hppppppppccccccccccccccccccccccccccccccppppppppppppppppppppppp
pp###pppppccccccccccccccccccccccccccccpppppppppppppppppppppppp
pp###ppppppppppppccpppppppppppppppppppppp###pppppppppppppppppp
pppppppppppppppppccpppppppppppppppppppppp###pppp###ppppppppppp
ppppppppppppppppppcppppp###ppppppppppppppppppppp###ppppppppppp
ppppppp###pppppppccppppp###ppppppppp###ppppppppppppppppppppppp
ppppppp###pppppppccppppppppppppppppp###ppppppppppppppppppppppp
ppppppppppppppppppcppppppppppp###ppppppppppppppppppppppppppppp
pppppppppppppppppccppppppppppp###ppppppp###ppppppppppppppppppp
pppppppppppppppppcpppppppppppppppppppppp###ppppppppppppppppppp
pppppppppppppppppccppppppppppppppppppppppppppppppppp###ppppppp
ppppppppppppppppppcppppppppppppppppppppppppppppppppp###ppppppp
pppp##ppppppppppppppppppppppp###pppp###ppppppppppppppppppppppp
pppp##ppppppppppppppppppppppp###pppp###pppppp###pppppppppppppp
ppppppppppppppppppppppppppppppppppppppppppppp###pppppppppppppp
pppppppppppppppppppppppppp__pppppppppppppppppppppppppppppppppp
ppppppppppp___p_pp_____pppppppppp###pppppppppppppp###ppppppppp
pppppppppp|pppppppppppppppppppppp###pppppppppppppp###ppppppppp
pppppppppp|ppppppppppppp__pppppppppppppp###ppppppppppppppppppp
pppppppppp|______ppp__pppppppppppppppppp###ppppppppppppppppppp
ppp###ppppppppppppppppppppppppppppppppppppppppppppppppp##ppppp
ppp###pppppppppppppppppppp###pppppppppppppppppppppppppp##ppppp
pppppppppppppppppppppppppp###ppppp###pppppppppp##ppppppppppppp
ppppppppppppppppp###pppppppppppppp###pppppppppp##ppppppppppppp
ppppppppppppppppp###pppppppppppppppppppppppppppppppppppppppppp
)";
// A layout that fails layout_has_shape() stops the build instead of misdrawing at run time.
static_assert(layout_has_shape(kLayout, kColumns, kRows), "every forest row is 62 letters, 32 rows");

// 'c' shows as '=', the hero's 'l' as 'o', the wall letters as themselves, and 'p' or any other
// letter as a blank.
char glyph(char letter) {
    switch (letter) {
        case 'c': return '=';
        case 'l': return 'o';
        case 'X':
        case '#':
        case '_':
        case '|':
        case '&':
        case 'H': return letter;
        default: return ' ';
    }
}

// Only these six letters stop the hero, so 'p' and 'c' are walkable. The second argument is not
// read.
bool blocks(char letter, char) { return is_one_of(letter, "HX&#_|"); }

void draw() {
    // Rebuilding first wipes the 'l' left at the hero's previous cell before the new one is
    // marked.
    rebuild(las, kLayout);
    las[lx][ly] = 'l';
    const std::string border(kColumns + 2, x);
    print_grid(las, kColumns, x, border, border, glyph);
    rodzaj_klasy();
}

}  // namespace

void forest_walk() {
    if (woods == 1) {
        --woods;
        draw();
    }
    if (!console::kbhit()) return;
    console::clear();
    ++woods;
    forest = static_cast<char>(console::getch());
    walk_step(forest, lx, ly, las, kColumns, blocks);
}

void forest_exit() {
    console::clear();
    wspolx = 60;
    wspoly = 28;
    lx = 1;
    ly = 5;
    glowna_mapka(pole, x, wspolx, wspoly);
}
