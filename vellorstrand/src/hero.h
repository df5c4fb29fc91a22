// The hero record, the values derived from it after every map drawing, and
// the attribute screens (new hero and wardrobe).
#pragma once

#include <string>

extern std::string nick;

extern int klasa1;  // 1 mage, 2 warrior, 3 archer (the class menu's cursor before that)
extern int sila, witalnosc, wiedza, wiara, skupienie, kondycja, zrecznosc;
extern int ptg;  // free attribute points
extern int hp, hp1, ps, ps1, pk, pk1;
extern int ad, ap, pancerz;
extern int level, doswiadczenie, doswiadczenie1;
extern int a;  // gold
extern int mikstura_leczenia, mikstura_skupienia;
extern int smierc;    // the curse after a lost fight
extern int smocza_l;  // the dragon scale held

// Equipment flags: at most one of each set is 1.
extern int wb, lk, mm;            // warrior weapons
extern int kw, km, kh;            // mage weapons
extern int kl, dl, le;            // bows
extern int zzcz, mz, zzus, zzsl;  // armours

// Attribute screen state, shared by both modes.
extern int skill;
extern int gg, pp;
extern char um;

// The maxima of health, focus and stamina that the hero's vitality, focus
// and stamina attributes give.
struct Maxima {
    int health;   // "PZ"
    int focus;    // "PS"
    int stamina;  // "PK"
};
Maxima hero_maxima();

// Recomputes maxima and damage, restores the hero, applies the curse and at
// most one level-up, and prints the status lines under a map.
void rodzaj_klasy();

// Body of `game` 6: the attribute screen in new-hero mode.
void attribute_screen();

// World block: the attribute screen in wardrobe mode.
void wardrobe();
