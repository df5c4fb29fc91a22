/*
 * Runs the main menu as a state polled once per pass. main_menu_screen draws the menu whenever
 * zmienna is below 1, then hands at most one key to menu_keys while lol is 1, or to
 * sub_screen_keys while lol is 2. Up and down clear the screen and drop zmienna to 0, so the next
 * pass redraws the menu with the moved cursor. Enter on STEROWANIE or TWORCA raises lol and
 * zmienna to 2 and draws that screen; Enter there lowers both by one and draws the menu itself.
 * return_to_main_menu resets all four globals.
 */
#include "menu.h"

#include <string>

#include "console/console.h"
#include "key_codes.h"
#include "loop.h"

int main_menu = 1;
int zmienna = 0;
int lol = 1;
char r_menu = 0;

namespace {


struct MenuEntry {
    int row;
    int col;
    const char* text;
};

// Indexed by `main_menu` - 1.
const MenuEntry kEntries[] = {
    {11, 32, "GRAJ"},
    {13, 30, "JAK GRAC"},
    {15, 29, "STEROWANIE"},
    {17, 31, "TWORCA"},
    {19, 31, "WYJSCIE"},
};

const BoxText kBackButton{28, 6, "> COFNIJ"};

void draw_menu() {
    std::vector<BoxText> rows;
    for (int i = 0; i < 5; ++i) {
        const MenuEntry& e = kEntries[i];
        // Shifting by two puts the marker's "> " just before the entry's own column, e.g. GRAJ at
        // column 32 is placed at 30.
        rows.push_back({e.row, e.col - 2, marked(main_menu == i + 1, e.text)});
    }
    boxed_screen("MENU GLOWNE", 28, 30, rows);
}

void draw_controls() {
    boxed_screen("STEROWANIE", 28, 31,
                 {
                     {6, 4, "W - ruch w gore"},
                     {8, 4, "S - ruch w dol"},
                     {10, 4, "A - ruch w lewo"},
                     {12, 4, "D - ruch w prawo"},
                     {14, 4, "ENTER - zatwierdzanie wyboru"},
                     {16, 4, "Strzlka w gore - manewrowanie w menu glownym, dialogach i walkach"},
                     {18, 4, "Strzlka w dol - manewrowanie w menu glownym, dialogach i walkach"},
                     {20, 4, "Strzlka w prawo - zmiana kategorii podczas kupowania oraz"},
                     {21, 22, "manewrowanie w menu glownym"},
                     {23, 4, "Strzlka w lewo - zmiana kategorii podczas kupowania oraz"},
                     {24, 22, "manewrowanie w menu glownym"},
                     kBackButton,
                 });
}

void draw_credits() {
    std::vector<BoxText> rows = credits_rows();
    rows.push_back(kBackButton);
    boxed_screen("TWORCA", 30, 33, rows);
}

// The menu is active: one key per pass, then the cursor wraps.
void menu_keys() {
    // With no key waiting the pass ends at once, leaving the cursor and the screen unchanged.
    if (!console::kbhit()) return;
    r_menu = static_cast<char>(console::getch());
    if (r_menu == kUp) {
        --zmienna;
        console::clear();
        --main_menu;
    } else if (r_menu == kDown) {
        --zmienna;
        console::clear();
        ++main_menu;
    } else if (r_menu == kEnter) {
        switch (main_menu) {
            case 1:
                game = 1;
                break;
            case 2:
                ++lol;
                console::clear();
                ++zmienna;
                game = 9;
                break;
            case 3:
                ++lol;
                console::clear();
                ++zmienna;
                draw_controls();
                break;
            case 4:
                ++lol;
                console::clear();
                ++zmienna;
                draw_credits();
                break;
            case 5:
                // Returning here skips the wrap checks below.
                end_program(0);
                return;
        }
    }
    // Wraps the cursor: up from GRAJ gives 0 and becomes 5, and down from WYJSCIE gives 6 and
    // becomes 1.
    if (main_menu == 0) main_menu = 5;
    if (main_menu == 6) main_menu = 1;
}

// The controls or credits screen: only Enter leads back.
void sub_screen_keys() {
    if (!console::kbhit()) return;
    r_menu = static_cast<char>(console::getch());
    // Other keys are read and dropped, so the sub-screen stays.
    if (r_menu != kEnter) return;
    console::clear();
    --lol;
    --zmienna;
    main_menu = 1;
    draw_menu();
}

}  // namespace

std::vector<BoxText> credits_rows() {
    return {
        {8, 9, "POMYSL I WYKONANIE: ZESPOL VELLORSTRAND"},
        {11, 9, "OPIEKUN PROJEKTU: NAUCZYCIEL PROWADZACY"},
        {14, 9, "PATRONI PROJEKTU: DYREKTOR SZKOLY,"},
        {15, 27, "WICEDYREKTOR SZKOLY"},
        {18, 9, "MAIL KONTAKTOWY: VELLORSTRAND@EXAMPLE.COM"},
        {22, 9, "STUDIO: QUANDERFIX"},
    };
}

// zmienna 0 makes the next main_menu_screen draw the menu, and lol 1 sends keys to the menu again.
void return_to_main_menu() {
    console::clear();
    game = 0;
    main_menu = 1;
    zmienna = 0;
    lol = 1;
}

void main_menu_screen() {
    if (zmienna < 1) {
        draw_menu();
        ++zmienna;
    }
    if (lol == 1)
        menu_keys();
    else if (lol == 2)
        sub_screen_keys();
}
