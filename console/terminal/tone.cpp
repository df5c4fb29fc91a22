// Tones: a sine wave made in memory and played on the player's own thread,
// through a sound device (ALSA's, see alsa_device.cpp) when there is one.
#include "tone.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "continued.h"

namespace console::terminal {
namespace {

using Clock = std::chrono::steady_clock;

// The lowest and highest tones worth playing; outside them a tone is a pause.
constexpr int kMinHz = 20;
constexpr int kFadeMs = 2;

// Tones handed over and not yet written: a device that plays takes them as
// they come, so more wait only while it is being opened, while the player's
// thread is kept from running (a busy machine) or when the device is stuck;
// what comes past these is dropped. A tune (the longest has eight tones)
// that waited is heard whole, late rather than cut.
constexpr std::size_t kQueuedTones = 16;

// A tone that follows within this is written straight after the one before;
// once none has come for this long, the device plays out what it holds.
constexpr auto kIdleBeforeDrain = std::chrono::milliseconds(50);

// A write gives up a tone after this many tries that took nothing.
constexpr int kWriteTries = 3;

}  // namespace

void sleep_for_ms(long long ms) {
    if (ms <= 0) return;
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

std::vector<int16_t> synthesize_tone(int hz, int ms, int sample_rate) {
    if (ms <= 0 || sample_rate <= 0) return {};
    const size_t count = static_cast<size_t>(static_cast<long long>(sample_rate) * ms / 1000);
    std::vector<int16_t> samples(count);
    const double amplitude = 0.3 * 32767;
    const double step = 2 * M_PI * hz / sample_rate;
    const size_t fade = std::min(count / 2, static_cast<size_t>(sample_rate) * kFadeMs / 1000);
    for (size_t i = 0; i < count; ++i) {
        double gain = 1.0;
        if (fade > 0 && i < fade) gain = static_cast<double>(i) / fade;
        if (fade > 0 && count - 1 - i < fade) gain = std::min(gain, static_cast<double>(count - 1 - i) / fade);
        samples[i] = static_cast<int16_t>(std::lround(amplitude * gain * std::sin(step * i)));
    }
    return samples;
}

// What the player and its thread share. The thread holds it as long as it
// runs, so that a thread stuck in the device touches nothing freed if it ever
// returns. Every member but the device is guarded by the mutex; the device
// is the thread's alone.
struct TonePlayer::Shared {
    struct Tone {
        int hz;
        int ms;
    };

    explicit Shared(std::unique_ptr<SoundDevice> d) : device(std::move(d)) {}

    static bool start_thread(std::shared_ptr<Shared> shared);
    static void run(std::shared_ptr<Shared> shared);
    void play(std::unique_lock<std::mutex>& lock);

    // A device call, made without the mutex: the owner may look meanwhile
    // whether it has come back by `due`.
    template <typename Call>
    auto call(std::unique_lock<std::mutex>& lock, Clock::time_point due, Call device_call) {
        in_call = true;
        call_due = due;
        lock.unlock();
        auto result = device_call();
        lock.lock();
        in_call = false;
        return result;
    }

    void notice_stall(Clock::time_point now) {
        // Time the program spent stopped is not the device's: a call due
        // before the program was last continued is judged from then.
        if (!in_call || now - std::max(call_due, last_continued()) <= std::chrono::milliseconds(kDeviceStallMs))
            return;
        state = State::GivenUp;
        tones.clear();
        wake.notify_all();
    }

    bool done() const { return stopping || state == State::GivenUp; }
    // Nothing handed over waits to be heard.
    bool quiet() const { return !playing || over || state == State::Unavailable || state == State::GivenUp; }

    std::mutex mutex;
    std::condition_variable wake;   // the thread's: a tone came, or the end
    std::condition_variable ended;  // the owner's: the thread is over
    std::unique_ptr<SoundDevice> device;
    std::deque<Tone> tones;
    State state = State::Unopened;
    bool started = false;
    bool stopping = false;
    bool over = false;
    bool in_call = false;
    Clock::time_point call_due;
    bool playing = false;    // tones handed over are not all heard yet
    bool finishing = false;  // the owner waits for them: play out at once
};

bool TonePlayer::Shared::start_thread(std::shared_ptr<Shared> shared) {
    try {
        std::thread(&Shared::run, std::move(shared)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void TonePlayer::Shared::run(std::shared_ptr<Shared> shared) {
    // No signal blocked but SIGCONT, whatever the caller's mask: a command
    // the sound library starts from this thread (ALSA's `file "|cmd"`
    // output, through popen, which runs no fork handler) begins with this
    // thread's mask, and must end by SIGTERM or SIGHUP as any command does.
    // A signal for the program that the kernel hands to this thread is
    // passed on to the main thread by its handler (signals.cpp). SIGCONT is
    // the exception: it must reach the main thread before anything that
    // runs once the program is continued (a stall judged, a stop made), and
    // passed on it would come a moment late. Held, it still continues a
    // stopped command, which sees no difference unless it handles SIGCONT.
    sigset_t cont;
    sigemptyset(&cont);
    sigaddset(&cont, SIGCONT);
    pthread_sigmask(SIG_SETMASK, &cont, nullptr);
    Shared& s = *shared;
    std::unique_lock<std::mutex> lock(s.mutex);
    // An open is due at once; one that takes seconds is stuck.
    const bool opened = !s.stopping && s.call(lock, Clock::now(), [&] { return s.device->open(); });
    if (!opened && s.state == State::Opening) s.state = State::Unavailable;
    if (opened && s.state == State::Opening) {
        s.state = State::Open;
        s.play(lock);
    }
    s.tones.clear();
    if (opened) {
        lock.unlock();
        s.device->close();
        lock.lock();
    }
    s.over = true;
    s.ended.notify_all();
}

void TonePlayer::Shared::play(std::unique_lock<std::mutex>& lock) {
    const auto woken = [this] { return done() || !tones.empty(); };
    bool undrained = false;
    for (;;) {
        if (!undrained) {
            if (tones.empty()) {
                playing = false;
                ended.notify_all();
            }
            wake.wait(lock, woken);
        } else if (!wake.wait_for(lock, kIdleBeforeDrain, [&] { return woken() || finishing; }) ||
                   (tones.empty() && !done())) {
            call(lock, Clock::now() + std::chrono::milliseconds(kDeviceBufferMs), [this] {
                device->drain();
                return 0;
            });
            undrained = false;
            continue;
        }
        if (done()) return;
        const Tone tone = tones.front();
        tones.pop_front();
        lock.unlock();
        const std::vector<int16_t> samples = synthesize_tone(tone.hz, tone.ms);
        lock.lock();
        std::size_t written = 0;
        for (int failed = 0; written < samples.size() && failed < kWriteTries && !done();) {
            const std::size_t left = samples.size() - written;
            const auto due = Clock::now() + std::chrono::microseconds(left * 1000000 / kSampleRate);
            const long n = call(lock, due, [&] { return device->write(samples.data() + written, left); });
            if (n > 0) {
                written += std::min(static_cast<std::size_t>(n), left);
                failed = 0;
                undrained = true;
            } else {
                ++failed;
            }
        }
    }
}

TonePlayer::TonePlayer(std::unique_ptr<SoundDevice> device)
    : shared_(std::make_shared<Shared>(std::move(device))) {}

TonePlayer::~TonePlayer() {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->stopping = true;
    shared_->wake.notify_all();
    if (shared_->started)
        shared_->ended.wait_for(lock, std::chrono::milliseconds(kToneMarginMs), [this] { return shared_->over; });
}

void TonePlayer::start(int hz, int ms) {
    if (ms <= 0 || hz < kMinHz || hz >= kSampleRate / 2) return;
    Shared& s = *shared_;
    const auto now = Clock::now();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.notice_stall(now);
    if (s.state == State::Unavailable || s.state == State::GivenUp) return;
    if (!s.started) {
        s.state = State::Opening;
        s.started = Shared::start_thread(shared_);
        if (!s.started) {
            s.state = State::Unavailable;
            return;
        }
    }
    if (s.tones.size() >= kQueuedTones) return;
    s.tones.push_back({hz, ms});
    s.playing = true;
    s.wake.notify_one();
}

void TonePlayer::play_out(int most_ms) {
    Shared& s = *shared_;
    std::unique_lock<std::mutex> lock(s.mutex);
    s.finishing = true;
    s.wake.notify_all();
    s.ended.wait_for(lock, std::chrono::milliseconds(most_ms), [&] { return s.quiet(); });
    s.finishing = false;
}

void TonePlayer::play(int hz, int ms) {
    if (ms <= 0) return;
    const auto begin = Clock::now();
    start(hz, ms);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin);
    sleep_for_ms(ms - elapsed.count());
}

TonePlayer::State TonePlayer::state() {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->notice_stall(Clock::now());
    return shared_->state;
}

}  // namespace console::terminal
