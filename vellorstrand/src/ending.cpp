#include "ending.h"

#include "interiors.h"
#include "loop.h"

// Not built yet.
void portal_opening() { game = 8; }
void closed_portal() { mx = 9; my = 1; magi = 1; }
void end_screens() { end_program(0); }
