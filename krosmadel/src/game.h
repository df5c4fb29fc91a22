// The program: the restart point, the title menu's dispatch and the maze loop.
#pragma once

#include "console/console.h"

// The largest screen: the finish with the poorest verdict is the widest, a
// room whose trap kills, under the maze map, the tallest. A smaller window
// gets a notice at the start.
constexpr console::ScreenSize kLargestScreen{95, 56};

// The whole program; returns the exit status, which is always 0.
int krosmadel_main();
