// Long random streams of keys and words played to the whole program: whatever
// comes, it never crashes, never stops reading while input remains, and ends
// with status 0 in one of its four ways. Under the sanitizer build the same
// runs also catch any access outside the game's arrays.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "console/screen_test.h"
#include "game.h"
#include "support.h"

using console::script::Event;
using console::script::Result;

namespace {

// A keyboard and a player picked at random, with the moves and the fight
// words common enough to carry the game deep into the maze.
class RandomPlayer {
public:
    explicit RandomPlayer(unsigned seed) : rng_(seed) {}

    std::string script() {
        std::string out;
        const int tokens = 800 + pick(1200);
        for (int i = 0; i < tokens; ++i) out += token();
        // Input may end in the middle of an arrow's sequence as well.
        if (pick(4) == 0) out += pick(2) == 0 ? "\x1b" : "\x1b[";
        return out;
    }

private:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    std::string token() {
        static const char* const kArrows[] = {"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D",
                                              "\x1bOA", "\x1bOB", "\x1bOC", "\x1bOD"};
        static const char kMoves[] = "HPKM";
        const int roll = pick(100);
        if (roll < 25) return kArrows[pick(8)];
        if (roll < 50) return std::string(1, kMoves[pick(4)]);
        if (roll < 62) return "\r";
        if (roll < 70) return std::string(1, letter());
        if (roll < 85) return fight_words();
        if (roll < 90) return name();
        if (roll < 93) return "{idle " + std::to_string(pick(20001)) + "}";
        if (roll < 95) return "\n";
        if (roll < 97) return " ";
        if (roll < 98) return "{esc}";
        return std::to_string(pick(10));  // a digit typed as a key
    }

    char letter() {
        const int n = pick(52);
        return static_cast<char>(n < 26 ? 'a' + n : 'A' + n - 26);
    }

    // One to three words from "1" to "4", and now and then another word.
    std::string fight_words() {
        std::string line;
        const int words = 1 + pick(3);
        for (int w = 0; w < words; ++w) {
            if (w > 0) line += ' ';
            line += pick(10) == 0 ? name_word() : std::string(1, static_cast<char>('1' + pick(4)));
        }
        return line + "\n";
    }

    std::string name_word() {
        std::string word;
        const int length = 1 + pick(8);
        for (int i = 0; i < length; ++i) word += letter();
        return word;
    }

    std::string name() { return name_word() + "\n"; }

    std::mt19937 rng_;
};

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// How a run ended; empty when it ended in none of the program's ways.
std::string ending(const Result& r) {
    if (r.end_of_input) return "end of input";
    const std::string last = r.screen();
    if (ends_with(last, "\n Wyszedles z gry.")) return "WYJSCIE";
    if (ends_with(last, "\n      Niestety zginales..\n")) return "death in a trap";
    if (ends_with(last, " Punktow!\n")) return "finish";
    return "";
}

bool wrote(const Result& r, const std::string& text) {
    for (const Event& e : r.events)
        if (e.kind == Event::Kind::Text && e.text.find(text) != std::string::npos) return true;
    return false;
}

std::string hang_reason(const Result& r) {
    for (const Event& e : r.events)
        if (e.kind == Event::Kind::Hang) return "(" + e.text + ")";
    return "";
}

// The seeds run in blocks, so that the test command can run them side by side.
constexpr unsigned kBlocks = 8;
constexpr unsigned kSeedsPerBlock = 25;

class Soak : public ::testing::TestWithParam<unsigned> {};

TEST_P(Soak, RandomKeysAndWordsAlwaysEndCleanly) {
    std::map<std::string, int> endings;
    int fights = 0, bosses = 0;
    std::size_t bytes = 0;
    for (unsigned seed = GetParam() * kSeedsPerBlock + 1; seed <= (GetParam() + 1) * kSeedsPerBlock; ++seed) {
        const std::string script = RandomPlayer(seed).script();
        bytes += script.size();
        console::script::Options options;
        options.input = script;
        options.start_time = 1'700'000'000 + seed;
        const Result r = console::script::run(&krosmadel_main, options);
        const std::string how = ending(r);
        ASSERT_TRUE(support::ended_cleanly(r) && !how.empty())
            << "seed " << seed << ": exited " << r.exited << " status " << r.status << " signal " << r.signal
            << " timed out " << r.timed_out << " hung " << r.hung << " " << hang_reason(r)
            << "\nscript (RandomPlayer(seed).script() gives it again): "
            << console::script::screen_test_detail::visible(script) << "\nlast screen:\n" << r.screen();
        ++endings[how];
        if (wrote(r, "Rozpoczynasz walke.")) ++fights;
        if (wrote(r, "Gratulacje, wygrales walke z BOSSEM!")) ++bosses;
    }
    // The streams must carry the game into the maze, or the soak proves little.
    EXPECT_GT(fights, 0);
    std::printf("%zu bytes; endings:", bytes);
    for (const auto& [how, n] : endings) std::printf(" %s %d,", how.c_str(), n);
    std::printf(" runs with a fight %d, beating the boss %d\n", fights, bosses);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Range(0u, kBlocks));

}  // namespace
