// Every signal the program handles, in one place: the ones that end it give
// the terminal back first, Ctrl+Z gives it back until `fg`, and a change of
// the window's size has the screen drawn again.
#pragma once

#include "terminal.h"

namespace console::terminal {

// Installs the handlers, all acting on `t`, which lives as long as the program.
void handle_signals(Terminal& t);

}  // namespace console::terminal
