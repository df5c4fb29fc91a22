// Long random streams of keys and words played to the whole program: whatever
// comes, it never crashes, never stops reading while input remains, and ends
// with status 0 in one of its four ways. Under the sanitizer build the same
// runs also catch any access outside the game's arrays.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "console/script.h"
#include "console/soak.h"
#include "game.h"

using console::script::Result;
namespace soak = console::script::soak;

namespace {

// A player picked at random, with the moves and the fight words common
// enough to carry the game deep into the maze.
class RandomPlayer : public soak::RandomKeys {
public:
    using RandomKeys::RandomKeys;

    std::string script() {
        return stream(800, 1200, [this] { return token(); });
    }

private:
    std::string token() {
        static const char kMoves[] = "HPKM";
        const int roll = pick(100);
        if (roll < 25) return arrow();
        if (roll < 50) return std::string(1, kMoves[pick(4)]);
        if (roll < 62) return "\r";
        if (roll < 70) return std::string(1, letter());
        if (roll < 85) return fight_words();
        if (roll < 90) return word() + "\n";  // a name
        if (roll < 93) return "{idle " + std::to_string(pick(20001)) + "}";
        if (roll < 95) return "\n";
        if (roll < 97) return " ";
        if (roll < 98) return "{esc}";
        return std::to_string(pick(10));  // a digit typed as a key
    }

    // One to three words from "1" to "4", and now and then another word.
    std::string fight_words() {
        std::string line;
        const int words = 1 + pick(3);
        for (int w = 0; w < words; ++w) {
            if (w > 0) line += ' ';
            line += pick(10) == 0 ? word() : std::string(1, static_cast<char>('1' + pick(4)));
        }
        return line + "\n";
    }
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

// The seeds run in blocks, so that the test command can run them side by side.
constexpr unsigned kBlocks = 8;
constexpr unsigned kSeedsPerBlock = 25;

class KrosmadelSoak : public ::testing::TestWithParam<unsigned> {};

TEST_P(KrosmadelSoak, RandomKeysAndWordsAlwaysEndCleanly) {
    std::map<std::string, int> endings;
    int fights = 0, bosses = 0;
    std::size_t bytes = 0;
    for (unsigned seed = GetParam() * kSeedsPerBlock + 1; seed <= (GetParam() + 1) * kSeedsPerBlock; ++seed) {
        const std::string script = RandomPlayer(seed).script();
        bytes += script.size();
        const Result r = soak::play(&krosmadel_main, seed, script);
        const std::string how = ending(r);
        ASSERT_TRUE(soak::ended_cleanly(r, how, seed, script));
        EXPECT_TRUE(soak::screens_fit(r, kLargestScreen, seed));
        ++endings[how];
        if (soak::wrote(r, "Rozpoczynasz walke.")) ++fights;
        if (soak::wrote(r, "Gratulacje, wygrales walke z BOSSEM!")) ++bosses;
    }
    // The streams must carry the game into the maze, or the soak proves little.
    EXPECT_GT(fights, 0);
    std::printf("%zu bytes; endings:", bytes);
    for (const auto& [how, n] : endings) std::printf(" %s %d,", how.c_str(), n);
    std::printf(" runs with a fight %d, beating the boss %d\n", fights, bosses);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KrosmadelSoak, ::testing::Range(0u, kBlocks));

}  // namespace
