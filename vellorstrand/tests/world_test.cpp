// The world pass: trigger cells re-marked on every pass and the chain of
// place blocks that hands each pass to the first place claiming it.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "console/screen_test.h"
#include "dialogues.h"
#include "fight.h"
#include "world.h"
#include "world_scenario.h"

namespace {

using namespace world_scenario;

// One reachable value of the state that some claim conditions read: the
// variables it sets, together.
struct Setting {
    std::string name;
    std::vector<std::pair<int*, int>> values;
};
using Axis = std::vector<Setting>;

// Pairs that no screen ever writes together (the merchant's first dialogue
// after his legend, Samson's first menu after his story) are left out.
const Axis kMerchant = {
    {"merchant's first dialogue", {{&kupiec_dialog, 1}, {&kupiec_pomoc, 0}}},
    {"bow shop before the legend", {{&kupiec_dialog, 3}, {&kupiec_pomoc, 0}}},
    {"bow shop after the legend", {{&kupiec_dialog, 3}, {&kupiec_pomoc, 1}}},
    {"merchant's short dialogue", {{&kupiec_dialog, 2}, {&kupiec_pomoc, 1}}},
};
const Axis kOgre = {{"ogre waits", {{&ogr, 1}}}, {"ogre beaten", {{&ogr, 0}}}};
const Axis kBandits = {{"bandits wait", {{&bandyci, 1}}}, {"bandits beaten", {{&bandyci, 0}}}};
const Axis kSamson = {
    {"Samson's first menu", {{&magik, 1}, {&pomoc, 1}}},
    {"Samson's story", {{&magik, 2}, {&pomoc, 1}}},
    {"mage shop before the story", {{&magik, 3}, {&pomoc, 1}}},
    {"mage shop after the story", {{&magik, 3}, {&pomoc, 0}}},
    {"Samson's later menu", {{&magik, 4}, {&pomoc, 0}}},
};
const Axis kScale = {{"no scale", {{&smocza_l, 0}}}, {"scale", {{&smocza_l, 1}}}};
const Axis kGold = {
    {"gold 0", {{&a, 0}}},
    {"gold 24999", {{&a, 24999}}},
    {"gold 25000", {{&a, 25000}}},
    {"gold 1000000", {{&a, 1000000}}},
};
const Axis kJack = {
    {"ciul 0", {{&ciul, 0}}}, {"ciul 1", {{&ciul, 1}}}, {"ciul 3", {{&ciul, 3}}},
    {"ciul 4", {{&ciul, 4}}}, {"ciul 5", {{&ciul, 5}}},
};
Axis rival_axis(const std::string& rival, int* state) {
    return {{rival + " talks", {{state, 1}}}, {rival + " fights", {{state, 6}}},
            {rival + " beaten", {{state, 0}}}};
}

// Every trigger cell of a grid, with the hero standing on it inside his
// place, under every combination of the place's states.
struct Grid {
    Place place;
    int columns;
    int rows;
    char (*cell)(int column, int row);
    Spot start;  // no trigger cell: where the hero is kept while elsewhere
    std::vector<Axis> axes;
};

int failures = 0;

void check_every_state(const Grid& grid, int column, int row, size_t axis, const std::string& states) {
    if (axis == grid.axes.size()) {
        const PlaceBlock* block = claiming_block();
        const std::string name = block ? block->name : "no block";
        // A door opens its place's walk; any other trigger cell must go to
        // its own block, never to the walk.
        const bool walk = name.size() >= 4 && name.compare(name.size() - 4, 4, "walk") == 0;
        if (!block || (walk && grid.place != Place::Town)) {
            ++failures;
            std::cout << place_name(grid.place) << " (" << column << "," << row << ") '"
                      << grid.cell(column, row) << "'" << states << ": " << name << "\n";
        }
        return;
    }
    for (const Setting& setting : grid.axes[axis]) {
        for (const auto& [variable, value] : setting.values) *variable = value;
        check_every_state(grid, column, row, axis + 1, states + ", " + setting.name);
    }
}

int unclaimed_trigger_cells() {
    // Nothing has been drawn in this run, so after the re-stamp the only
    // letters in the grids are the trigger letters.
    restamp_trigger_cells();
    const std::vector<Axis> rivals = {
        rival_axis("rival 1", &rywal1), rival_axis("rival 2", &rywal2),
        rival_axis("rival 3", &rywal3), rival_axis("rival 4", &rywal4),
        rival_axis("rival 5", &rywal5),
    };
    const Grid grids[] = {
        {Place::Town, 62, 32, [](int c, int r) { return pole[c][r]; }, {Place::Town, 7, 26}, {}},
        {Place::Forest, 62, 32, [](int c, int r) { return las[c][r]; }, {Place::Forest, 1, 5},
         {kMerchant, kOgre, kBandits}},
        {Place::House, 12, 6, [](int c, int r) { return pokoj[c][r]; }, {Place::House, 8, 4}, {}},
        {Place::Tower, 20, 15, [](int c, int r) { return mag[c][r]; }, {Place::Tower, 9, 13},
         {kSamson, kScale, kGold}},
        {Place::Smithy, 23, 7, [](int c, int r) { return kow[c][r]; }, {Place::Smithy, 15, 5}, {kJack}},
        {Place::Hall, 24, 8, [](int c, int r) { return arena[c][r]; }, {Place::Hall, 10, 6}, rivals},
    };
    int cells = 0;
    for (const Grid& grid : grids) {
        for (int column = 0; column < grid.columns; ++column) {
            for (int row = 0; row < grid.rows; ++row) {
                if (grid.cell(column, row) == 0) continue;
                ++cells;
                put_hero({grid.place, column, row});
                check_every_state(grid, column, row, 0, "");
            }
        }
        put_hero(grid.start);
    }
    std::cout << cells << " trigger cells";
    return failures;
}

TEST(world, EveryTriggerCellIsClaimedInEveryReachableState) {
    const auto result = console::script::run(unclaimed_trigger_cells, "");
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.screen(), "55 trigger cells");
}

