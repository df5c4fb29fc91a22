// The blacksmith shop, the mage shop and the bow shop.
#pragma once

// Blacksmith shop
extern int puk, zakup;
extern char handl2;
// Mage shop
extern int miksturson, kupowanie;
extern char zakupowanie;
// Bow shop
extern int kupiec_zakup, kupieclol;
extern char kupiec_zakupowanie;

// Weapon bonuses, counted into the damage values by rodzaj_klasy.
extern const int wbo, lko, mmo;  // warrior weapons
extern const int kwo, kmo, kho;  // mage weapons
extern const int klo, dlo, leo;  // bows

void blacksmith_shop();
void mage_shop();
void bow_shop();
