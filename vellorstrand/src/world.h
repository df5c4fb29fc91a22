// The world pass: trigger cells and the chain of place blocks.
#pragma once

void world_pass();  // `game` 7

// Writes the trigger letters of all six grids into their cells.
void restamp_trigger_cells();

// A place of the world: the block that handles a pass while `claims` holds.
struct PlaceBlock {
    const char* name;
    bool (*claims)();
    void (*run)();
};

// The first block of the chain whose claim holds, or nullptr when none does.
const PlaceBlock* claiming_block();
