// The console services both games are written against. They stand in for the
// Windows console calls the games were designed around; which back end answers
// them (a real terminal, or a script in tests) is decided at link time.
#pragma once

namespace console {

// The key codes getch gives, named once for every program and both back ends.
// A key the console knew beyond the typing keys comes as two codes: a prefix,
// then the key's own code; a program that reads one code per key sees the
// prefix as a key of its own.
namespace key {
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kBackspace = 127;  // as a terminal sends it

// Prefixes.
constexpr int kExtended = 224;  // the arrows, the editing keys, F11, F12, Ctrl+arrows
constexpr int kFunction = 0;    // F1 to F10

// Codes after kExtended. The arrows' codes are those of the capital letters
// H, P, K and M, which therefore act like the arrows where only the second
// code is compared.
constexpr int kUp = 72;
constexpr int kDown = 80;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kHome = 71;
constexpr int kEnd = 79;
constexpr int kPageUp = 73;
constexpr int kPageDown = 81;
constexpr int kInsert = 82;
constexpr int kDelete = 83;
constexpr int kF11 = 133;
constexpr int kF12 = 134;
constexpr int kCtrlUp = 141;
constexpr int kCtrlDown = 145;
constexpr int kCtrlLeft = 115;
constexpr int kCtrlRight = 116;

// Codes after kFunction: F1 is kF1, F10 is kF1 + 9.
constexpr int kF1 = 59;
constexpr int kF10 = 68;
}  // namespace key

// The size of a program's largest screen, in cells.
struct ScreenSize {
    int columns = 0;
    int rows = 0;
};

// Called once, first thing in a program's main, before anything is written.
// Takes over std::cout and std::cin so that output is translated and buffered
// and word reads work alongside single-key reads. A std::cin read at the end
// of input (or after the end-of-file key, Ctrl+D, on an empty line) fails as
// any stream at its end does; what follows is the program's to decide. A
// window smaller than largest_screen gets a short notice saying so until it
// is large enough or a key is pressed (that key goes no further).
void open(ScreenSize largest_screen = {});

// One key code, blocking, without echo. Enter gives key::kEnter; an arrow
// gives key::kExtended, then key::kUp / kDown / kLeft / kRight; every other
// key the console knew gives its codes (see key); a character beyond ASCII
// gives one code, its code page 437 byte ('?' when that page lacks it); a
// key the console did not know gives nothing; other keys give their byte. When no key can ever come (input closed), the program ends with
// exit status 0 instead of returning.
int getch();

// True when a key code is waiting. May wait a few milliseconds before saying
// no, so that a loop polling it stays idle; returns at once when a key
// arrives. Ends the program with status 0 when no key can ever come.
bool kbhit();

// Clears the screen and homes the cursor.
void clear();

// Blocks for ms milliseconds; everything written before it is visible.
void sleep_ms(int ms);

// Plays a tone of hz for ms milliseconds and blocks for that long; a silent
// wait of the same length when no sound device is available.
void beep(int hz, int ms);

// Console text attribute for later output: low 4 bits foreground (8 = bright),
// next 4 bits background.
void set_color(int attr);

// Wall-clock seconds, as time(nullptr) gives them.
long long now();

// Ends the program with status 0 because input has ended: the same end as a
// key read that can never be answered. For a program whose failed word read
// leaves it nothing to wait for.
[[noreturn]] void end_of_input();

}  // namespace console
