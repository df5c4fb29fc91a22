// The games' timing as a player meets it in a real terminal: a pause runs its
// whole length whatever is typed during it, keys typed during pauses keep
// their order and their spacing (an Esc typed well before the next key is a
// key of its own), and a terminal string pasted into a typed line adds
// nothing to it. Everything is measured from outside, on the real programs.
//
// Times are checked from below only where the program's own pauses set them,
// and from the moment the test wrote the key: a late look at the screen can
// only make them longer. A bound from above is there to catch a hang and
// gives seconds of slack, since a busy machine may delay the program and
// this test alike. Keys that must arrive apart are sent once the program has
// read the ones before them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.h"

namespace {

using e2e::PtySession;
namespace keys = e2e::keys;
using Clock = std::chrono::steady_clock;

// What an upper bound allows beyond the program's own time: only a hang
// goes past it.
constexpr int kHangMs = 5000;

// What ends each frame the console writes to a terminal.
const std::string kFrameEnd = "\x1b[?2026l";

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The moment the condition was first seen to hold, polling every millisecond
// so that the stamp follows the output closely; nothing after timeout_ms.
std::optional<Clock::time_point> seen_at(PtySession& s, const std::function<bool()>& condition, int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (condition()) return Clock::now();
        if (Clock::now() >= deadline) return std::nullopt;
        s.pump(1);
    }
}

// Keeps the screen up to date for ms milliseconds: the time between two keys
// typed by hand.
void pause_typing(PtySession& s, int ms) { seen_at(s, [] { return false; }, ms); }

// Where the text turns up in what the program wrote, with some bytes around
// it; empty when it is not there.
std::string written_around(const PtySession& s, const std::string& text) {
    const std::string& out = s.raw_output();
    const size_t at = out.find(text);
    if (at == std::string::npos) return "";
    const size_t from = at < 40 ? 0 : at - 40;
    return e2e::visible(std::string_view(out).substr(from, text.size() + 80));
}

std::string times(int n, const std::string& keys) {
    std::string out;
    for (int i = 0; i < n; ++i) out += keys;
    return out;
}

// ---- vellorstrand ----

// A new hero in his house: GRAJ, the nickname and its confirmation, the class
// (Enter takes the mage, P then Enter the warrior), the card's Zatwierdz, and
// the three free points.
void new_hero(PtySession& s, const std::string& class_keys) {
    ASSERT_TRUE(s.wait_for_text("> GRAJ")) << s.screen();
    s.send("\rAla\r\r" + class_keys + "M\rMMM\r");
    ASSERT_TRUE(s.wait_for_text("Mikstury zdrowia: 0")) << s.screen();
}

// Out of the house to the town's (7,26), then along the road and in at the
// smithy's door, up to Kowal Jack.
const std::string kHouseToJack = "s" "ddddwwwwd" "wwwwwwwww" "aaaaw" "aaaaaaa";
// Out of the house, east along the road to (49,26), up through the tower's
// door and on to Samson's talk cell.
const std::string kHouseToSamson = "s" + times(42, "d") + "ww" + "wwwww";
// Out of the house, down to the open row 28 and east to the forest gate;
// from the forest's start cell (1,5) down and east to the camp's entrance.
const std::string kHouseToCamp = "s" "ss" + times(54, "d") + times(17, "s") + times(15, "d") + "s";

struct KeyDuringPause {
    const char* what;
    int after_enter_ms;  // 0: in the same write as the Enter
};

