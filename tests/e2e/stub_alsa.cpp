// A stand-in for ALSA's libasound.so.2, for the end-to-end tests of a sound
// device that never comes back: a directory holding it, put first on
// LD_LIBRARY_PATH, has the programs load it instead of the real library. It
// has just the calls the console loads. STUB_ALSA says what the device does:
//   stalled-write  opens, then its first write never returns
//   blocked-open   its open never returns
// and anything else: there is no device.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool mode_is(const char* mode) {
    const char* set = std::getenv("STUB_ALSA");
    return set && std::strcmp(set, mode) == 0;
}

// A handler the program runs returns from pause(); the call still never does.
[[noreturn]] void never_return() {
    for (;;) ::pause();
}

int the_device;

}  // namespace

extern "C" {

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

int snd_lib_error_set_handler(ErrorHandler) { return 0; }

int snd_pcm_open(void** pcm, const char*, int, int) {
    if (mode_is("blocked-open")) never_return();
    if (!mode_is("stalled-write")) return -ENOENT;
    *pcm = &the_device;
    return 0;
}

int snd_pcm_nonblock(void*, int) { return 0; }

int snd_pcm_set_params(void*, int, int, unsigned, unsigned, int, unsigned) { return 0; }

int snd_pcm_prepare(void*) { return 0; }

long snd_pcm_writei(void*, const void*, unsigned long) { never_return(); }

int snd_pcm_recover(void*, int err, int) { return err; }

int snd_pcm_drain(void*) { return 0; }

int snd_pcm_close(void*) { return 0; }

}  // extern "C"
