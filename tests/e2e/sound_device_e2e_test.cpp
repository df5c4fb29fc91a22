// krosmadel with a sound device the test controls (a stand-in for ALSA's
// library): one that never comes back holds the start jingle no longer than
// its tones' length and a small margin, and the game goes on silently with
// every wait kept, keys act in the maze, and Ctrl+C still ends it with the
// terminal restored; one that plays loses no tone of a tune that a stop cut;
// and a command the library starts blocks no signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// From the title to a name typed at krosmadel's prompt; its Enter is the
// caller's to send.
void type_a_name(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("START OPCJE AUTORZY WYJSCIE")) << s.screen();
    s.wait_stable();
    s.send("\r\r");
    ASSERT_TRUE(s.wait_for_text("Podaj nazwe postaci")) << s.screen();
    s.send("Ala");
    ASSERT_TRUE(s.wait_for_text("postaci: Ala")) << s.screen();
}

// From the name's Enter to the start jingle: the name's line 2000 ms, the
// entrance's animation 3400 ms and a pause of 200 ms.
constexpr int kToJingleMs = 5600;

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
    type_a_name(s);
    if (HasFatalFailure()) return;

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

// A file of the test's own, gone with it.
class TempFile {
public:
    TempFile() {
        char name[] = "/tmp/stub_alsa_log_XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0) ::close(fd);
        path_ = name;
    }
    ~TempFile() { ::unlink(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The samples of each write the stand-in logged as `what` ("begin" or
// "played"), in order.
std::vector<long> logged(const std::string& path, const std::string& what) {
    std::ifstream in(path);
    std::vector<long> samples;
    std::string word;
    for (long n; in >> word >> n;)
        if (word == what) samples.push_back(n);
    return samples;
}


struct StopCase {
    const char* name;
    bool by_ctrl_z;  // Ctrl+Z and `fg` under a shell; otherwise kill -STOP and -CONT
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopDuringATune : public testing::TestWithParam<StopCase> {};

// The program stopped for 3 s in the middle of the start jingle, while the
// device plays its second tone: time spent stopped is not the device's, so
// the device is kept, and once the program is continued every tone of the
// jingle reaches it, in order, whole.
TEST_P(StopDuringATune, EveryToneReachesTheDeviceAfterTheContinue) {
    TempFile log;
    e2e::SessionOptions options;
    options.env = {"LD_LIBRARY_PATH=" STUB_ALSA_DIR, "STUB_ALSA=plays", "STUB_ALSA_LOG=" + log.path()};
    options.job_control = GetParam().by_ctrl_z;
    PtySession s({KROSMADEL_BIN}, options);
    type_a_name(s);
    if (HasFatalFailure()) return;
    s.send(keys::kEnter);

    ASSERT_TRUE(s.wait_for([&] { return logged(log.path(), "begin").size() >= 2; }, kToJingleMs + kSlackMs))
        << "the jingle's second tone was never written";
    if (GetParam().by_ctrl_z)
        s.send(keys::kCtrlZ);
    else
        ::kill(s.pid(), SIGSTOP);
    ASSERT_TRUE(s.wait_for([&] { return s.state() == 'T'; }, kSlackMs)) << "stopped";
    std::this_thread::sleep_for(std::chrono::seconds(3));
    if (GetParam().by_ctrl_z)
        s.foreground_job();
    else
        ::kill(s.pid(), SIGCONT);

    // Eight tones: three of 200 ms, one of 1000 ms, three of 200 ms, one of
    // 1000 ms, at 44100 samples a second.
    const std::vector<long> jingle = {8820, 8820, 8820, 44100, 8820, 8820, 8820, 44100};
    EXPECT_TRUE(s.wait_for([&] { return logged(log.path(), "played").size() >= jingle.size(); }, 3200 + kSlackMs))
        << "tones were lost: " << logged(log.path(), "played").size() << " played";
    EXPECT_EQ(logged(log.path(), "played"), jingle);
    ASSERT_TRUE(s.wait_for_text("Apteczki:", kSlackMs)) << s.screen();

    s.send(keys::kCtrlC);
    ASSERT_TRUE(s.wait_exit(kSlackMs)) << s.screen();
    EXPECT_EQ(s.exit_status().signal, SIGINT);
    EXPECT_TRUE(e2e::same_modes(s.modes(), s.initial_modes())) << e2e::describe_modes(s.modes());
}

INSTANTIATE_TEST_SUITE_P(KrosmadelE2E, StopDuringATune,
                         testing::Values(StopCase{"KillStop", false}, StopCase{"CtrlZAndFg", true}),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// A command the sound library starts (ALSA's `file "|command"` output runs
// it through popen, from the thread that opens the device) begins with no
// signal blocked but SIGCONT (which changes nothing for it), so that SIGTERM
// ends it as it ends any command.
TEST(KrosmadelE2E, ACommandTheSoundLibraryStartsEndsBySigterm) {
    e2e::SessionOptions options;
    options.env = {"LD_LIBRARY_PATH=" STUB_ALSA_DIR, "STUB_ALSA=spawns", "STUB_ALSA_COMMAND=exec sleep 60"};
    PtySession s({KROSMADEL_BIN}, options);
    type_a_name(s);
    if (HasFatalFailure()) return;
    s.send(keys::kEnter);

    // The game's one child, once it runs the command (before, it may be
    // popen's child on its way there, every signal blocked for a moment).
    const auto runs_sleep = [](pid_t pid) {
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        return std::getline(comm, name) && name == "sleep";
    };
    pid_t command = 0;
    ASSERT_TRUE(s.wait_for(
        [&] {
            for (pid_t child : e2e::child_processes(s.pid()))
                if (runs_sleep(child)) command = child;
            return command != 0;
        },
        kToJingleMs + kSlackMs))
        << "the device's command was never started";
    const e2e::SignalView view = e2e::signal_view(command);
    ::kill(command, SIGTERM);
    const bool ended = s.wait_for([&] { return e2e::process_state(command) == 'Z' || e2e::process_state(command) == '?'; }, kSlackMs);
    ::kill(command, SIGKILL);
    EXPECT_EQ(view.blocked, 0x20000u) << "SIGCONT (18) alone";
    EXPECT_TRUE(ended) << "SIGTERM did not end the command";

    s.send(keys::kCtrlC);
    ASSERT_TRUE(s.wait_exit(kSlackMs)) << s.screen();
    EXPECT_EQ(s.exit_status().signal, SIGINT);
}

}  // namespace
