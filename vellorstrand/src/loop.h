// The state loop: one body per value of `game`, run once per pass.
#pragma once

// Screen selector: 0 main menu, 9 help pages, 1 nickname prompt, 2 class
// menu, 3/4/5 class cards, 6 attribute screen, 7 the world, 8 end screens.
extern int game;

// The program's main: the endless loop over `game`. Returns 0 when the player
// leaves from the main menu; the end screens end the program themselves.
int vellorstrand_main();

// One pass of the main loop: the body selected by `game`.
void main_loop_pass();

// Set by a body that ends the program; the loop then returns this status.
void end_program(int status);