// Which block the chain hands a pass to, where the order or the cells matter.
struct ClaimCase {
    const char* name;
    Spot hero;
    void (*state)();
    const char* block;
};

const ClaimCase* current_claim = nullptr;

int print_claiming_block() {
    put_hero(current_claim->hero);
    current_claim->state();
    restamp_trigger_cells();
    const PlaceBlock* block = claiming_block();
    std::cout << (block ? block->name : "no block");
    return 0;
}

void scale_and(int gold) {
    smocza_l = 1;
    a = gold;
}

TEST(world, TheChainHandsEachPlaceToItsBlockInOrder) {
    const ClaimCase cases[] = {
        {"a door opens its place", {Place::Town, 50, 24}, [] {}, "tower walk"},
        {"the portal opens with the scale and 25000 gold", {Place::Tower, 9, 0},
         [] { scale_and(25000); }, "portal opening"},
        {"the right portal cell as well", {Place::Tower, 10, 0}, [] { scale_and(25000); },
         "portal opening"},
        {"the portal stays closed with 24999 gold", {Place::Tower, 10, 0},
         [] { scale_and(24999); }, "closed portal"},
        {"the portal stays closed without the scale", {Place::Tower, 9, 0}, [] { a = 1000000; },
         "closed portal"},
        {"Samson's first menu", {Place::Tower, 9, 8}, [] {}, "Samson's first menu"},
        {"Samson with the scale and the gold", {Place::Tower, 9, 8}, [] { scale_and(25000); },
         "Samson's words before the portal"},
        {"Samson with the scale and 24999 gold", {Place::Tower, 9, 8}, [] { scale_and(24999); },
         "Samson: the gold is missing"},
        {"the scale closes the mage shop", {Place::Tower, 9, 8},
         [] { magik = 3; scale_and(0); }, "Samson: the gold is missing"},
        {"Kowal Jack's talk cell", {Place::Smithy, 8, 5}, [] {}, "Kowal Jack's first menu"},
        {"the blacksmith shop opened from the second menu", {Place::Smithy, 8, 5},
         [] { ciul = 5; }, "blacksmith shop"},
        {"the bow shop after the legend", {Place::Forest, 5, 4},
         [] { kupiec_dialog = 3; kupiec_pomoc = 1; }, "bow shop"},
        {"the cave mouth", {Place::Forest, 51, 2}, [] {}, "ogre fight"},
        {"the camp after the bandits", {Place::Forest, 16, 23}, [] { bandyci = 0; }, "empty camp"},
        {"rival 3's alcove", {Place::Hall, 20, 7}, [] { rywal3 = 0; }, "rival 3: beaten screen"},
        {"rival 4's alcove", {Place::Hall, 20, 3}, [] { rywal4 = 6; }, "rival 4: fight"},
        {"rival 5's alcove", {Place::Hall, 12, 1}, [] {}, "rival 5: talk screen"},
        {"the bed", {Place::House, 2, 0}, [] {}, "bed"},
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        current_claim = &c;
        EXPECT_EQ(console::script::run(print_claiming_block, "").screen(), c.block);
    }
}

TEST(world, AKeyOnADoorWaitsForThePlace) {
    // 'w' onto the blacksmith door, then 'd' read by the blacksmith walk: the
    // town is not drawn in between and the hero takes his step inside.
    const auto result = run_world({Place::Town, 8, 13}, "wd");
    const auto screens = result.screens();
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(hero_on(screens[0]), (Spot{Place::Town, 8, 13}));
    EXPECT_EQ(hero_on(screens[1]), (Spot{Place::Smithy, 15, 5}));
    EXPECT_EQ(hero_on(screens[2]), (Spot{Place::Smithy, 16, 5}));
}

}  // namespace
