// Long random streams of keys and words played to the whole program: whatever
// comes, it never crashes, never stops reading while input remains, and ends
// with status 0 in one of its three ways. Under the sanitizer build the same
// runs also catch any cell read or written outside a map's grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "console/script.h"
#include "console/soak.h"
#include "loop.h"
#include "screen.h"

using console::script::Result;
namespace soak = console::script::soak;

namespace {

// A player picked at random. Walking keys come in runs, so that the hero
// crosses the town and reaches its doors, and Enter and the arrows are common
// enough to carry him through the menus, the hero's creation, the talks, the
// shops and the fights.
class RandomPlayer : public soak::RandomKeys {
public:
    using RandomKeys::RandomKeys;

    // A token every 120 ms, as a fast typist: the console keeps at most 32
    // keys typed ahead, and drops what comes beyond them while the game
    // pauses, so a stream typed in bursts would mostly be dropped.
    std::string script() {
        return stream(600, 900, [this] { return token() + "{idle 120}"; });
    }

private:
    std::string token() {
        static const char kWalk[] = "wasd";
        static const char kArrowLetters[] = "HPKM";
        const int roll = pick(100);
        if (roll < 40) {
            const char key = kWalk[pick(4)];
            const int longest = pick(4) == 0 ? 30 : 6;
            return std::string(1 + pick(longest), key);
        }
        if (roll < 55) return "\r";
        if (roll < 65) return arrow();
        if (roll < 77) return std::string(1, kArrowLetters[pick(4)]);
        if (roll < 82) return std::string(1, letter());
        if (roll < 85) return std::to_string(pick(10));
        if (roll < 91) return word() + "\n";  // a nickname, wherever it lands
        if (roll < 94) return "{idle " + std::to_string(pick(3001)) + "}";
        if (roll < 96) return "\n";
        if (roll < 98) return " ";
        return "{esc}";
    }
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
        if (soak::wrote(r, text)) return true;
    return false;
}

// The seeds run in blocks, so that the test command can run them side by side.
constexpr unsigned kBlocks = 8;
constexpr unsigned kSeedsPerBlock = 25;

class VellorstrandSoak : public ::testing::TestWithParam<unsigned> {};

TEST_P(VellorstrandSoak, RandomKeysAndWordsAlwaysEndCleanly) {
    std::map<std::string, int> endings;
    std::map<std::string, int> reaches;
    std::size_t bytes = 0;
    for (unsigned seed = GetParam() * kSeedsPerBlock + 1; seed <= (GetParam() + 1) * kSeedsPerBlock; ++seed) {
        const std::string script = RandomPlayer(seed).script();
        bytes += script.size();
        const Result r = soak::play(&vellorstrand_main, seed, script);
        const std::string how = ending(r);
        ASSERT_TRUE(soak::ended_cleanly(r, how, seed, script));
        // The nickname is the player's word wherever the game shows it
        // (Samson's lines, say): its width is his, as the echo's is.
        std::size_t longest_word = 0;
        for (const console::script::Event& e : r.events)
            if (e.kind == console::script::Event::Kind::LineRead) longest_word = std::max(longest_word, e.text.size());
        console::ScreenSize window = kLargestScreen;
        window.columns += static_cast<int>(longest_word);
        EXPECT_TRUE(soak::screens_fit(r, window, seed));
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

INSTANTIATE_TEST_SUITE_P(Seeds, VellorstrandSoak, ::testing::Range(0u, kBlocks));

}  // namespace
