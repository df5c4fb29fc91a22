// Creating the hero: the nickname prompt, the class menu and the class cards,
// up to the world.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "console/screen_test.h"
#include "console/script.h"
#include "help.h"
#include "hero.h"
#include "loop.h"
#include "menu.h"
#include "newhero.h"

namespace {

using console::script::Result;
using console::script::run;

std::string fixture(const std::string& name) { return std::string(FIXTURE_DIR) + "/" + name; }

// The screens before the world, pass by pass in the main loop's order, until
// `game` reaches the value picked here (fork hands it to the child). Then the
// hero is written out as the next screen would find him. Stopping short of
// the world keeps these scenarios independent of the places built there.
int stop_at_game = 7;

std::string hero_summary() {
    return "game=" + std::to_string(game) + " nick=" + nick + " klasa1=" + std::to_string(klasa1) +
           " sila=" + std::to_string(sila) + " witalnosc=" + std::to_string(witalnosc) +
           " wiedza=" + std::to_string(wiedza) + " wiara=" + std::to_string(wiara) +
           " skupienie=" + std::to_string(skupienie) + " kondycja=" + std::to_string(kondycja) +
           " zrecznosc=" + std::to_string(zrecznosc) + " ptg=" + std::to_string(ptg);
}

int start_screens() {
    while (game != stop_at_game) main_loop_pass();
    std::cout << "\n" << hero_summary();
    return 0;
}

Result run_until(int target, const std::string& script) {
    stop_at_game = target;
    return run(start_screens, script);
}

// What the driver wrote after the last screen, and that screen without it.
std::string summary_of(const Result& r) {
    const std::string screen = r.screen();
    return screen.substr(screen.rfind('\n') + 1);
}
std::string screen_before_summary(const Result& r) {
    const std::string screen = r.screen();
    return screen.substr(0, screen.rfind('\n'));
}

TEST(NewHero, KeyPathFromTheMainMenuToTheWorld) {
    // GRAJ, a nickname, Enter; down to the warrior, Enter; right to
    // "Zatwierdz", Enter; the three free points into SILA, Enter.
    const Result r = run_until(7, "\rRoland\n\r{down}\r{right}\rMMM\r");
    ASSERT_TRUE(r.exited);
    EXPECT_FALSE(r.end_of_input);
    EXPECT_EQ(r.keys().size(), 12u);
    EXPECT_EQ(r.lines(), std::vector<std::string>{"Roland"});
    // The nickname stays on the screen as it was typed, the confirmation
    // below it.
    EXPECT_SCREEN(r.screen_at_key(2), fixture("newhero_prompt_typed.txt"));
    EXPECT_SCREEN(r.screen_at_key(3), fixture("newhero_class_menu.txt"));
    EXPECT_SCREEN(r.screen_at_key(6), fixture("newhero_card_warrior.txt"));
    EXPECT_SCREEN(r.screen_at_key(8), fixture("newhero_card_warrior_confirm.txt"));
    EXPECT_SCREEN(r.screen_at_key(12), fixture("newhero_attributes_warrior_spent.txt"));
    EXPECT_EQ(summary_of(r),
              "game=7 nick=Roland klasa1=2 sila=5 witalnosc=2 wiedza=1 wiara=1 skupienie=1 "
              "kondycja=2 zrecznosc=1 ptg=0");
}

TEST(NewHero, ConfirmingEachClassSetsItsAttributes) {
    struct Case {
        const char* keys;  // in the class menu, from its first drawing
        const char* card;
        const char* confirmed_card;
        const char* hero;
    };
    const Case cases[] = {
        {"\r", "newhero_card_mage.txt", "newhero_card_mage_confirm.txt",
         "game=6 nick=ala klasa1=1 sila=1 witalnosc=2 wiedza=2 wiara=2 skupienie=2 kondycja=1 "
         "zrecznosc=1 ptg=3"},
        {"P\r", "newhero_card_warrior.txt", "newhero_card_warrior_confirm.txt",
         "game=6 nick=ala klasa1=2 sila=2 witalnosc=2 wiedza=1 wiara=1 skupienie=1 kondycja=2 "
         "zrecznosc=1 ptg=3"},
        {"H\r", "newhero_card_archer.txt", "newhero_card_archer_confirm.txt",
         "game=6 nick=ala klasa1=3 sila=1 witalnosc=2 wiedza=1 wiara=1 skupienie=2 kondycja=1 "
         "zrecznosc=2 ptg=3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        const std::string keys = c.keys;
        const Result r = run_until(6, "\rala\n\r" + keys + "M\r");
        EXPECT_SCREEN(r.screen_at_key(3 + static_cast<int>(keys.size())), fixture(c.card));
        // "Zatwierdz" leaves the card on the console for the next screen to clear.
        EXPECT_SCREEN(screen_before_summary(r), fixture(c.confirmed_card));
        EXPECT_EQ(summary_of(r), c.hero);
    }
}

TEST(NewHero, OneWordPerPromptFromALineOfThree) {
    // Refused twice: each new prompt takes the next word without a new line.
    const Result r = run_until(2, "\rala ma kota\nxy\r");
    EXPECT_EQ(r.lines(), std::vector<std::string>{"ala ma kota"});
    EXPECT_EQ(r.keys(), (std::vector<int>{13, 'x', 'y', 13}));
    EXPECT_EQ(r.clears(), 3);  // one per prompt
    EXPECT_SCREEN(r.screen_at_key(3), fixture("newhero_prompt.txt"));
    EXPECT_EQ(summary_of(r),
              "game=2 nick=kota klasa1=1 sila=1 witalnosc=1 wiedza=1 wiara=1 skupienie=1 "
              "kondycja=1 zrecznosc=1 ptg=3");
}

TEST(NewHero, EmptyLinesAndAnArrowAtTheConfirmation) {
    // Empty lines do not end the read. An arrow gives two codes, so two
    // refusals: the second takes the arrow's own code.
    const Result r = run_until(2, "\r\r\rala\r{right}bob\rcyd\r\r");
    EXPECT_EQ(r.lines(), (std::vector<std::string>{"", "", "ala", "bob", "cyd"}));
    EXPECT_EQ(r.keys(), (std::vector<int>{13, 224, 77, 13}));
    EXPECT_EQ(summary_of(r),
              "game=2 nick=cyd klasa1=1 sila=1 witalnosc=1 wiedza=1 wiara=1 skupienie=1 "
              "kondycja=1 zrecznosc=1 ptg=3");
}

TEST(NewHero, EndOfInputAtThePromptEndsTheProgram) {
    // A refused word, then nothing more to read: the new prompt's word read
    // gives up and keeps the nickname, the confirmation is shown, and its key
    // read, which can never be answered, ends the program cleanly.
    const Result r = run(vellorstrand_main, "\rala\nx");
    EXPECT_TRUE(r.exited);
    EXPECT_TRUE(r.end_of_input);
    EXPECT_FALSE(r.hung);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines(), std::vector<std::string>{"ala"});
    EXPECT_EQ(r.keys(), (std::vector<int>{13, 'x'}));
    EXPECT_SCREEN(r.screen(), fixture("newhero_prompt.txt"));
}

TEST(NewHero, ClassMenuWrapsAndIgnoresLeftAndRight) {
    // Up from the mage to the archer; left and right change nothing and do
    // not redraw; down from the archer back to the mage, and Enter.
    const Result r = run_until(3, "\rala\n\rH{left}KM{down}\r");
    EXPECT_EQ(r.keys().size(), 10u);
    EXPECT_SCREEN(r.screen_at_key(4), fixture("newhero_class_menu_archer.txt"));
    EXPECT_SCREEN(r.screen_at_key(9), fixture("newhero_class_menu_archer.txt"));
    // The prompt, and the class menu's first drawing, the up and the down.
    EXPECT_EQ(r.clears(), 4);
    EXPECT_SCREEN(screen_before_summary(r), fixture("newhero_class_menu.txt"));
    EXPECT_EQ(summary_of(r),
              "game=3 nick=ala klasa1=1 sila=1 witalnosc=1 wiedza=1 wiara=1 skupienie=1 "
              "kondycja=1 zrecznosc=1 ptg=3");
}

TEST(NewHero, CardButtonsAndGoingBack) {
    // Warrior's card: up and down do nothing; left moves to "Zatwierdz" and
    // left again back to "Cofnij"; "Cofnij" returns to the class menu still
    // on the warrior; the archer's card then opens on "Cofnij" too.
    const Result r = run_until(6, "\rala\n\rP\rHP{left}{left}\rP\rM\r");
    EXPECT_SCREEN(r.screen_at_key(5), fixture("newhero_card_warrior.txt"));
    EXPECT_SCREEN(r.screen_at_key(7), fixture("newhero_card_warrior.txt"));
    EXPECT_SCREEN(r.screen_at_key(9), fixture("newhero_card_warrior_confirm.txt"));
    EXPECT_SCREEN(r.screen_at_key(11), fixture("newhero_card_warrior.txt"));
    EXPECT_SCREEN(r.screen_at_key(12), fixture("newhero_class_menu_warrior.txt"));
    EXPECT_SCREEN(r.screen_at_key(14), fixture("newhero_card_archer.txt"));
    // Prompt 1, menu 2, card 1, two lefts 2, Cofnij and the menu 2, down 1,
    // the archer's card 1, right 1: up and down on the card drew nothing.
    EXPECT_EQ(r.clears(), 11);
    EXPECT_EQ(summary_of(r),
              "game=6 nick=ala klasa1=3 sila=1 witalnosc=2 wiedza=1 wiara=1 skupienie=2 "
              "kondycja=1 zrecznosc=2 ptg=3");
}

}  // namespace
