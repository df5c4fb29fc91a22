// The hero's derived values and the attribute screens.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/screen_test.h"
#include "console/script.h"
#include "hero.h"
#include "interiors.h"
#include "loop.h"

namespace {

using console::script::Result;
using console::script::run;

// ---------------------------------------------------------------------------
// rodzaj_klasy

struct DerivedCase {
    const char* name;
    void (*setup)();
    // The status lines printed by each call, in order; one call per entry.
    std::vector<std::string> status;
    // Values the status lines do not show, after the last call.
    std::string hidden;
};

// Fork copies the test process, so the child sees the case picked here.
const DerivedCase* current_case = nullptr;

int run_derived_case() {
    current_case->setup();
    for (size_t i = 0; i < current_case->status.size(); ++i) {
        rodzaj_klasy();
        std::cout << "|";
    }
    std::cout << "ptg=" << ptg << " ad=" << ad << " ap=" << ap;
    return 0;
}

const DerivedCase kDerivedCases[] = {
    {"mage without a weapon, all points in faith",
     [] { wiara = 5; skupienie = 2; witalnosc = 2; wiedza = 2; },
     {"\n\n$: 500   PZ: 70/70   PS: 60/60   LV: 1  0/125    Pancerz: 0    Obrazenia magiczne: 40"
      "\n\nMikstury zdrowia: 0   Mikstury skupienia: 0"},
     "ptg=3 ad=0 ap=40"},
    {"mage with Kostur Heretyka ignores the other sets and keeps ad",
     [] { wiara = 2; kh = 1; wb = 1; le = 1; ad = 77; },
     {"\n\n$: 500   PZ: 50/50   PS: 55/55   LV: 1  0/125    Pancerz: 0    Obrazenia magiczne: 275"
      "\n\nMikstury zdrowia: 0   Mikstury skupienia: 0"},
     "ptg=3 ad=77 ap=275"},
    {"warrior without a weapon shows stamina, not focus",
     [] { klasa1 = 2; sila = 2; kondycja = 2; witalnosc = 2; ap = 9; },
     {"\n\n$: 500   PZ: 70/70   PK: 65/65   LV: 1  0/125    Pancerz: 0    Obrazenia fizyczne: 25"
      "\n\nMikstury zdrowia: 0   Mikstury skupienia: 0"},
     "ptg=3 ad=25 ap=9"},
    {"warrior with Mroczny miecz",
     [] { klasa1 = 2; sila = 3; mm = 1; },
     {"\n\n$: 500   PZ: 50/50   PK: 60/60   LV: 1  0/125    Pancerz: 0    Obrazenia fizyczne: 190"
      "\n\nMikstury zdrowia: 0   Mikstury skupienia: 0"},
     "ptg=3 ad=190 ap=0"},
    {"warrior with two weapons of his set keeps the old value",
     [] { klasa1 = 2; sila = 3; wb = 1; lk = 1; ad = 123; },
     {"\n\n$: 500   PZ: 50/50   PK: 60/60   LV: 1  0/125    Pancerz: 0    Obrazenia fizyczne: 123"
      "\n\nMikstury zdrowia: 0   Mikstury skupienia: 0"},
     "ptg=3 ad=123 ap=0"},
    {"archer without a weapon",
     [] { klasa1 = 3; zrecznosc = 2; skupienie = 2; },
     {"\n\n$: 500   PZ: 50/50   PS: 60/60   LV: 1  0/125    Pancerz: 0    Obrazenia fizyczne: 25"
      "\n\nMikstury zdrowia: 0   Mikstury skupienia: 0"},
     "ptg=3 ad=25 ap=0"},
    {"archer with Luk elfow, gold, armour and potions",
     [] {
         klasa1 = 3; zrecznosc = 2; le = 1; kw = 1;
         a = 12345; pancerz = 40; mikstura_leczenia = 2; mikstura_skupienia = 11;
     },
     {"\n\n$: 12345   PZ: 50/50   PS: 55/55   LV: 1  0/125    Pancerz: 40    Obrazenia fizyczne: 265"
      "\n\nMikstury zdrowia: 2   Mikstury skupienia: 11"},
     "ptg=3 ad=265 ap=0"},
    {"cursed with vitality 1: health, focus and stamina at 5",
     [] { smierc = 1; skupienie = 2; },
     {"\n\n$: 500   PZ: 5/50   PS: 5/60   LV: 1  0/125    Pancerz: 0    Obrazenia magiczne: 20"
      "\n\nMikstury zdrowia: 0   Mikstury skupienia: 0"},
     "ptg=3 ad=0 ap=20"},
    {"cursed warrior with vitality 3 keeps full health",
     [] { klasa1 = 2; smierc = 1; witalnosc = 3; },
     {"\n\n$: 500   PZ: 90/90   PK: 5/60   LV: 1  0/125    Pancerz: 0    Obrazenia fizyczne: 20"
      "\n\nMikstury zdrowia: 0   Mikstury skupienia: 0"},
     "ptg=3 ad=20 ap=0"},
    {"experience at the threshold gives the level with nothing left",
     [] { doswiadczenie = 125; },
     {"\n\n$: 500   PZ: 50/50   PS: 55/55   LV: 2  0/495    Pancerz: 0    Obrazenia magiczne: 20"
      "\n\nMikstury zdrowia: 0   Mikstury skupienia: 0"},
     "ptg=6 ad=0 ap=20"},
    {"1500 experience gives one level per call, three in all",
     [] { doswiadczenie = 1500; },
     {"\n\n$: 500   PZ: 50/50   PS: 55/55   LV: 2  1375/495    Pancerz: 0    Obrazenia magiczne: 20"
      "\n\nMikstury zdrowia: 0   Mikstury skupienia: 0",
      "\n\n$: 500   PZ: 50/50   PS: 55/55   LV: 3  880/555    Pancerz: 0    Obrazenia magiczne: 20"
      "\n\nMikstury zdrowia: 0   Mikstury skupienia: 0",
      "\n\n$: 500   PZ: 50/50   PS: 55/55   LV: 4  325/615    Pancerz: 0    Obrazenia magiczne: 20"
      "\n\nMikstury zdrowia: 0   Mikstury skupienia: 0",
      "\n\n$: 500   PZ: 50/50   PS: 55/55   LV: 4  325/615    Pancerz: 0    Obrazenia magiczne: 20"
      "\n\nMikstury zdrowia: 0   Mikstury skupienia: 0"},
     "ptg=12 ad=0 ap=20"},
    {"one below the threshold gives no level",
     [] { doswiadczenie = 124; },
     {"\n\n$: 500   PZ: 50/50   PS: 55/55   LV: 1  124/125    Pancerz: 0    Obrazenia magiczne: 20"
      "\n\nMikstury zdrowia: 0   Mikstury skupienia: 0"},
     "ptg=3 ad=0 ap=20"},
};

TEST(DerivedValues, StatusLinesAndHiddenValuesPerCase) {
    for (const DerivedCase& c : kDerivedCases) {
        SCOPED_TRACE(c.name);
        current_case = &c;
        const Result r = run(run_derived_case, "");
        ASSERT_TRUE(r.exited);
        std::string expected;
        for (const std::string& s : c.status) expected += s + "|";
        EXPECT_EQ(r.screen(), expected + c.hidden);
    }
}

// ---------------------------------------------------------------------------
// The attribute screen

std::string fixture(const std::string& name) { return std::string(FIXTURE_DIR) + "/" + name; }

std::string attributes_summary() {
    return "game=" + std::to_string(game) + " sila=" + std::to_string(sila) +
           " witalnosc=" + std::to_string(witalnosc) + " wiara=" + std::to_string(wiara) +
           " skupienie=" + std::to_string(skupienie) + " kondycja=" + std::to_string(kondycja) +
           " zrecznosc=" + std::to_string(zrecznosc) + " wiedza=" + std::to_string(wiedza) +
           " ptg=" + std::to_string(ptg) + " skill=" + std::to_string(skill) +
           " gg=" + std::to_string(gg) + " pp=" + std::to_string(pp) + " px=" + std::to_string(px) +
           " py=" + std::to_string(py);
}

// A mage just confirmed on his class card.
void fresh_mage() {
    wiara = skupienie = wiedza = witalnosc = 2;
    game = 6;
}

int new_hero_mode() {
    fresh_mage();
    while (game == 6) attribute_screen();
    std::cout << "\n" << attributes_summary();
    return 0;
}

// The screen as it stood while the program slept.
std::string screen_during_sleep(const Result& r) {
    int clears = 0;
    for (const console::script::Event& e : r.events) {
        if (e.kind == console::script::Event::Kind::Clear) ++clears;
        if (e.kind == console::script::Event::Kind::Sleep) return r.screens().at(clears);
    }
    ADD_FAILURE() << "the program never slept";
    return {};
}

TEST(AttributeScreen, NewHeroModeMovesPointsBetweenTheShownAttributes) {
    // Up on SILA; down, and take WITALNOSC's class point back twice (the
    // second is refused); down to SKUPIENIE; an unknown key; all four points
    // into SKUPIENIE; Enter.
    const Result r = run(new_hero_mode, "HPKKPPxMMMM\r");
    ASSERT_TRUE(r.exited);
    EXPECT_SCREEN(r.screen_at_key(1), fixture("hero_attributes_mage.txt"));
    EXPECT_SCREEN(r.screen_at_key(2), fixture("hero_attributes_mage.txt"));
    EXPECT_SCREEN(r.screen_at_key(7), fixture("hero_attributes_skupienie.txt"));
    EXPECT_SCREEN(r.screen_at_key(8), fixture("hero_attributes_skupienie.txt"));
    // The first drawing, then a clear in the handler and one in the drawing
    // for each of H, P, K, P, P and the four M; the refused K, the unknown
    // key and the leaving Enter clear nothing.
    EXPECT_EQ(r.clears(), 1 + 2 * 9);
    EXPECT_EQ(r.screen().substr(r.screen().rfind('\n') + 1),
              "game=7 sila=1 witalnosc=1 wiara=2 skupienie=6 kondycja=1 zrecznosc=1 wiedza=2 "
              "ptg=0 skill=4 gg=0 pp=1 px=8 py=4");
}

TEST(AttributeScreen, EnterWithFreePointsShowsTheRefusalForTwoSeconds) {
    const Result r = run(new_hero_mode, "\r");
    EXPECT_EQ(r.sleeps(), std::vector<int>{2000});
    EXPECT_SCREEN(screen_during_sleep(r), fixture("hero_refusal_new_hero.txt"));
    // Then the same screen again, and still waiting for a key.
    EXPECT_SCREEN(r.screen(), fixture("hero_attributes_mage.txt"));
    EXPECT_TRUE(r.end_of_input);
}

// New-hero mode left on SKUPIENIE; four level-ups later, two visits to the
// wardrobe.
int wardrobe_visits() {
    fresh_mage();
    witalnosc = 1;
    skupienie = 6;
    ptg = 0;
    skill = 4;
    while (game == 6) attribute_screen();
    ptg += 12;
    px = 7;  // on the wardrobe
    py = 1;
    while (!(px == 7 && py == 2)) wardrobe();
    std::cout << "\n" << attributes_summary();
    px = 7;
    py = 1;
    for (;;) wardrobe();
}

TEST(AttributeScreen, WardrobeModeKeepsTheCursorOnceAndRefusesWithItsOwnWording) {
    // Four points into SKUPIENIE (two digits), down to KONDYCJA, Enter with
    // points left, the rest into KONDYCJA, Enter; then the second visit.
    const Result r = run(wardrobe_visits, "\rMMMMP\rMMMMMMMM\r");
    EXPECT_SCREEN(r.screen_at_key(2), fixture("hero_wardrobe_skupienie.txt"));
    EXPECT_SCREEN(r.screen_at_key(7), fixture("hero_wardrobe_two_digits.txt"));
    EXPECT_EQ(r.sleeps(), std::vector<int>{2000});
    EXPECT_SCREEN(screen_during_sleep(r), fixture("hero_refusal_wardrobe.txt"));
    EXPECT_SCREEN(r.screen_at_key(8), fixture("hero_wardrobe_two_digits.txt"));
    EXPECT_NE(r.transcript().find("game=7 sila=1 witalnosc=1 wiara=2 skupienie=10 kondycja=9 "
                                  "zrecznosc=1 wiedza=2 ptg=0 skill=1 gg=0 pp=1 px=7 py=2"),
              std::string::npos);
    EXPECT_SCREEN(r.screen(), fixture("hero_wardrobe_second_visit.txt"));
    EXPECT_TRUE(r.end_of_input);
}

}  // namespace
