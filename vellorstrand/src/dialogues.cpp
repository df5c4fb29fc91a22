#include "dialogues.h"

#include "forest.h"
#include "interiors.h"

int magik = 1, pomoc = 1, rozmowa = 1, wymiana = 1;
char handel = 0;
int ciul = 0, dialog = 1, cow = 1, wyborowa = 1, quest = 0, wyborowa1 = 1;
char dial = 0, dial2 = 0, dial3 = 0;
int kupiec_dialog = 1, kupiec_pomoc = 0, kupiec_decyzja = 1, kupiecz = 1;
char kupiec_ch = 0;

// Not built yet: each block only hands the hero back to a floor cell of its
// place, so that the world never stalls on its trigger cell.
void merchant_first_dialogue() { lx = 5; ly = 5; woods = 1; }
void merchant_short_dialogue() { lx = 5; ly = 5; woods = 1; }
void samson_first_menu() { mx = 9; my = 9; magi = 1; }
void samson_story() { mx = 9; my = 9; magi = 1; }
void samson_later_menu() { mx = 9; my = 9; magi = 1; }
void samson_before_portal() { mx = 9; my = 9; magi = 1; }
void jack_first_menu() { kx = 9; ky = 5; ss = 1; }
void jack_quest_offer() { kx = 9; ky = 5; ss = 1; }
void jack_second_menu() { kx = 9; ky = 5; ss = 1; }
