// Where tones are heard: the interface a sound device gives the tone player,
// and the format it takes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console::terminal {

constexpr int kSampleRate = 44100;

// How long a device holds samples before they are heard.
constexpr int kDeviceBufferMs = 100;

// 16-bit mono samples at kSampleRate. Only the player's thread calls it, and
// any call may block as long as the device likes.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // False when there is nothing to play on.
    virtual bool open() = 0;
    // Blocks until the device has taken samples, and tells how many it took
    // (none: 0 or less).
    virtual long write(const int16_t* samples, std::size_t count) = 0;
    // Blocks until what was written has been heard.
    virtual void drain() = 0;
    virtual void close() = 0;
};

}  // namespace console::terminal
