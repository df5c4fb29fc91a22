// The program's output on its way to the terminal: translated from the code
// page, held until the program waits so that a screen arrives in one write,
// and kept since the last clear so that it can be drawn again.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

#include "codepage.h"
#include "frame_record.h"

namespace console::terminal {

// Puts the terminal's own colours back.
inline constexpr char kResetColors[] = "\x1b[0m";

// The ANSI SGR sequence for a console attribute: low 4 bits foreground, next 4
// bits background, 8 = bright; always both colours, so that the console's
// black background shows in a light terminal too.
std::string sgr_sequence(int attr);

class FrameWriter {
public:
    explicit FrameWriter(int fd);
    ~FrameWriter();
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    bool to_terminal() const { return tty_; }
    // From here on output is held until flush(); before, and after
    // finish(), it is written at once. `on_screen`: the output reaches a
    // terminal's screen though it is no terminal itself (a pipe to `cat`),
    // and gets what a terminal gets.
    void hold(bool on_screen);
    // A terminal's screen shows the output: frames in synchronized updates,
    // a frame that repeats the screen not written, the console's colours from
    // the start. Anything else gets every byte the program writes.
    bool on_screen() const { return screen_; }

    // Output, as the program writes it (std::cout's buffer is streambuf()).
    std::streambuf* streambuf() { return &buffer_; }
    void write(std::string_view bytes);
    void set_color(int attr);
    void clear_screen();
    // Writes what is held; true when the screen changed (a screen cleared
    // and drawn again as it stands is not written again).
    bool flush();
    // Bytes for the terminal alone, not part of the program's output: the
    // echo of a word being typed, and, when the word is done, what stays of
    // it on the screen.
    void write_raw(std::string_view bytes);
    void add_shown(std::string_view bytes) { record_.add_shown(bytes); }
    // What the screen shows since the last clear (UTF-8, with the escape
    // sequences written), the echo of finished word reads included.
    const std::string& frame() const { return record_.shown(); }
    // Draws the kept screen again.
    void repaint();

    // Writes what is held, resets the colours and puts the cursor on a fresh
    // line; output is written at once from here on.
    void finish();
    // Async-signal-safe, and done within deadline_ms (monotonic): writes what
    // is held (unless the program was changing it, or the handler runs on
    // another thread, which cannot tell), ends a synchronized
    // update, resets the colours and, when `final`, puts the cursor on a
    // fresh line. On a terminal nobody reads, what it has not taken yet is
    // dropped, so that the end always gets out. Once another job has the
    // terminal (a shell took it back meanwhile), it writes and drops nothing
    // more.
    void finish_for_signal(bool final, long long deadline_ms);
    bool colors_touched() const { return color_touched_; }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(FrameWriter& writer) : writer_(writer) {}

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        // A flush of std::cout does not write: a screen reaches the terminal
        // whole, when the program waits.
        int sync() override { return 0; }

    private:
        FrameWriter& writer_;
    };

    // While the program changes what is held, a signal handler leaves it alone.
    class Critical;

    void write_frame(std::string_view bytes);
    // Puts the program's colour in force on the way to the screen.
    void put_color();

    const int fd_;
    const bool tty_;
    volatile sig_atomic_t screen_;
    int signal_fd_ = -1;  // fd_ opened again without blocking, for handlers
    bool holding_ = false;
    Buffer buffer_{*this};
    Utf8Translator translator_;
    FrameRecord record_;
    int color_ = -1;  // the program's attribute; none set yet
    // The attribute the output written so far leaves in force (-1: none).
    int pen_ = -1;

    // For signal handlers. Only the thread that changes what is held (the
    // one that called hold()) can tell whether it was in the middle of it.
    pid_t writer_thread_ = 0;
    volatile sig_atomic_t busy_ = 0;
    volatile sig_atomic_t handler_wrote_ = 0;
    const char* volatile held_data_ = nullptr;
    volatile size_t held_size_ = 0;
    volatile sig_atomic_t at_line_start_ = 1;
    volatile sig_atomic_t color_touched_ = 0;
};

// Signal-safe clock, in milliseconds.
long long monotonic_ms();

// Signal-safe: the calling thread's id (the kernel's).
pid_t current_thread();

// A deadline that never comes: the program's own output waits for the
// terminal however long it takes.
inline constexpr long long kNoDeadline = -1;

// Async-signal-safe: writes what it can to fd before deadline_ms (monotonic)
// and gives up then, so that a terminal nobody reads cannot hold a signal
// handler (fd does not block, or is no terminal or pipe). With `owner` (a
// descriptor of the terminal), it gives up too once another job has that
// terminal: a shell took it back, and its screen is its own. True when all
// of it was written; false at the deadline, on an error, or so given up.
bool write_until(int fd, const char* data, size_t size, long long deadline_ms, int owner = -1);

}  // namespace console::terminal
