// The five arena rivals: talk screen, fight and beaten screen of each.

#include <iostream>
#include <string>

#include "console/console.h"
#include "fight.h"
#include "fight_engine.h"
#include "interiors.h"
#include "screen.h"

// State of each rival, pointed to by its Opponent; Enter on Walcz sets it to the fight value 6.
int rywal1 = 1, rywal2 = 1, rywal3 = 1, rywal4 = 1, rywal5 = 1;
// The talk screen reads hit points, armour and damage through pointers, so it shows the values
// these globals hold at that moment.
int hprywal1 = 80, hprywal2 = 200, hprywal3 = 500, hprywal4 = 700, hprywal5 = 900;
int pancerzrywal1 = 25, pancerzrywal2 = 40, pancerzrywal3 = 65, pancerzrywal4 = 75, pancerzrywal5 = 90;
int adrywal1 = 25, adrywal2 = 50, adrywal3 = 70, adrywal4 = 80, adrywal5 = 90;
// Talk-screen cursor: 1 Walcz, 2 Wroc, shared by all five rivals.
int arenka = 1;
char walka = 0;
// Every rival's Opponent points at these same two globals.
int cios = 1;
char pojedynek = 0;

namespace {

struct Rival {
    Opponent fight;
    const char* name;
    // The description's four pieces, each with the spaces that lead into it.
    const char* description[4];
    const char* reward;
};

// Every rival leaves the fight, the talk screen and the beaten screen by the
// floor cell beside its alcove; a death puts the hall back on its entry cell.
Opponent arena_row(int* state, int* hit_points, const int* armour, const int* damage, int gold,
                   int experience, int step_column, int step_row) {
    // Every rival gets fight value 6, and both targets move the same ax and ay; only the step cell
    // differs from rival to rival.
    return {state,         6,
            hit_points,    armour,
            damage,        gold,
            experience,    false,
            {&ax, &ay, step_column, step_row},
            {&ax, &ay, 10, 6},
            &cios,         &pojedynek};
}

// Follows the world pass numbering 1 to 5. The gold and experience passed to arena_row are kept
// apart from the reward text, e.g. 1000 and 200 for the first rival, so changing one means
// changing the other.
const Rival kRivals[5] = {
    {arena_row(&rywal1, &hprywal1, &pancerzrywal1, &adrywal1, 1000, 200, 2, 3),
     "Straznik katedry",
     {"W tych trudnych czasach nawet ",
      "                       rycerze zakonni aby zarobic robia ",
      "                  rzeczy, ktorych nigdy wczesniej ",
      "                by nie zrobili np. walcza na arenie. "},
     "Nagroda: 1000$ : 200 exp"},
    {arena_row(&rywal2, &hprywal2, &pancerzrywal2, &adrywal2, 2000, 400, 2, 6),
     "Wedrowiec",
     {"Ten stary medrzec przemierza pustkowia ",
      "                      w poszukiwaniu przeznaczenia. Mimo,  ",
      "                  ze jest stary nie nalezy go lekcewazyc. ",
      "                 "},
     "Nagroda: 2000$ : 400 exp"},
    {arena_row(&rywal3, &hprywal3, &pancerzrywal3, &adrywal3, 4000, 700, 19, 6),
     "Milczacy rycerz",
     {"Milczacy rycerz to rycerz, ktory  ",
      "                      chcac udowodnic swojej lubej wiernosc  ",
      "                  poprzysiagl milczec na wieki. ",
      "                 "},
     "Nagroda: 4000$ : 700 exp"},
    {arena_row(&rywal4, &hprywal4, &pancerzrywal4, &adrywal4, 8000, 1000, 19, 3),
     "Zagubiony samuraj Akinori",
     {"Ten zagubiony samuraj zlamal  ",
      "                      kodeks. Sprzeciwil sie swojemu   ",
      "                  wladcy i zostal wygnany. ",
      "                 "},
     "Nagroda: 8000$ : 1000 exp"},
    {arena_row(&rywal5, &hprywal5, &pancerzrywal5, &adrywal5, 16000, 1500, 9, 2),
     "Herszt przywodca bandy",
     {"Zboj jakich nie brakuje.  ",
      "                     Jest przywodca lokalnej    ",
      "                 bandy. Odstrasza rywali  ",
      "                samym spojrzeniem."},
     "Nagroda: 16000$ : 1500 exp"},
};

// n is 1 to 5, as the world pass numbers the rivals.
const Rival& rival(int n) { return kRivals[n - 1]; }

void draw_talk_screen(const Rival& rv) {
    const std::string indent(10, ' ');
    const std::string gap = "\n\n";
    std::string out(10, '\n');
    // The description pieces are appended after the heading and after each statistic, so a value
    // that grows a digit pushes its piece one column right.
    out += std::string(32, ' ') + "Nazwa: " + rv.name + " " + gap;
    out += indent + "Statystyki rywala:" + std::string(5, ' ') + "Opis: " + rv.description[0] + gap;
    out += indent + "PZ: " + std::to_string(*rv.fight.hit_points) + rv.description[1] + gap;
    out += indent + "Pancerz: " + std::to_string(*rv.fight.armour) + rv.description[2] + gap;
    out += indent + "Obrazenia: " + std::to_string(*rv.fight.damage) + rv.description[3] + gap;
    out += indent + marked(arenka == 1, "Walcz") + std::string(22, ' ') + rv.reward + gap;
    out += indent + marked(arenka == 2, "Wroc");
    std::cout << out;
}

}  // namespace

// Clears and redraws on every call, then waits 50 ms before looking for a key, so an idle talk
// screen is repainted on each pass.
void rival_talk(int n) {
    const Rival& rv = rival(n);
    console::clear();
    draw_talk_screen(rv);
    console::sleep_ms(50);
    if (!console::kbhit()) return;
    walka = static_cast<char>(console::getch());
    // The cursor is clamped rather than wrapped: up on Walcz gives 0, which goes back to 1.
    if (walka == kUp || walka == kDown) {
        arenka += walka == kUp ? -1 : 1;
        if (arenka == 0) arenka = 1;
        if (arenka == 3) arenka = 2;
    } else if (walka == kEnter && arenka == 1) {
        console::clear();
        *rv.fight.state = rv.fight.fight_value;
    } else if (walka == kEnter && arenka == 2) {
        console::clear();
        arenka = 1;
        rv.fight.step_off.apply();
    }
}

void rival_fight(int n) { fight_pass(rival(n).fight); }

// Calls nothing_here with true, then applies step_off just as Wroc does.
void rival_beaten(int n) {
    nothing_here(true);
    rival(n).fight.step_off.apply();
}
