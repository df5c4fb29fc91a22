// The help pages.
#pragma once

extern int jak_grac;      // page shown, 1 to 7
extern int poradnik;      // button cursor: 1 the left button, 2 "DALEJ"
extern int tutorial;      // redraw flag
extern char poradniczek;  // key global

void help_pages();  // `game` 9
