#include "console/console.h"
#include "loop.h"

int main() {
    console::open();
    return vellorstrand_main();
}
