// Room fights: the turns on typed words, the kit rules, the ends of a fight
// and the fight room around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen_test.h"
#include "encounters.h"
#include "fight.h"
#include "game.h"
#include "support.h"

using console::script::Event;
using console::script::Options;
using console::script::run;
using encounters::state_line;
using encounters::blow_message;
using encounters::counter_message;
using encounters::turn_screen;

namespace {

constexpr long long kClock = 1'700'000'000;

Options at_clock(const std::string& input, long long clock = kClock) {
    Options options;
    options.input = input;
    options.start_time = clock;
    return options;
}

using encounters::g_game;

// A room fight from its opening on, as the fight room starts it, followed by
// the state it left.
int room_fight() {
    WALKA(g_game.enemy_hp, g_game.player_blow, g_game.enemy_blow, g_game.player_hp, g_game.medkits, g_game.score);
    encounters::dump_state(g_game);
    return 0;
}

// The fight room's block after its map.
int fight_room_block() {
    const bool lost = fight_room(g_game, g_game.fight_pending[0]);
    return encounters::report(lost ? "lost" : "goes on", g_game.fight_pending[0]);
}

void set_fighters(int player_hp, int medkits, int sound_on = 1, int fight_pending = 1) {
    GameState& game = encounters::new_game();
    game.player_hp = player_hp;
    game.medkits = medkits;
    game.sound_on = sound_on;
    game.fight_pending[0] = fight_pending;
}

TEST(RoomFight, OpeningScreenThenEndOfInputEndsTheProgram) {
    set_fighters(100, 2);
    const auto r = run(&room_fight, at_clock(""));
    EXPECT_SCREEN(r.screen(), FIXTURE_DIR "/fight_opening.txt");
    EXPECT_TRUE(r.end_of_input);
    EXPECT_TRUE(support::ended_cleanly(r));
}

// The clock seeds the generator with 1'700'000'000, whose first two numbers
// are 280491303 and 626398474: the first gives the blow (% 4 + 14,
// % 11 + 12 or % 29 + 7), the second the counter-blow (% 12 + 5).
struct BlowCase {
    const char* word;
    int blow;
};

TEST(RoomFight, EachBlowWordRollsItsBlowAndTheOpponentAnswers) {
    const BlowCase cases[] = {{"1", 17}, {"2", 16}, {"3", 33}};
    const int counter = 15;
    for (const BlowCase& c : cases) {
        SCOPED_TRACE(c.word);
        set_fighters(100, 1);
        const auto result = run(&room_fight, at_clock(std::string(c.word) + "\n"));
        const auto screens = result.screens();
        ASSERT_EQ(screens.size(), 2u);
        EXPECT_EQ(screens[1],
                  turn_screen(blow_message(c.blow, 100 - c.blow) + counter_message(counter, 100 - counter),
                              RoomContent::fight, 100 - counter, 1));
        EXPECT_EQ(result.sleeps(), std::vector<int>({1000, 1000}));
    }
}

TEST(RoomFight, TurnScreenAsDrawn) {
    set_fighters(100, 1);
    EXPECT_SCREEN(run(&room_fight, at_clock("3\n")).screens()[1], FIXTURE_DIR "/fight_turn.txt");
}

TEST(RoomFight, OddWordsChangeNothing) {
    set_fighters(80, 1);
    const auto r = run(&room_fight, at_clock("01 1a 4x +1\n\n 5\n"));
    const auto screens = r.screens();
    ASSERT_EQ(screens.size(), 6u);  // the opening, then one screen per word
    // The first line is typed on the opening; its words serve the next three
    // screens; the fourth screen's read takes the empty line and the last,
    // which stay on it as they were typed.
    EXPECT_EQ(screens[0].substr(screens[0].size() - 12), "01 1a 4x +1\n");
    for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(screens[i], turn_screen("", RoomContent::fight, 80, 1));
    EXPECT_EQ(screens[4], turn_screen("", RoomContent::fight, 80, 1) + "\n 5\n");
    EXPECT_EQ(screens[5], turn_screen("", RoomContent::fight, 80, 1));
    EXPECT_TRUE(r.sleeps().empty());
    EXPECT_EQ(r.lines(), std::vector<std::string>({"01 1a 4x +1", "", " 5"}));
}

// The kit takes no number; the counter-blow is the first number after the
// seed 1'700'000'000, 280491303 % 12 + 5 = 8.
TEST(RoomFight, KitRulesInTheirOrder) {
    const encounters::KitCase cases[] = {
        {70, 0, 70, 0},   // none left: a message, nothing else
        {70, 2, 100, 0},  // above 50: full health, unanswered
        {51, 1, 100, 0},
        {100, 1, 100, 0},  // spent all the same
        {50, 1, 100, 8},   // at 50: +50, and the opponent answers
        {20, 3, 70, 8},
        {1, 1, 51, 8},
    };
    for (const encounters::KitCase& c : cases) encounters::check_kit_turn(c, kRoomFight, RoomContent::fight, kClock);
}

TEST(RoomFight, WinAddsTwentyPointsAndAsksForEnter) {
    set_fighters(100, 0);
    const auto r = run(&room_fight, at_clock("1 1 1 1 1 1 1 1 1 1\n"));
    const auto screens = r.screens();
    ASSERT_GE(screens.size(), 2u);
    EXPECT_SCREEN(screens[screens.size() - 2], FIXTURE_DIR "/fight_won.txt");
    EXPECT_EQ(r.screen(), state_line(17, 0, 20, -12, 0, 0));
    EXPECT_FALSE(r.end_of_input);  // the fight returned without waiting
}

std::string repeat_word(const std::string& word, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += word + " ";
    return out + "\n";
}

// The fight room pauses a second before the fight, so the fight seeds the
// generator with 1'700'000'003. Six "3"s, blows % 29 + 7 and counter-blows
// % 12 + 5, from 60 HP:
//   31 (enemy 69), 12 (player 48);  11 (58), 14 (34);  11 (47), 12 (22);
//   19 (28), 7 (15);  11 (17), 14 (1);  22 (-5), 6 (-5).
TEST(RoomFight, EvenEndAtOrBelowZeroCountsAsFoughtWithoutPoints) {
    const encounters::EvenEnd even = {1'700'000'002, 60, 6, 22, 6, -5};
    set_fighters(even.player_hp, 0, 0);
    const auto r = run(&fight_room_block, at_clock(repeat_word("3", even.turns), even.clock));
    const auto screens = r.screens();
    ASSERT_GE(screens.size(), 2u);
    // Neither the win message nor the loss message follows the last turn.
    EXPECT_EQ(screens[screens.size() - 2],
              turn_screen(blow_message(even.last_blow, even.final_hp) +
                              counter_message(even.last_counter, even.final_hp),
                          RoomContent::fight, even.final_hp, 0));
    EXPECT_EQ(r.screen(), state_line(even.final_hp, 0, 0, even.final_hp, 0, 0) + " goes on pending 0");
}

TEST(FightRoom, LostFightShowsItsMessageThenEndsTheGame) {
    for (int sound_on : {1, 0}) {
        SCOPED_TRACE(sound_on);
        set_fighters(1, 0, sound_on);
        const auto r = run(&fight_room_block, at_clock("1\n"));
        const auto screens = r.screens();
        ASSERT_EQ(screens.size(), 5u);
        EXPECT_EQ(screens[0], encounters::room_screen(RoomContent::fight, 1, 0));
        EXPECT_SCREEN(screens[2], FIXTURE_DIR "/fight_lost.txt");
        EXPECT_EQ(screens[3], "");  // cleared after the message's pause
        EXPECT_EQ(r.sleeps(), std::vector<int>({1000, 1000, 1000, 3000}));
        using Tones = std::vector<std::pair<int, int>>;
        const Tones beeps = {{500, 200}, {400, 200}, {300, 200}};
        EXPECT_EQ(r.tones(), sound_on == 1 ? beeps : Tones());
        // The beeps come while the room's map is on screen, before the fight picture.
        EXPECT_EQ(r.events.front().kind, sound_on == 1 ? Event::Kind::Beep : Event::Kind::Text);
        EXPECT_EQ(r.screen(), state_line(-14, 0, 0, 84, 0, 0) + " lost pending 0");
    }
}

TEST(FightRoom, FoughtRoomIsAPlainRoom) {
    set_fighters(64, 3, 1, 0);
    const auto r = run(&fight_room_block, at_clock("1\n"));
    EXPECT_EQ(r.screens()[0], encounters::room_screen(RoomContent::empty, 64, 3));
    EXPECT_TRUE(r.tones().empty());
    EXPECT_TRUE(r.sleeps().empty());
    EXPECT_TRUE(r.lines().empty());
    EXPECT_EQ(r.screen(), state_line(64, 3, 0, 100, 0, 0) + " goes on pending 0");
}

// From the start through the trap (4,4) to the fight room (10,1): with this
// clock the trap costs 50 HP and the five blows typed with the name lose the
// fight. The name line's last word is left over for the next game's name.
TEST(FightRoom, LostFightLeadsToTheTitleMenuAndANewGame) {
    const auto r = run(&krosmadel_main, at_clock(support::start_game("Ala 1 1 1 1 1 Ola") + "MMPKMHKKPPP\r\r"));
    EXPECT_TRUE(support::ended_cleanly(r));
    EXPECT_EQ(r.lines(), std::vector<std::string>({"Ala 1 1 1 1 1 Ola"}));
    const auto screens = r.screens();
    std::size_t lost = 0;
    while (lost < screens.size() && screens[lost].find("Niestety, nie udalo ci sie wygrac...") == std::string::npos)
        ++lost;
    ASSERT_LT(lost + 3, screens.size());
    EXPECT_NE(screens[lost].find("      Stan zycia: -8\n"), std::string::npos);
    EXPECT_EQ(screens[lost + 1], run(&krosmadel_main, "").screen());  // the title menu, START selected
    EXPECT_EQ(screens[lost + 2], "\n Podaj nazwe postaci: ");  // the name comes from the words typed ahead
    EXPECT_EQ(screens[lost + 3], "\n Ola wchodzi do labiryntu..\n");
    EXPECT_SCREEN(r.screen(), FIXTURE_DIR "/first_room.txt");
}

}  // namespace
