// The boss room: the banner, the boss fight in yellow and grey, its ends, and
// the room once the boss is beaten.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boss.h"
#include "console/screen_test.h"
#include "encounters.h"
#include "fight.h"

using console::script::Event;
using console::script::Options;
using console::script::run;
using encounters::blow_message;
using encounters::counter_message;
using encounters::map_of;
using encounters::room_screen;
using encounters::turn_screen;

namespace {

constexpr long long kClock = 1'700'000'000;
const std::vector<int> kBannerPauses = {200, 200, 200, 200, 200, 200, 1000};

using encounters::g_game;

// The boss room's block, entered in white as after the title menu.
int boss_room_block() {
    console::set_color(15);
    const bool lost = boss_room(g_game);
    return encounters::report(lost ? "lost" : "goes on", g_game.boss_pending);
}

void meet_boss(int player_hp, int medkits, int boss_pending = 1) {
    GameState& game = encounters::new_game();
    game.pos_row = 13;
    game.pos_col = 16;
    game.player_hp = player_hp;
    game.medkits = medkits;
    game.boss_pending = boss_pending;
}

Options at_clock(const std::string& input, long long clock = kClock) {
    Options options;
    options.input = input;
    options.start_time = clock;
    return options;
}

std::vector<int> with_banner(std::vector<int> pauses) {
    std::vector<int> all = kBannerPauses;
    all.insert(all.end(), pauses.begin(), pauses.end());
    return all;
}

std::vector<int> colours(const console::script::Result& r) {
    std::vector<int> out;
    for (const Event& e : r.events)
        if (e.kind == Event::Kind::Color) out.push_back(e.a);
    return out;
}

// Yellow for the word, the prongs and the band, grey after each.
std::vector<int> boss_pictures(int pictures) {
    std::vector<int> out = {15};
    for (int i = 0; i < 3 * pictures; ++i) {
        out.push_back(14);
        out.push_back(7);
    }
    return out;
}

TEST(BossRoom, BannerUnrollsLineByLineBeforeTheOpening) {
    meet_boss(100, 1);
    const auto r = run(&boss_room_block, at_clock(""));
    const auto screens = r.screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_SCREEN(screens[0], FIXTURE_DIR "/boss_banner.txt");
    EXPECT_SCREEN(r.colored_screen(), FIXTURE_DIR "/boss_opening.txt");
    EXPECT_EQ(r.sleeps(), kBannerPauses);
    EXPECT_TRUE(r.end_of_input);  // at the first word read

    // Each pause follows one more banner line: two empty lines, then line i.
    std::string shown;
    int pause = 0;
    for (const Event& e : r.events) {
        if (e.kind == Event::Kind::Text) shown += e.text;
        if (e.kind == Event::Kind::Clear) break;
        if (e.kind != Event::Kind::Sleep) continue;
        ++pause;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 2 + pause) << "pause " << pause;
    }
}

// The kit takes no number; the boss's answer is the first number after the
// seed 1'700'000'000, 280491303 % 21 + 13 = 28.
TEST(BossRoom, BossAnswersEveryKit) {
    const encounters::KitCase cases[] = {
        {70, 0, 70, 0},  // none left: nothing but the message
        {70, 2, 100, 28}, {100, 1, 100, 28}, {51, 1, 100, 28}, {50, 1, 100, 28}, {20, 3, 70, 28},
    };
    for (const encounters::KitCase& c : cases) encounters::check_kit_turn(c, kBossFight, RoomContent::boss, kClock);
}

const std::string kWon = "      Gratulacje, wygrales walke z BOSSEM!\n\n";
const std::string kLost = "      Niestety, nie udalo ci sie wygrac...";

// With this clock these seven words win: the boss falls to the last blow and
// strikes back once more. The banner takes two seconds, so the fight seeds
// the generator with 1'700'000'002; the last turn's draws, its eleventh and
// twelfth, give 32 (% 29 + 7) and 31 (% 21 + 13).
TEST(BossRoom, WinShowsTheRoomInGrey) {
    meet_boss(100, 3);
    const auto r = run(&boss_room_block, at_clock("3 3 4 3 3 4 3\n"));
    const auto screens = r.screens();
    ASSERT_EQ(screens.size(), 11u);  // banner, opening, seven turns, the room, the state
    EXPECT_EQ(screens[8], turn_screen(blow_message(32, -23) + counter_message(31, 22), RoomContent::boss, 22, 1) + kWon);
    EXPECT_EQ(screens[9], map_of(13, 16) + room_screen(RoomContent::empty, 22, 1));
    EXPECT_EQ(r.screen(), encounters::state_line(22, 1, 0, -23, 0, 0) + " goes on pending 0");

    std::vector<int> pauses;
    for (int turn = 0; turn < 7; ++turn) pauses.insert(pauses.end(), {1000, 1000});
    pauses.insert(pauses.end(), {2000, 3000});
    EXPECT_EQ(r.sleeps(), with_banner(pauses));
    EXPECT_TRUE(r.tones().empty());
    // Eight boss pictures; grey stays in force for the room drawn after them.
    EXPECT_EQ(colours(r), boss_pictures(8));

    // The win is told after the first pause.
    bool waited = false;
    for (const Event& e : r.events) {
        if (e.kind == Event::Kind::Sleep && e.a == 2000) waited = true;
        if (e.kind == Event::Kind::Text && e.text.find("Gratulacje") != std::string::npos) {
            EXPECT_TRUE(waited);
        }
    }
}

