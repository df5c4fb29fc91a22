// The fight engine, the arena rivals and the forest fights.
#pragma once

extern int rywal1, rywal2, rywal3, rywal4, rywal5;  // 1 talk, 6 fight, 0 beaten
extern int ogr, bandyci;                            // 1 fight, 0 beaten

// Arena rival n (1 to 5): its talk screen, fight and beaten screen.
void rival_talk(int n);
void rival_fight(int n);
void rival_beaten(int n);

void ogre_fight();
void empty_cave();
void bandit_fight();
void empty_camp();
