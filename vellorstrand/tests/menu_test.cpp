// The main menu and its two sub-screens, driven by keys through the scripted console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/script.h"
#include "console/screen_test.h"
#include "loop.h"

namespace {

using console::script::Result;
using console::script::SameScreen;

std::string fixture(const std::string& name) { return std::string(FIXTURE_DIR) + "/" + name; }

std::string menu_with_cursor_on(int entry) {
    return fixture("menu_main_" + std::to_string(entry) + ".txt");
}

Result play(const std::string& keys) { return console::script::run(&vellorstrand_main, keys); }

TEST(MainMenu, FirstDrawingHasTheCursorOnGrajAndNoClear) {
    const Result r = play("");
    EXPECT_TRUE(SameScreen(r.screen(), menu_with_cursor_on(1)));
    EXPECT_EQ(r.clears(), 0);
    EXPECT_TRUE(r.end_of_input);
    EXPECT_EQ(r.status, 0);
}

TEST(MainMenu, CursorMovesAndWraps) {
    struct Case {
        const char* keys;
        int entry;
    };
    const Case cases[] = {
        {"{down}", 2},
        {"{down}{down}{down}{down}", 5},
        {"{down}{down}{down}{down}{down}", 1},  // past WYJSCIE back to GRAJ
        {"{up}", 5},                           // above GRAJ to WYJSCIE
        {"{up}{up}", 4},
        {"{up}{down}", 1},
        {"P", 2},  // the capital letters carry the arrows' codes
        {"H", 5},
        {"PPH", 2},
        {"hp", 1},  // lower case is no arrow
        {"x 7\x1b", 1},
    };
    for (const Case& c : cases) {
        const Result r = play(c.keys);
        EXPECT_TRUE(SameScreen(r.screen(), menu_with_cursor_on(c.entry))) << "keys: " << c.keys;
    }
}

TEST(MainMenu, ArrowPrefixIsReadInAPassOfItsOwnAndChangesNothing) {
    const Result r = play("{down}");
    ASSERT_EQ(r.keys(), (std::vector<int>{224, 80}));
    // When the arrow's own code is read, the prefix has not moved the cursor.
    EXPECT_TRUE(SameScreen(r.screen_at_key(2), menu_with_cursor_on(1)));
    EXPECT_EQ(r.clears(), 1);
    EXPECT_TRUE(SameScreen(r.screen(), menu_with_cursor_on(2)));
}

TEST(MainMenu, ControlsAndCreditsScreensReturnWithTheCursorOnGraj) {
    struct Case {
        const char* keys;
        const char* screen;
    };
    const Case cases[] = {
        {"PP\r", "menu_controls.txt"},
        {"PPP\r", "menu_credits.txt"},
    };
    for (const Case& c : cases) {
        const std::string keys = c.keys;
        EXPECT_TRUE(SameScreen(play(keys).screen(), fixture(c.screen))) << c.screen;
        // Arrows and other keys are read and ignored there; only Enter leads back.
        const Result back = play(keys + "{up}{down}PHx\r");
        EXPECT_TRUE(SameScreen(back.screen(), menu_with_cursor_on(1))) << c.screen;
        EXPECT_TRUE(SameScreen(back.screens().at(back.screens().size() - 2), fixture(c.screen)));
        // And the menu works on from GRAJ.
        EXPECT_TRUE(SameScreen(play(keys + "\rP").screen(), menu_with_cursor_on(2))) << c.screen;
    }
}

TEST(MainMenu, EnterOnWyjscieEndsAtOnceWithStatusZero) {
    const Result r = play("{up}\rPPP");
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.end_of_input);
    EXPECT_EQ(r.keys().size(), 3u);  // nothing read after the Enter
    // The menu stays on the console and nothing more is written after it.
    EXPECT_TRUE(SameScreen(r.screen(), menu_with_cursor_on(5)));
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events.back().kind, console::script::Event::Kind::KeyRead);
}

}  // namespace
