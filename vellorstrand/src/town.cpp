#include "town.h"

char pole[62][32];
int wspolx = 7, wspoly = 25;
int u = 0;
char r = 0;
char x = static_cast<char>(0xDB);

// Not built yet.
void glowna_mapka() {}
void town_walk() {}
