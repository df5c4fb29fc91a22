#include "hero.h"

#include <iostream>

#include "shops.h"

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

namespace {

constexpr int kMage = 1;
constexpr int kWarrior = 2;
constexpr int kArcher = 3;

// 5 points of damage per point of the class attribute on a base of 15, plus
// the bonus of the one weapon of the class's set the hero owns. Should more
// than one flag of a set ever be up, no case applies and the value is kept.
void class_damage(int& value, int attribute, int f1, int b1, int f2, int b2, int f3, int b3) {
    const int base = 5 * attribute + 15;
    if (f1 == 0 && f2 == 0 && f3 == 0)
        value = base;
    else if (f1 == 1 && f2 == 0 && f3 == 0)
        value = base + b1;
    else if (f1 == 0 && f2 == 1 && f3 == 0)
        value = base + b2;
    else if (f1 == 0 && f2 == 0 && f3 == 1)
        value = base + b3;
}

void print_status_lines() {
    std::cout << "\n\n$: " << a << "   PZ: " << hp << "/" << hp1 << "   ";
    if (klasa1 == kWarrior)
        std::cout << "PK: " << pk << "/" << pk1;
    else
        std::cout << "PS: " << ps << "/" << ps1;
    std::cout << "   LV: " << level << "  " << doswiadczenie << "/" << doswiadczenie1
              << "   " << " Pancerz: " << pancerz << "   ";
    if (klasa1 == kMage)
        std::cout << " Obrazenia magiczne: " << ap;
    else
        std::cout << " Obrazenia fizyczne: " << ad;
    std::cout << "\n\nMikstury zdrowia: " << mikstura_leczenia
              << "   Mikstury skupienia: " << mikstura_skupienia;
}

}  // namespace

// 20 points of health per point of vitality on a base of 30, 5 of focus per
// point of focus on 50, 5 of stamina per point of stamina on 55.
Maxima hero_maxima() { return {20 * witalnosc + 30, 5 * skupienie + 50, 5 * kondycja + 55}; }

void rodzaj_klasy() {
    const Maxima full = hero_maxima();
    hp1 = hp = full.health;
    ps1 = ps = full.focus;
    pk1 = pk = full.stamina;

    if (klasa1 == kMage)
        class_damage(ap, wiara, kw, kwo, km, kmo, kh, kho);
    else if (klasa1 == kWarrior)
        class_damage(ad, sila, wb, wbo, lk, lko, mm, mmo);
    else if (klasa1 == kArcher)
        class_damage(ad, zrecznosc, kl, klo, dl, dlo, le, leo);

    if (smierc == 1) hp = ps = pk = 5;

    if (level == 1) doswiadczenie1 = 125;
    // At most one level per drawing; what is left over counts toward the next.
    if (doswiadczenie >= doswiadczenie1) {
        ++level;
        doswiadczenie -= doswiadczenie1;
        ptg += 3;
        doswiadczenie1 = 60 * level + 375;
    }

    // Health is pinned by the curse only while vitality is still at 1.
    if (witalnosc > 1) hp = full.health;

    print_status_lines();
}