// Both fall, the player less far: a win all the same, and he walks on.
TEST(BossRoom, WinAtOrBelowZeroWhenThePlayerIsHigher) {
    meet_boss(100, 3);
    const auto r = run(&boss_room_block, at_clock("3 3 4 3 3 3\n"));
    const auto screens = r.screens();
    ASSERT_EQ(screens.size(), 10u);
    EXPECT_EQ(screens[7],
              turn_screen(blow_message(31, -22) + counter_message(27, -5), RoomContent::boss, -5, 2) + kWon);
    EXPECT_EQ(screens[8], map_of(13, 16) + room_screen(RoomContent::empty, -5, 2));
    EXPECT_EQ(r.screen(), encounters::state_line(-5, 2, 0, -22, 0, 0) + " goes on pending 0");
}

// The banner takes two seconds, so the fight seeds the generator with
// 1'700'000'005. Five "3"s, blows % 29 + 7 and counter-blows % 21 + 13,
// from 98 HP:
//   14 (enemy 86), 13 (player 85);  33 (53), 33 (52);  8 (45), 24 (28);
//   20 (25), 18 (10);  28 (-3), 13 (-3).
TEST(BossRoom, EvenEndAtOrBelowZeroBeatsTheBossWithoutAMessage) {
    const encounters::EvenEnd even = {1'700'000'003, 98, 5, 28, 13, -3};
    meet_boss(even.player_hp, 0);
    std::string words;
    for (int i = 0; i < even.turns; ++i) words += "3 ";
    const auto r = run(&boss_room_block, at_clock(words + "\n", even.clock));
    const auto screens = r.screens();
    ASSERT_GE(screens.size(), 3u);
    EXPECT_EQ(screens[screens.size() - 3],
              turn_screen(blow_message(even.last_blow, even.final_hp) + counter_message(even.last_counter, even.final_hp),
                          RoomContent::boss, even.final_hp, 0));
    EXPECT_EQ(screens[screens.size() - 2], map_of(13, 16) + room_screen(RoomContent::empty, even.final_hp, 0));
    EXPECT_EQ(r.screen(), encounters::state_line(even.final_hp, 0, 0, even.final_hp, 0, 0) + " goes on pending 0");
    const std::vector<int> sleeps = r.sleeps();
    ASSERT_GE(sleeps.size(), 2u);
    EXPECT_EQ(std::vector<int>(sleeps.end() - 2, sleeps.end()), std::vector<int>({2000, 3000}));
}

// The fight seeds the generator with 1'700'000'002 after the banner's two
// seconds: the blow "1" is 16 (% 4 + 14), the boss's answer 31 (% 21 + 13).
TEST(BossRoom, LossEndsTheGameWithoutTheRoom) {
    meet_boss(1, 0);
    const auto r = run(&boss_room_block, at_clock("1\n"));
    const auto screens = r.screens();
    ASSERT_EQ(screens.size(), 5u);  // banner, opening, the turn, the cleared screen, the state
    EXPECT_EQ(screens[2],
              turn_screen(blow_message(16, 84) + counter_message(31, -30), RoomContent::boss, -30, 0) + kLost);
    EXPECT_EQ(screens[3], "");
    EXPECT_EQ(r.sleeps(), with_banner({1000, 1000, 3000}));
    EXPECT_EQ(r.screen(), encounters::state_line(-30, 0, 0, 84, 0, 0) + " lost pending 1");
}

// After a room fight left him at 0 or below: no word is read, the loss follows.
TEST(BossRoom, ArrivingWithoutHealthLosesAtOnce) {
    meet_boss(0, 2);
    const auto r = run(&boss_room_block, at_clock("1\n"));
    EXPECT_TRUE(r.lines().empty());
    const auto screens = r.screens();
    ASSERT_EQ(screens.size(), 4u);
    EXPECT_EQ(screens[1], "Rozpoczynasz walke. Przeciwnik ma 100 HP.\nDo wyboru masz cios:\n\n" +
                              encounters::kFightMenu + room_screen(RoomContent::boss, 0, 2) + kLost);
    EXPECT_EQ(r.sleeps(), with_banner({3000}));
    EXPECT_EQ(r.screen(), encounters::state_line(0, 2, 0, 100, 0, 0) + " lost pending 1");
}

TEST(BossRoom, BeatenBossLeavesAPlainRoom) {
    meet_boss(40, 1, 0);
    const auto r = run(&boss_room_block, at_clock("1\n"));
    const auto screens = r.screens();
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0], "");
    EXPECT_EQ(screens[1], map_of(13, 16) + room_screen(RoomContent::empty, 40, 1));
    EXPECT_TRUE(r.sleeps().empty());
    EXPECT_TRUE(r.lines().empty());
    EXPECT_EQ(colours(r), std::vector<int>({15}));
    EXPECT_EQ(r.screen(), encounters::state_line(40, 1, 0, 100, 0, 0) + " goes on pending 0");
}

}  // namespace
