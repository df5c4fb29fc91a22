// The town map and walking in it.
#pragma once

extern char pole[62][32];  // [column][row]
extern int wspolx, wspoly;
extern int u;   // redraw counter: the town is drawn while it is below 1
extern char r;  // key global of the town walk
extern char x;  // frame character of the town and forest pictures

void glowna_mapka();
void town_walk();
