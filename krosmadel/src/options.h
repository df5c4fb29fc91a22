// The options screen (fights and sounds on or off) and the authors screen,
// both reached from the title menu and both left towards the restart point.
#pragma once

// The options code for a cursor row (1 WALKI, 2 DZWIEKI, 3 POWROT DO MENU)
// and the two settings (1 ON, 2 OFF). The restart point reads the code: 10
// and 12 mean fights OFF, 11 and 12 sounds OFF.
int options_code_for(int options_cursor, int fights_setting, int sounds_setting);

// Applies menu_key, redraws and reads the next key, until Enter is read on
// the return row; then clears the screen and returns. On entry menu_key still
// holds the Enter that confirmed "OPCJE", which changes nothing.
void options_screen(int& fights_setting, int& sounds_setting, int& options_cursor, int& options_code,
                    int& menu_key);

// The credits, shown for ten seconds with no key read; keys pressed meanwhile
// stay waiting for the title menu. Leaves a cleared screen.
void authors_screen();
