// A stand-in for ALSA's libasound.so.2, for the end-to-end tests of a sound
// device: a directory holding it, put first on LD_LIBRARY_PATH, has the
// programs load it instead of the real library. It has just the calls the
// console loads. STUB_ALSA says what the device does:
//   stalled-write  opens, then its first write never returns
//   blocked-open   its open never returns
//   plays          plays in real time: a write returns once its samples have
//                  played, and they play only while the program runs (as
//                  with a sound server's client inside the program, which
//                  stops with it)
//   spawns         as `plays`, and its open starts STUB_ALSA_COMMAND through
//                  popen, as ALSA's `file "|command"` output does
// and anything else: there is no device. With STUB_ALSA_LOG set, `plays` and
// `spawns` append to that file a line "begin N" as a write of N samples
// begins and "played N" once they have played.
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned long kSampleRate = 44100;
// The step in which samples play: a stop holds the rest back.
constexpr long kStepNs = 5 * 1000 * 1000;

bool mode_is(const char* mode) {
    const char* set = std::getenv("STUB_ALSA");
    return set && std::strcmp(set, mode) == 0;
}

bool plays() { return mode_is("plays") || mode_is("spawns"); }

// A handler the program runs returns from pause(); the call still never does.
[[noreturn]] void never_return() {
    for (;;) ::pause();
}

void log_line(const char* what, unsigned long samples) {
    const char* path = std::getenv("STUB_ALSA_LOG");
    if (!path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s %lu\n", what, samples);
        std::fclose(f);
    }
}

// Sleeps in short steps, each from when the one before ended: time the
// program spends stopped holds the playing back.
void play(unsigned long samples) {
    long long left_ns = static_cast<long long>(samples) * 1000000000LL / kSampleRate;
    while (left_ns > 0) {
        const long step = left_ns < kStepNs ? static_cast<long>(left_ns) : kStepNs;
        timespec t{0, step};
        while (::nanosleep(&t, &t) != 0 && errno == EINTR) {}
        left_ns -= step;
    }
}

int the_device;
FILE* command = nullptr;

}  // namespace

extern "C" {

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

int snd_lib_error_set_handler(ErrorHandler) { return 0; }

int snd_pcm_open(void** pcm, const char*, int, int) {
    if (mode_is("blocked-open")) never_return();
    if (!mode_is("stalled-write") && !plays()) return -ENOENT;
    if (mode_is("spawns")) {
        const char* run = std::getenv("STUB_ALSA_COMMAND");
        command = run ? ::popen(run, "w") : nullptr;
        if (!command) return -ENOENT;
    }
    *pcm = &the_device;
    return 0;
}

int snd_pcm_nonblock(void*, int) { return 0; }

int snd_pcm_set_params(void*, int, int, unsigned, unsigned, int, unsigned) { return 0; }

int snd_pcm_prepare(void*) { return 0; }

long snd_pcm_writei(void*, const void*, unsigned long frames) {
    if (!plays()) never_return();
    log_line("begin", frames);
    play(frames);
    log_line("played", frames);
    return static_cast<long>(frames);
}

int snd_pcm_recover(void*, int err, int) { return err; }

int snd_pcm_drain(void*) { return 0; }

int snd_pcm_close(void*) {
    if (command) ::pclose(command);
    command = nullptr;
    return 0;
}

}  // extern "C"
