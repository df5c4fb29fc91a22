// Tones: the samples made for a tone, and the time a tone takes whatever the
// sound device does: none, one that plays, one that stops taking samples and
// one whose open never returns (stand-ins the tests hold).
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "continued.h"
#include "terminal.h"
#include "terminal_test_util.h"

namespace {

using console::terminal::alsa_device;
using console::terminal::kSampleRate;
using console::terminal::kToneMarginMs;
using console::terminal::SoundDevice;
using console::terminal::synthesize_tone;
using console::terminal::TonePlayer;
using terminal_test::Clock;
using terminal_test::kHangMs;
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

// An upper bound on a time only catches a hang: a busy machine may delay
// the test as much as the player. A wait for what must come ends as soon as
// it comes, so its bound costs nothing and is long.
constexpr long long kSlackMs = 5000;
constexpr int kMustComeMs = 10000;

struct Tone {
    int hz;
    int ms;
};

// krosmadel's start jingle: eight tones with no gap, 3200 ms.
const Tone kJingle[] = {
    {1168, 200}, {1168, 200}, {1168, 200}, {845, 1000}, {997, 200}, {997, 200}, {997, 200}, {775, 1000},
};

bool wait_until(const std::function<bool()>& done, int timeout_ms) {
    const auto start = Clock::now();
    while (!done()) {
        if (ms_since(start) >= timeout_ms) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void expect_tone_takes_its_length(TonePlayer& player, Tone tone) {
    const auto start = Clock::now();
    player.play(tone.hz, tone.ms);
    const long long took = ms_since(start);
    EXPECT_GE(took, tone.ms) << tone.hz << " Hz, " << tone.ms << " ms";
    EXPECT_LT(took, tone.ms + kToneMarginMs + kSlackMs) << tone.hz << " Hz, " << tone.ms << " ms: held";
}

// What a stand-in device was asked, and the test's hold on it. Shared with
// the player's thread, which may outlive the player.
struct DeviceLog {
    enum class Kind {
        Plays,        // takes samples as a device plays them, one after the other
        WriteBlocks,  // the first write is held until released (see hold())
        OpenBlocks,   // the open is held until released
    };
    explicit DeviceLog(Kind k) : kind(k) {}

    void release() {
        const std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    bool wait_for(int timeout_ms, const std::function<bool()>& done) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), done);
    }

    const Kind kind;
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    bool stuck = false;  // a call is held in the device
    int opens = 0;
    int writes = 0;
    int drains = 0;
    int closes = 0;
    long long samples = 0;  // taken
    // The calling thread and its signal mask, at each open and write.
    std::vector<std::thread::id> threads;
    std::vector<sigset_t> masks;
};

class StandInDevice : public SoundDevice {
public:
    explicit StandInDevice(std::shared_ptr<DeviceLog> log) : log_(std::move(log)) {}

    bool open() override {
        std::unique_lock<std::mutex> lock(log_->mutex);
        note_caller();
        ++log_->opens;
        if (log_->kind == DeviceLog::Kind::OpenBlocks) hold(lock);
        return true;
    }
    long write(const int16_t*, std::size_t count) override {
        std::unique_lock<std::mutex> lock(log_->mutex);
        note_caller();
        ++log_->writes;
        if (log_->kind == DeviceLog::Kind::WriteBlocks) {
            hold(lock);
            return static_cast<long>(count);
        }
        // Taken at the sample rate, after what was taken before has played.
        played_until_ = std::max(played_until_, Clock::now()) + std::chrono::microseconds(count * 1000000 / kSampleRate);
        lock.unlock();
        std::this_thread::sleep_until(played_until_);
        lock.lock();
        log_->samples += static_cast<long long>(count);
        log_->changed.notify_all();
        return static_cast<long>(count);
    }
    void drain() override {
        std::unique_lock<std::mutex> lock(log_->mutex);
        ++log_->drains;
        log_->changed.notify_all();
    }
    void close() override {
        std::unique_lock<std::mutex> lock(log_->mutex);
        ++log_->closes;
        log_->changed.notify_all();
    }

private:
    void note_caller() {
        sigset_t mask;
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        log_->masks.push_back(mask);
        log_->threads.push_back(std::this_thread::get_id());
        log_->changed.notify_all();
    }
    // Until released, or at most kHangMs, far past the time the player
    // gives a device: a player that waits for it makes a test fail, not hang.
    void hold(std::unique_lock<std::mutex>& lock) {
        log_->stuck = true;
        log_->changed.notify_all();
        log_->changed.wait_for(lock, std::chrono::milliseconds(kHangMs), [this] { return log_->released; });
        log_->stuck = false;
    }

