#include "interiors.h"

char pokoj[12][6];
char mag[20][15];
char kow[23][7];
char arena[24][8];
int px = 8, py = 4, mx = 9, my = 13, kx = 15, ky = 5, ax = 10, ay = 6;
int eluwina = 1, magi = 1, ss = 1, aa = 1;
char r1 = 0, r2 = 0, r3 = 0, r4 = 0;
int minuty = 0, sekundy = 0;

// Not built yet.
void house_walk() {}
void bed() {}
void house_exit() {}
void tower_walk() {}
void tower_exit() {}
void smithy_walk() {}
void smithy_exit() {}
void hall_walk() {}
void hall_exit() {}
void samson_missing_gold() {}
