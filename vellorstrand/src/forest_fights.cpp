// The forest's two opponents: the ogre in its cave and the bandits' camp.

#include <iostream>
#include <string>

#include "console/console.h"
#include "fight.h"
#include "fight_engine.h"
#include "forest.h"
#include "hero.h"

int ogr = 1, bandyci = 1;
int hpogr = 400, hpbandyci = 200;
int pancerzogr = 60, pancerzbandyci = 20;
int adogr = 70, adbandyci = 50;
int pacniecie = 1, uderzenie = 1;
char pac_ogr = 0, walka_bandyci = 0;
int ogrito = 1, banditos = 1;

namespace {

const Opponent kOgre = {
    &ogr,       1,           &hpogr, &pancerzogr, &adogr, 4000, 700, true,
    {&lx, &ly, 49, 3},       {&lx, &ly, 1, 5},     &pacniecie, &pac_ogr,
};

const Opponent kBandits = {
    &bandyci,   1,           &hpbandyci, &pancerzbandyci, &adbandyci, 2000, 500, false,
    {&lx, &ly, 16, 22},      {&lx, &ly, 1, 5},             &uderzenie, &walka_bandyci,
};

// Shown once per game, before the first fight screen, which follows at once.
void greeting(int& flag, const char* text) {
    if (flag != 1) return;
    flag = 0;
    console::clear();
    std::cout << std::string(10, '\n') << std::string(10, ' ') << text;
    console::sleep_ms(3000);
    console::clear();
}

void empty_place(const Opponent& o) {
    nothing_here(false);
    o.step_off.apply();
}

}  // namespace

void ogre_fight() {
    greeting(ogrito, "Urgh! Jak smiales wejsc do mojej jaskini!? Gin!");
    fight_pass(kOgre);
}

void empty_cave() { empty_place(kOgre); }

// The camp paces itself: 100 ms after every pass, on top of the engine's own
// pause, which the mage's fight here goes without.
void bandit_fight() {
    greeting(banditos, "Bandyta: Czyzbys sie zgubil? Brac go!");
    fight_pass(kBandits, klasa1 != 1);
    console::sleep_ms(100);
}

void empty_camp() { empty_place(kBandits); }
