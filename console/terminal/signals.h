// Every signal the program handles, in one place: the ones that end it give
// the terminal back first, Ctrl+Z gives it back until `fg`, and a change of
// the window's size has the screen drawn again.
#pragma once

#include <csignal>

#include "terminal.h"

namespace console::terminal {

// Installs the handlers, all acting on `t`, which lives as long as the program.
void handle_signals(Terminal& t);

// While one lives, no signal is handled: the terminal is being taken or given
// back, and a handler must find it either way, not half-way.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t old_;
};

}  // namespace console::terminal
