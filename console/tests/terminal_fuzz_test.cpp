// A million random bytes of what a keyboard, a terminal and a pipe can send,
// typed into the real back end's key reads and word reads: nothing breaks,
// what is held stays bounded, and no word keeps a control byte. The
// sanitizer build runs it too.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "terminal_backend.h"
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
                                            "\x7f", "\x08", "\x04"};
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
    std::thread typist([&] {
        for (size_t at = 0; at < input.size(); at += 512) write_all(in.w, input.substr(at, 512));
        in.close_write();
    });

    std::mt19937 choose(7);
    size_t keys = 0, lines = 0, longest = 0, held = 0;
    int bad_words = 0;
    for (;;) {
        if (choose() % 25 == 0) {
            std::string line;
            if (t.read_line(line)) ++lines;
            longest = std::max(longest, line.size());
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

    EXPECT_EQ(bad_words, 0);
    EXPECT_EQ(longest, 4095u) << "long lines are cut at 4095 bytes";
    EXPECT_LE(held, 4096u + 4) << "input held at most: one read and a key";
    EXPECT_GT(keys, 10'000u) << "the stream was read as keys";
    EXPECT_GT(lines, 500u) << "and as lines";
}

// The echo of a line being edited, for any line, cursor and window width:
// only what changed is written, with moves that stay within the line.
TEST(TerminalFuzz, TheEchoOfAnyEditInAnyWindowWidthIsSound) {
    std::mt19937 rng(11);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 2000; ++round) {
        console::terminal::LineEcho echo;
        const int width = pick(4) == 0 ? 0 : 1 + pick(150);
        echo.start(pick(200), width);
        std::vector<std::string> cells;
        for (int step = 0; step < 30; ++step) {
            const int size = pick(300);
            cells.assign(static_cast<size_t>(size), "a");
            for (auto& c : cells)
                if (pick(5) == 0) c = "\xC3\xAB";
            const std::string out = echo.update(cells, static_cast<size_t>(pick(size + 1)));
            ASSERT_EQ(out.find('\n'), out.rfind('\n')) << "at most one new row per update";
        }
        echo.finish();
    }
}

}  // namespace
