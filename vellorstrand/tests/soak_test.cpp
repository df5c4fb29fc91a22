// Long random streams of keys and words played to the whole program: whatever
// comes, it never crashes, never stops reading while input remains, and ends
// with status 0 in one of its three ways. Under the sanitizer build the same
// runs also catch any cell read or written outside a map's grid.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "console/screen_test.h"
#include "console/script.h"
#include "loop.h"

using console::script::Event;
using console::script::Result;

namespace {

// A keyboard and a player picked at random. Walking keys come in runs, so
// that the hero crosses the town and reaches its doors, and Enter and the
// arrows are common enough to carry him through the menus, the hero's
// creation, the talks, the shops and the fights.
class RandomPlayer {
public:
    explicit RandomPlayer(unsigned seed) : rng_(seed) {}

    std::string script() {
        std::string out;
        const int tokens = 600 + pick(900);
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
        static const char kWalk[] = "wasd";
        static const char kArrowLetters[] = "HPKM";
        const int roll = pick(100);
        if (roll < 40) return std::string(1 + pick(pick(4) == 0 ? 30 : 6), kWalk[pick(4)]);
        if (roll < 55) return "\r";
        if (roll < 65) return kArrows[pick(8)];
        if (roll < 77) return std::string(1, kArrowLetters[pick(4)]);
        if (roll < 82) return std::string(1, letter());
        if (roll < 85) return std::to_string(pick(10));
        if (roll < 91) return word() + "\n";  // a nickname, wherever it lands
        if (roll < 94) return "{idle " + std::to_string(pick(3001)) + "}";
        if (roll < 96) return "\n";
        if (roll < 98) return " ";
        return "{esc}";
    }

    char letter() {
        const int n = pick(52);
        return static_cast<char>(n < 26 ? 'a' + n : 'A' + n - 26);
    }

    std::string word() {
        std::string out;
        const int length = 1 + pick(8);
        for (int i = 0; i < length; ++i) out += letter();
        return out;
    }

    std::mt19937 rng_;
};

std::string fixture(const char* name) { return console::script::read_file(std::string(FIXTURE_DIR "/") + name); }

// How a run ended; empty when it ended in none of the program's ways.
std::string ending(const Result& r) {
    if (r.end_of_input) return "end of input";
    if (r.screen() == fixture("menu_main_5.txt")) return "WYJSCIE";
    const std::vector<std::string> screens = r.screens();
    if (screens.size() >= 2 && screens[screens.size() - 2] == fixture("ending_credits.txt") && screens.back().empty())
        return "the end screens";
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

// Where a run got to, by what it showed.
struct Reach {
    const char* what;
    std::vector<const char*> any_of;  // texts of which one was written
};
const Reach kReaches[] = {
    {"world", {"Mikstury zdrowia: "}},  // the status lines under every map
    {"town", {"\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB"}},  // the town's and the forest's frame
    {"talk", {"Samson: -Witaj!", "Kowal Jack: -Witaj!", "Kupiec: -Witaj!", "Nazwa: "}},
    {"shop", {"> ZBROJE     BRONIE", "ZBROJE   > BRONIE", "> BRONIE     MIKSTURY", "BRONIE   > MIKSTURY",
              "          > Luki"}},
    {"fight", {"Moje statystyki:"}},
};

bool reached(const Result& r, const Reach& reach) {
    for (const char* text : reach.any_of)
        if (wrote(r, text)) return true;
    return false;
}

// The seeds run in blocks, so that the test command can run them side by side.
constexpr unsigned kBlocks = 8;
constexpr unsigned kSeedsPerBlock = 25;

class Soak : public ::testing::TestWithParam<unsigned> {};

TEST_P(Soak, RandomKeysAndWordsAlwaysEndCleanly) {
    std::map<std::string, int> endings;
    std::map<std::string, int> reaches;
    std::size_t bytes = 0;
    for (unsigned seed = GetParam() * kSeedsPerBlock + 1; seed <= (GetParam() + 1) * kSeedsPerBlock; ++seed) {
        const std::string script = RandomPlayer(seed).script();
        bytes += script.size();
        console::script::Options options;
        options.input = script;
        options.start_time = 1'700'000'000 + seed;
        const Result r = console::script::run(&vellorstrand_main, options);
        const std::string how = ending(r);
        ASSERT_TRUE(r.exited && r.status == 0 && r.signal == 0 && !r.hung && !r.timed_out && !how.empty())
            << "seed " << seed << ": exited " << r.exited << " status " << r.status << " signal " << r.signal
            << " timed out " << r.timed_out << " hung " << r.hung << " " << hang_reason(r)
            << "\nscript (RandomPlayer(seed).script() gives it again): "
            << console::script::screen_test_detail::visible(script) << "\nlast screen:\n" << r.screen();
        ++endings[how];
        for (const Reach& reach : kReaches)
            if (reached(r, reach)) ++reaches[reach.what];
    }
    // The streams must carry the game into the world, its shops and its
    // fights, or the soak proves little.
    for (const char* place : {"world", "town", "shop", "fight"}) EXPECT_GT(reaches[place], 0) << place;
    std::printf("%zu bytes; endings:", bytes);
    for (const auto& [how, n] : endings) std::printf(" %s %d,", how.c_str(), n);
    std::printf(" runs reaching:");
    for (const Reach& reach : kReaches) std::printf(" %s %d,", reach.what, reaches[reach.what]);
    std::printf("\n");
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Range(0u, kBlocks));

}  // namespace