// Accepting Kowal Jack's offer holds the offer on the screen for a second,
// then his second menu follows. A key typed during that second does not cut
// it short, and it is not lost: it moves the second menu's cursor.
TEST(PacingVellorstrandE2E, JacksAcceptedOfferStandsItsSecondWhateverIsTyped) {
    const KeyDuringPause cases[] = {
        {"P 200 ms after the Enter", 200},
        {"Enter and P in one write", 0},
    };
    for (const KeyDuringPause& c : cases) {
        SCOPED_TRACE(c.what);
        PtySession s({VELLORSTRAND_BIN});
        new_hero(s, "\r");
        s.send(kHouseToJack);
        ASSERT_TRUE(s.wait_for_text("> -Potrzebuje pieniedzy.", 15000)) << s.screen();
        s.send("\r");
        // His words come with three pauses of 3 s before the offer's menu.
        ASSERT_TRUE(s.wait_for_text("> Zgoda. Przepedze bandytow.", 15000)) << s.screen();
        s.wait_stable(300);
        const std::string offer = s.screen();
        const auto offer_left = [&] { return s.screen() != offer; };

        const auto enter = Clock::now();
        std::optional<Clock::time_point> changed;
        if (c.after_enter_ms == 0) {
            s.send("\rP");
        } else {
            s.send("\r");
            changed = seen_at(s, offer_left, c.after_enter_ms);
            s.send("P");
        }
        if (!changed) changed = seen_at(s, offer_left, 1000 + kHangMs);
        ASSERT_TRUE(changed) << "the offer never left the screen\n" << s.screen();
        const auto next =
            seen_at(s, [&] { return s.find("-Pokaz co masz na sprzedarz.").has_value(); }, 1000 + kHangMs);
        ASSERT_TRUE(next) << "no second menu after the offer\n" << s.screen();

        const double changed_ms = ms_between(enter, *changed);
        const double next_ms = ms_between(enter, *next);
        std::cout << "[ timing   ] " << c.what << ": offer left after " << changed_ms << " ms, second menu at "
                  << next_ms << " ms\n";
        EXPECT_GE(changed_ms, 1000) << "the offer's second was cut short\n" << s.screen();
        EXPECT_GE(next_ms, 1000);
        EXPECT_LT(next_ms, 1000 + kHangMs) << "the pause did not end";

        ASSERT_TRUE(s.wait_for_text("> -Bywaj.", kHangMs)) << "the P typed during the pause moves the cursor\n"
                                                        << s.screen();
        s.wait_stable(200);
        EXPECT_TRUE(s.find("  -Pokaz co masz na sprzedarz.")) << s.screen();
        EXPECT_FALSE(s.find("Przepedze bandytow")) << s.screen();
    }
}

// The number of frames written since `from` bytes of output: each ends its
// synchronized update.
size_t frames_since(const PtySession& s, size_t from) {
    size_t frames = 0;
    for (size_t at = s.raw_output().find(kFrameEnd, from); at != std::string::npos;
         at = s.raw_output().find(kFrameEnd, at + 1))
        ++frames;
    return frames;
}

// The bytes of the n-th frame (from 0) written since `from`.
std::string frame_since(const PtySession& s, size_t from, size_t n) {
    const std::string& out = s.raw_output();
    size_t begin = from;
    for (size_t i = 0; i < n; ++i) begin = out.find(kFrameEnd, begin) + kFrameEnd.size();
    return out.substr(begin, out.find(kFrameEnd, begin) - begin);
}

// The bandits' camp takes one key per pass, and a warrior's pass lasts at
// least 200 ms (100 ms before the key is looked for, 100 ms after), the
// move a key makes shown by the next pass, after that second 100 ms. 24
// Downs and Ups typed in one write move the fight menu's cursor 24 times,
// one frame each, and no further: move k is shown no earlier than
// 100 + 200 (k - 1) ms after the keys were written, whenever the pass that
// took the first of them came (up to about 200 ms later). Passes cut short
// by 10 ms fall below that by the last move.
TEST(PacingVellorstrandE2E, TheBanditCampTakesKeysTypedAheadOnePassApart) {
    PtySession s({VELLORSTRAND_BIN});
    new_hero(s, "P\r");
    ASSERT_TRUE(s.send_in_pieces(kHouseToCamp));
    ASSERT_TRUE(s.wait_for_text("Bandyta: Czyzbys sie zgubil? Brac go!", 15000)) << s.screen();
    ASSERT_TRUE(s.wait_for_text("> Zwykly atak", 3000 + kHangMs)) << s.screen();
    ASSERT_TRUE(s.find("PK: ")) << "a warrior's fight screen\n" << s.screen();
    s.wait_stable(300);

    const std::string keys = "PPPPHHHH" "PPPPHHHH" "PPPPHHHP";
    const char* const row_names[] = {"", "Zwykly atak", "Skorzany pancerz", "Atak oburacz",
                                     "Uzyj misktury leczenia", "Uzyj misktury skupienia"};
    // The row the cursor is on after each key.
    const int rows[] = {2, 3, 4, 5, 4, 3, 2, 1, 2, 3, 4, 5, 4, 3, 2, 1, 2, 3, 4, 5, 4, 3, 2, 3};
    const size_t moves = keys.size();
    ASSERT_EQ(std::size(rows), moves);
    const size_t from = s.raw_output().size();
    std::vector<Clock::time_point> shown;  // when each frame was seen whole
    const auto typed = Clock::now();
    s.send(keys);
    seen_at(s, [&] {
        const auto now = Clock::now();
        while (shown.size() < frames_since(s, from)) shown.push_back(now);
        return shown.size() >= moves;
    }, static_cast<int>(200 * moves) + kHangMs);
    ASSERT_EQ(shown.size(), moves) << "frames written after the keys\n" << s.screen();

    std::vector<double> at;
    for (size_t k = 0; k < moves; ++k) {
        at.push_back(ms_between(typed, shown[k]));
        EXPECT_NE(frame_since(s, from, k).find(std::string("> ") + row_names[rows[k]]), std::string::npos)
            << "frame " << k + 1 << " shows the cursor on " << row_names[rows[k]];
        EXPECT_GE(at[k], 100 + 200.0 * static_cast<double>(k)) << "move " << k + 1 << " came too soon: a pause was cut short";
    }
    std::cout << "[ timing   ] bandit camp: the cursor moved at";
    for (double ms : at) std::cout << ' ' << ms;
    std::cout << " ms after the keys\n";
    EXPECT_LT(at.back(), 100 + 200.0 * static_cast<double>(moves) + kHangMs) << "the passes did not go on";

    s.wait_stable(600);
    EXPECT_EQ(frames_since(s, from), moves) << "one frame a key, and none after";
    EXPECT_TRUE(s.find(std::string("> ") + row_names[rows[moves - 1]])) << s.screen();
    EXPECT_FALSE(s.find("Zadales")) << "no blow was played\n" << s.screen();
}

