// The console's waits on a clock and a keyboard of the test's own: the pauses
// the games pace themselves with last their time whatever keys come, keys are
// read meanwhile by when they arrived, and a screen that stands still costs
// a few wake-ups a second.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "input_loop.h"

namespace {

using console::InputCore;
using console::InputLoop;
using console::InputSource;
using console::LineEditor;
using console::Time;
using std::chrono::milliseconds;
using Wait = InputLoop::Wait;

long long ms(Time t) { return std::chrono::duration_cast<milliseconds>(t).count(); }

// Bytes typed at moments of a virtual clock, which moves only when the loop
// waits; read as a terminal reads them: a word read's catch-up takes what has
// come up to the core's room and leaves the rest waiting; any other catch-up,
// and a wait with no room, hands over all that waits (the core drops what
// passes its bound).
class Keyboard : public InputSource {
public:
    void type(long long at_ms, std::string bytes) { typed_.emplace(milliseconds(at_ms), std::move(bytes)); }
    void end_at(long long at_ms) { end_ = milliseconds(at_ms); }

    Time now() override { return now_; }
    bool take_waiting(InputCore& core, Take take) override { return hand_over(core, take == Take::All); }
    void wait(InputCore& core, Time until) override {
        ++waits;
        const bool overflow = core.room() == 0;
        const Time next = !typed_.empty() ? typed_.begin()->first : end_ > now_ ? end_ : console::kNever;
        if (std::min(until, next) == console::kNever) throw std::logic_error("a wait that nothing can end");
        now_ = std::max(now_, std::min(until, next));
        hand_over(core, overflow);
    }

    int waits = 0;  // the times the program blocked (and so woke up again)

private:
    bool hand_over(InputCore& core, bool overflow) {
        while (!typed_.empty() && typed_.begin()->first <= now_) {
            std::string& bytes = typed_.begin()->second;
            const size_t n = overflow ? bytes.size() : std::min(core.room(), bytes.size());
            if (n == 0) return false;
            core.arrive(bytes.substr(0, n), typed_.begin()->first);
            bytes.erase(0, n);
            if (bytes.empty()) typed_.erase(typed_.begin());
        }
        if (typed_.empty() && end_ <= now_) core.end(end_);
        return true;
    }

    std::multimap<Time, std::string> typed_;
    Time now_{0};
    Time end_ = console::kNever;
};

// The program's screen: `draw(true)` writes something new before the next
// wait, `draw(false)` draws again what stands.
class FakeScreen : public console::Screen {
public:
    void draw(bool changes) { changed_ = changed_ || changes; }
    bool show() override { return std::exchange(changed_, false); }

private:
    bool changed_ = false;
};

struct Program {
    Keyboard keys;
    FakeScreen screen;
    InputLoop loop{keys, screen};

