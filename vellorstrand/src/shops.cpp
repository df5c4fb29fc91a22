#include "shops.h"

#include "dialogues.h"
#include "forest.h"
#include "interiors.h"

int puk = 1, zakup = 1;
char handl2 = 0;
int miksturson = 1, kupowanie = 1;
char zakupowanie = 0;
int kupiec_zakup = 1, kupieclol = 1;
char kupiec_zakupowanie = 0;

extern const int wbo = 250, lko = 110, mmo = 160;
extern const int kwo = 110, kmo = 160, kho = 250;
extern const int klo = 135, dlo = 180, leo = 240;

// Not built yet: each shop only hands the hero back, so that the world never
// stalls on the talk cell.
void blacksmith_shop() { ciul = 0; kx = 9; ky = 5; ss = 1; }
void mage_shop() { magik = 4; mx = 9; my = 9; magi = 1; }
void bow_shop() { kupiec_dialog = 2; lx = 5; ly = 5; woods = 1; }
