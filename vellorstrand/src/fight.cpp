#include "fight.h"

#include "forest.h"
#include "interiors.h"

int rywal1 = 1, rywal2 = 1, rywal3 = 1, rywal4 = 1, rywal5 = 1;
int ogr = 1, bandyci = 1;

// Not built yet: each block only hands the hero back to a floor cell of its
// place, so that the world never stalls on its trigger cell.
void rival_talk(int) { ax = 10; ay = 6; aa = 1; }
void rival_fight(int) { ax = 10; ay = 6; aa = 1; }
void rival_beaten(int) { ax = 10; ay = 6; aa = 1; }
void ogre_fight() { lx = 47; ly = 3; woods = 1; }
void empty_cave() { lx = 47; ly = 3; woods = 1; }
void bandit_fight() { lx = 15; ly = 22; woods = 1; }
void empty_camp() { lx = 15; ly = 22; woods = 1; }
