// The console services both games are written against. They stand in for the
// Windows console calls the games were designed around; which back end answers
// them (a real terminal, or a script in tests) is decided at link time.
#pragma once

namespace console {

// Called once, first thing in a program's main, before anything is written.
// Takes over std::cout and std::cin so that output is translated and buffered
// and word reads work alongside single-key reads. A std::cin read at the end
// of input (or after the end-of-file key, Ctrl+D, on an empty line) fails as
// any stream at its end does; what follows is the program's to decide.
void open();

// One key code, blocking, without echo. An arrow key gives two codes: 224,
// then 72 up / 80 down / 75 left / 77 right. Enter gives 13. Other keys give
// their byte. When no key can ever come (input closed), the program ends with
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
