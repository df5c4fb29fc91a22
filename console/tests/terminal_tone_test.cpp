// Tones: the samples made for a tone, and the time a tone takes with no
// sound device to play it on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "terminal.h"
#include "terminal_test_util.h"

namespace {

using console::terminal::kSampleRate;
using console::terminal::synthesize_tone;
using console::terminal::TonePlayer;
using terminal_test::Clock;
using terminal_test::ms_since;

// Sign changes, ignoring samples that are exactly zero.
int zero_crossings(const std::vector<int16_t>& samples) {
    int crossings = 0;
    int last_sign = 0;
    for (int16_t s : samples) {
        const int sign = (s > 0) - (s < 0);
        if (sign == 0) continue;
        if (last_sign != 0 && sign != last_sign) ++crossings;
        last_sign = sign;
    }
    return crossings;
}

TEST(ToneSynthesis, SamplesHaveTheTonesLengthAndFrequency) {
    struct Case {
        int hz;
        int ms;
    };
    for (const Case c : {Case{440, 1000}, Case{1000, 250}, Case{200, 120}, Case{523, 300},
                         Case{5000, 50}, Case{2000, 1}}) {
        const std::vector<int16_t> s = synthesize_tone(c.hz, c.ms);
        ASSERT_EQ(s.size(), static_cast<size_t>(kSampleRate) * c.ms / 1000) << c.hz << " Hz";
        const int expected = 2 * c.hz * c.ms / 1000;  // two crossings per period
        EXPECT_NEAR(zero_crossings(s), expected, 2) << c.hz << " Hz, " << c.ms << " ms";
        const int peak = std::abs(*std::max_element(s.begin(), s.end(), [](int16_t a, int16_t b) {
            return std::abs(a) < std::abs(b);
        }));
        if (c.ms >= 50) {
            EXPECT_GT(peak, 8000) << "audible";
        }
        EXPECT_LT(peak, 12000) << "with headroom";
        EXPECT_LT(std::abs(s.front()), 200) << "starts without a click";
        EXPECT_LT(std::abs(s.back()), 200) << "stops without a click";
    }
}

TEST(ToneSynthesis, NoSamplesForNoTime) {
    EXPECT_TRUE(synthesize_tone(440, 0).empty());
    EXPECT_TRUE(synthesize_tone(440, -5).empty());
}

TEST(TonePlayer, WithoutADeviceATonesIsASilentWaitOfItsLength) {
    const auto start = Clock::now();
    TonePlayer player("no_such_sound_device");
    EXPECT_FALSE(player.available());
    EXPECT_LT(ms_since(start), 3000) << "a missing device is found out, not waited for";

    for (int ms : {150, 40}) {
        const auto t0 = Clock::now();
        player.play(440, ms);
        const long long took = ms_since(t0);
        EXPECT_GE(took, ms);
        EXPECT_LT(took, ms + 2000) << "a wait of its length, not more";
    }
}

TEST(TonePlayer, ATooLowOrTooHighToneIsAPauseOfItsLength) {
    TonePlayer player("no_such_sound_device");
    for (int hz : {0, -1, 30000}) {
        const auto t0 = Clock::now();
        player.play(hz, 60);
        const long long took = ms_since(t0);
        EXPECT_GE(took, 60) << hz;
        EXPECT_LT(took, 2060) << hz << ": a wait of its length, not more";
    }
}

TEST(TonePlayer, TheDefaultDeviceTakesTheTonesTimeWhetherOrNotItPlays) {
    TonePlayer player;
    const auto t0 = Clock::now();
    player.play(880, 120);
    const long long took = ms_since(t0);
    EXPECT_GE(took, 120);
    EXPECT_LT(took, 120 + 2000) << (player.available() ? "played" : "silent");
}

}  // namespace
