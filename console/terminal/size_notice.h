// A window smaller than a program's largest screen: a notice until it grows
// or a key is pressed.
#pragma once

#include "terminal.h"

namespace console::terminal {

// Waits until the window is at least `needed` (true) or a key is pressed
// (false; the key is dropped), showing the notice for the size at hand at
// the start and after every change. The game then starts on a clean window.
bool wait_for_size(Terminal& t, Terminal::Size needed);

}  // namespace console::terminal
