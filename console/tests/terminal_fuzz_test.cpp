// A million random bytes of what a keyboard, a terminal and a pipe can send,
// typed into the real back end's key reads and word reads: nothing breaks,
// what is held stays bounded, and no word keeps a control byte. The
// sanitizer build runs it too.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "line_echo.h"
#include "terminal.h"
#include "terminal_test_util.h"

namespace {

using console::terminal::Terminal;
using namespace terminal_test;

class Noise {
public:
    explicit Noise(unsigned seed) : rng_(seed) {}

    std::string stream(size_t bytes) {
        std::string out;
        while (out.size() < bytes) out += piece();
        return out;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    char byte() { return static_cast<char>(pick(256)); }

    std::string piece() {
        static const char* const kKeys[] = {"\x1b[A", "\x1b[D", "\x1bOP", "\x1b[3~", "\x1b[1;5C", "\x1b[H",
                                            "\x1b[F", "\x1b[15~", "\x1b[[A", "\x1b[M !!", "\x1b[<0;1;2M",
                                            "\x1b[200~", "\x1b[Z", "\x1b", "\x1b\x1b[A", "\r", "\n", "\r\n",
                                            "\x7f", "\x08", "\x04", "\x1b]0;title\x07", "\x1bP1$r\x1b\\",
                                            "\x1b]8;;", "\x1b_", "\x07"};
        static const char* const kLetters[] = {"\xC3\xAB", "\xC5\x82", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                               "\xE4\xB8\xAD", "\xCC\x81", "\xC2\x85", "\xC3", "\xE2\x82",
                                               "\xFF", "\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
        switch (pick(10)) {
            case 0: return kKeys[pick(sizeof kKeys / sizeof *kKeys)];
            case 1: return kLetters[pick(sizeof kLetters / sizeof *kLetters)];
            case 2: {  // the start of an escape sequence, then anything
                std::string s = pick(2) ? "\x1b[" : "\x1bO";
                for (int n = pick(12); n > 0; --n) s += pick(3) ? static_cast<char>('0' + pick(10)) : ';';
                if (pick(4)) s += static_cast<char>(0x20 + pick(0x60));
                return s;
            }
            case 3: return std::string(1, static_cast<char>(pick(32)));  // control bytes
            case 4: {
                std::string s;
                for (int n = pick(8); n > 0; --n) s += byte();
                return s;
            }
            case 5:
                if (pick(40) == 0) return std::string(3000 + pick(3000), 'w');  // a long line
                [[fallthrough]];
            default: {
                std::string s;
                for (int n = 1 + pick(10); n > 0; --n) s += static_cast<char>(0x20 + pick(0x5f));
                return s;
            }
        }
    }

    std::mt19937 rng_;
};

bool keeps_a_control_byte(const std::string& word) {
    for (unsigned char b : word)
        if (b < 0x20 || b == 0x7F) return true;
    return false;
}

TEST(TerminalFuzz, AMillionRandomBytesBreakNothingAndNoWordKeepsAControlByte) {
    Pipe in, out;
    Terminal t(in.r, out.w);
    t.enter();
    const std::string input = Noise(20261214).stream(1'000'000);
    // Typed in slices smaller than the room the program keeps, each once it
    // has taken what came before: nothing passes the bound of what it holds,
    // so every byte is read, as keys or in a word. A program that stops
    // taking keys holds the typist no longer than kHangMs; the input then
    // ends, which ends any read.
    constexpr size_t kSlice = 24;
    const pid_t reader = thread_id();
    bool in_step = true;
    std::thread typist([&] {
        for (size_t at = 0; at < input.size() && in_step; at += kSlice) {
            const std::string piece = input.substr(at, kSlice);
            in_step = write_within(in.w, piece, kHangMs) == piece.size() && wait_read(in.r, reader, kHangMs);
        }
        hang_up(in.w);
    });

    std::mt19937 choose(7);
    size_t keys = 0, lines = 0, longest = 0, longest_ascii = 0, held = 0;
    int bad_words = 0;
    for (;;) {
        if (choose() % 25 == 0) {
            std::string line;
            if (t.read_line(line)) ++lines;
            longest = std::max(longest, line.size());
            if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                longest_ascii = std::max(longest_ascii, line.size());
            if (keeps_a_control_byte(line)) ++bad_words;
        } else {
            const Terminal::Wait w = t.wait_key(-1);
            if (w == Terminal::Wait::End) break;
            t.pop_key();
            ++keys;
        }
        held = std::max(held, t.input_held());
    }
    typist.join();

    EXPECT_TRUE(in_step) << "the program stopped taking keys for " << kHangMs << " ms";
    EXPECT_EQ(bad_words, 0);
    EXPECT_EQ(longest_ascii, 4095u) << "long lines are cut at 4095 bytes as typed";
    EXPECT_LE(longest, 4095u * 3 / 2) << "a typed letter keeps a mark byte more than it was typed with";
    EXPECT_LE(held, console::InputCore::kMaxHeld) << "what is held is bounded";
    EXPECT_GT(keys, 10'000u) << "the stream was read as keys";
    EXPECT_GT(lines, 500u) << "and as lines";
}

// A terminal as far as the echo uses it: glyphs that wrap at the window's
// edge (the cursor waits on the last cell until the next glyph), CR, LF and
// the four relative moves.
class EchoScreen {
public:
    EchoScreen(long long width, long long column) : width_(width), col_(column) {}

    void write(const std::string& bytes) {
        for (size_t i = 0; i < bytes.size();) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b == '\r') {
                col_ = 0, wrap_ = false, ++i;
            } else if (b == '\n') {
                ++row_, wrap_ = false, ++i;
            } else if (b == 0x1b) {
                size_t end = i + 2;
                long long n = 0;
                while (bytes[end] >= '0' && bytes[end] <= '9') n = n * 10 + (bytes[end++] - '0');
                switch (bytes[end]) {
                    case 'A': row_ -= n; break;
                    case 'B': row_ += n; break;
                    case 'C': col_ = std::min(width_ - 1, col_ + n); break;
                    case 'D': col_ = std::max(0LL, col_ - n); break;
                }
                wrap_ = false;
                i = end + 1;
            } else {
                const size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                if (wrap_) ++row_, col_ = 0, wrap_ = false;
                cells_[{row_, col_}] = bytes.substr(i, length);
                if (col_ == width_ - 1) wrap_ = true;
                else ++col_;
                i += length;
            }
        }
    }
    std::string at(long long row, long long col) const {
        const auto it = cells_.find({row, col});
        return it == cells_.end() ? " " : it->second;
    }
    std::pair<long long, long long> cursor() const { return {row_, col_}; }

private:
    long long width_;
    long long row_ = 0, col_;
    bool wrap_ = false;
    std::map<std::pair<long long, long long>, std::string> cells_;
};

// Any edit of any line, in any window width and from any prompt column: the
// screen shows the line, nothing after it, and the cursor on its cell.
TEST(TerminalFuzz, TheEchoOfAnyEditInAnyWindowShowsTheLineAndItsCursor) {
    std::mt19937 rng(11);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* const kKeys[] = {"a", "b", "\xC3\xAB", "\x7f", "\x1b[3~", "\x1b[D", "\x1b[C", "\x1b[H", "\x1b[F"};
    for (int round = 0; round < 400; ++round) {
        const int width = 1 + pick(pick(2) ? 12 : 150);
        const int column = pick(width);
        console::terminal::LineEcho echo;
        echo.start(column, width);
        EchoScreen screen(width, column);
        console::LineEditor line;
        console::InputCore core;
        size_t widest = 0;
        const auto place = [&](size_t i) {
            const long long cell = column + static_cast<long long>(i);
            return std::make_pair(cell / width, cell % width);
        };
        for (int step = 0; step < 300; ++step) {
            const int roll = pick(100);
            core.arrive(roll < 2 ? "\x1b" : kKeys[roll < 60 ? pick(3) : 3 + pick(6)], console::Time(step * 100'000));
            core.settle(console::Time(step * 100'000 + 50'000));
            while (core.key_waiting()) {
                const console::LineEditor::Edit e = line.feed(core.take_key());
                if (e.changed) screen.write(echo.update(line, e.from));
            }
            widest = std::max(widest, line.size());
            for (size_t i = 0; i < widest; ++i) {
                const auto [r, c] = place(i);
                ASSERT_EQ(screen.at(r, c), i < line.size() ? line.cell(i) : " ")
                    << "cell " << i << " of " << line.size() << ", width " << width << ", column " << column;
            }
            ASSERT_EQ(screen.cursor(), place(line.cursor())) << "width " << width << ", column " << column;
        }
        screen.write(echo.finish(line));
        const auto [end_row, end_col] = place(line.size());
        const bool on_a_fresh_row = end_col == 0 && !line.empty();  // the echo went on to it already
        EXPECT_EQ(screen.cursor(), std::make_pair(end_row + (on_a_fresh_row ? 0 : 1), 0LL))
            << "Enter leaves the cursor at the start of the row below the line";
    }
}

}  // namespace
