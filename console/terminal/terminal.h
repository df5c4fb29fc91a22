// The real terminal back end: one Terminal on the program's input and output
// for the whole run. The console calls drive it; tests drive their own on a
// pipe or a pseudo-terminal, without taking over the test program's streams.
#pragma once

#include <csignal>
#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

#include "fd_input.h"
#include "frame_writer.h"
#include "input_loop.h"
#include "line_echo.h"
#include "tone.h"
#include "tty_modes.h"

namespace console::terminal {

class Terminal;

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

class Terminal : private Screen {
public:
    using Wait = InputLoop::Wait;

    Terminal(int in_fd, int out_fd);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Called when input has ended and a key read can never be answered; the
    // console calls end the program there.
    void set_end_handler(void (*handler)()) { end_handler_ = handler; }

    // Takes the terminal: raw mode when input is a terminal. False when it
    // cannot be taken, and nothing was changed then: the terminal refused raw
    // mode (errno set), or started_in_background().
    bool enter();
    // The keys come from the program's controlling terminal and another job
    // has it, with nothing to wait for: no stop brings this one to the
    // foreground (it was started in the background of a shell that is gone,
    // `(game </dev/tty &)`, or with SIGTTOU ignored or blocked).
    bool started_in_background() const { return started_in_background_; }
    // Writes what is pending, resets the colours, puts the cursor on a fresh
    // line and restores the settings found by enter(). False when the
    // settings could not be restored.
    bool leave();
    bool input_is_tty() const { return modes_.is_tty(); }
    // The output is shown on a terminal's screen: it is one, or the keys
    // come from one (the output goes there through a pipe, `| cat`, `| tee`).
    bool output_on_screen() const { return out_.on_screen(); }

    // Async-signal-safe, and never blocks for long. leave_for_signal() writes
    // what is pending (unless the program was in the middle of changing it),
    // resets the colours and restores the settings; a program in the
    // background leaves the terminal alone, as it has already been given
    // back. resume() takes the terminal again when the program is in the
    // foreground; it and request_repaint() have the screen drawn again.
    void leave_for_signal(bool final);
    void resume();
    void request_repaint();
    // Another job has the terminal: the one the keys come from, or the
    // output's when they come from elsewhere (the program was continued in
    // the background, and the shell has it, with its own modes).
    bool in_background() const;
    // The program holds the terminal: no other job has it and, with the keys
    // from it, the program's raw mode is in force. Only then does it draw on
    // it or give it back; otherwise it is the shell's, as the shell left it.
    // (Continued after a stop, the program is in the foreground before it
    // has taken the terminal again.)
    bool holds_terminal() const;

    // Output, translated from the code page and kept until the program waits.
    std::streambuf* output() { return out_.streambuf(); }
    void write(std::string_view bytes) { out_.write(bytes); }
    void set_color(int attr) { out_.set_color(attr); }
    void clear_screen() { out_.clear_screen(); }
    void flush() { out_.flush(); }
    const std::string& frame() const { return out_.frame(); }

    // A look for a key: Key at once when one is waiting; otherwise it shows
    // what was written and waits up to timeout_ms (or as the wait rules
    // allow while the screen stands still; -1: without end).
    Wait wait_key(int timeout_ms);
    int pop_key() { return input_.take_code(); }
    // A pause of ms, with everything written visible; keys typed meanwhile
    // are read, and wait.
    void sleep(int ms) { input_.pause(std::chrono::milliseconds(ms)); }
    // A tone of hz for ms, with everything written visible; keys typed
    // meanwhile are read, and wait. It lasts the tone's length whatever the
    // sound device does.
    void beep(int hz, int ms);

    // Lines for std::cin.
    std::streambuf* input() { return &lines_; }
    // One edited line; false when input has ended first (a last line without
    // its end still counts) or the end-of-file key was typed on an empty line.
    bool read_line(std::string& line);
    // Input read from the terminal and held, not yet handed on (in keys and
    // codes): bounded whatever arrives.
    std::size_t input_held() const { return input_.core().held(); }

    // The window's size in cells, {0, 0} when unknown (not a terminal).
    struct Size {
        int columns = 0;
        int rows = 0;
    };
    Size window_size() const { return window_; }
    void read_window_size();
    // Waits for a key (Key; the whole key is taken), a reason to look at the
    // window again (Timeout: a change of size, a return to the foreground),
    // or the end of input (End).
    Wait wait_key_or_window_change();

private:
    // Screen.
    bool show() override { return out_.flush(); }
    void before_wait() override { echo_.show_held(); }

    // Draws the screen again when a signal asked for it.
    void woken();
    void repaint();

    const int in_fd_;
    const int out_fd_;
    int keys_fd_ = -1;  // the terminal keys come from, when output goes elsewhere
    TtyModes modes_;
    FrameWriter out_;
    FdInput source_;
    InputLoop input_{source_, *this};
    LineBuffer lines_{*this};
    TonePlayer tones_;
    TypedLineEcho echo_{out_, [this] { return window_.columns; }};
    void (*end_handler_)() = nullptr;

    volatile sig_atomic_t active_ = 0;
    bool started_in_background_ = false;
    Size window_;
    // While the size notice waits, a change of the window is the notice's
    // to answer, not a repaint.
    bool window_watched_ = false;
    bool window_changed_ = false;
};

}  // namespace console::terminal
