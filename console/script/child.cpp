// The child side of a scripted run: the console calls, std::cout and std::cin
// answered from the script, and everything recorded into the shared region.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <streambuf>

#include "console/console.h"
#include "keys.h"
#include "line_editor.h"
#include "scripted.h"

namespace console::script::detail {
namespace {

using Kind = Event::Kind;

// Room kept at the end of the region so that the record explaining why the
// run stopped always fits.
constexpr std::size_t kReserve = 4096;

// How much virtual time a kbhit that finds no key lets pass, as a real
// terminal waits a little before saying no.
constexpr long long kPollMs = 10;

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

class ScriptedConsole {
public:
    ScriptedConsole(std::vector<Unit> units, const Options& options, void* region)
        : units_(std::move(units)), options_(options), recorder_(region) {
        settle(false);
    }

    void write(const char* text, std::size_t length) {
        if (length == 0) return;
        if (!recorder_.append_text(text, length, clock_ms_))
            hang("the program wrote more output than a run can hold without reading input");
    }

    int getch() {
        if (pending_.empty()) {
            wait_for_input();
            take_key();
        }
        const int code = pending_.front();
        pending_.pop_front();
        record(Kind::KeyRead, code);
        mark_read();
        return code;
    }

    bool kbhit() {
        if (++polls_ > options_.max_idle_polls)
            hang("kbhit was polled " + std::to_string(polls_ - 1) +
                 " times without a key being read");
        if (!pending_.empty()) return true;
        if (clock_ms_ < available_at_) {
            advance(kPollMs);
            return false;
        }
        if (pos_ == units_.size()) end_of_input();
        return true;
    }

    // A word read's line, with the "\n" that ends it; false when the script
    // ends first (a last line without its Enter is never finished) or the
    // end-of-file key comes on an empty line. The line is edited as on a
    // terminal: the same keys edit it, and it keeps no control byte.
    bool read_line(std::string& out) {
        if (clock_ms_ < available_at_) set_clock(available_at_);
        LineEditor editor;
        KeyDecoder decoder;
        bool ended_by_cr = false;
        LineEditor::Result result = LineEditor::Result::Editing;
        const auto take_keys = [&] {
            while (result == LineEditor::Result::Editing && decoder.has_key())
                result = editor.feed(decoder.pop());
        };
        while (result == LineEditor::Result::Editing) {
            if (pos_ == units_.size()) {
                decoder.flush_pending();
                take_keys();
                if (result == LineEditor::Result::Editing) return false;
                break;
            }
            const Unit& u = units_[pos_++];
            if (u.kind == Unit::Kind::Byte) {
                decoder.feed(u.byte);
                ended_by_cr = u.byte == '\r';
                take_keys();
                continue;
            }
            decoder.flush_pending();  // a pause, or a key given by name
            take_keys();
            if (u.kind == Unit::Kind::Idle) {
                set_clock(clock_ms_ + u.idle_ms);  // waiting inside a read is no hang
            } else if (result == LineEditor::Result::Editing) {
                Key k;
                k.count = static_cast<int>(u.codes.size());
                for (int i = 0; i < k.count && i < 2; ++i) k.codes[i] = u.codes[static_cast<std::size_t>(i)];
                result = editor.feed(k);
                ended_by_cr = false;
            }
        }
        if (result == LineEditor::Result::EndOfFile) return false;
        settle(ended_by_cr);
        const std::string line = editor.stored();
        record(Kind::LineRead, 0, 0, line);
        mark_read();
        out = line + "\n";
        return true;
    }

    void clear() { record(Kind::Clear); }
    void set_color(int attr) { record(Kind::Color, attr); }

    void sleep_ms(int ms) {
        record(Kind::Sleep, ms);
        advance(ms);
    }

    void beep(int hz, int ms) {
        record(Kind::Beep, hz, ms);
        advance(ms);
    }

    long long now() const { return options_.start_time + clock_ms_ / 1000; }

    [[noreturn]] void end_of_input() {
        record(Kind::EndOfInput);
        std::exit(0);
    }

private:
    void record(Kind kind, int a = 0, int b = 0, const std::string& text = {}) {
        if (!recorder_.record(kind, a, b, clock_ms_, text.data(), text.size()))
            hang("the program recorded more than a run can hold without reading input");
    }

    // Blocks (in virtual time) until the next key may arrive; ends the program
    // when none ever will.
    void wait_for_input() {
        if (clock_ms_ < available_at_) set_clock(available_at_);
        if (pos_ == units_.size()) end_of_input();
    }

    // Takes the next key off the script into pending_: a named key, or the
    // bytes of one key as the terminal's decoder reads them, a pause (or the
    // end of the script) ending a sequence that has not ended by itself.
    // Sequences that are no key are passed over.
    void take_key() {
        KeyDecoder decoder;
        bool ended_by_cr = false;
        while (!decoder.has_key()) {
            if (pos_ < units_.size() && units_[pos_].kind == Unit::Kind::Byte) {
                ended_by_cr = units_[pos_].byte == '\r';
                decoder.feed(units_[pos_++].byte);
                continue;
            }
            if (decoder.mid_sequence()) {
                decoder.flush_pending();
                continue;
            }
            if (pos_ == units_.size()) end_of_input();
            if (units_[pos_].kind == Unit::Kind::Key) {
                const Unit& named = units_[pos_++];
                pending_.assign(named.codes.begin(), named.codes.end());
                settle(false);
                return;
            }
            // A pause before any key: the key comes after it.
            set_clock(std::max(clock_ms_, available_at_) + units_[pos_++].idle_ms);
            available_at_ = clock_ms_;
        }
        const Key k = decoder.pop();
        pending_.assign(k.codes, k.codes + k.count);
        settle(ended_by_cr);
    }

    // After input was consumed: a CR LF pair is one Enter, and idle tokens now
    // reached start counting from this moment.
    void settle(bool consumed_cr) {
        if (consumed_cr && pos_ < units_.size() && units_[pos_].kind == Unit::Kind::Byte &&
            units_[pos_].byte == '\n')
            ++pos_;
        available_at_ = clock_ms_;
        while (pos_ < units_.size() && units_[pos_].kind == Unit::Kind::Idle)
            available_at_ += units_[pos_++].idle_ms;
    }

    void mark_read() {
        polls_ = 0;
        last_read_ms_ = clock_ms_;
    }

    void set_clock(long long ms) {
        clock_ms_ = ms;
        recorder_.set_clock(ms);
    }

    void advance(long long ms) {
        if (ms > 0) set_clock(clock_ms_ + ms);
        if (clock_ms_ - last_read_ms_ > options_.max_virtual_ms_without_read)
            hang("virtual time ran " + std::to_string(clock_ms_ - last_read_ms_) +
                 " ms without a read");
    }

    [[noreturn]] void hang(const std::string& why) {
        recorder_.record(Kind::Hang, 0, 0, clock_ms_, why.data(), why.size(), true);
        std::exit(kHangStatus);
    }

    std::vector<Unit> units_;
    std::size_t pos_ = 0;
    std::deque<int> pending_;      // codes of a key already taken off the script
    long long available_at_ = 0;   // virtual time the next input arrives
    long long clock_ms_ = 0;
    long long last_read_ms_ = 0;
    long long polls_ = 0;
    Options options_;
    Recorder recorder_;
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

void run_child(int (*program)(), std::vector<Unit> units, const Options& options,
               void* region) {
    // Never destroyed: std::cout is still flushed during exit.
    g_console = new ScriptedConsole(std::move(units), options, region);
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
long long now() { return active().now(); }
void end_of_input() { active().end_of_input(); }

}  // namespace console
