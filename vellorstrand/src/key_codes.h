// The key codes the screens compare: the console's, as `char`s, since every
// screen keeps the key it read in a `char` global. The arrows' codes are
// their second byte, which the capital letters H, P, K and M share.
#pragma once

#include "console/console.h"

constexpr char kUp = static_cast<char>(console::key::kUp);
constexpr char kDown = static_cast<char>(console::key::kDown);
constexpr char kLeft = static_cast<char>(console::key::kLeft);
constexpr char kRight = static_cast<char>(console::key::kRight);
constexpr char kEnter = static_cast<char>(console::key::kEnter);

// The game's own: stored into a key global so that the last key read cannot
// act again; no screen compares it.
constexpr char kNoKey = 14;
