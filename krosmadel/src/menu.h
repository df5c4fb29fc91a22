// The title menu and the two-code key read it shares with the options screen.
#pragma once

// Shows the title menu until Enter is read; menu_choice then holds the
// confirmed item (1 START, 2 OPCJE, 3 AUTORZY, 4 WYJSCIE) and menu_key
// console::key::kEnter. Returns at once, drawing nothing, when menu_key is
// already kEnter.
void MENU(int& menu_choice, int& menu_key);

// Reads a key code and discards it, clears the screen, and stores the next key
// code in menu_key. An arrow key's prefix code is the one discarded; every
// single-code key has to be pressed twice.
void two_code_read(int& menu_key);
