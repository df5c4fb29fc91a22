// The main menu with its controls and credits screens.
#pragma once

#include <vector>

#include "screen.h"

extern int main_menu;  // cursor: 1 GRAJ, 2 JAK GRAC, 3 STEROWANIE, 4 TWORCA, 5 WYJSCIE
extern int zmienna;    // draw counter: the menu is drawn while it is below 1
extern int lol;        // 1 the menu is active, 2 the controls or credits screen is shown
extern char r_menu;    // key global of the menu and its two sub-screens

// Body of `game` 0.
void main_menu_screen();

// Puts the main menu back on the next pass with the cursor on GRAJ.
void return_to_main_menu();

// The credits rows without their button; the last end screen shows them too.
std::vector<BoxText> credits_rows();
