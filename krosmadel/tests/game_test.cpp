// The program as a whole: the first room of a game, and the end of input at
// every kind of read.
#include <gtest/gtest.h>

#include "console/screen_test.h"
#include "game.h"
#include "support.h"

using console::script::run;

namespace {

TEST(Game, FirstRoomScreen) {
    const auto r = run(&krosmadel_main, support::start_game());
    EXPECT_SCREEN(r.screen(), FIXTURE_DIR "/first_room.txt");
    // The room screen is drawn in the white that follows the title menu.
    EXPECT_EQ(r.colored_screen(), "{c15}" + r.screen());
}

struct EndCase {
    const char* where;
    std::string input;
};

TEST(Game, EndOfInputAtEveryReadEndsTheRun) {
    const EndCase cases[] = {
        {"title menu, first code", ""},
        {"title menu, second code", "\r"},
        {"title menu, after moving", "{right}{left}\r"},
        {"name prompt", "\r\r"},
        {"name prompt, blank line only", "\r\r   \n"},
        {"first room", support::start_game()},
        {"after walking", support::start_game() + "MM{down}"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.where);
        const auto r = run(&krosmadel_main, c.input);
        EXPECT_TRUE(support::ended_cleanly(r));
        EXPECT_TRUE(r.end_of_input);
    }
}

}  // namespace
