/*
 * Draws the title menu and cycles through its four items until Enter is read. MENU applies the
 * last key to menu_choice, wraps it into 1 to 4, redraws, and reads the next key through
 * two_code_read, which clears the screen between the two codes it reads.
 */
#include "menu.h"

#include <iostream>

#include "console/console.h"

namespace {

constexpr int kWhite = 15;
constexpr int kCyan = 11;

// "KROSMADEL" in letters eight columns wide, one column apart.
const char* const kBanner[7] = {
    " ##    ## #######   ######   ######  ##    ##    ##    #######  ######## ##      ",
    " ##   ##  ##    ## ##    ## ##    ## ###  ###   ####   ##    ## ##       ##      ",
    " ##  ##   ##    ## ##    ## ##       ## ## ##  ##  ##  ##    ## ##       ##      ",
    " #####    #######  ##    ##  ######  ##    ## ##    ## ##    ## ######   ##      ",
    " ##  ##   ##  ##   ##    ##       ## ##    ## ######## ##    ## ##       ##      ",
    " ##   ##  ##   ##  ##    ## ##    ## ##    ## ##    ## ##    ## ##       ##      ",
    " ##    ## ##    ##  ######   ######  ##    ## ##    ## #######  ######## ########",
};

struct Piece {
    int color;
    const char* text;
};

// The item line for each selected item, in the pieces it is written in: the
// selected item alone is bright cyan, and with the last item selected the cyan
// stays in force.
const Piece kItemLine[4][3] = {
    {{kCyan, "                           START"}, {kWhite, " OPCJE AUTORZY WYJSCIE"}, {0, nullptr}},
    {{kWhite, "                           START "}, {kCyan, "OPCJE"}, {kWhite, " AUTORZY WYJSCIE"}},
    {{kWhite, "                           START OPCJE "}, {kCyan, "AUTORZY"}, {kWhite, " WYJSCIE"}},
    {{kWhite, "                           START OPCJE AUTORZY "}, {kCyan, "WYJSCIE"}, {0, nullptr}},
};

void draw_title_menu(int menu_choice) {
    console::set_color(kWhite);
    std::cout << '\n';
    for (const char* line : kBanner) std::cout << line << '\n';
    std::cout << "\n\n";
    // menu_choice must already be 1 to 4 to index kItemLine; a null text ends the line early, and
    // no line break follows the items.
    for (const Piece& piece : kItemLine[menu_choice - 1]) {
        if (piece.text == nullptr) break;
        console::set_color(piece.color);
        std::cout << piece.text;
    }
}

}  // namespace

void two_code_read(int& menu_key) {
    // The first code is read and discarded before the screen is cleared, so the menu stays visible
    // until a key comes.
    console::getch();
    console::clear();
    menu_key = console::getch();
}

void MENU(int& menu_choice, int& menu_key) {
    while (menu_key != console::key::kEnter) {
        if (menu_key == console::key::kLeft) menu_choice -= 1;
        if (menu_key == console::key::kRight) menu_choice += 1;
        // Wrapping works both ways: 4 with Right becomes 5 and then 1, while 1 with Left becomes 0
        // and then 4.
        if (menu_choice > 4) menu_choice = 1;
        if (menu_choice <= 0) menu_choice = 4;
        draw_title_menu(menu_choice);
        two_code_read(menu_key);
    }
}
