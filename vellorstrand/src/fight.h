// The fight engine, the arena rivals and the forest fights.
#pragma once

// Arena rivals, n = 1 to 5.
extern int rywal1, rywal2, rywal3, rywal4, rywal5;  // 1 talk, 6 fight, 0 beaten
extern int hprywal1, hprywal2, hprywal3, hprywal4, hprywal5;
extern int pancerzrywal1, pancerzrywal2, pancerzrywal3, pancerzrywal4, pancerzrywal5;
extern int adrywal1, adrywal2, adrywal3, adrywal4, adrywal5;
extern int arenka;  // talk-screen cursor: 1 Walcz, 2 Wroc
extern char walka;  // key global of the talk screens
extern int cios;        // fight-menu cursor shared by the five rivals
extern char pojedynek;  // key global shared by the five rival fights

// Forest opponents.
extern int ogr, bandyci;  // 1 fight, 0 beaten
extern int hpogr, hpbandyci;
extern int pancerzogr, pancerzbandyci;
extern int adogr, adbandyci;
extern int pacniecie, uderzenie;      // fight-menu cursors
extern char pac_ogr, walka_bandyci;   // key globals
extern int ogrito, banditos;          // 1 until the greeting has been shown

// The action just taken: the hero's blow and the counter-blow after armour.
extern int zadane_obrazenia;
extern int obrazenia_rywala;

// Arena rival n (1 to 5): its talk screen, fight and beaten screen.
void rival_talk(int n);
void rival_fight(int n);
void rival_beaten(int n);

void ogre_fight();
void empty_cave();
void bandit_fight();
void empty_camp();

// "Nic tu nie ma." on a cleared screen for one second; the screen is cleared
// again afterwards. The rivals' version ends its line, the others do not.
void nothing_here(bool line_breaks);
