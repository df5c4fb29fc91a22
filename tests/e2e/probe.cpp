// A small program on the console layer for the end-to-end tests. It draws a
// boxed screen the size of the games' (76 x 42) with code page glyphs and
// colours, and answers keys:
//   any key    its code is added to the "keys:" row and the screen is drawn again
//   w          reads a word with std::cin and shows it on the "word:" row, and
//              on the "stored:" row how many bytes it keeps, how many of them
//              control bytes
//   W          reads a word and ends (main returns 0), leaving the word as
//              typed on the screen
//   g          writes a block glyph's bytes past the console in two writes:
//              Q and the first two bytes, then, at the next key, the last
//              byte and Z; the screen then stands until one more key
//   s          writes "sleeping", sleeps 3 s, then notes "awake"
//   h          writes "holding" and shows it, then writes " held", which the
//              console keeps for its next wait, and works 3 s outside the
//              console (as a long computation) before that wait
//   b          writes "beeping", plays 440 Hz for 300 ms, then notes "beeped"
//   e          ends with exit(3) from inside a nested call
//   c          crashes on a write through a null pointer
//   o          overflows its stack
//   t          runs a breakpoint instruction
//   Enter, q   main returns 0
// With --poll it waits for keys by polling kbhit, as the games do.
#include "probe.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "console/console.h"

namespace {

constexpr int kWidth = 76;
constexpr int kInnerRows = 40;
constexpr int kInner = kWidth - 2;
constexpr size_t kKeysShown = 16;

const char kHorizontal = '\xC4';
const char kVertical = '\xB3';

struct State {
    std::vector<int> keys;
    std::string word = "-";
    std::string stored = "-";
    std::string note = "-";
    int redraws = 0;
};

// The cells a word takes: a typed character beyond ASCII is kept as a mark
// byte and its UTF-8 bytes, and takes one.
size_t console_width(const std::string& word) {
    size_t cells = 0;
    for (unsigned char b : word)
        if (b < 0x80 || b == 0xFF) ++cells;
    return cells;
}

std::string describe_stored(const std::string& word) {
    int control = 0;
    for (unsigned char b : word)
        if (b < 0x20 || b == 0x7F) ++control;
    return std::to_string(word.size()) + " bytes, " + std::to_string(control) + " control";
}

// One inner row; `glyphs` is the text's width on screen when it differs
// from its length in bytes.
void row(const std::string& text, int glyphs = -1) {
    const int width = glyphs < 0 ? static_cast<int>(text.size()) : glyphs;
    const int pad = width < kInner ? kInner - width : 0;  // a long word runs past the box
    std::cout << '\n' << kVertical << text << std::string(static_cast<size_t>(pad), ' ') << kVertical;
}

void colour_row() {
    struct Piece {
        int attr;
        const char* text;
    };
    const Piece pieces[] = {{7, " "},  {15, "WHITE"}, {7, " "},        {11, "CYAN"}, {7, " "},
                            {14, "YELLOW"}, {7, " NORMAL "}, {0x1F, "BLUE-BG"}, {7, ""}};
    std::cout << '\n' << kVertical;
    int width = 0;
    for (const Piece& p : pieces) {
        console::set_color(p.attr);
        std::cout << p.text;
        width += static_cast<int>(std::strlen(p.text));
    }
    std::cout << std::string(static_cast<size_t>(kInner - width), ' ') << kVertical;
}

void draw(const State& s) {
    console::set_color(7);
    const std::string title = " PROBE ";
    const int left = (kInner - static_cast<int>(title.size())) / 2;
    std::cout << '\xDA' << std::string(static_cast<size_t>(left), kHorizontal) << title
              << std::string(static_cast<size_t>(kInner - left - static_cast<int>(title.size())), kHorizontal)
              << '\xBF';
    std::string keys = " keys:";
    const size_t first = s.keys.size() > kKeysShown ? s.keys.size() - kKeysShown : 0;
    for (size_t i = first; i < s.keys.size(); ++i) keys += " " + std::to_string(s.keys[i]);
    row(keys);
    row(" word: [" + s.word + "]", 9 + static_cast<int>(console_width(s.word)));
    row(" stored: " + s.stored);
    row(" redraws: " + std::to_string(s.redraws));
    colour_row();
    row(" blocks: \xDB\xDC\xDF");
    row(" letters: \xC5\x82\xC4\x85\xC5\xBC", 13);
    row(" corner: \xC4\xBF");
    row(" note: " + s.note);
    for (int r = 10; r <= kInnerRows; ++r) row("");
    std::cout << '\n' << '\xC0' << std::string(kInner, kHorizontal) << '\xD9';
    // Left in force, so that the end of the program has a colour to reset.
    console::set_color(14);
}

[[noreturn]] void leave_from_deep_inside() {
    std::cout << "\nbye";
    std::exit(3);
}

// Deeper than any stack: the recursion below ends only when the stack does.
volatile int overflow_depth = 1 << 30;

// Each call keeps a page of its own on the stack, and uses it after the call
// below it, so that the recursion can be neither cut short nor made a loop.
int overflow(int depth) {
    volatile char page[4096];
    page[depth % sizeof page] = static_cast<char>(depth);
    if (depth >= overflow_depth) return page[0];
    return overflow(depth + 1) + page[(depth * 7) % sizeof page];
}

void breakpoint() {
#if defined(__x86_64__) || defined(__i386__)
    __asm__ volatile("int3");
#else
    __builtin_debugtrap();
#endif
}

[[noreturn]] void crash() {
    volatile int* volatile nowhere = nullptr;  // hidden from the optimiser, which would trap instead
    *nowhere = 1;
    std::abort();
}

}  // namespace

int probe(bool poll) {
    console::open();
    State s;
    for (;;) {
        if (s.redraws > 0) console::clear();
        ++s.redraws;
        draw(s);
        if (poll)
            while (!console::kbhit()) {}
        const int key = console::getch();
        s.keys.push_back(key);
        switch (key) {
            case 13:
            case 'q':
                return 0;
            case 'e':
                leave_from_deep_inside();
            case 'c':
                crash();
            case 'o':
                std::exit(overflow(0));
            case 't':
                breakpoint();
                std::cout << "\nran on after the breakpoint";
                break;
            case 'w':
                std::cout << "\nword? ";
                std::cin >> s.word;
                s.stored = describe_stored(s.word);
                break;
            case 'W':
                std::cout << "\nword? ";
                std::cin >> s.word;
                std::cout << "done";
                return 0;
            case 'g':
                console::sleep_ms(1);  // what the console holds goes first
                (void)!::write(STDOUT_FILENO, "\nQ\xE2\x96", 4);
                console::getch();  // sent once the first bytes have been read
                (void)!::write(STDOUT_FILENO, "\x88Z", 2);
                console::getch();
                break;
            case 'h': {
                std::cout << "\nholding";
                console::sleep_ms(1);
                std::cout << " held";
                // A signal cuts a sleep short; the work goes on to its end.
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSleepMs);
                while (std::chrono::steady_clock::now() < until) ::usleep(10000);
                break;
            }
            case 's':
                std::cout << "\nsleeping";
                console::sleep_ms(kSleepMs);
                s.note = "awake";
                break;
            case 'b':
                std::cout << "\nbeeping";
                console::beep(440, 300);
                s.note = "beeped";
                break;
            default:
                break;
        }
    }
}
