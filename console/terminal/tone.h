// Tones: a sine wave made in memory, played through a sound device (ALSA's,
// when the library and a device are there) on a thread of the player's own;
// the program's wait for a tone is the tone's length, whatever the device does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "alsa_device.h"
#include "sound_device.h"

namespace console::terminal {

// The most a tone's call takes beyond the tone's length, whatever the sound
// device does: handing a tone to the player never waits for the device, and
// a player let go waits no longer than this for its thread.
constexpr int kToneMarginMs = 100;

// A device call this much later than it should have returned is taken never
// to return: the device is given up for the rest of the run.
constexpr int kDeviceStallMs = 2000;

// A sine tone of hz lasting ms, as 16-bit mono samples at sample_rate, with
// short fades at both ends so that it starts and stops without a click.
std::vector<int16_t> synthesize_tone(int hz, int ms, int sample_rate = kSampleRate);

// Sleeps ms milliseconds, resuming after signals.
void sleep_for_ms(long long ms);

// Plays tones on one long-lived thread, started at the first tone, which
// opens the device and writes the tones handed to it back to back, draining
// the device only when no tone follows. A device that stalls, or whose open
// does not return, is given up: later tones are silent, and the device is
// never called again (but to close it, should the stuck call ever return).
// Time the program spends stopped never counts as the device's lateness: a
// tune a stop cut goes on after it. The thread blocks no signal but SIGCONT
// (which must reach the main thread first), so that a command the sound
// library starts from it ends by any signal that ends a command; the signal
// handlers pass the program's signals on to the main thread.
class TonePlayer {
public:
    enum class State {
        Unopened,     // no tone yet
        Opening,      // the device is being opened
        Open,         // tones are heard
        Unavailable,  // no device: tones are silent
        GivenUp,      // the device stalled: tones are silent
    };

    explicit TonePlayer(std::unique_ptr<SoundDevice> device = alsa_device());
    // Returns within kToneMarginMs: a thread stuck in the device is left to
    // end on its own, holding what it uses.
    ~TonePlayer();
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

    // Hands the tone to the player's thread and returns at once; the caller
    // waits the tone's length. Too low or too high a tone is not played.
    void start(int hz, int ms);
    // start(), then a wait of ms.
    void play(int hz, int ms);
    // Waits, at most most_ms, until the tones handed over have been heard:
    // the last tone before the program ends is heard to its end.
    void play_out(int most_ms = kToneMarginMs);
    State state();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace console::terminal
