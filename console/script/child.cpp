// The child side of a scripted run: the console calls, std::cout and std::cin
// answered from the script, and everything recorded into the shared region.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>

#include "console/console.h"
#include "frame_record.h"
#include "input_loop.h"
#include "scripted.h"

namespace console::script::detail {
namespace {

using Kind = Event::Kind;

// Room kept at the end of the region so that the record explaining why the
// run stopped always fits.
constexpr std::size_t kReserve = 4096;

class Recorder {
public:
    explicit Recorder(void* region)
        : header_(static_cast<Header*>(region)),
          records_(static_cast<char*>(region) + sizeof(Header)),
          capacity_(kRegionSize - sizeof(Header)) {}

    void set_clock(long long ms) { header_->clock_ms = ms; }

    // False when the region is full (the reserve excepted).
    bool record(Kind kind, int a, int b, long long at_ms, const char* text = nullptr,
                std::size_t length = 0, bool use_reserve = false) {
        const std::size_t limit = use_reserve ? capacity_ : capacity_ - kReserve;
        if (header_->used + sizeof(RecordHead) + length > limit) return false;
        RecordHead head{static_cast<std::uint8_t>(kind), a, b, at_ms,
                        static_cast<std::uint32_t>(length)};
        open_text_ = kind == Kind::Text ? header_->used : kNone;
        std::memcpy(records_ + header_->used, &head, sizeof head);
        if (length > 0) std::memcpy(records_ + header_->used + sizeof head, text, length);
        header_->used += sizeof head + length;
        return true;
    }

    // Text written back to back becomes one record.
    bool append_text(const char* text, std::size_t length, long long at_ms) {
        if (open_text_ == kNone) return record(Kind::Text, 0, 0, at_ms, text, length);
        if (header_->used + length > capacity_ - kReserve) return false;
        std::memcpy(records_ + header_->used, text, length);
        header_->used += length;
        RecordHead head;
        std::memcpy(&head, records_ + open_text_, sizeof head);
        head.length += static_cast<std::uint32_t>(length);
        std::memcpy(records_ + open_text_, &head, sizeof head);
        return true;
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    Header* header_;
    char* records_;
    std::size_t capacity_;
    std::size_t open_text_ = kNone;
};

// The scripted keyboard and screen: the script's bytes arrive at their
// virtual times into the same input loop the terminal runs, on a virtual
// clock that jumps from one moment something happens to the next.
class ScriptedConsole : private InputSource, private Screen, private WordEcho {
public:
    ScriptedConsole(ScriptInput input, const Options& options, void* region)
        : input_(std::move(input)), options_(options), recorder_(region) {}

    void write(const char* text, std::size_t length) {
        if (length == 0) return;
        if (!recorder_.append_text(text, length, at_ms()))
            hang("the program wrote more output than a run can hold without reading input");
        frame_.batch().append(text, length);
    }

    int getch() {
        if (loop_.wait_code() == InputLoop::Wait::End) end_of_input();
        const int code = loop_.take_code();
        record(Kind::KeyRead, code);
        mark_read();
        return code;
    }

    bool kbhit() {
        if (++polls_ > options_.max_idle_polls)
            hang("kbhit was polled " + std::to_string(polls_ - 1) + " times without a key being read");
        const InputLoop::Wait w = loop_.look(WaitPolicy::kLook);
        if (w == InputLoop::Wait::End) end_of_input();
        check_time();
        return w == InputLoop::Wait::Key;
    }

    // A word read's line, with the "\n" that ends it; false when the script
    // ends before anything was typed on it, or the end-of-file key comes on
    // an empty line.
    bool read_line(std::string& out) {
        std::string line;
        if (!loop_.read_word(line, this)) return false;
        record(Kind::LineRead, 0, 0, line);
        mark_read();
        out = line + "\n";
        return true;
    }

    void clear() {
        record(Kind::Clear);
        frame_.mark_clear();
        frame_.batch() += "\x1b[clear]";
    }

    void set_color(int attr) {
        record(Kind::Color, attr);
        if (attr == color_) return;
        color_ = attr;
        frame_.batch() += "\x1b[color " + std::to_string(attr) + "]";
    }

    void sleep_ms(int ms) {
        record(Kind::Sleep, ms);
        loop_.pause(std::chrono::milliseconds(ms));
        check_time();
    }

    void beep(int hz, int ms) {
        record(Kind::Beep, hz, ms);
        loop_.show();
        loop_.hold(std::chrono::milliseconds(ms));
        check_time();
    }

    long long seconds() const { return options_.start_time + at_ms() / 1000; }

    [[noreturn]] void end_of_input() {
        record(Kind::EndOfInput);
        std::exit(0);
    }

private:
    // InputSource: the script.
    Time now() override { return clock_; }

    bool take_waiting(InputCore& core, Take take) override {
        const bool all = take == Take::All && !typed_ahead_waiting();
        std::size_t taken = 0;
        while (next_ < input_.arrivals.size() && arrival_time(next_) <= clock_) {
            const std::string& bytes = input_.arrivals[next_].bytes;
            const std::size_t left = bytes.size() - delivered_;
            const std::size_t n = all ? std::min(left, kMostTakenAtOnce - taken) : std::min(core.room(), left);
            if (n == 0) return false;  // the rest waits, as in a terminal's buffer
            core.arrive(std::string_view(bytes).substr(delivered_, n), arrival_time(next_));
            delivered_ += n;
            taken += n;
            if (delivered_ == bytes.size()) {
                ++next_;
                delivered_ = 0;
            }
        }
        if (next_ == input_.arrivals.size() && end_time() <= clock_) core.end(end_time());
        return true;
    }

