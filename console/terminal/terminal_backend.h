// The parts of the real terminal back end. The console calls drive one
// Terminal on standard input and output; tests drive their own on a pipe or a
// pseudo-terminal, without taking over the test program's streams.
#pragma once

#include <termios.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <deque>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "codepage.h"
#include "keys.h"

namespace console::terminal {

// The ANSI SGR sequence for a console attribute: low 4 bits foreground, next 4
// bits background, 8 = bright. Foreground 7 is the terminal's own foreground
// and background 0 its own background, so attribute 7 resets to normal.
std::string sgr_sequence(int attr);

constexpr int kSampleRate = 44100;

// A sine tone of hz lasting ms, as 16-bit mono samples at sample_rate, with
// short fades at both ends so that it starts and stops without a click.
std::vector<int16_t> synthesize_tone(int hz, int ms, int sample_rate = kSampleRate);

// Plays tones through ALSA's libasound.so.2, loaded at run time. The device
// is opened on first use and kept; when it cannot be opened every tone is a
// silent wait of the same length, and nothing is printed.
class TonePlayer {
public:
    explicit TonePlayer(std::string device = "default");
    ~TonePlayer();
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

    bool available();
    // Blocks for ms milliseconds whether or not the tone can be heard.
    void play(int hz, int ms);

private:
    struct Alsa;
    bool open_device();

    std::string device_;
    enum class State { Unknown, Open, Unavailable } state_ = State::Unknown;
    Alsa* alsa_ = nullptr;
};

// Sleeps ms milliseconds, resuming after signals.
void sleep_for_ms(long long ms);

class Terminal;

// Under std::cout: everything written is translated from the code page and
// kept until the program waits.
class OutputBuffer : public std::streambuf {
public:
    explicit OutputBuffer(Terminal& terminal) : terminal_(terminal) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    // A flush of std::cout does not write: a screen reaches the terminal
    // whole, when the program waits.
    int sync() override { return 0; }

private:
    Terminal& terminal_;
};

// Under std::cin: one line per underflow, read with echo and editing. The rest
// of a line stays here for later word reads; key reads never see it.
class LineBuffer : public std::streambuf {
public:
    explicit LineBuffer(Terminal& terminal) : terminal_(terminal) {}

protected:
    int_type underflow() override;

private:
    Terminal& terminal_;
    std::string line_;
};

class Terminal {
public:
    enum class Wait { Key, Timeout, End };

    // How long a lone Esc waits for the rest of an arrow key's sequence.
    static constexpr int kEscTimeoutMs = 25;

    Terminal(int in_fd, int out_fd);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Called when input has ended and a read can never be answered; the
    // console calls end the program there.
    void set_end_handler(void (*handler)()) { end_handler_ = handler; }

    // Takes the terminal (raw mode when input is a terminal) and restores it.
    // leave() writes what is pending, resets the colours, puts the cursor on a
    // fresh line and restores the terminal settings found by enter().
    void enter();
    void leave();
    bool input_is_tty() const { return in_tty_; }

    // Async-signal-safe: leave_for_signal() writes what is pending (unless the
    // program was in the middle of changing it), resets the colours and
    // restores the settings; resume() takes the terminal again after a stop,
    // when the program is in the foreground.
    void leave_for_signal(bool final);
    void resume();

    // Output, translated from the code page and kept until flush().
    std::streambuf* output() { return &output_; }
    void write(std::string_view bytes);
    void set_color(int attr);
    void clear_screen();
    void flush();

    // Keys. wait_key answers Key at once when a key is waiting; otherwise it
    // writes pending output and waits up to timeout_ms (-1: for ever).
    Wait wait_key(int timeout_ms);
    int pop_key();

    // Lines for std::cin.
    std::streambuf* input() { return &input_; }
    // One line without its end; false when input has ended first or the
    // end-of-file key was typed on an empty line.
    bool read_line(std::string& line);

private:
    enum Mode : int { kNone, kRaw, kLine };
    enum class Fill { Data, Nothing, End };

    // While the main program changes the output buffer, a signal handler
    // leaves the buffer alone.
    class Critical;

    void set_mode(Mode mode);
    void write_raw(std::string_view bytes);
    void input_ended();
    Fill fill(int timeout_ms);
    void drain();
    bool take_byte(unsigned char& byte);
    void decode_buffered();
    void requeue_keys();
    bool read_line_from_bytes(std::string& line);
    bool read_line_canonical(std::string& line);
    bool edit_line(std::string& line);

    const int in_fd_;
    const int out_fd_;
    bool in_tty_ = false;
    bool out_tty_ = false;
    void (*end_handler_)() = nullptr;

    termios saved_{};
    termios raw_{};
    termios line_{};
    volatile sig_atomic_t active_ = 0;
    volatile sig_atomic_t mode_ = kNone;

    OutputBuffer output_{*this};
    Utf8Translator translator_;
    std::string pending_;
    volatile sig_atomic_t busy_ = 0;
    volatile sig_atomic_t handler_wrote_ = 0;
    const char* volatile pending_data_ = nullptr;
    volatile size_t pending_size_ = 0;
    volatile sig_atomic_t at_line_start_ = 1;
    volatile sig_atomic_t color_touched_ = 0;
    int color_ = 7;
    char color_sequence_[24] = {};
    volatile size_t color_sequence_size_ = 0;

    LineBuffer input_{*this};
    std::deque<unsigned char> bytes_;  // read, not yet decoded
    KeyDecoder decoder_;
    std::string sequence_bytes_;       // bytes of an unfinished escape sequence
    bool after_cr_ = false;            // the last byte decoded was CR
    bool swallow_lf_ = false;          // a line ended with CR: a following LF belongs to it
    bool last_key_was_prefix_ = false;
    bool input_ended_ = false;
    std::chrono::steady_clock::time_point esc_deadline_{};
    bool esc_waiting_ = false;
};

}  // namespace console::terminal
