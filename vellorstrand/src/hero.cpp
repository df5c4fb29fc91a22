#include "hero.h"

std::string nick;

int klasa1 = 1;
int sila = 1, witalnosc = 1, wiedza = 1, wiara = 1, skupienie = 1, kondycja = 1, zrecznosc = 1;
int ptg = 3;
int hp = 0, hp1 = 0, ps = 0, ps1 = 0, pk = 0, pk1 = 0;
int ad = 0, ap = 0, pancerz = 0;
int level = 1, doswiadczenie = 0, doswiadczenie1 = 0;
int a = 500;
int mikstura_leczenia = 0, mikstura_skupienia = 0;
int smierc = 0;
int smocza_l = 0;

int wb = 0, lk = 0, mm = 0;
int kw = 0, km = 0, kh = 0;
int kl = 0, dl = 0, le = 0;
int zzcz = 0, mz = 0, zzus = 0, zzsl = 0;

int skill = 1;
int gg = 1, pp = 1;
char um = 0;

// Not built yet.
void rodzaj_klasy() {}
void attribute_screen() {}
void wardrobe() {}
