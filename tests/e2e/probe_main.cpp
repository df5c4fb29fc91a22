/*
 * Runs the probe as its own program; its result becomes the exit status.
 */
#include <cstring>

#include "probe.h"

// Polling is chosen only when the first argument is exactly "--poll"; any later arguments are
// ignored.
int main(int argc, char** argv) { return probe(argc > 1 && std::strcmp(argv[1], "--poll") == 0); }
