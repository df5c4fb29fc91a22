/*
 * Runs one turn-based fight against whichever Opponent is passed, with the hero's class taken from
 * klasa1 on each pass. fight_pass() draws the screen and reads at most one key. handle_key() moves
 * the five-entry cursor and on Enter calls attack() or potion(), each followed by counter_blow().
 * Damage dealt and taken live in two globals that the printed lines read back. Once one side
 * reaches zero hit points, the next pass calls win() or death(), which write rewards, penalties
 * and positions through the Opponent's pointers.
 */
#include "fight.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "console/console.h"
#include "fight_engine.h"
#include "hero.h"
#include "interiors.h"
#include "screen.h"
#include "town.h"

int zadane_obrazenia = 0;
int obrazenia_rywala = 0;

namespace {

const std::string kIndent(10, ' ');

// The three attacks are the same for every class; only their names differ.
struct Attack {
    int cost;
    int base;
    int floor;
    bool heals;  // the hero heals half the blow dealt
};
// Rows follow fight-menu entries 1 to 3. The healing row costs 20 points, and the third row adds
// 10 to the roll and never deals less than 10.
const Attack kAttacks[3] = {
    {5, 5, 5, false},
    {20, 5, 5, true},
    {15, 10, 10, false},
};

// Its pointers reach into the hero's globals, so one body of code spends a mage's or archer's ps
// or a warrior's pk and rolls against ap or ad.
struct ClassProfile {
    int* resource;
    int* maximum;
    const char* label;
    int* damage;
    // Each attack's menu entry, printed around the damage value.
    const char* entry[3][2];
};

const ClassProfile kMage = {
    &ps, &ps1, "PS: ", &ap,
    {{"Zwykly atak ( 5...", " | PS-5 )"},
     {"Ognista aura (5...", " Leczysz sie polowa zadanych obrazen. | PS-20 )"},
     {"Iskra (10...", " | PS-15)"}},
};
const ClassProfile kWarrior = {
    &pk, &pk1, "PK: ", &ad,
    {{"Zwykly atak ( 5...", " | PK-5 )"},
     {"Skorzany pancerz (5...", " Leczysz sie polowa zadanych obrazen. | PK-20 )"},
     {"Atak oburacz (10...", " | PK-15)"}},
};
// The second attack speaks of dodging, but it heals like the others.
const ClassProfile kArcher = {
    &ps, &ps1, "PS: ", &ad,
    {{"Zwykly atak ( 5...", " | PS-5 )"},
     {"Wyostrzony zmys\xC5\x82 (5...",
      " Dzieki unikom tracisz przyjmujesz polowe mniej obrazen. | PS-20 )"},
     {"Precyzyjny strzal (10...", " | PS-15)"}},
};

// klasa1 2 is the warrior and 3 the archer, and every other value falls back to the mage.
const ClassProfile& hero_class() {
    if (klasa1 == 2) return kWarrior;
    if (klasa1 == 3) return kArcher;
    return kMage;
}

void draw_fight_screen(const Opponent& o, const ClassProfile& c) {
    const std::string entries[5] = {
        c.entry[0][0] + std::to_string(*c.damage) + c.entry[0][1],
        c.entry[1][0] + std::to_string(*c.damage) + c.entry[1][1],
        c.entry[2][0] + std::to_string(*c.damage) + c.entry[2][1],
        "Uzyj misktury leczenia  " + std::to_string(mikstura_leczenia) + " +50 Punktow zdrowia.",
        "Uzyj misktury skupienia  " + std::to_string(mikstura_skupienia) + " +50 Punktow skupienia.",
    };
    const std::string gap = "\n\n";
    const std::string wide_gap = "\n\n\n\n";
    std::string out(10, '\n');
    out += kIndent + "Moje statystyki:          Statystyki rywala:" + gap;
    out += kIndent + "PZ: " + std::to_string(hp) + "/" + std::to_string(hp1) + std::string(17, ' ') +
           "PZ:" + std::to_string(*o.hit_points) + gap;
    out += kIndent + c.label + std::to_string(*c.resource) + "/" + std::to_string(*c.maximum) + gap;
    out += kIndent + "Mikstura leczenia: " + std::to_string(mikstura_leczenia) + gap;
    out += kIndent + "Mikstura skupienia: " + std::to_string(mikstura_skupienia) + wide_gap;
    out += std::string(6, ' ') + "Ataki:" + gap;
    for (int i = 0; i < 5; ++i)
        out += std::string(6, ' ') + marked(*o.cursor == i + 1, entries[i]) + (i == 4 ? wide_gap : gap);
    std::cout << out;
}

// The opponent's answer to every action: the next draw after the hero's blow.
void counter_blow(const Opponent& o) {
    // The blow ranges from 5 to damage + 4, less a fifth of pancerz, and never goes below 0. For
    // example, with pancerz 65 a blow of 10 meets 13 absorbed and becomes 0.
    const int blow = std::rand() % *o.damage + 5;
    const int absorbed = pancerz / 5;
    obrazenia_rywala = absorbed > blow ? 0 : blow - absorbed;
    hp -= obrazenia_rywala;
}

void print_counter_blow(bool healed) {
    std::string line = kIndent + "Otrzymales " + std::to_string(obrazenia_rywala) + " obrazen.";
    if (healed) line += " Uleczyles sie " + std::to_string(zadane_obrazenia / 2) + ".";
    std::cout << line;
    console::sleep_ms(1000);
}

void attack(const Opponent& o, const ClassProfile& c, const Attack& at) {
    std::srand(static_cast<unsigned>(console::now()));
    // The roll runs from 0 to damage - 1, plus the attack's base, less a tenth of the opponent's
    // armour. Iskra with ap 30 against armour 50 gives 5 to 34, and the floor raises anything up
    // to 10 to 10.
    zadane_obrazenia = std::rand() % *c.damage + at.base - *o.armour / 10;
    if (zadane_obrazenia <= at.floor) zadane_obrazenia = at.floor;
    *o.hit_points -= zadane_obrazenia;
    *c.resource -= at.cost;
    std::cout << kIndent << "Zadales " << zadane_obrazenia << " obrazen.\n\n\n";
    console::sleep_ms(1000);
    // The opponent answers even a blow that felled it, and the next pass checks the opponent's hit
    // points first, so it still counts as a win.
    counter_blow(o);
    // The heal is not capped: it may lift health above its maximum.
    if (at.heals) hp += zadane_obrazenia / 2;
    print_counter_blow(at.heals);
}

// A potion adds 50, capped at the maximum, and still costs a turn, since the opponent's
// counter-blow follows.
void potion(const Opponent& o, int& potions, int& value, int maximum, const char* message) {
    std::srand(static_cast<unsigned>(console::now()));
    zadane_obrazenia = 0;
    --potions;
    value += 50;
    if (value >= maximum) value = maximum;
    std::cout << kIndent << "Zadales " << 0 << " obrazen.\n\n" << kIndent << message << "\n\n\n";
    console::sleep_ms(1000);
    counter_blow(o);
    print_counter_blow(false);
}

void win(const Opponent& o) {
    console::clear();
    std::cout << std::string(10, '\n') << std::string(15, ' ') << "WYGRALES!!!";
    console::sleep_ms(1000);
    console::clear();
    *o.state = 0;
    a += o.reward_gold;
    doswiadczenie += o.reward_experience;
    if (o.gives_dragon_scale) smocza_l = 1;
    o.step_off.apply();
}

// The hero wakes in his house, cursed and a tenth of his gold poorer; the
// opponent keeps the hit points it has left.
void death(const Opponent& o) {
    console::clear();
    std::cout << std::string(10, '\n') << std::string(15, ' ') << "NIE ZYJESZ!!!";
    // This is integer division, so 95 gold loses 9.
    a -= a / 10;
    console::sleep_ms(1000);
    *o.state = 1;
    smierc = 1;
    wspolx = 7;
    wspoly = 25;
    px = 0;
    py = 0;
    o.reset_on_death.apply();
}

// Up and Down move the cursor. With the class resource at 0 and no focus potion left, any other
// key means death, even if health potions remain. Enter attacks when the resource covers the cost,
// or drinks a potion if one is left, and a choice it cannot pay for does nothing.
void handle_key(const Opponent& o, const ClassProfile& c) {
    const char k = *o.key;
    int& cursor = *o.cursor;
    if (k == kUp)
        --cursor;
    else if (k == kDown)
        ++cursor;

    // Only a push past either end of the menu escapes the exhaustion test.
    if (cursor == 0)
        cursor = 1;
    else if (cursor == 6)
        cursor = 5;
    else if (*c.resource == 0 && mikstura_skupienia == 0)
        death(o);
    else if (k != kEnter)
        return;
    else if (cursor <= 3 && *c.resource >= kAttacks[cursor - 1].cost)
        attack(o, c, kAttacks[cursor - 1]);
    else if (cursor == 4 && mikstura_leczenia >= 1)
        potion(o, mikstura_leczenia, hp, hp1, "Zdrowie + 50 ");
    else if (cursor == 5 && mikstura_skupienia >= 1)
        potion(o, mikstura_skupienia, *c.resource, *c.maximum, "Skupienie + 50 ");
}

}  // namespace

// While both sides stand, the screen is redrawn on every pass, and a pass with no key waiting ends
// after the draw.
void fight_pass(const Opponent& o, bool pause_before_keys) {
    if (hp > 0 && *o.hit_points > 0) {
        const ClassProfile& c = hero_class();
        console::clear();
        draw_fight_screen(o, c);
        if (pause_before_keys) console::sleep_ms(100);
        if (!console::kbhit()) return;
        *o.key = static_cast<char>(console::getch());
        handle_key(o, c);
    } else if (*o.hit_points <= 0) {
        // Both sides falling in one action counts as a win.
        win(o);
    } else {
        death(o);
    }
}

void nothing_here(bool line_breaks) {
    console::clear();
    std::cout << std::string(10, '\n') << kIndent << "Nic tu nie ma." << (line_breaks ? "\n\n" : "");
    console::sleep_ms(1000);
    console::clear();
}
