// The help pages.
#pragma once

void help_pages();  // `game` 9
