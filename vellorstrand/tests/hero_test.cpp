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

}  // namespace
