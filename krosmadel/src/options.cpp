/*
 * Runs the options screen and the credits. options_screen applies the last key, first to the
 * setting on the cursor's row and then to the cursor, and wraps both. It turns the cursor and
 * settings into a layout code and draws by looking that layout back up. It leaves only when Enter
 * is read on the return row; otherwise it reads the next key with two_code_read.
 */
#include "options.h"

#include <iostream>

#include "console/console.h"
#include "menu.h"

namespace {

constexpr int kOn = 1;
constexpr int kOff = 2;
constexpr int kReturnRow = 3;

struct OptionsLayout {
    int code;
    int cursor;
    int fights;
    int sounds;
};

// Every layout the screen can show, by its code.
const OptionsLayout kLayouts[] = {
    {1, 1, kOn, kOn},    {2, 1, kOff, kOn},    {3, 2, kOn, kOn},     {4, 2, kOff, kOn},
    {5, 1, kOn, kOff},   {6, 1, kOff, kOff},   {7, 2, kOn, kOff},    {8, 2, kOff, kOff},
    {9, 3, kOn, kOn},    {10, 3, kOff, kOn},   {11, 3, kOn, kOff},   {12, 3, kOff, kOff},
};

// Returns a reference into the static table; an unknown code falls back to the first layout.
const OptionsLayout& layout_of(int options_code) {
    for (const OptionsLayout& layout : kLayouts)
        if (layout.code == options_code) return layout;
    return kLayouts[0];
}

const char* cursor_mark(const OptionsLayout& layout, int row) { return layout.cursor == row ? " > " : "   "; }

const char* setting_text(int setting) { return setting == kOn ? "[ON]" : "[OFF]"; }

void draw_options(int options_code) {
    const OptionsLayout& layout = layout_of(options_code);
    std::cout << '\n' << cursor_mark(layout, 1) << "WALKI: " << setting_text(layout.fights);
    std::cout << '\n' << cursor_mark(layout, 2) << "DZWIEKI: " << setting_text(layout.sounds);
    std::cout << "\n\n" << cursor_mark(layout, kReturnRow) << "POWROT DO MENU";
}

// Left and right step a setting; either way it toggles, as there are only two.
void step_setting(int& setting, int menu_key) {
    if (menu_key == console::key::kLeft) setting -= 1;
    if (menu_key == console::key::kRight) setting += 1;
    // A setting at 1 or 2 stays in that range: 2 with Right becomes 3 and wraps to 1.
    if (setting > 2) setting = 1;
    if (setting <= 0) setting = 2;
}

}  // namespace

// Searches the table for the exact triple; cursor 3, fights OFF and sounds ON give 10, and no
// match gives code 1.
int options_code_for(int options_cursor, int fights_setting, int sounds_setting) {
    for (const OptionsLayout& layout : kLayouts)
        if (layout.cursor == options_cursor && layout.fights == fights_setting && layout.sounds == sounds_setting)
            return layout.code;
    return kLayouts[0].code;
}

void options_screen(int& fights_setting, int& sounds_setting, int& options_cursor, int& options_code,
                    int& menu_key) {
    for (;;) {
        // Only rows 1 and 2 hold a setting, so on the return row Left and Right change nothing.
        if (options_cursor == 1) step_setting(fights_setting, menu_key);
        if (options_cursor == 2) step_setting(sounds_setting, menu_key);
        if (menu_key == console::key::kUp) options_cursor -= 1;
        if (menu_key == console::key::kDown) options_cursor += 1;
        // The cursor wraps: Down on row 3 goes to row 1, and Up on row 1 goes to row 3.
        if (options_cursor > kReturnRow) options_cursor = 1;
        if (options_cursor <= 0) options_cursor = kReturnRow;

        options_code = options_code_for(options_cursor, fights_setting, sounds_setting);
        draw_options(options_code);
        // The confirming Enter draws the screen once more before it is cleared.
        if (options_cursor == kReturnRow && menu_key == console::key::kEnter) {
            console::clear();
            return;
        }
        two_code_read(menu_key);
    }
}

void authors_screen() {
    std::cout << '\n' << " Autorzy to:" << '\n';
    std::cout << " Autor A (glowny grafik, efekty wizualne oraz skrypt)" << "\n\n";
    std::cout << " Autor B (glowny skrypter, kod programu i dzialanie)" << "\n\n\n\n";
    std::cout << " Specjalne podziekowania dla " << "opiekuna projektu"
              << " za podsuniecie pomyslu i nadzorowanie pracy!";
    console::sleep_ms(10000);
    console::clear();
}