    // As the terminal's: a catch-up outside a word read, and a wait with no
    // room, hand over what waits and what comes during it (up to
    // kMostTakenAtOnce a look), and the core drops the keys it gives beyond
    // its bound; a word read's catch-up hands over what has come up to the
    // core's room and leaves the rest waiting. But what the script types
    // before the program starts (its keys at time 0, a whole game typed
    // ahead, say) is typed in step with the program: it waits however long,
    // and what comes after it waits behind it.
    void wait(InputCore& core, Time until) override {
        const bool overflow = core.room() == 0 && !typed_ahead_waiting();
        Time next = kNever;
        if (next_ < input_.arrivals.size()) {
            if (core.room() > 0 || overflow) next = arrival_time(next_);
        } else if (!core.has_ended()) {
            next = end_time();
        }
        const Time to = std::min(until, next);
        if (to == kNever) hang("the program waits for input that can never come");
        if (to > clock_) set_clock(to);
        take_waiting(core, overflow ? Take::All : Take::Room);
    }

    bool typed_ahead_waiting() const {
        return next_ == 0 && !input_.arrivals.empty() && input_.arrivals[0].at_ms == 0;
    }

    Time arrival_time(std::size_t i) const { return std::chrono::milliseconds(input_.arrivals[i].at_ms); }
    Time end_time() const { return std::chrono::milliseconds(input_.end_ms); }

    // Screen: what the program drew changes the screen unless it cleared it
    // and drew again what it showed, as on the terminal.
    bool show() override {
        if (frame_.batch().empty()) return false;
        if (frame_.batch_repeats_screen()) {
            frame_.drop();
            return false;
        }
        frame_.take();
        frame_.keep_at_most(FrameRecord::kMostShown, "\x1b[clear]");
        return true;
    }

    // WordEcho: a finished word stays on the screen as it was typed.
    void begin(const LineEditor&) override {}
    void edited(const LineEditor&, const LineEditor::Edit&) override {}
    void end(const LineEditor& line, bool taken) override {
        if (!taken) return;
        const std::string shown = line.stored() + "\n";
        record(Kind::Echo, 0, 0, shown);
        frame_.add_shown(shown);
    }

    void record(Kind kind, int a = 0, int b = 0, const std::string& text = {}) {
        if (!recorder_.record(kind, a, b, at_ms(), text.data(), text.size()))
            hang("the program recorded more than a run can hold without reading input");
    }

    void mark_read() {
        polls_ = 0;
        last_read_ = clock_;
    }

    long long at_ms() const { return std::chrono::duration_cast<std::chrono::milliseconds>(clock_).count(); }

    void set_clock(Time t) {
        clock_ = t;
        recorder_.set_clock(at_ms());
    }

    void check_time() {
        const long long idle = std::chrono::duration_cast<std::chrono::milliseconds>(clock_ - last_read_).count();
        if (idle > options_.max_virtual_ms_without_read)
            hang("virtual time ran " + std::to_string(idle) + " ms without a read");
    }

    [[noreturn]] void hang(const std::string& why) {
        recorder_.record(Kind::Hang, 0, 0, at_ms(), why.data(), why.size(), true);
        std::exit(kHangStatus);
    }

    ScriptInput input_;
    std::size_t next_ = 0;       // the next arrival to hand over
    std::size_t delivered_ = 0;  // of its bytes, those already handed over
    Time clock_{0};
    Time last_read_{0};
    long long polls_ = 0;
    Options options_;
    Recorder recorder_;
    FrameRecord frame_;
    int color_ = -1;
    InputLoop loop_{*this, *this};
};

ScriptedConsole* g_console = nullptr;

ScriptedConsole& active() {
    if (!g_console) {
        std::fputs("console: called outside console::script::run\n", stderr);
        std::abort();
    }
    return *g_console;
}

// Unbuffered, so that every byte is in the shared region the moment it is
// written, even if the program dies right after.
class CaptureBuf : public std::streambuf {
protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        g_console->write(&ch, 1);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        g_console->write(s, static_cast<std::size_t>(n));
        return n;
    }
};

// Hands std::cin the script one line at a time.
class ScriptLineBuf : public std::streambuf {
protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (!g_console->read_line(line_)) return traits_type::eof();
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string line_;
};

}  // namespace

void run_child(int (*program)(), ScriptInput input, const Options& options, void* region) {
    // Never destroyed: std::cout is still flushed during exit.
    g_console = new ScriptedConsole(std::move(input), options, region);
    std::cout.rdbuf(new CaptureBuf);
    std::cin.rdbuf(new ScriptLineBuf);
    std::cout.clear();
    std::cin.clear();
    std::exit(program());
}

}  // namespace console::script::detail

namespace console {

using script::detail::active;

void open(ScreenSize) {}
int getch() { return active().getch(); }
bool kbhit() { return active().kbhit(); }
void clear() { active().clear(); }
void sleep_ms(int ms) { active().sleep_ms(ms); }
void beep(int hz, int ms) { active().beep(hz, ms); }
void set_color(int attr) { active().set_color(attr); }
long long now() { return active().seconds(); }
void end_of_input() { active().end_of_input(); }

}  // namespace console
