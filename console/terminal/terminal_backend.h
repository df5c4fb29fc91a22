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
#include "line_editor.h"

namespace console::terminal {

// The ANSI SGR sequence for a console attribute: low 4 bits foreground, next 4
// bits background, 8 = bright; always both colours, so that the console's
// black background shows in a light terminal too.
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

// The cell where the next glyph of a line goes after `output` (UTF-8, with
// escape sequences) was written from the top left of a window `width` cells
// wide: its distance from the start of the row, where a row that was filled
// to its last cell counts as done (the next glyph starts a new one).
int column_after(std::string_view output, int width);

// Draws the line a word read edits, after the prompt, in a window that may
// wrap it: each update writes only what changed and moves the cursor by
// relative steps, so the rest of the screen stays as it is.
class LineEcho {
public:
    void start(int column, int width);
    // The bytes that turn what is shown into `cells` with the cursor on cell
    // `cursor`.
    std::string update(const std::vector<std::string>& cells, std::size_t cursor);
    // The bytes that end the line: the cursor after its last cell, then a new line.
    std::string finish();

private:
    std::string move(std::size_t from, std::size_t to) const;
    long long row(std::size_t i) const { return (column_ + static_cast<long long>(i)) / width_; }
    long long col(std::size_t i) const { return (column_ + static_cast<long long>(i)) % width_; }

    long long column_ = 0;
    long long width_ = 1;
    std::vector<std::string> shown_;
    std::size_t at_ = 0;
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

// Under std::cin: one edited line per underflow. The rest of a line stays
// here for later word reads; key reads never see it.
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

    // How long a lone Esc waits for the rest of a key's sequence.
    static constexpr int kEscTimeoutMs = 25;
    // How long a look for a key, or a pause, may last while nothing changes
    // on the screen and no key comes: a key still ends it at once.
    static constexpr int kQuietWaitMs = 250;

    Terminal(int in_fd, int out_fd);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Called when input has ended and a read can never be answered; the
    // console calls end the program there.
    void set_end_handler(void (*handler)()) { end_handler_ = handler; }

    // Takes the terminal: raw mode when input is a terminal. False (with
    // errno set) when the terminal refused raw mode; nothing was changed then.
    bool enter();
    // Writes what is pending, resets the colours, puts the cursor on a fresh
    // line and restores the settings found by enter(). False when the
    // settings could not be restored.
    bool leave();
    bool input_is_tty() const { return in_tty_; }

    // Async-signal-safe, and never blocks for long. leave_for_signal() writes
    // what is pending (unless the program was in the middle of changing it),
    // resets the colours and restores the settings; a program in the
    // background leaves the terminal alone, as it has already been given
    // back. resume() takes the terminal again when the program is in the
    // foreground; it and request_repaint() have the screen drawn again.
    void leave_for_signal(bool final);
    void resume();
    void request_repaint();

    // Output, translated from the code page and kept until flush().
    std::streambuf* output() { return &output_; }
    void write(std::string_view bytes);
    void set_color(int attr);
    void clear_screen();
    void flush();
    // What the screen shows since the last clear (UTF-8, with the escape
    // sequences written), the echo of finished word reads included.
    const std::string& frame() const { return frame_; }

    // Keys. wait_key answers Key at once when a key is waiting; otherwise it
    // writes pending output and waits up to timeout_ms (-1: for ever). A look
    // that finds no key while the screen stays as it was may wait longer, up
    // to kQuietWaitMs.
    Wait wait_key(int timeout_ms);
    int pop_key();
    // Waits ms milliseconds with everything written visible, drawing the
    // screen again when asked meanwhile. A pause that follows no new output
    // since the program last took or looked for a key cannot be seen: a key
    // ends it, and while nothing changes it may last up to kQuietWaitMs.
    void sleep(int ms);

    // Lines for std::cin.
    std::streambuf* input() { return &input_; }
    // One edited line; false when input has ended first (a last line without
    // its end still counts) or the end-of-file key was typed on an empty line.
    bool read_line(std::string& line);
    // Input read from the terminal and held, not yet handed on (in bytes, or
    // keys): bounded whatever arrives.
    std::size_t input_held() const { return bytes_.size() + pending_codes_.size() + decoder_.keys_held(); }

    // The window's size in cells, {0, 0} when unknown (not a terminal).
    struct Size {
        int columns = 0;
        int rows = 0;
    };
    Size window_size() const { return window_; }
    // Waits until the window has grown to at least `needed` (true) or a key
    // is pressed (false; the key is dropped); `show` draws the notice for the
    // size at hand, at the start and after every change of size.
    bool wait_for_size(Size needed, void (*show)(Terminal&, Size needed, Size now));

private:
    enum class Fill { Data, Nothing, End };

    // While the main program changes the output buffer, a signal handler
    // leaves the buffer alone.
    class Critical;

    void write_raw(std::string_view bytes);
    // Writes a frame so that a terminal that knows synchronized updates
    // shows it whole.
    void write_frame(std::string_view bytes);
    void commit_to_frame(const std::string& written, std::size_t clear_at);
    void input_ended();
    Fill fill(int timeout_ms);
    // Waits for a key; key reads see the codes of a key already begun, word
    // reads do not. With return_on_repaint a request to repaint is answered
    // with Timeout and left to the caller.
    Wait wait_input(int timeout_ms, bool with_pending_codes, bool return_on_repaint = false);
    bool decode_ready();
    void read_window_size();
    // Draws the screen again when a signal asked for it.
    void repaint_if_asked();
    void take_repaint_request();
    void redraw_line();

    const int in_fd_;
    const int out_fd_;
    bool in_tty_ = false;
    bool out_tty_ = false;
    void (*end_handler_)() = nullptr;
    int wake_read_ = -1;
    int wake_write_ = -1;

    termios saved_{};
    termios raw_{};
    volatile sig_atomic_t active_ = 0;
    volatile sig_atomic_t have_tty_ = 0;  // raw mode in force
    volatile sig_atomic_t repaint_ = 0;
    Size window_;

    OutputBuffer output_{*this};
    Utf8Translator translator_;
    std::string pending_;
    std::size_t pending_clear_ = std::string::npos;  // the last clear in pending_
    std::string frame_;
    volatile sig_atomic_t busy_ = 0;
    volatile sig_atomic_t handler_wrote_ = 0;
    const char* volatile pending_data_ = nullptr;
    volatile size_t pending_size_ = 0;
    volatile sig_atomic_t at_line_start_ = 1;
    volatile sig_atomic_t color_touched_ = 0;
    int color_ = -1;  // none set yet

    LineBuffer input_{*this};
    std::deque<unsigned char> bytes_;  // read, not yet decoded
    KeyDecoder decoder_;
    std::deque<int> pending_codes_;    // a key's codes after the first, for key reads only
    bool input_ended_ = false;
    std::chrono::steady_clock::time_point esc_deadline_{};
    bool esc_waiting_ = false;

    // Waiting while nothing changes: wrote_since_look_ since the program
    // last took or looked for a key; quiet_ after a look found no key and
    // nothing new had been written since the look before; watched_input_
    // when a pause has just watched for keys.
    bool wrote_since_look_ = false;
    bool quiet_ = false;
    bool watched_input_ = false;

    // The word read in progress, for a repaint.
    const LineEditor* editing_ = nullptr;
    LineEcho echo_;
};

}  // namespace console::terminal
