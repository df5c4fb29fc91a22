#include "help.h"

// Not built yet.
void help_pages() {}
