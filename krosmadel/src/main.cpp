/*
 * Opens the console at the largest screen size, then runs the game and returns its status.
 */
#include "console/console.h"
#include "game.h"

int main() {
    console::open(kLargestScreen);
    return krosmadel_main();
}
