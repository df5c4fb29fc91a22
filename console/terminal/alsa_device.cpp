// The few calls of ALSA's library that playing a tone needs, declared here
// and looked up in the library once a device is opened.
#include "alsa_device.h"

#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <utility>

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

extern "C" void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

class AlsaDevice final : public SoundDevice {
public:
    explicit AlsaDevice(std::string name) : name_(std::move(name)) {}

    bool open() override;
    long write(const int16_t* samples, std::size_t count) override;
    void drain() override;
    void close() override;

private:
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

    template <typename F>
    bool load(F& fn, const char* name) {
        fn = reinterpret_cast<F>(::dlsym(library_, name));
        return fn != nullptr;
    }

    std::string name_;
    void* library_ = nullptr;
    void* pcm_ = nullptr;
    bool prepared_ = false;
    int (*set_error_handler_)(ErrorHandler) = nullptr;
    int (*open_)(void**, const char*, int, int) = nullptr;
    int (*nonblock_)(void*, int) = nullptr;
    int (*set_params_)(void*, int, int, unsigned, unsigned, int, unsigned) = nullptr;
    int (*prepare_)(void*) = nullptr;
    long (*writei_)(void*, const void*, unsigned long) = nullptr;
    int (*recover_)(void*, int, int) = nullptr;
    int (*drain_)(void*) = nullptr;
    int (*close_)(void*) = nullptr;
};

bool AlsaDevice::open() {
    // Never unloaded: the library may have started threads of its own.
    library_ = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library_) return false;
    const bool loaded = load(set_error_handler_, "snd_lib_error_set_handler") && load(open_, "snd_pcm_open") &&
                        load(nonblock_, "snd_pcm_nonblock") && load(set_params_, "snd_pcm_set_params") &&
                        load(prepare_, "snd_pcm_prepare") && load(writei_, "snd_pcm_writei") &&
                        load(recover_, "snd_pcm_recover") && load(drain_, "snd_pcm_drain") &&
                        load(close_, "snd_pcm_close");
    if (!loaded) return false;
    // ALSA reports a missing device on stderr, which is the game's screen.
    set_error_handler_(ignore_alsa_error);
    // Opened without blocking, so that a device another program holds is
    // found busy at once; writes block again once it is open.
    void* pcm = nullptr;
    if (open_(&pcm, name_.c_str(), kStreamPlayback, kOpenNonBlocking) < 0) return false;
    if (nonblock_(pcm, 0) < 0 ||
        set_params_(pcm, kFormatS16, kAccessRwInterleaved, 1, kSampleRate, 1, kDeviceBufferMs * 1000) < 0) {
        close_(pcm);
        return false;
    }
    pcm_ = pcm;
    prepared_ = true;
    return true;
}

long AlsaDevice::write(const int16_t* samples, std::size_t count) {
    if (!pcm_) return -1;
    if (!prepared_) {
        if (prepare_(pcm_) < 0) return -1;
        prepared_ = true;
    }
    const long n = writei_(pcm_, samples, count);
    // The device ran dry between two tones: it starts again with the next
    // write.
    if (n < 0 && recover_(pcm_, static_cast<int>(n), 1) == 0) return 0;
    return n;
}

void AlsaDevice::drain() {
    if (!pcm_) return;
    drain_(pcm_);
    prepared_ = false;
}

void AlsaDevice::close() {
    if (pcm_) close_(pcm_);
    pcm_ = nullptr;
}

}  // namespace

std::unique_ptr<SoundDevice> alsa_device(std::string name) { return std::make_unique<AlsaDevice>(std::move(name)); }

}  // namespace console::terminal
