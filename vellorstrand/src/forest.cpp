#include "forest.h"

char las[62][32];
int lx = 1, ly = 5;
int woods = 1;
char forest = 0;

// Not built yet.
void forest_walk() {}
void forest_exit() {}
