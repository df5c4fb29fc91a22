#include "world.h"

#include "console/console.h"
#include "dialogues.h"
#include "ending.h"
#include "fight.h"
#include "forest.h"
#include "hero.h"
#include "interiors.h"
#include "maps.h"
#include "shops.h"
#include "town.h"

namespace {

struct TriggerCell {
    char letter;
    int column;
    int row;
};

constexpr TriggerCell kTownTriggers[] = {
    {'f', 61, 29}, {'f', 61, 28},                                 // forest gate
    {'b', 29, 8},  {'b', 30, 8},  {'b', 31, 8}, {'b', 32, 8},     // arena hall
    {'q', 7, 25},  {'q', 8, 25},                                  // house
    {'v', 9, 12},  {'v', 8, 12},                                  // blacksmith
    {'m', 49, 24}, {'m', 50, 24},                                 // mage tower
};
constexpr TriggerCell kForestTriggers[] = {
    {'w', 0, 5},   {'w', 0, 6},                                   // way back
    {'y', 5, 4},                                                  // the merchant
    {'g', 44, 2},  {'g', 45, 2},  {'g', 46, 2}, {'g', 47, 2},     // cave mouth
    {'g', 48, 2},  {'g', 49, 2},  {'g', 50, 2}, {'g', 51, 2},
    {'h', 14, 23}, {'h', 17, 23}, {'h', 16, 23},                  // camp entrance
};
constexpr TriggerCell kHouseTriggers[] = {
    {'u', 8, 5}, {'u', 9, 5},  // exit
    {'J', 2, 0}, {'J', 2, 1},  // bed
    {'M', 7, 1},               // wardrobe
};
constexpr TriggerCell kTowerTriggers[] = {
    {'0', 9, 14}, {'0', 10, 14},  // exit
    {'7', 9, 0},  {'7', 10, 0},   // portal
    {'9', 9, 8},                  // Samson
};
constexpr TriggerCell kSmithyTriggers[] = {
    {'d', 8, 5},                  // Kowal Jack
    {'0', 16, 6}, {'0', 15, 6},   // exit
};
constexpr TriggerCell kHallTriggers[] = {
    {'0', 9, 7},  {'0', 10, 7},  {'0', 11, 7}, {'0', 12, 7},  // exit
    {'.', 1, 3},  {'.', 1, 4},                                // rival 1
    {',', 1, 6},  {',', 1, 7},                                // rival 2
    {';', 20, 4}, {';', 20, 3},                               // rival 4
    {'[', 20, 6}, {'[', 20, 7},                               // rival 3
    {']', 9, 1},  {']', 10, 1},  {']', 11, 1}, {']', 12, 1},  // rival 5
};

template <int C, int R, int N>
void stamp(char (&grid)[C][R], const TriggerCell (&cells)[N]) {
    for (const TriggerCell& cell : cells) grid[cell.column][cell.row] = cell.letter;
}

// The letters under the hero in each grid.
char town_cell() { return pole[wspolx][wspoly]; }
char forest_cell() { return las[lx][ly]; }
char house_cell() { return pokoj[px][py]; }
char tower_cell() { return mag[mx][my]; }
char smithy_cell() { return kow[kx][ky]; }
char hall_cell() { return arena[ax][ay]; }

bool samson(int state, int told, int scale) {
    return tower_cell() == '9' && magik == state && pomoc == told && smocza_l == scale;
}

// The rivals by number: the letter of their cells and their state.
struct Rival {
    char letter;
    int* state;
};
const Rival kRivals[] = {{'.', &rywal1}, {',', &rywal2}, {'[', &rywal3}, {';', &rywal4}, {']', &rywal5}};

template <int N, int State>
bool rival_claims() {
    return hall_cell() == kRivals[N - 1].letter && *kRivals[N - 1].state == State;
}
template <int N, void (*Screen)(int)>
void rival_runs() {
    Screen(N);
}

constexpr int kTalk = 1, kFight = 6, kBeaten = 0;

// Tested from the top; the first block whose claim holds runs. Only the
// walks look at the town door: every other block tests its own place's
// grid alone, which is sound because the hero's position in a place he is
// not in always rests on a cell without a trigger letter.
const PlaceBlock kChain[] = {
    // The door is tested first so that no key is polled for the town while
    // the hero is inside a place, whose own block polls.
    {"town walk", [] { return !is_door_letter(town_cell()) && console::kbhit(); }, town_walk},

    {"forest walk", [] { return town_cell() == 'f' && !is_one_of(forest_cell(), "wygh"); }, forest_walk},
    {"forest exit", [] { return forest_cell() == 'w'; }, forest_exit},
    {"merchant's first dialogue",
     [] { return forest_cell() == 'y' && kupiec_pomoc == 0 && kupiec_dialog == 1; },
     merchant_first_dialogue},
    {"bow shop", [] { return forest_cell() == 'y' && kupiec_dialog == 3; }, bow_shop},
    {"merchant's short dialogue",
     [] { return forest_cell() == 'y' && kupiec_pomoc == 1 && kupiec_dialog == 2; },
     merchant_short_dialogue},
    {"ogre fight", [] { return forest_cell() == 'g' && ogr == 1; }, ogre_fight},
    {"empty cave", [] { return forest_cell() == 'g' && ogr == 0; }, empty_cave},
    {"bandit fight", [] { return forest_cell() == 'h' && bandyci == 1; }, bandit_fight},
    {"empty camp", [] { return forest_cell() == 'h' && bandyci == 0; }, empty_camp},

    {"house walk", [] { return town_cell() == 'q' && !is_one_of(house_cell(), "uMJ"); }, house_walk},
    {"bed", [] { return house_cell() == 'J'; }, bed},
    {"wardrobe", [] { return house_cell() == 'M'; }, wardrobe},
    {"house exit", [] { return house_cell() == 'u'; }, house_exit},

    {"tower walk", [] { return town_cell() == 'm' && !is_one_of(tower_cell(), "097"); }, tower_walk},
    {"portal opening", [] { return tower_cell() == '7' && smocza_l == 1 && a > 24999; }, portal_opening},
    {"Samson's first menu", [] { return samson(1, 1, 0); }, samson_first_menu},
    {"Samson's story", [] { return samson(2, 1, 0); }, samson_story},
    {"Samson's later menu", [] { return samson(4, 0, 0); }, samson_later_menu},
    {"mage shop", [] { return tower_cell() == '9' && magik == 3 && smocza_l == 0; }, mage_shop},
    {"Samson's words before the portal",
     [] { return tower_cell() == '9' && smocza_l == 1 && a > 24999; }, samson_before_portal},
    // Without this block nothing would claim the talk cell, and the game
    // would poll for ever without reading a key.
    {"Samson: the gold is missing",
     [] { return tower_cell() == '9' && smocza_l == 1 && a <= 24999; }, samson_missing_gold},
    {"closed portal", [] { return tower_cell() == '7'; }, closed_portal},
    {"tower exit", [] { return tower_cell() == '0'; }, tower_exit},

    {"blacksmith walk", [] { return town_cell() == 'v' && !is_one_of(smithy_cell(), "0d"); }, smithy_walk},
    {"Kowal Jack's first menu", [] { return smithy_cell() == 'd' && ciul == 0; }, jack_first_menu},
    {"Kowal Jack's quest offer", [] { return smithy_cell() == 'd' && ciul == 1; }, jack_quest_offer},
    {"blacksmith shop", [] { return (smithy_cell() == 'd' && ciul == 4) || ciul == 5; }, blacksmith_shop},
    {"Kowal Jack's second menu", [] { return smithy_cell() == 'd' && ciul == 3; }, jack_second_menu},
    {"blacksmith exit", [] { return smithy_cell() == '0'; }, smithy_exit},

    {"arena hall walk", [] { return town_cell() == 'b' && !is_one_of(hall_cell(), "0.,;[]"); }, hall_walk},
    {"rival 1: talk screen", rival_claims<1, kTalk>, rival_runs<1, rival_talk>},
    {"rival 1: fight", rival_claims<1, kFight>, rival_runs<1, rival_fight>},
    {"rival 1: beaten screen", rival_claims<1, kBeaten>, rival_runs<1, rival_beaten>},
    {"rival 2: talk screen", rival_claims<2, kTalk>, rival_runs<2, rival_talk>},
    {"rival 2: fight", rival_claims<2, kFight>, rival_runs<2, rival_fight>},
    {"rival 2: beaten screen", rival_claims<2, kBeaten>, rival_runs<2, rival_beaten>},
    {"rival 3: talk screen", rival_claims<3, kTalk>, rival_runs<3, rival_talk>},
    {"rival 3: fight", rival_claims<3, kFight>, rival_runs<3, rival_fight>},
    {"rival 3: beaten screen", rival_claims<3, kBeaten>, rival_runs<3, rival_beaten>},
    {"rival 4: talk screen", rival_claims<4, kTalk>, rival_runs<4, rival_talk>},
    {"rival 4: fight", rival_claims<4, kFight>, rival_runs<4, rival_fight>},
    {"rival 4: beaten screen", rival_claims<4, kBeaten>, rival_runs<4, rival_beaten>},
    {"rival 5: talk screen", rival_claims<5, kTalk>, rival_runs<5, rival_talk>},
    {"rival 5: fight", rival_claims<5, kFight>, rival_runs<5, rival_fight>},
    {"rival 5: beaten screen", rival_claims<5, kBeaten>, rival_runs<5, rival_beaten>},
    {"arena exit", [] { return hall_cell() == '0'; }, hall_exit},
};

}  // namespace

void restamp_trigger_cells() {
    stamp(pole, kTownTriggers);
    stamp(las, kForestTriggers);
    stamp(pokoj, kHouseTriggers);
    stamp(mag, kTowerTriggers);
    stamp(kow, kSmithyTriggers);
    stamp(arena, kHallTriggers);
}

const PlaceBlock* claiming_block() {
    for (const PlaceBlock& block : kChain)
        if (block.claims()) return &block;
    return nullptr;
}

void world_pass() {
    restamp_trigger_cells();
    // glowna_mapka draws nothing while the hero stands on a door, but the
    // counter rises all the same: the town waits for the next walking key.
    while (u < 1) {
        glowna_mapka(pole, x, wspolx, wspoly);
        ++u;
    }
    if (const PlaceBlock* block = claiming_block()) block->run();
}
