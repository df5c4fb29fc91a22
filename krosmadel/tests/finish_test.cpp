// The exit room: the victory banner with its tones, the verdict, the score
// and the closing melody; and a whole game that gets there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/screen_test.h"
#include "encounters.h"
#include "finish.h"
#include "game.h"
#include "rooms.h"
#include "support.h"

using console::script::Event;
using console::script::run;

namespace {

using Tones = std::vector<std::pair<int, int>>;

const Tones kBannerTones = {{600, 400}, {800, 400}, {600, 400}, {600, 200}, {600, 300}, {650, 500}};
const Tones kMelody = {{700, 500}, {750, 500}, {600, 400}, {800, 400}, {600, 400},
                       {600, 200}, {550, 300}, {500, 500}, {450, 500}, {400, 500}};

Tones finish_tones() {
    Tones all = kBannerTones;
    all.insert(all.end(), kMelody.begin(), kMelody.end());
    return all;
}

// Set before a run; the forked child sees them.
const char* g_name = "Ala";
int g_score = 80;

// The exit room's block: its map, then the finish.
int exit_room() {
    GameState game;
    game.player_name = g_name;
    game.score = g_score;
    draw_room_map(16, 16, game.FULL_BLOCK, game.LOWER_HALF, game.UPPER_HALF);
    finish_room(game.player_name, game.score);
    return 0;
}

const char* const kGreat = "                Wow.. swietny wynik! Widac, ze opanowales juz krosmadel...";
const char* const kFair = "                Calkiem niezle.. ale moglbys troche poprawic ten wynik...";
const char* const kPoor =
    "      Twoj wynik jest niezadowalajacy... przed toba jeszcze dluga droga aby opanowac krosmadel!";

TEST(Finish, ScreenTonesAndPause) {
    g_name = "Ala";
    g_score = 80;
    const auto r = run(&exit_room, "");
    EXPECT_SCREEN(r.screen(), FIXTURE_DIR "/finish.txt");
    EXPECT_EQ(r.tones(), finish_tones());
    EXPECT_EQ(r.sleeps(), std::vector<int>({500}));  // the rest in the melody
    EXPECT_EQ(r.clears(), 0);
    EXPECT_FALSE(r.end_of_input);  // no key awaited
    EXPECT_TRUE(support::ended_cleanly(r));

    // Banner line i is out before its tone: the map's 15 lines, four empty
    // lines, then the banner.
    std::string shown;
    int tone = 0;
    for (const Event& e : r.events) {
        if (e.kind == Event::Kind::Text) shown += e.text;
        if (e.kind != Event::Kind::Beep || tone == 6) continue;
        ++tone;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 15 + 4 + tone) << "tone " << tone;
    }
}

struct VerdictCase {
    const char* name;
    int score;
    const char* verdict;
};

TEST(Finish, VerdictByScore) {
    const std::string fixture = console::script::read_file(FIXTURE_DIR "/finish.txt");
    const std::string name_line = "Gratulacje!: Ala\n";
    const std::size_t name_at = fixture.find(name_line) + name_line.size();
    const VerdictCase cases[] = {
        {"Ala", 80, kGreat}, {"Ala", 79, kFair}, {"Ala", 40, kFair}, {"Ala", 39, kPoor}, {"Ala", -15, kPoor},
        {"", 120, kGreat},  // the input ended at the name prompt
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.score);
        g_name = c.name;
        g_score = c.score;
        const std::string expected = fixture.substr(0, name_at - name_line.size()) + "Gratulacje!: " + c.name +
                                     "\n" + c.verdict + "\n                                    Twoj wynik to: " +
                                     std::to_string(c.score) + " Punktow!\n";
        EXPECT_EQ(run(&exit_room, "").screen(), expected);
    }
}

// A whole game, fights and sounds on: the chest (7,4), the fight room (10,1),
// the chest (10,4), the fight room (7,13), the boss and the exit. With this
// clock the words typed with the first fight carry the player through all
// three fights; the words left over are never read.
TEST(Finish, WholeGameFromTheTitleMenu) {
    const std::string words = "3 3 3 3 3 4 3 3 3 3 3 3 4 3 4 3 3 4 3 3 3 3 3 3\n";
    const auto r = run(&krosmadel_main, support::start_game("Ala") + "PPMKP" + words + "PMMHKMMHMPPMP");
    EXPECT_TRUE(support::ended_cleanly(r));
    EXPECT_FALSE(r.end_of_input);
    EXPECT_SCREEN(r.colored_screen(), FIXTURE_DIR "/finish_game.txt");  // all in grey after the boss

    const Tones jingle = {{1168, 200}, {1168, 200}, {1168, 200}, {845, 1000},
                          {997, 200},  {997, 200},  {997, 200},  {775, 1000}};
    const Tones chest = {{700, 300}, {1000, 300}, {1500, 300}};
    const Tones beeps = {{500, 200}, {400, 200}, {300, 200}};
    Tones expected;
    for (const Tones* part : {&jingle, &chest, &beeps, &chest, &beeps})
        expected.insert(expected.end(), part->begin(), part->end());
    const Tones finish = finish_tones();
    expected.insert(expected.end(), finish.begin(), finish.end());
    EXPECT_EQ(r.tones(), expected);
}

}  // namespace
