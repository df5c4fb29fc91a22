// The forest map and walking in it.
#pragma once

extern char las[62][32];  // [column][row]
extern int lx, ly;
extern int woods;    // redraw flag
extern char forest;  // key global

// World blocks: drawing the forest and one key in it; the way back to town.
void forest_walk();
void forest_exit();
