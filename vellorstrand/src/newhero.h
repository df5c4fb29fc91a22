// Creating the hero: nickname, class menu and class cards.
#pragma once

extern char elo;
extern int jol;
extern char wybor;
extern int decyzja;
extern int loj, rep, per;
extern char wybor2;

void nickname_prompt();  // `game` 1
void class_menu();       // `game` 2
void class_card();       // `game` 3, 4, 5
