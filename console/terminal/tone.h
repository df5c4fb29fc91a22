// Tones: a sine wave made in memory, played through ALSA when the library and
// a device are there; otherwise nothing is heard, and the wait is the same.
#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace console::terminal {

constexpr int kSampleRate = 44100;

// A sine tone of hz lasting ms, as 16-bit mono samples at sample_rate, with
// short fades at both ends so that it starts and stops without a click.
std::vector<int16_t> synthesize_tone(int hz, int ms, int sample_rate = kSampleRate);

// Sleeps ms milliseconds, resuming after signals.
void sleep_for_ms(long long ms);

// Plays tones through ALSA's libasound.so.2, loaded at run time. The device
// is opened on first use and kept; when it cannot be opened nothing plays,
// and nothing is printed. A tone plays on a thread of its own, so that the
// program reads its input meanwhile; the caller waits the tone's length.
class TonePlayer {
public:
    explicit TonePlayer(std::string device = "default");
    ~TonePlayer();
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

    bool available();
    // Starts the tone and returns at once; finish() waits until it has played.
    void start(int hz, int ms);
    void finish();
    // start(), a wait of ms, finish(): blocks for ms whether or not the tone
    // can be heard.
    void play(int hz, int ms);

private:
    struct Alsa;
    bool open_device();
    void write_samples(std::vector<int16_t> samples);

    std::string device_;
    enum class State { Unknown, Open, Unavailable } state_ = State::Unknown;
    Alsa* alsa_ = nullptr;
    std::thread playing_;
};

}  // namespace console::terminal
