// The four interiors: house, mage tower, blacksmith, arena hall.
#pragma once

extern char pokoj[12][6];  // house, [column][row]
extern char mag[20][15];   // mage tower
extern char kow[23][7];    // blacksmith
extern char arena[24][8];  // arena hall; columns 0 to 21 are used
extern int px, py, mx, my, kx, ky, ax, ay;
extern int eluwina, magi, ss, aa;  // redraw flags
extern char r1, r2, r3, r4;        // key globals
extern int minuty, sekundy;        // bed countdown
extern char zupa;                  // lower half block, the house's low shelf

// World blocks: each walk draws its interior when flagged and takes one key;
// each exit puts the hero back into the town below the door.
void house_walk();
void bed();
void house_exit();
void tower_walk();
void tower_exit();
void smithy_walk();
void smithy_exit();
void hall_walk();
void hall_exit();

// Samson's talk cell while the hero holds the dragon scale but not yet the gold.
void samson_missing_gold();
