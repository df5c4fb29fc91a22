/*
 * Opens the console at kLargestScreen and returns whatever vellorstrand_main returns.
 */
#include "console/console.h"
#include "loop.h"
#include "screen.h"

int main() {
    console::open(kLargestScreen);
    return vellorstrand_main();
}
