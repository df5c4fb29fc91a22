// When the program was last continued after a stop (Ctrl+Z, `kill -STOP`, a
// debugger). Time spent stopped is no one's fault: whatever judges a device,
// a key or a peer late counts from here at the earliest.
#pragma once

#include <chrono>

namespace console::terminal {

// Async-signal-safe: the SIGCONT handler's note.
void note_continued();

// The last note on the steady clock; its epoch when there was none.
std::chrono::steady_clock::time_point last_continued();

}  // namespace console::terminal