    long long now() { return ms(keys.now()); }
    int key() {
        EXPECT_EQ(loop.wait_code(), Wait::Key);
        return loop.take_code();
    }
};

// The rules alone: what a look or a pause may last, from what happened before.
TEST(WaitPolicy, WaitsAreLengthenedOnlyWhileTheScreenStandsStillAndPausesNeverShortened) {
    console::WaitPolicy policy;
    const Time t0 = milliseconds(1000);
    const auto plan = [](Time key_from, Time until) { return std::make_pair(ms(key_from), ms(until)); };
    const auto is = [&](console::WaitPlan p) { return plan(p.key_from, p.until); };

    policy.screen_changed();
    EXPECT_EQ(is(policy.pause(t0, milliseconds(50))), plan(milliseconds(1050), milliseconds(1050)))
        << "a pause that shows something new";
    EXPECT_EQ(is(policy.look(t0, milliseconds(10))), plan(t0, milliseconds(1010)));
    policy.look_found_nothing();
    EXPECT_EQ(is(policy.look(t0, milliseconds(10))), plan(t0, milliseconds(1010)))
        << "the look before saw the screen change";
    policy.look_found_nothing();
    EXPECT_EQ(is(policy.look(t0, milliseconds(10))), plan(t0, milliseconds(1250))) << "still: a long look";
    policy.look_found_nothing();
    EXPECT_EQ(is(policy.pause(t0, milliseconds(50))), plan(milliseconds(1050), milliseconds(1250)))
        << "still: a long pause, that a key ends only after its own 50 ms";
    EXPECT_EQ(is(policy.look(t0, milliseconds(10))), plan(t0, t0)) << "the pause has just watched for keys";
    EXPECT_EQ(is(policy.pause(t0, milliseconds(1000))), plan(milliseconds(2000), milliseconds(2000)))
        << "a pause longer than a long wait is not shortened";
    policy.screen_changed();
    EXPECT_EQ(is(policy.pause(t0, milliseconds(50))), plan(milliseconds(1050), milliseconds(1050)));
    policy.look_found_nothing();
    policy.look_found_nothing();
    policy.key_taken();
    EXPECT_EQ(is(policy.pause(t0, milliseconds(50))), plan(milliseconds(1050), milliseconds(1050)))
        << "a key was taken: the screen will change";
}

// Kowal Jack's accepted offer: the answer's Enter is taken, then a pause of
// a second; whatever is typed during it waits.
TEST(InputLoop, APauseLastsItsTimeWhateverKeysCome) {
    struct Case {
        const char* name;
        std::vector<std::pair<long long, std::string>> typed;
    };
    const Case cases[] = {
        {"a key 200 ms after Enter", {{0, "\r"}, {200, "P"}}},
        {"Enter and a key together", {{0, "\rP"}}},
        {"a key of no console key 100 ms after", {{0, "\r"}, {100, "\x1b[1;2A"}}},
        {"Esc 100 ms after", {{0, "\r"}, {100, "\x1b"}}},
        {"an arrow's two codes, the second waiting", {{0, "\r\x1b[B"}}},
    };
    for (const Case& c : cases) {
        // Right after the answer was taken, and on a screen that had stood
        // still (whose waits may be long) with the same keys coming during
        // the pause.
        for (const bool still : {false, true}) {
            Program p;
            for (const auto& [at, bytes] : c.typed) p.keys.type(1000 + at, bytes);
            p.keys.end_at(5000);
            if (still) {
                while (p.loop.look(milliseconds(10)) == Wait::Timeout && p.now() < 900) {}
            } else {
                p.screen.draw(true);
                EXPECT_EQ(p.key(), 13) << c.name;
            }
            const long long start = p.now();
            p.loop.pause(milliseconds(1000));
            EXPECT_EQ(p.now() - start, 1000) << c.name << (still ? ", on a still screen" : "");
        }
    }
}

// The bandits' camp: each pass draws the fight, pauses 100 ms (not for the
// mage), looks for a key, acts on it, and pauses 100 ms more. Keys typed
// ahead are taken one a pass.
TEST(InputLoop, KeysTypedAheadAreTakenAtThePacesOfThePasses) {
    for (const bool pause_before_keys : {true, false}) {
        Program p;
        p.keys.type(0, "PPP");
        p.keys.end_at(5000);
        std::vector<long long> taken;
        for (int pass = 0; pass < 12 && taken.size() < 3; ++pass) {
            p.screen.draw(pass == 0 || !taken.empty());
            if (pause_before_keys) p.loop.pause(milliseconds(100));
            if (p.loop.look(milliseconds(10)) == Wait::Key) {
                EXPECT_EQ(p.loop.take_code(), 'P');
                taken.push_back(p.now());
            }
            p.loop.pause(milliseconds(100));
        }
        const std::vector<long long> expected =
            pause_before_keys ? std::vector<long long>{100, 300, 500} : std::vector<long long>{0, 100, 200};
        EXPECT_EQ(taken, expected) << (pause_before_keys ? "warrior" : "mage");
    }
}

// A screen drawn again on every pass with a 50 ms pause (a shop, a talk):
// an arrow's two codes are read in two passes, so it shows 50 ms after the
// pass that took its first code, as it did before any waiting was
// lengthened.
TEST(InputLoop, AnArrowOnAScreenThatPausesEveryPassTakesItsTwoPasses) {
    Program p;
    p.keys.type(1000, "\x1b[B");
    p.keys.end_at(3000);
    std::vector<std::pair<int, long long>> codes;
    bool moved = false;
    while (codes.size() < 2) {
        p.screen.draw(moved);  // the cursor moved: a new screen
        moved = false;
        p.loop.pause(milliseconds(50));
        if (p.loop.look(milliseconds(10)) != Wait::Key) continue;
        const int code = p.loop.take_code();
        codes.emplace_back(code, p.now());
        moved = code == 80;
    }
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].first, 224);
    EXPECT_EQ(codes[1].first, 80);
    EXPECT_GE(codes[0].second, 1000) << "not before it came";
    EXPECT_LE(codes[0].second, 1050) << "a still screen's wait ends at a key once its own pause is over";
    EXPECT_EQ(codes[1].second - codes[0].second, 50) << "the second code a pass later";
}

