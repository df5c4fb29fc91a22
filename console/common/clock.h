// The time of the input core and the wait rules.
#pragma once

#include <chrono>

namespace console {

// A moment on a back end's own clock (the terminal's steady clock, a
// script's virtual one), counted from that clock's start.
using Time = std::chrono::microseconds;

// Later than any moment: a wait without end, a decision nothing will bring.
inline constexpr Time kNever = Time::max();

}  // namespace console
