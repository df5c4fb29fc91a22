// The world pass: trigger cells and the chain of place blocks.
#pragma once

void world_pass();  // `game` 7
