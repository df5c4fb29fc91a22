// The options screen, its effect on the games that follow, and the authors
// screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen_test.h"
#include "encounters.h"
#include "game.h"
#include "options.h"
#include "support.h"

using console::script::Event;
using console::script::Options;
using console::script::run;
using encounters::map_of;
using encounters::room_screen;

namespace {

using Tones = std::vector<std::pair<int, int>>;

// From the title menu: "OPCJE" confirmed with Enter pressed twice.
const std::string kToOptions = "{right}\r\r";
// From the options screen's first row: to the return row, then Enter twice.
const std::string kLeave = "{up}\r\r";

const Tones kJingle = {{1168, 200}, {1168, 200}, {1168, 200}, {845, 1000},
                       {997, 200},  {997, 200},  {997, 200},  {775, 1000}};

struct CodeCase {
    int code;
    int cursor;
    int fights;
    int sounds;
};

TEST(OptionsScreen, CodeForEveryRowAndSetting) {
    const CodeCase cases[] = {
        {1, 1, 1, 1}, {2, 1, 2, 1}, {3, 2, 1, 1},  {4, 2, 2, 1},  {5, 1, 1, 2},  {6, 1, 2, 2},
        {7, 2, 1, 2}, {8, 2, 2, 2}, {9, 3, 1, 1}, {10, 3, 2, 1}, {11, 3, 1, 2}, {12, 3, 2, 2},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(options_code_for(c.cursor, c.fights, c.sounds), c.code)
            << "row " << c.cursor << " fights " << c.fights << " sounds " << c.sounds;
}

TEST(OptionsScreen, OpensOnTheFirstRow) {
    const auto r = run(&krosmadel_main, kToOptions);
    EXPECT_SCREEN(r.screen(), FIXTURE_DIR "/options_entry.txt");
    EXPECT_TRUE(support::ended_cleanly(r));
}

// The screen for a cursor row and the two settings.
std::string layout(int cursor, bool fights_on, bool sounds_on) {
    const auto mark = [cursor](int row) { return std::string(cursor == row ? " > " : "   "); };
    return "\n" + mark(1) + "WALKI: " + (fights_on ? "[ON]" : "[OFF]") + "\n" + mark(2) + "DZWIEKI: " +
           (sounds_on ? "[ON]" : "[OFF]") + "\n\n" + mark(3) + "POWROT DO MENU";
}

struct KeyCase {
    const char* keys;
    int cursor;
    bool fights_on;
    bool sounds_on;
};

TEST(OptionsScreen, KeysMoveTheCursorAndToggleTheSettings) {
    const KeyCase cases[] = {
        {"{up}", 3, true, true},  // wraps to the return row
        {"{up}{down}", 1, true, true},
        {"{down}{down}{down}", 1, true, true},
        {"{right}", 1, false, true},
        {"{left}", 1, false, true},  // both arrows toggle
        {"{right}{left}", 1, true, true},
        {"{down}{left}", 2, true, false},
        {"\r\r", 1, true, true},  // Enter off the return row does nothing
        {"{up}{left}{right}", 3, true, true},
        {"HH", 3, true, true},  // a capital H is the up arrow's code, pressed twice
        {"xx", 1, true, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.keys);
        const auto r = run(&krosmadel_main, kToOptions + c.keys);
        EXPECT_EQ(r.screen(), layout(c.cursor, c.fights_on, c.sounds_on));
    }
}

TEST(OptionsScreen, EnterOnTheReturnRowDrawsOnceMoreThenLeaves) {
    const auto r = run(&krosmadel_main, kToOptions + "{right}{down}{right}{down}\r\r");
    const auto screens = r.screens();
    ASSERT_GE(screens.size(), 2u);
    EXPECT_SCREEN(screens[screens.size() - 2], FIXTURE_DIR "/options_all_off.txt");
    EXPECT_EQ(r.screen(), run(&krosmadel_main, "").screen());  // the title menu, START selected
}

std::size_t count_screens(const console::script::Result& r, const std::string& screen) {
    std::size_t n = 0;
    for (const std::string& s : r.screens()) n += s == screen;
    return n;
}

std::size_t count_containing(const console::script::Result& r, const std::string& text) {
    std::size_t n = 0;
    for (const std::string& s : r.screens()) n += s.find(text) != std::string::npos;
    return n;
}

// Fights OFF: in both games the fight room (10,1) is a plain room. The first
// game walks on past the fight room (7,13) to the boss, who still fights and
// with this clock beats the four blows typed; the second game walks to
// (10,1) again.
TEST(OptionsScreen, FightsOffHoldsForTheNextGames) {
    const std::string first = support::start_game("Ala") + "PPP" + "PMMHMHMPPM" + "1 1 1 1\n";
    const std::string second = support::start_game("Ola") + "PPP";
    const auto r = run(&krosmadel_main, kToOptions + "{right}" + kLeave + first + second);
    EXPECT_TRUE(support::ended_cleanly(r));
    EXPECT_EQ(count_screens(r, map_of(10, 1) + room_screen(RoomContent::empty, 100, 0)), 2u);
    EXPECT_EQ(count_screens(r, map_of(7, 13) + room_screen(RoomContent::empty, 100, 0)), 1u);
    EXPECT_EQ(count_containing(r, "FIGHT"), 0u);
    EXPECT_EQ(count_containing(r, "      Niestety, nie udalo ci sie wygrac..."), 1u);  // the boss
    EXPECT_EQ(count_containing(r, " Ola wchodzi do labiryntu.."), 1u);
    Tones jingles = kJingle;
    jingles.insert(jingles.end(), kJingle.begin(), kJingle.end());
    EXPECT_EQ(r.tones(), jingles);  // no fight room beeps
}

// Sounds OFF: the first game springs the trap (4,4) and loses the fight in
// (10,1) with this clock; the second opens the chest (7,4). Nothing sounds.
TEST(OptionsScreen, SoundsOffHoldsForTheNextGames) {
    const std::string sounds_off = "{down}{right}{down}\r\r";
    const std::string first = support::start_game("Ala") + "MMPKMHKKPPP" + "1 1 1 1 1\n";
    const std::string second = support::start_game("Ola") + "PPM";
    Options options;
    options.start_time = 1'700'000'004;
    options.input = kToOptions + sounds_off + first + second;
    const auto r = run(&krosmadel_main, options);
    EXPECT_TRUE(support::ended_cleanly(r));
    EXPECT_EQ(count_containing(r, "Trafiles na pulapke!"), 1u);
    EXPECT_EQ(count_containing(r, "Niestety, nie udalo ci sie wygrac..."), 1u);
    EXPECT_EQ(count_containing(r, " Ola wchodzi do labiryntu.."), 1u);
    EXPECT_EQ(count_containing(r, "W skrzyni znajdujesz..."), 1u);
    EXPECT_TRUE(r.tones().empty());
}

// Sounds OFF silences the game but not the exit room. With this clock the
// words typed carry the player through the two fights and the boss.
TEST(OptionsScreen, SoundsOffLeavesTheExitRoomTones) {
    const std::string words = "3 3 3 3 3 3 1 4 3 1 3 1 4 3 4 1 4 3 4 3 1 1 1 4 3 1 3 3 2\n";
    const std::string game = support::start_game("Ala") + "PPMKP" + words + "PMMHKMMHMPPMP";
    const auto r = run(&krosmadel_main, kToOptions + "{down}{right}{down}\r\r" + game);
    EXPECT_TRUE(support::ended_cleanly(r));
    EXPECT_FALSE(r.end_of_input);
    EXPECT_EQ(r.tones(), Tones({{600, 400}, {800, 400}, {600, 400}, {600, 200}, {600, 300}, {650, 500},
                                {700, 500}, {750, 500}, {600, 400}, {800, 400}, {600, 400}, {600, 200},
                                {550, 300}, {500, 500}, {450, 500}, {400, 500}}));
}

// The authors screen reads no key for its ten seconds; a key pressed four
// seconds in (left: "WYJSCIE") reaches the title menu afterwards.
TEST(AuthorsScreen, ShownForTenSecondsWithKeysKeptForTheMenu) {
    const auto r = run(&krosmadel_main, "{right}{right}\r\r{idle 4000}{left}\r\r");
    EXPECT_TRUE(support::ended_cleanly(r));
    EXPECT_FALSE(r.end_of_input);
    EXPECT_EQ(r.sleeps(), std::vector<int>({10000}));
    const auto screens = r.screens();
    ASSERT_GE(screens.size(), 4u);
    EXPECT_SCREEN(screens[3], FIXTURE_DIR "/authors.txt");
    EXPECT_EQ(r.screen(), "\n Wyszedles z gry.");

    long long pause_ends = -1;
    for (const Event& e : r.events) {
        if (e.kind == Event::Kind::Sleep) pause_ends = e.at_ms + e.a;
        if (e.kind == Event::Kind::KeyRead && pause_ends >= 0) {
            EXPECT_GE(e.at_ms, pause_ends);
        }
    }
    EXPECT_EQ(r.keys(), std::vector<int>({224, 77, 224, 77, 13, 13, 224, 75, 13, 13}));
}

}  // namespace
