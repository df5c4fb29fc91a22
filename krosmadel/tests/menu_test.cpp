// The title menu and its two-code key read.
#include <gtest/gtest.h>

#include "console/screen_test.h"
#include "game.h"
#include "support.h"

using console::script::run;

namespace {

// The item line, the last line of the menu, with its colours.
std::string item_line(const std::string& colored_screen) { return support::lines_of(colored_screen).back(); }

const std::string kItemLine[5] = {
    "",
    "{c11}                           START{c15} OPCJE AUTORZY WYJSCIE",
    "{c15}                           START {c11}OPCJE{c15} AUTORZY WYJSCIE",
    "{c15}                           START OPCJE {c11}AUTORZY{c15} WYJSCIE",
    "{c15}                           START OPCJE AUTORZY {c11}WYJSCIE",
};

TEST(TitleMenu, OpensWithStartSelected) {
    const auto r = run(&krosmadel_main, "");
    EXPECT_SCREEN(r.colored_screen(), FIXTURE_DIR "/title_menu_start.txt");
}

TEST(TitleMenu, LastItemSelectedLeavesCyanInForce) {
    const auto r = run(&krosmadel_main, "{left}");
    EXPECT_SCREEN(r.colored_screen(), FIXTURE_DIR "/title_menu_wyjscie.txt");
}

struct SelectionCase {
    const char* keys;
    int selected;
};

TEST(TitleMenu, ArrowsMoveTheSelectionWithWrapAround) {
    const SelectionCase cases[] = {
        {"{right}", 2},
        {"{right}{right}", 3},
        {"{right}{right}{right}", 4},
        {"{right}{right}{right}{right}", 1},  // past the last item
        {"{left}", 4},                        // before the first item
        {"{left}{left}", 3},
        {"{left}{right}", 1},
        {"{up}", 1},
        {"{down}{right}{down}", 2},
        {"MM", 2},  // a capital M is the right arrow's code; pressed twice like every single key
        {"KK", 4},
        {"xx", 1},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.keys);
        const auto r = run(&krosmadel_main, c.keys);
        EXPECT_TRUE(support::ended_cleanly(r));
        EXPECT_EQ(item_line(r.colored_screen()), kItemLine[c.selected]);
    }
}

TEST(TitleMenu, SingleEnterLeavesBlankScreenAndSecondConfirms) {
    const auto once = run(&krosmadel_main, "\r");
    EXPECT_EQ(once.screen(), "");
    EXPECT_EQ(once.keys(), std::vector<int>({13}));

    const auto twice = run(&krosmadel_main, "\r\r");
    EXPECT_SCREEN(twice.screen(), FIXTURE_DIR "/name_prompt.txt");
}

TEST(TitleMenu, ArrowAfterSingleEnterIsSwallowed) {
    // The arrow's prefix code counts (nothing moves), its direction code is
    // discarded by the next read, and the following Enter confirms START.
    const auto r = run(&krosmadel_main, "\r{right}\r");
    EXPECT_EQ(r.keys(), std::vector<int>({13, 224, 77, 13}));
    EXPECT_EQ(item_line(r.colored_screen_at_key(3)), kItemLine[1]);
    EXPECT_EQ(r.screen_at_key(4), "");
    EXPECT_SCREEN(r.screen(), FIXTURE_DIR "/name_prompt.txt");
}

TEST(TitleMenu, ConfirmsTheItemOnScreenWhenEnterIsPressed) {
    // WYJSCIE selected, then Enter twice: the program says goodbye in white.
    const auto r = run(&krosmadel_main, "{left}\r\r");
    EXPECT_TRUE(support::ended_cleanly(r));
    EXPECT_FALSE(r.end_of_input);
    EXPECT_EQ(r.screen(), "\n Wyszedles z gry.");
    const std::string tail = "{c15}\n Wyszedles z gry.";
    const std::string colored = r.colored_screen();
    ASSERT_GE(colored.size(), tail.size());
    EXPECT_EQ(colored.substr(colored.size() - tail.size()), tail);
}

}  // namespace
