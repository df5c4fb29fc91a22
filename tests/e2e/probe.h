// The small program on the console layer that the end-to-end tests drive
// (see probe.cpp): the same code runs as a program of its own on the real
// terminal and, in the tests, on the scripted console.
#pragma once

// The length of the probe's sleep (key s): long enough that a test sees what
// was written before it while it lasts, however busy the machine.
constexpr int kSleepMs = 3000;

// Draws the probe's screen and answers keys until Enter or q; with `poll` it
// waits for keys by polling kbhit, as the games do.
int probe(bool poll);
