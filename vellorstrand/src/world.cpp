#include "world.h"

// Not built yet.
void world_pass() {}
