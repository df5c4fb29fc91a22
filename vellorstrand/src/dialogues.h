// Samson, Kowal Jack and the merchant: their menus, stories and the quest.
#pragma once

// Samson
extern int magik, pomoc, rozmowa, wymiana;
extern char handel;
// Kowal Jack
extern int ciul, dialog, cow, wyborowa, quest, wyborowa1;
extern char dial, dial2, dial3;
// The merchant
extern int kupiec_dialog, kupiec_pomoc, kupiec_decyzja, kupiecz;
extern char kupiec_ch;

void merchant_first_dialogue();
void merchant_short_dialogue();
void samson_first_menu();
void samson_story();
void samson_later_menu();
void samson_before_portal();
void jack_first_menu();
void jack_quest_offer();
void jack_second_menu();
