// The small program on the console layer that the end-to-end tests drive
// (see probe.cpp): the same code runs as a program of its own on the real
// terminal and, in the tests, on the scripted console.
#pragma once

// Draws the probe's screen and answers keys until Enter or q; with `poll` it
// waits for keys by polling kbhit, as the games do.
int probe(bool poll);
