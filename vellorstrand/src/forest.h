// The forest map and walking in it.
#pragma once

extern char las[62][32];  // [column][row]
extern int lx, ly;
extern int woods;    // redraw flag
extern char forest;  // key global

void forest_walk();
void forest_exit();
