#include "console/console.h"
#include "game.h"

int main() {
    console::open();
    return krosmadel_main();
}
