#include "ending.h"

#include "console/console.h"
#include "fight.h"
#include "interiors.h"
#include "loop.h"
#include "menu.h"
#include "screen.h"

// The screen stays as the step onto the portal left it until the end screens
// draw at the next pass.
void portal_opening() { game = 8; }

// Turned back onto the cell below the left portal cell, whichever was stepped
// on; the tower redraws from the step that led here.
void closed_portal() {
    nothing_here(false);
    mx = 9;
    my = 1;
}

// Twenty seconds of end screens, reading no key, and the program ends.
void end_screens() {
    console::clear();
    boxed_screen("", 69, 0,
                 {
                     {14, 32, "KONIEC!"},
                     {17, 15, "MAM NADZIEJE, ZE MILO SPEDZILES/AS CZAS."},
                 });
    console::sleep_ms(10000);
    console::clear();
    boxed_screen("", 69, 0, credits_rows());
    console::sleep_ms(10000);
    console::clear();
    end_program(0);
}
