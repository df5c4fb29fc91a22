// Tones: a sine wave made in memory, played through ALSA when the library and
// a device are there. The library is loaded at run time so that building
// needs nothing beyond the C++ library; the few calls used are declared here.
#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <memory>

#include "tone.h"

namespace console::terminal {
namespace {

// ALSA's values for the arguments used (stable parts of its ABI).
constexpr int kStreamPlayback = 0;
constexpr int kOpenNonBlocking = 1;
constexpr int kAccessRwInterleaved = 3;
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr int kFormatS16 = 3;  // S16_BE
#else
constexpr int kFormatS16 = 2;  // S16_LE
#endif
constexpr unsigned kLatencyUs = 100000;

// The lowest and highest tones worth playing; outside them a tone is a pause.
constexpr int kMinHz = 20;
constexpr int kFadeMs = 2;

extern "C" void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

struct TonePlayer::Alsa {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* library = nullptr;
    void* pcm = nullptr;
    int (*set_error_handler)(ErrorHandler) = nullptr;
    int (*open)(void**, const char*, int, int) = nullptr;
    int (*nonblock)(void*, int) = nullptr;
    int (*set_params)(void*, int, int, unsigned, unsigned, int, unsigned) = nullptr;
    int (*prepare)(void*) = nullptr;
    long (*writei)(void*, const void*, unsigned long) = nullptr;
    int (*recover)(void*, int, int) = nullptr;
    int (*drain)(void*) = nullptr;
    int (*close)(void*) = nullptr;

    template <typename F>
    bool load(F& fn, const char* name) {
        fn = reinterpret_cast<F>(::dlsym(library, name));
        return fn != nullptr;
    }
};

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

TonePlayer::TonePlayer(std::string device) : device_(std::move(device)) {}

TonePlayer::~TonePlayer() {
    finish();
    if (!alsa_) return;
    if (alsa_->pcm) alsa_->close(alsa_->pcm);
    delete alsa_;
}

bool TonePlayer::available() {
    if (state_ == State::Unknown) state_ = open_device() ? State::Open : State::Unavailable;
    return state_ == State::Open;
}

bool TonePlayer::open_device() {
    void* library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    auto alsa = std::make_unique<Alsa>();
    alsa->library = library;
    const bool loaded = alsa->load(alsa->set_error_handler, "snd_lib_error_set_handler") &&
                        alsa->load(alsa->open, "snd_pcm_open") &&
                        alsa->load(alsa->nonblock, "snd_pcm_nonblock") &&
                        alsa->load(alsa->set_params, "snd_pcm_set_params") &&
                        alsa->load(alsa->prepare, "snd_pcm_prepare") &&
                        alsa->load(alsa->writei, "snd_pcm_writei") &&
                        alsa->load(alsa->recover, "snd_pcm_recover") &&
                        alsa->load(alsa->drain, "snd_pcm_drain") &&
                        alsa->load(alsa->close, "snd_pcm_close");
    if (!loaded) return false;
    // ALSA reports a missing device on stderr, which is the game's screen.
    alsa->set_error_handler(ignore_alsa_error);
    // Opened without blocking, so that a device another program holds does
    // not hang the game; writes block again once it is open.
    if (alsa->open(&alsa->pcm, device_.c_str(), kStreamPlayback, kOpenNonBlocking) < 0) {
        alsa->pcm = nullptr;
        return false;
    }
    if (alsa->nonblock(alsa->pcm, 0) < 0 ||
        alsa->set_params(alsa->pcm, kFormatS16, kAccessRwInterleaved, 1, kSampleRate, 1, kLatencyUs) < 0) {
        alsa->close(alsa->pcm);
        return false;
    }
    alsa_ = alsa.release();
    return true;
}

void TonePlayer::write_samples(std::vector<int16_t> samples) {
    alsa_->prepare(alsa_->pcm);
    size_t done = 0;
    int failures = 0;
    while (done < samples.size() && failures < 3) {
        const long n = alsa_->writei(alsa_->pcm, samples.data() + done, samples.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n == 0 || alsa_->recover(alsa_->pcm, static_cast<int>(n), 1) < 0) {
            ++failures;
        }
    }
    alsa_->drain(alsa_->pcm);
}

void TonePlayer::start(int hz, int ms) {
    finish();
    if (ms <= 0 || hz < kMinHz || hz >= kSampleRate / 2 || !available()) return;
    // Signals are the main thread's: the player's thread takes none.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    playing_ = std::thread(&TonePlayer::write_samples, this, synthesize_tone(hz, ms));
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void TonePlayer::finish() {
    if (playing_.joinable()) playing_.join();
}

void TonePlayer::play(int hz, int ms) {
    if (ms <= 0) return;
    const auto begin = std::chrono::steady_clock::now();
    start(hz, ms);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
    sleep_for_ms(ms - elapsed.count());
    finish();
}

}  // namespace console::terminal
