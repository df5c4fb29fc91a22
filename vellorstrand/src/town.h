// The town map and walking in it.
#pragma once

extern char pole[62][32];  // [column][row]
extern int wspolx, wspoly;
extern int u;   // redraw counter: the town is drawn while it is below 1
extern char r;  // key global of the town walk
extern char x;  // frame character of the town and forest pictures

// Draws `grid` as the town with the hero at (`column`, `row`), then the
// status lines; draws nothing while the hero stands on a door cell. Every
// caller passes `pole`, `x`, `wspolx` and `wspoly`.
void glowna_mapka(char (&grid)[62][32], char frame, int column, int row);

// World block: one key in the town.
void town_walk();

// The letters the world pass writes into the town's door cells.
bool is_door_letter(char letter);
