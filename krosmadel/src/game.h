// The program: the restart point, the title menu's dispatch and the maze loop.
#pragma once

// The whole program; returns the exit status, which is always 0.
int krosmadel_main();
