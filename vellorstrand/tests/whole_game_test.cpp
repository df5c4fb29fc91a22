// A whole game played from the main menu through the game's own screens to
// the portal and the end screens.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "console/screen_test.h"
#include "console/script.h"
#include "loop.h"

using console::script::Result;

namespace {

// n presses of one key.
std::string presses(int n, char key) { return std::string(n, key); }

// A fight menu: its cursor stays where the last fight left it (the five
// rivals share one), so the keys that pick an entry depend on the picks
// before them.
class FightMenu {
public:
    // The keys that pick each entry in turn (1 to 5) and confirm it.
    std::string pick(std::initializer_list<int> entries) {
        std::string out;
        for (int entry : entries) {
            out += presses(entry > cursor_ ? entry - cursor_ : 0, 'P');
            out += presses(entry < cursor_ ? cursor_ - entry : 0, 'H');
            out += '\r';
            cursor_ = entry;
        }
        return out;
    }

private:
    int cursor_ = 1;
};

struct Stage {
    const char* what;
    std::string keys;
};

const std::string kNicknameLine = "Ala\n";  // read as a line, not as keys

// Paths that come back more than once. The town is walked from the cell
// below a door; every place is entered on its start cell.
const std::string kHouseToTown = "s";                                          // house (8,4) to (7,26)
const std::string kTownToArena = presses(23, 'd') + presses(18, 'w');          // (7,26) to the arena door
const std::string kArenaToTower = presses(17, 's') + presses(19, 'd') + "ww";  // (30,9) to the tower door
const std::string kToSamson = "wwwww";                                         // tower (9,13) to his talk cell
const std::string kTowerToTown = "sssss";                                      // tower (9,9) out to (49,25)
const std::string kBedAfterDeath = "ssddw";                                    // house (0,0) round the bed's foot
const std::string kWardrobeToTown = "dsss";                                    // house (7,2) out to (7,26)

// The mage's route at this start time. The second of the clock in which a
// fight action begins decides its rolls, and the screens that pause (fights,
// shops, the bed, the greetings) move the clock, so the keys of those screens
// are part of the plan as much as the fights' own. Two fights are lost on the
// way: the rival keeps the damage he took, and the bed lifts the curse before
// the next try.
constexpr long long kStartTime = 1'700'000'000;

std::vector<Stage> whole_game() {
    FightMenu arena, bandits, ogre;
    return {
        {"GRAJ, the nickname, confirmed", "\r" + kNicknameLine + "\r"},
        {"Mag Ognia, Zatwierdz", "\rM\r"},
        {"the three points into WIARA (damage 40); the world opens in the house", "PPMMM\r"},
        {"out to the town, to the arena, rival 1's cell, Walcz",
         kHouseToTown + kTownToArena + "www" + presses(9, 'a') + "\r"},
        {"rival 1: three plain attacks win (1500 $, level 2)", arena.pick({1, 1, 1})},
        {"rival 2's cell, Walcz", "dsssaa\r"},
        {"rival 2 is too strong yet: the hero falls and wakes cursed in his house", arena.pick({1, 3, 3})},
        {"the bed's 91 seconds lift the curse", kBedAfterDeath},
        {"the wardrobe: the level's three points into WITALNOSC", "dddd" "H" "MMM\r"},
        {"back to rival 2, Walcz", kWardrobeToTown + kTownToArena + presses(9, 'a') + "\r"},
        {"rival 2, weakened, is beaten (3350 $)", arena.pick({1, 1, 1, 3, 1, 1})},
        {"out of the arena, to the tower, to Samson", "s" + presses(7, 'd') + kArenaToTower + kToSamson},
        {"his shop: Kij wedrowca (1350 $ left), Wroc, Bywaj, out of the tower",
         "P\r" "\r" "PPP\r" "PP\r" + kTowerToTown},
        {"to the forest gate and the bandits' camp",
         "sss" + presses(12, 'd') + presses(17, 's') + presses(15, 'd') + "s"},
        {"the bandits' greeting and fight (3350 $, level 3)", bandits.pick({2, 1, 1})},
        {"back through the forest to the town and into the house",
         presses(16, 'w') + "aaaw" + presses(13, 'a') + "ww" + presses(53, 'a') + "w"},
        {"the wardrobe: three points into WITALNOSC", "wwaw" "P" "MMM\r"},
        {"to the arena, rival 3's cell, Walcz", kWardrobeToTown + kTownToArena + presses(10, 'd') + "\r"},
        {"rival 3 (7350 $, level 5)", arena.pick({2, 1, 1, 1, 1, 1})},
        {"out of the arena, to Samson", "s" + presses(7, 'a') + kArenaToTower + kToSamson},
        {"his shop: Kostur Heretyka, the staff traded in (3350 $ left), Wroc, Bywaj, out",
         "P\r" "PP\r" "P\r" "PP\r" + kTowerToTown},
        {"home to the wardrobe: six points into WITALNOSC", "s" + presses(42, 'a') + "w" "wwaw" "P" "MMMMMM\r"},
        {"to the blacksmith and Kowal Jack",
         kWardrobeToTown + "ddddwwwwd" + presses(9, 'w') + "aaaaw" + presses(7, 'a')},
        {"his shop: Mosiezna zbroja (350 $ left), Wroc, Bywaj, out",
         "P\r" "P\r" "PPP\r" "PP\r" + presses(6, 'd') + "s"},
        {"to the arena, rival 4's cell, Walcz",
         presses(22, 'd') + presses(5, 'w') + "www" + presses(10, 'd') + "\r"},
        {"rival 4 (8350 $)", arena.pick({2, 2, 1, 1})},
        {"rival 5's cell, Walcz", presses(9, 'a') + "ww\r"},
        {"rival 5 beats the hero", arena.pick({2, 2, 1, 3, 3})},
        {"the bed, the wardrobe's three points, out", kBedAfterDeath + "dddd" "P" "MMM\r" + kWardrobeToTown},
        {"back to rival 5, Walcz", kTownToArena + "wwwww\r"},
        {"one blow finishes him (23515 $)", arena.pick({1})},
        {"out of the arena, to the forest gate, up to the ogre's cave",
         "sssss" + presses(19, 's') + presses(31, 'd') + "s" + presses(16, 'd') + "w" + presses(7, 'd') + "ww" +
             presses(25, 'd') + "w"},
        {"the ogre's greeting and fight: the dragon scale (27515 $)", ogre.pick({2, 2, 1, 1})},
        {"out of the forest, to the tower, Samson's words before the portal",
         "sss" + presses(36, 'a') + "w" + presses(13, 'a') + "www" + presses(11, 'a') + "w" + kToSamson},
        {"round his line to the portal: the end screens", "aa" + presses(8, 'w') + "ddw"},
    };
}

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The stage to which the n-th key read (1-based) belongs, for a failure.
std::string stage_of_key(const std::vector<Stage>& stages, std::size_t n) {
    for (const Stage& stage : stages) {
        const bool line = stage.keys.find(kNicknameLine) != std::string::npos;
        const std::size_t keys = stage.keys.size() - (line ? kNicknameLine.size() : 0);
        if (n <= keys) return stage.what;
        n -= keys;
    }
    return "after the last stage";
}

TEST(WholeGame, FromTheMainMenuThroughTheArenaTheForestAndTheShopsToThePortal) {
    const std::vector<Stage> stages = whole_game();
    console::script::Options options;
    options.start_time = kStartTime;
    for (const Stage& stage : stages) options.input += stage.keys;
    const Result r = console::script::run(vellorstrand_main, options);

    const std::string where = "\nthe last key read belongs to: " + stage_of_key(stages, r.keys().size());
    ASSERT_TRUE(r.exited) << "signal " << r.signal << ", timed out " << r.timed_out << where;
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.hung) << where;
    EXPECT_FALSE(r.timed_out);
    EXPECT_FALSE(r.end_of_input) << r.screen() << where;
    // The step onto the portal was the last key read.
    EXPECT_EQ(r.keys().size(), options.input.size() - kNicknameLine.size()) << where;

    // Seven opponents beaten, two fights lost on the way.
    const std::string all = r.transcript();
    EXPECT_EQ(count_of(all, "WYGRALES!!!"), 7);
    EXPECT_EQ(count_of(all, "NIE ZYJESZ!!!"), 2);

    // The last screens: the tower as the hero steps onto the portal, with
    // what the whole game gathered in its status lines; the screen his step
    // cleared, on which nothing is written; the two end screens; and the
    // cleared screen the program ends on.
    const std::vector<std::string> screens = r.screens();
    ASSERT_GE(screens.size(), 5u);
    const auto last = [&](std::size_t n) { return screens[screens.size() - n]; };
    EXPECT_SCREEN(last(5), FIXTURE_DIR "/whole_game_portal_step.txt");
    EXPECT_EQ(last(4), "");
    EXPECT_SCREEN(last(3), FIXTURE_DIR "/ending_koniec.txt");
    EXPECT_SCREEN(last(2), FIXTURE_DIR "/ending_credits.txt");
    EXPECT_EQ(last(1), "");
}

}  // namespace
