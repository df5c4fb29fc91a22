// krosmadel with a sound device that never comes back (a stand-in for ALSA's
// library that the test controls): the start jingle holds the game no longer
// than its tones' length and a small margin, the game goes on silently with
// every wait kept, keys act in the maze, and Ctrl+C still ends it with the
// terminal restored.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "pty_session.h"

namespace {

using e2e::PtySession;
namespace keys = e2e::keys;
using Clock = std::chrono::steady_clock;

long long ms_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// From the name's Enter to the first room: the name's line 2000 ms, the
// entrance's animation 3400 ms, a pause of 200 ms, and the start jingle's
// eight tones, 3200 ms.
constexpr int kToFirstRoomMs = 8800;
// What each tone may take beyond its length (the README's 100 ms).
constexpr int kTonesMarginMs = 8 * 100;
// Only a hang goes past this.
constexpr int kSlackMs = 4000;

const std::string kStubLibrary = std::string(STUB_ALSA_DIR) + "/libasound.so.2";

bool maps_library(pid_t pid, const std::string& path) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::stringstream maps;
    maps << in.rdbuf();
    return maps.str().find(path) != std::string::npos;
}

struct StuckDevice {
    const char* name;
    const char* mode;  // STUB_ALSA
};

void PrintTo(const StuckDevice& device, std::ostream* os) { *os << device.mode; }

class StuckSoundDevice : public testing::TestWithParam<StuckDevice> {};

TEST_P(StuckSoundDevice, TheGameGoesOnSilentlyWithEveryWaitKept) {
    e2e::SessionOptions options;
    options.env = {"LD_LIBRARY_PATH=" STUB_ALSA_DIR, std::string("STUB_ALSA=") + GetParam().mode};
    PtySession s({KROSMADEL_BIN}, options);
    ASSERT_TRUE(s.wait_for_text("START OPCJE AUTORZY WYJSCIE")) << s.screen();
    s.wait_stable();
    s.send("\r\r");
    ASSERT_TRUE(s.wait_for_text("Podaj nazwe postaci")) << s.screen();
    s.send("Ala");
    ASSERT_TRUE(s.wait_for_text("postaci: Ala")) << s.screen();

    const auto enter = Clock::now();
    s.send(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text("Apteczki:", kToFirstRoomMs + kTonesMarginMs + kSlackMs))
        << "held by the sound device\n" << s.screen();
    EXPECT_GE(ms_since(enter), kToFirstRoomMs) << "a wait was cut short";
    EXPECT_TRUE(maps_library(s.pid(), kStubLibrary)) << "the stand-in was the sound library";

    // The player's mark in the map's top left room, (1,1); Right walks to
    // (1,4), three columns on.
    s.wait_stable(200);
    EXPECT_EQ(s.cell(3, 5).text, "*") << s.screen();
    s.send(keys::kRight);
    EXPECT_TRUE(s.wait_for([&] { return s.cell(3, 8).text == "*"; }, 3000)) << s.screen();
    EXPECT_EQ(s.cell(3, 5).text, " ") << s.screen();

    s.send(keys::kCtrlC);
    ASSERT_TRUE(s.wait_exit(2000)) << s.screen();
    EXPECT_EQ(s.exit_status().signal, SIGINT);
    EXPECT_TRUE(e2e::same_modes(s.modes(), s.initial_modes())) << e2e::describe_modes(s.modes());
    EXPECT_TRUE(s.pen_foreground().is_default()) << s.pen_foreground().describe();
    EXPECT_TRUE(s.cursor_visible());
}

INSTANTIATE_TEST_SUITE_P(KrosmadelE2E, StuckSoundDevice,
                         testing::Values(StuckDevice{"WritesStall", "stalled-write"},
                                         StuckDevice{"OpenBlocks", "blocked-open"}),
                         [](const testing::TestParamInfo<StuckDevice>& info) { return std::string(info.param.name); });

}  // namespace