// Samson tells his story with four pauses of 6 s. An Esc and, 150 ms later, a
// P typed during the story are two keys for the menu that follows: the Esc
// does nothing there, the P moves its cursor one row down.
TEST(PacingVellorstrandE2E, EscAndAKeyTypedApartDuringSamsonsStoryAreTwoKeys) {
    PtySession s({VELLORSTRAND_BIN});
    new_hero(s, "\r");
    ASSERT_TRUE(s.send_in_pieces(kHouseToSamson));
    ASSERT_TRUE(s.wait_for_text("> -Potrzebuje twojej pomocy.", 15000)) << s.screen();
    s.wait_stable(200);
    const auto enter = Clock::now();
    s.send("\r");
    ASSERT_TRUE(s.wait_for([&] {
        return s.find("Co cie do mnie sprowadza?") && !s.find("> -Potrzebuje twojej pomocy.");
    }, kHangMs)) << "the story begins\n" << s.screen();
    pause_typing(s, 300);
    ASSERT_TRUE(s.send_and_wait_read(keys::kEsc)) << "the Esc was not read during the story";
    pause_typing(s, 150);
    s.send("P");

    ASSERT_TRUE(s.wait_for_text("Zrobie wszystko aby opuscic to przeklete miejsce.", 30000)) << s.screen();
    const auto menu = seen_at(s, [&] { return s.find("-Bywaj.").has_value(); }, 10000);
    ASSERT_TRUE(menu) << "no menu after the story\n" << s.screen();
    std::cout << "[ timing   ] Samson's story: his menu at " << ms_between(enter, *menu) << " ms after the Enter\n";
    EXPECT_GE(ms_between(enter, *menu), 24000) << "the story's pauses were cut short";

    s.wait_stable(400);
    EXPECT_TRUE(s.find("> -Bywaj.")) << "the P moved the cursor one row\n" << s.screen();
    EXPECT_TRUE(s.find("  -Potrzebuje broni.")) << s.screen();
    EXPECT_FALSE(s.find("> -Potrzebuje broni.")) << s.screen();
}

// ---- krosmadel ----

// From the title menu through the name and the entrance to the first room.
void enter_maze(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("START OPCJE AUTORZY WYJSCIE")) << s.screen();
    s.wait_stable();
    s.send("\r\r");
    ASSERT_TRUE(s.wait_for_text("Podaj nazwe postaci")) << s.screen();
    s.send("Ala\r");
    ASSERT_TRUE(s.wait_for_text("Apteczki:", 10000)) << s.screen();
}

// A turn's pauses (a second before the blow's message, a second before the
// counter-blow's) take what is typed meanwhile. "1", Esc, "4", Enter, typed
// by hand during them, is the word "4": the Esc cleared the line. The hero
// has no kit yet, and the game says so instead of playing blow 1. The keys
// are typed within 2 s of the word that began the turn, before its pauses
// can have ended, each once the one before was read.
TEST(PacingKrosmadelE2E, EscTypedDuringAFightTurnsPausesClearsTheWordBeingTyped) {
    PtySession s({KROSMADEL_BIN});
    enter_maze(s);
    // Down through (4,1) and (7,1) into the fight room (10,1).
    s.send(std::string(keys::kDown) + keys::kDown + keys::kDown);
    ASSERT_TRUE(s.wait_for_text("Rozpoczynasz walke. Przeciwnik ma 100 HP.", 10000)) << s.screen();
    s.wait_stable(200);
    const auto enter = Clock::now();
    ASSERT_TRUE(s.send_and_wait_read("1\r")) << s.screen();
    for (const char* key : {"1", keys::kEsc, "4"}) {
        ASSERT_TRUE(s.send_and_wait_read(key)) << e2e::visible(key) << " was not read during the turn";
        pause_typing(s, 50);
    }
    s.send(keys::kEnter);
    ASSERT_LT(ms_between(enter, Clock::now()), 2000) << "the keys were not read while the turn's pauses lasted";

    // The first turn is played out, its pauses whole, before the word read
    // takes what was typed.
    const auto counter = seen_at(s, [&] {
        return s.raw_output().find("Twoj przeciwnik zadal cios.") != std::string::npos;
    }, 2000 + kHangMs);
    ASSERT_TRUE(counter) << "no counter-blow\n" << s.screen();
    EXPECT_GE(ms_between(enter, *counter), 2000) << "the turn's pauses were cut short";
    ASSERT_TRUE(s.wait_for_text("Nie posiadasz apteczek!", kHangMs)) << "the word was not 4\n" << s.screen();
    s.wait_stable(300);
    EXPECT_EQ(s.row(1), "Nie posiadasz apteczek!") << s.screen();
    EXPECT_FALSE(s.find("Zadales cios")) << "a blow was played\n" << s.screen();
    EXPECT_TRUE(s.find("[1] lekki (14-17 HP)")) << "the menu waits for the next word\n" << s.screen();
}