// Left alone, a screen drawn again and again without change wakes at most
// five times a second and looks as long as the rules allow; a key still ends
// the wait when it comes.
TEST(InputLoop, AStillScreenWakesAtMostFiveTimesASecondAndAKeyStillEndsTheWait) {
    struct Case {
        const char* name;
        bool pause_each_pass;
    };
    for (const Case c : {Case{"a menu that only looks for keys", false}, Case{"a shop that pauses 50 ms a pass", true}}) {
        Program p;
        p.keys.type(10'000, "k");
        p.keys.end_at(20'000);
        long long key_at = -1;
        p.screen.draw(true);
        int passes = 0;
        while (key_at < 0) {
            ++passes;
            if (c.pause_each_pass) p.loop.pause(milliseconds(50));
            if (p.loop.look(milliseconds(10)) == Wait::Key) {
                p.loop.take_code();
                key_at = p.now();
            }
            p.screen.draw(false);
        }
        EXPECT_GE(key_at, 10'000) << c.name;
        EXPECT_LE(key_at, 10'050) << c.name << ": at the key, or when the pass's own pause ends";
        EXPECT_LE(p.keys.waits, 5 * 10 + 4) << c.name << ": wake-ups in 10 s";
        EXPECT_LE(passes, 5 * 10 + 4) << c.name;
    }
}

TEST(InputLoop, ALookWaitsBrieflyAtFirstAndLongerOnlyWhileTheScreenStandsStill) {
    Program p;
    p.keys.end_at(100'000);
    p.screen.draw(true);
    EXPECT_EQ(p.loop.look(milliseconds(10)), Wait::Timeout);
    EXPECT_EQ(p.now(), 10) << "the screen has just changed";
    EXPECT_EQ(p.loop.look(milliseconds(10)), Wait::Timeout);
    EXPECT_EQ(p.now(), 20) << "one look without a key is no still screen yet";
    EXPECT_EQ(p.loop.look(milliseconds(10)), Wait::Timeout);
    EXPECT_EQ(p.now(), 270);
    p.screen.draw(true);
    EXPECT_EQ(p.loop.look(milliseconds(10)), Wait::Timeout);
    EXPECT_EQ(p.now(), 280) << "something new was drawn";
    p.loop.pause(milliseconds(40));
    EXPECT_EQ(p.now(), 320) << "a pause after a look that saw a change keeps its length";
}

// Keys typed during a pause are read as they came: an Esc and a key 150 ms
// later are two keys, though the program looks at them only afterwards.
TEST(InputLoop, KeysTypedDuringAPauseAreReadByWhenTheyCame) {
    struct Case {
        const char* name;
        std::vector<std::pair<long long, std::string>> typed;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"Esc, then P 150 ms later", {{100, "\x1b"}, {250, "P"}}, {27, 'P'}},
        {"an arrow in two pieces 10 ms apart", {{100, "\x1b["}, {110, "A"}}, {224, 72}},
        {"Esc and q together are Alt+q: nothing", {{100, "\x1bq"}, {400, "x"}}, {'x'}},
        {"1, Esc, 4, Enter, 150 ms apart", {{100, "1"}, {250, "\x1b"}, {400, "4"}, {550, "\r"}}, {'1', 27, '4', 13}},
    };
    for (const Case& c : cases) {
        Program p;
        for (const auto& [at, bytes] : c.typed) p.keys.type(at, bytes);
        p.keys.end_at(5000);
        p.loop.pause(milliseconds(1000));
        std::vector<int> codes;
        while (p.loop.look(milliseconds(10)) == Wait::Key) codes.push_back(p.loop.take_code());
        EXPECT_EQ(codes, c.codes) << c.name;
    }
}

TEST(InputLoop, AToneHoldsItsLengthExactlyAndReadsKeysMeanwhile) {
    Program p;
    p.keys.type(100, "xy");
    p.keys.end_at(5000);
    p.loop.hold(milliseconds(300));
    EXPECT_EQ(p.now(), 300);
    EXPECT_EQ(p.loop.core().held(), 2u);
}

TEST(InputLoop, APauseOrAToneAtTheEndOfInputStillTakesItsTime) {
    Program p;
    p.keys.end_at(0);
    p.loop.pause(milliseconds(500));
    EXPECT_EQ(p.now(), 500);
    p.loop.hold(milliseconds(200));
    EXPECT_EQ(p.now(), 700);
    EXPECT_EQ(p.loop.look(milliseconds(10)), Wait::End);
    EXPECT_EQ(p.loop.wait_code(), Wait::End);
}

// Records what the echo is told.
class Echo : public console::WordEcho {
public:
    void begin(const LineEditor&) override { said.push_back("begin"); }
    void edited(const LineEditor& line, const LineEditor::Edit& e) override {
        said.push_back(line.stored() + (e.from == LineEditor::kNoCell ? "" : " from " + std::to_string(e.from)));
    }
    void end(const LineEditor& line, bool taken) override {
        said.push_back(std::string(taken ? "taken " : "given up ") + line.stored());
    }
    std::vector<std::string> said;
};

TEST(InputLoop, AWordReadEditsEchoesOnlyChangesAndEndsAtEnterTheEndOrCtrlD) {
    struct Case {
        const char* name;
        std::vector<std::pair<long long, std::string>> typed;
        long long end_ms;
        bool taken;
        std::string word;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"a word with a typo", {{0, "ab\x7f" "c\r"}}, 1000, true, "ac",
         {"begin", "a from 0", "ab from 1", "a from 1", "ac from 1", "taken ac"}},
        {"keys that change nothing say nothing", {{0, "a\x1b[C\x1bOP\x01\r"}}, 1000, true, "a",
         {"begin", "a from 0", "taken a"}},
        {"a last line without its Enter is still a word", {{0, "xy"}}, 100, true, "xy",
         {"begin", "x from 0", "xy from 1", "taken xy"}},
        {"the end of input on an empty line", {}, 100, false, "", {"begin", "given up "}},
        {"Ctrl+D on an empty line", {{0, "\x04"}}, 1000, false, "", {"begin", "given up "}},
        {"Esc typed a while after clears the line", {{0, "1"}, {150, "\x1b"}, {300, "4\r"}}, 1000, true, "4",
         {"begin", "1 from 0", " from 0", "4 from 0", "taken 4"}},
    };
    for (const Case& c : cases) {
        Program p;
        for (const auto& [at, bytes] : c.typed) p.keys.type(at, bytes);
        p.keys.end_at(c.end_ms);
        Echo echo;
        std::string word = "before";
        EXPECT_EQ(p.loop.read_word(word, &echo), c.taken) << c.name;
        EXPECT_EQ(word, c.taken ? c.word : "before") << c.name << ": a word given up leaves the old one";
        EXPECT_EQ(echo.said, c.said) << c.name;
    }
}

// What is held is bounded: a flood keeps the first keys up to the bound and
// drops the rest, whether it comes while the program pauses, plays a tone or
// takes each key at once; a paste into a word read, which takes keys as fast
// as they come, is kept whole, however long.
TEST(InputLoop, AFloodIsDroppedPastTheBoundOnAnyScreenAndAPasteIntoAWordReadIsKept) {
    struct Case {
        const char* name;
        void (*during)(InputLoop&);  // from the start, until the program looks for keys
        long long until_ms;          // when that ends
    };
    const Case cases[] = {
        {"during a pause", [](InputLoop& loop) { loop.pause(milliseconds(2000)); }, 2000},
        {"during a tone", [](InputLoop& loop) { loop.hold(milliseconds(2000)); }, 2000},
        {"while the program takes each key at once", [](InputLoop&) {}, 0},
    };
    for (const Case& c : cases) {
        Program p;
        p.keys.type(100, std::string(20'000, 'f'));
        p.keys.type(3000, "q");
        p.keys.end_at(5000);
        c.during(p.loop);
        EXPECT_EQ(p.now(), c.until_ms) << c.name;
        if (c.until_ms > 0) {
            EXPECT_EQ(p.loop.core().held(), InputCore::kMaxHeld) << c.name;
        }
        std::vector<int> codes;
        for (Wait w; (w = p.loop.look(milliseconds(10))) != Wait::End;)
            if (w == Wait::Key) codes.push_back(p.loop.take_code());
        std::vector<int> expected(InputCore::kMaxHeld, 'f');
        expected.push_back('q');
        EXPECT_EQ(codes, expected) << c.name;
    }

    Program p;
    std::string paste;
    for (int i = 0; i < 4000; ++i) paste += static_cast<char>('a' + i % 26);
    p.keys.type(100, paste + "\r" + std::string(20'000, 'x') + "\r");
    p.keys.end_at(5000);
    std::string word;
    ASSERT_TRUE(p.loop.read_word(word, nullptr));
    EXPECT_EQ(word, paste);
    ASSERT_TRUE(p.loop.read_word(word, nullptr));
    EXPECT_EQ(word, std::string(console::kMaxLineBytes, 'x')) << "the line's own cap, and no key lost before it";
}

// A word read takes whole keys; a key read's pending second code stays for
// the next key read, and the LF of a CR LF after the word is no key.
TEST(InputLoop, AWordReadLeavesASecondCodeAndTheRestOfALineForKeyReads) {
    Program p;
    p.keys.type(0, "\x1b[Bname\r\nq");
    p.keys.end_at(1000);
    EXPECT_EQ(p.key(), 224);
    std::string word;
    ASSERT_TRUE(p.loop.read_word(word, nullptr));
    EXPECT_EQ(word, "name");
    EXPECT_EQ(p.key(), 80);
    EXPECT_EQ(p.key(), 'q');
}

}  // namespace
