// From the confirmed START to the first room: name, animation and jingle.
#include <gtest/gtest.h>

#include <iostream>

#include "console/screen_test.h"
#include "entrance.h"
#include "game.h"
#include "input.h"
#include "room_table.h"
#include "support.h"

using console::script::Event;
using console::script::run;

namespace {

const std::vector<std::pair<int, int>> kJingle = {
    {1168, 200}, {1168, 200}, {1168, 200}, {845, 1000}, {997, 200}, {997, 200}, {997, 200}, {775, 1000},
};

// The name line, the eight frames, the pause before the jingle.
const std::vector<int> kPauses = {2000, 200, 200, 200, 200, 200, 200, 200, 2000, 200};

// Index of the screen that shows the name line.
std::size_t name_line_screen(const std::vector<std::string>& screens) {
    for (std::size_t i = 0; i < screens.size(); ++i)
        if (screens[i].find("wchodzi do labiryntu..") != std::string::npos) return i;
    return screens.size();
}

TEST(Entrance, NameLineAnimationAndJingleLeadToTheFirstRoom) {
    const auto r = run(&krosmadel_main, support::start_game("Ala"));
    EXPECT_TRUE(support::ended_cleanly(r));
    EXPECT_EQ(r.lines(), std::vector<std::string>({"Ala"}));

    const auto screens = r.screens();
    const std::size_t name = name_line_screen(screens);
    ASSERT_LT(name + 10, screens.size());
    EXPECT_EQ(screens[name], "\n Ala wchodzi do labiryntu..\n");
    EXPECT_SCREEN(screens[name + 1], FIXTURE_DIR "/entrance_frame_1.txt");
    EXPECT_SCREEN(screens[name + 8], FIXTURE_DIR "/entrance_frame_8.txt");
    EXPECT_EQ(screens[name + 9], "");  // the pause after the animation
    // The jingle plays on the blank screen and the first room follows it
    // without a clear in between.
    EXPECT_EQ(screens[name + 10], r.screen());
    EXPECT_EQ(room_on_screen(r.screen()), std::make_pair(1, 1));

    EXPECT_EQ(r.sleeps(), kPauses);
    EXPECT_EQ(r.tones(), kJingle);
}

// A picture line from its cells (column from 0, glyph); spaces elsewhere.
std::string picture_line(const std::vector<std::pair<int, std::string>>& cells) {
    std::string line;
    int at = 0;
    for (const auto& [col, glyph] : cells) {
        line += std::string(col - at, ' ') + glyph;
        at = col + 1;
    }
    return line;
}

TEST(Entrance, FiguresHeadAndLegsInEveryFrame) {
    const auto screens = run(&krosmadel_main, support::start_game()).screens();
    const std::size_t name = name_line_screen(screens);
    ASSERT_LT(name + 7, screens.size());
    const std::string F = support::kFull, U = support::kUpper;
    const int heads[] = {5, 9, 11, 13, 15, 17, 19};
    for (int frame = 2; frame <= 7; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const int h = heads[frame - 1];
        const auto lines = support::lines_of(screens[name + frame]);
        ASSERT_EQ(lines.size(), 13u);  // three empty lines, nine picture lines, nothing after
        EXPECT_EQ(lines[3], picture_line({{h, F}, {h + 1, F}, {h + 2, F}, {h + 3, F}, {h + 4, F},
                                          {32, F}, {33, U}, {34, U}, {35, U}, {36, F}}));
        // The right leg in the even frames, the left one in the odd frames.
        if (frame % 2 == 0)
            EXPECT_EQ(lines[10], picture_line({{h + 1, U}, {h + 2, U}, {h + 3, U}, {h + 4, F}, {28, F}, {40, F}}));
        else
            EXPECT_EQ(lines[10], picture_line({{h, F}, {h + 1, U}, {h + 2, U}, {h + 3, U}, {28, F}, {40, F}}));
        EXPECT_EQ(lines[11], picture_line({{frame % 2 == 0 ? h + 4 : h, F}, {28, F}, {40, F}}));
    }
}

TEST(Entrance, TimeFromNameToFirstRoom) {
    const auto r = run(&krosmadel_main, support::start_game() + "x");
    long long name_read = -1, first_room_key = -1;
    for (const Event& e : r.events) {
        if (e.kind == Event::Kind::LineRead && name_read < 0) name_read = e.at_ms;
        if (e.kind == Event::Kind::KeyRead && name_read >= 0 && first_room_key < 0) first_room_key = e.at_ms;
    }
    ASSERT_GE(name_read, 0);
    ASSERT_GE(first_room_key, 0);
    EXPECT_EQ(first_room_key - name_read, 8800);  // 2.0 name, 3.4 animation, 0.2 pause, 3.2 jingle
}

int entrance_without_sound() {
    std::string player_name;
    int sound_on = 0;
    char full = static_cast<char>(219), upper = static_cast<char>(223);
    entrance_sequence(player_name, sound_on, full, upper);
    return 0;
}

TEST(Entrance, SilentWithSoundsOff) {
    const auto r = run(&entrance_without_sound, "Ala\n");
    EXPECT_TRUE(r.tones().empty());
    EXPECT_EQ(r.sleeps(), kPauses);
    EXPECT_EQ(r.screen(), "");
}

struct NameCase {
    const char* typed;
    const char* name_line;
};

TEST(Entrance, NameIsTheFirstWordTyped) {
    const std::string long_name(70, 'z');
    const NameCase cases[] = {
        {"Ala\n", "\n Ala wchodzi do labiryntu..\n"},
        {"\n\n   Ala\n", "\n Ala wchodzi do labiryntu..\n"},  // empty lines and blanks are skipped
        {"Ala ma kota\n", "\n Ala wchodzi do labiryntu..\n"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto r = run(&krosmadel_main, std::string("\r\r") + c.typed);
        const auto screens = r.screens();
        const std::size_t name = name_line_screen(screens);
        ASSERT_LT(name, screens.size());
        EXPECT_EQ(screens[name], c.name_line);
        // The prompt is written once, however long the read waits.
        const std::string transcript = r.transcript();
        std::size_t prompts = 0;
        for (std::size_t at = transcript.find("Podaj nazwe postaci"); at != std::string::npos;
             at = transcript.find("Podaj nazwe postaci", at + 1))
            ++prompts;
        EXPECT_EQ(prompts, 1u);
    }
    const auto r = run(&krosmadel_main, "\r\r" + long_name + "\n");
    const auto screens = r.screens();
    EXPECT_EQ(screens[name_line_screen(screens)], "\n " + long_name + " wchodzi do labiryntu..\n");
}

TEST(Entrance, WordsLeftOnTheNameLineAreNotKeys) {
    // "ma" waits in the input for the next typed word; the first key read of
    // the maze takes the M that follows the line, and moves right.
    const auto r = run(&krosmadel_main, "\r\rAla ma\nM");
    EXPECT_EQ(r.keys(), std::vector<int>({13, 13, 'M'}));
    EXPECT_EQ(room_on_screen(r.screen()), std::make_pair(1, 4));
}

TEST(Entrance, AWordReadAtTheEndOfInputEndsTheGameWithoutReplayingTheLastWord) {
    const auto r = run(
        []() -> int {
            std::string word;
            read_word(word);
            std::cout << '[' << word << ']';
            read_word(word);
            std::cout << '[' << word << ']';
            return 1;
        },
        "Ala\n");
    EXPECT_EQ(r.screen(), "Ala\n[Ala]") << "the word as typed, then what the program wrote";
    EXPECT_TRUE(r.end_of_input);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
}

}  // namespace