    std::shared_ptr<DeviceLog> log_;
    Clock::time_point played_until_;
};

TEST(TonePlayer, WithoutADeviceATonesIsASilentWaitOfItsLength) {
    TonePlayer player(alsa_device("no_such_sound_device"));
    for (int ms : {150, 40}) expect_tone_takes_its_length(player, {440, ms});
    EXPECT_TRUE(wait_until([&] { return player.state() == TonePlayer::State::Unavailable; }, kMustComeMs))
        << "a missing device is found out, not waited for";
    expect_tone_takes_its_length(player, {440, 60});
}

TEST(TonePlayer, ATooLowOrTooHighToneIsAPauseOfItsLength) {
    auto log = std::make_shared<DeviceLog>(DeviceLog::Kind::Plays);
    TonePlayer player(std::make_unique<StandInDevice>(log));
    for (int hz : {0, -1, 30000}) expect_tone_takes_its_length(player, {hz, 60});
    const std::lock_guard<std::mutex> lock(log->mutex);
    EXPECT_EQ(log->writes, 0) << "nothing was played";
}

TEST(TonePlayer, TheDefaultDeviceTakesTheTonesTimeWhetherOrNotItPlays) {
    TonePlayer player;
    expect_tone_takes_its_length(player, {880, 120});
}

// A device that plays keeps up with tones handed over back to back: it gets
// every sample of them and is kept, and the caller's waits are the tones'
// lengths, one after the other, without drifting.
TEST(TonePlayer, ADeviceThatPlaysTakesTonesBackToBackAndIsKept) {
    auto log = std::make_shared<DeviceLog>(DeviceLog::Kind::Plays);
    TonePlayer player(std::make_unique<StandInDevice>(log));
    const auto start = Clock::now();
    for (const Tone tone : kJingle) expect_tone_takes_its_length(player, tone);
    const long long took = ms_since(start);
    EXPECT_GE(took, 3200);
    EXPECT_LT(took, 3200 + 8 * kToneMarginMs + kSlackMs);

    // Six tones of 200 ms and two of 1000 ms, 44100 samples a second.
    EXPECT_TRUE(log->wait_for(kMustComeMs, [&] { return log->samples >= 141120; })) << "tones were dropped";
    EXPECT_TRUE(log->wait_for(kMustComeMs, [&] { return log->drains >= 1; })) << "played out once no tone followed";
    EXPECT_EQ(player.state(), TonePlayer::State::Open);
    const std::lock_guard<std::mutex> lock(log->mutex);
    EXPECT_EQ(log->samples, 141120);
    EXPECT_EQ(log->opens, 1);
    EXPECT_EQ(log->closes, 0);
}

// The program's last tone is heard to its end before it ends: the wait for
// it lasts until the device has taken and played out every sample, and no
// longer than its bound when the device never comes back.
TEST(TonePlayer, TheLastToneIsPlayedOutBeforeTheProgramEndsWithinItsBound) {
    auto plays = std::make_shared<DeviceLog>(DeviceLog::Kind::Plays);
    TonePlayer player(std::make_unique<StandInDevice>(plays));
    player.start(440, 300);
    player.play_out(5000);
    {
        const std::lock_guard<std::mutex> lock(plays->mutex);
        EXPECT_EQ(plays->samples, 13230) << "300 ms at 44100 a second, all taken";
        EXPECT_EQ(plays->drains, 1) << "and played out";
    }

    auto stuck = std::make_shared<DeviceLog>(DeviceLog::Kind::WriteBlocks);
    auto stuck_player = std::make_unique<TonePlayer>(std::make_unique<StandInDevice>(stuck));
    stuck_player->start(440, 300);
    ASSERT_TRUE(stuck->wait_for(kMustComeMs, [&] { return stuck->stuck; }));
    const auto start = Clock::now();
    stuck_player->play_out(kToneMarginMs);
    EXPECT_LT(ms_since(start), kToneMarginMs + kSlackMs) << "held by the device";
    stuck_player.reset();
    stuck->release();
}

struct StuckCase {
    const char* what;
    DeviceLog::Kind kind;
    int writes;  // what reached the device in the end
};

// A device that stops taking samples, or whose open never returns, holds no
// tone: every tone is a wait of its length, the device is given up for good
// (later tones never reach it, nor do the ones that waited for it), and the
// player is let go without waiting for it; the device is closed once its
// call comes back.
TEST(TonePlayer, ADeviceThatNeverComesBackHoldsNoToneAndIsGivenUp) {
    const StuckCase cases[] = {
        {"its write blocks", DeviceLog::Kind::WriteBlocks, 1},
        {"its open blocks", DeviceLog::Kind::OpenBlocks, 0},
    };
    for (const StuckCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto log = std::make_shared<DeviceLog>(c.kind);
        auto player = std::make_unique<TonePlayer>(std::make_unique<StandInDevice>(log));
        for (const Tone tone : kJingle) expect_tone_takes_its_length(*player, tone);
        ASSERT_TRUE(log->wait_for(kMustComeMs, [&] { return log->stuck; })) << "the device was reached";
        ASSERT_TRUE(wait_until([&] { return player->state() == TonePlayer::State::GivenUp; }, kMustComeMs));
        for (const Tone tone : {Tone{440, 150}, Tone{880, 40}, Tone{600, 300}})
            expect_tone_takes_its_length(*player, tone);

        const auto start = Clock::now();
        player.reset();
        EXPECT_LT(ms_since(start), kToneMarginMs + kSlackMs) << "the player was let go";

        log->release();
        ASSERT_TRUE(log->wait_for(kMustComeMs, [&] { return log->closes == 1; })) << "closed once its call came back";
        const std::lock_guard<std::mutex> lock(log->mutex);
        EXPECT_EQ(log->opens, 1);
        EXPECT_EQ(log->writes, c.writes);
        EXPECT_EQ(log->drains, 0);
    }
}

struct MaskCase {
    const char* what;
    bool block_all;  // the caller's mask when the first tone comes
};

// The player's thread blocks no signal but SIGCONT, whatever the caller
// blocks, so that a command the sound library starts from it (through
// popen, which takes the calling thread's mask) ends by any signal that
// ends a command; the caller's own mask is left as it was.
TEST(TonePlayer, ThePlayersThreadBlocksOnlySigcontAndLeavesTheCallersMask) {
    const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGPIPE, SIGALRM, SIGUSR1,
                           SIGUSR2, SIGCHLD, SIGTTOU, SIGIO, SIGRTMIN, SIGSEGV, SIGABRT};
    for (const MaskCase c : {MaskCase{"caller blocks nothing", false}, MaskCase{"caller blocks everything", true}}) {
        SCOPED_TRACE(c.what);
        auto log = std::make_shared<DeviceLog>(DeviceLog::Kind::Plays);
        TonePlayer player(std::make_unique<StandInDevice>(log));
        sigset_t callers, old, after;
        c.block_all ? sigfillset(&callers) : sigemptyset(&callers);
        pthread_sigmask(SIG_SETMASK, &callers, &old);
        player.play(440, 50);
        pthread_sigmask(SIG_SETMASK, &old, &after);
        for (int sig : signals) EXPECT_EQ(sigismember(&after, sig), c.block_all ? 1 : 0) << "caller, " << strsignal(sig);
        EXPECT_EQ(sigismember(&after, SIGCONT), c.block_all ? 1 : 0) << "caller, SIGCONT";

        ASSERT_TRUE(log->wait_for(kMustComeMs, [&] { return log->writes >= 1; }));
        const std::lock_guard<std::mutex> lock(log->mutex);
        ASSERT_GE(log->masks.size(), 2u) << "an open and a write";
        for (std::size_t i = 0; i < log->masks.size(); ++i) {
            SCOPED_TRACE(i == 0 ? "open" : "write");
            EXPECT_NE(log->threads[i], std::this_thread::get_id()) << "on the player's thread";
            for (int sig : signals) EXPECT_EQ(sigismember(&log->masks[i], sig), 0) << strsignal(sig);
            EXPECT_EQ(sigismember(&log->masks[i], SIGCONT), 1);
        }
    }
}