// ---- terminal strings in a typed line ----

struct PastedString {
    std::string kind;
    std::string bytes;
    std::string payload;  // must reach neither the line nor the screen
};

std::string repeated(const std::string& text, size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += text;
    out.resize(bytes);
    return out;
}

// Short strings, and strings and a control sequence longer than any buffer a
// terminal keeps for them: whatever their length, they add nothing.
const std::vector<PastedString> kPastedStrings = {
    {"OSC ended by BEL", "\x1b]0;PWNED\x07", "PWNED"},
    {"OSC ended by ST", "\x1b]2;PWNED\x1b\\", "PWNED"},
    {"DCS ended by ST", "\x1bP1$r0m\x1b\\", "1$r0m"},
    {"APC", "\x1b_PWNED\x1b\\", "PWNED"},
    {"PM", "\x1b^PWNED\x1b\\", "PWNED"},
    {"SOS", "\x1bXPWNED\x1b\\", "PWNED"},
    {"a window title of 5000 bytes", "\x1b]0;" + repeated("PWNED", 5000) + "\x07", "PWNED"},
    {"a window title of 100 KB", "\x1b]0;" + repeated("PWNED", 100'000) + "\x07", "PWNED"},
    {"a DCS string of 100 KB", "\x1bP" + repeated("PWNED", 100'000) + "\x1b\\", "PWNED"},
    {"a control sequence of 200 bytes", "\x1b[" + repeated("1;", 198) + "m", "1;1;1;"},
};

// "A", a pasted string, "B" and Enter in one write: the name is "AB", and
// nothing of the string is echoed to the terminal.
TEST(PacingKrosmadelE2E, ATerminalStringPastedIntoTheNameAddsNothingToIt) {
    for (const PastedString& c : kPastedStrings) {
        SCOPED_TRACE(c.kind);
        PtySession s({KROSMADEL_BIN});
        ASSERT_TRUE(s.wait_for_text("START OPCJE AUTORZY WYJSCIE")) << s.screen();
        s.wait_stable();
        s.send("\r\r");
        ASSERT_TRUE(s.wait_for_text("Podaj nazwe postaci")) << s.screen();
        s.send("A" + c.bytes + "B\r");
        ASSERT_TRUE(s.wait_for_text("wchodzi do labiryntu..")) << s.screen();
        EXPECT_EQ(s.row(1), " AB wchodzi do labiryntu..") << s.screen();
        EXPECT_EQ(written_around(s, c.payload), "") << "echoed to the terminal";
    }
}

// The same in vellorstrand's nickname prompt, where the line typed stays on
// the screen as it was echoed.
TEST(PacingVellorstrandE2E, ATerminalStringPastedIntoTheNicknameAddsNothingToIt) {
    for (const PastedString& c : kPastedStrings) {
        SCOPED_TRACE(c.kind);
        PtySession s({VELLORSTRAND_BIN});
        ASSERT_TRUE(s.wait_for_text("> GRAJ")) << s.screen();
        s.send("\r");
        ASSERT_TRUE(s.wait_for_text("Podaj swoj nickname:")) << s.screen();
        s.send("A" + c.bytes + "B\r");
        ASSERT_TRUE(s.wait_for_text("> Zatwierdz")) << s.screen();
        const auto prompt = s.find("Podaj swoj nickname:");
        ASSERT_TRUE(prompt);
        EXPECT_EQ(s.row(prompt->first + 2), std::string(16, ' ') + "AB") << s.screen();
        EXPECT_EQ(written_around(s, c.payload), "") << "echoed to the terminal";
    }
}

}  // namespace
