#include "loop.h"

#include "ending.h"
#include "help.h"
#include "hero.h"
#include "menu.h"
#include "newhero.h"
#include "world.h"

int game = 0;

namespace {
bool program_ended = false;
int exit_status = 0;
}  // namespace

void end_program(int status) {
    program_ended = true;
    exit_status = status;
}

void main_loop_pass() {
    // Fixed test order; the first body whose value matches runs, and a body
    // that changes `game` hands over from the next pass on.
    if (game == 0)
        main_menu_screen();
    else if (game == 9)
        help_pages();
    else if (game == 1)
        nickname_prompt();
    else if (game == 2)
        class_menu();
    else if (game == 3 || game == 4 || game == 5)
        class_card();
    else if (game == 6)
        attribute_screen();
    else if (game == 7)
        world_pass();
    else if (game == 8)
        end_screens();
}

int vellorstrand_main() {
    while (!program_ended) main_loop_pass();
    return exit_status;
}