// Time the program spends stopped is not the device's: a write that was
// due 2 s before the program was continued is judged from the continue (the
// device is kept), and is given up only once it is 2 s late after it.
TEST(TonePlayer, ACallDueBeforeTheProgramWasContinuedIsJudgedFromTheContinue) {
    auto log = std::make_shared<DeviceLog>(DeviceLog::Kind::WriteBlocks);
    auto player = std::make_unique<TonePlayer>(std::make_unique<StandInDevice>(log));
    player->start(440, 100);
    ASSERT_TRUE(log->wait_for(kMustComeMs, [&] { return log->stuck; })) << "the device was reached";
    const auto written = Clock::now();
    // Due 100 ms after it began; the program "stopped" until 2.3 s after.
    std::this_thread::sleep_for(std::chrono::milliseconds(2300));
    // Taken before the note, so that the note is no earlier than this.
    const auto continued = Clock::now();
    console::terminal::note_continued();
    EXPECT_EQ(player->state(), TonePlayer::State::Open) << ms_since(written) << " ms after the write began";
    ASSERT_TRUE(wait_until([&] { return player->state() == TonePlayer::State::GivenUp; }, kMustComeMs))
        << "the stalled device was never given up";
    EXPECT_GE(ms_since(continued), 2000) << "given up before it was 2 s late after the continue";
    player.reset();
    log->release();
}

}  // namespace
