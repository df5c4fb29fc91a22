// Key codes the screens compare. The arrows' codes are their second byte,
// which the capital letters H, P, K and M share.
#pragma once

constexpr char kUp = 72;     // up arrow, 'H'
constexpr char kDown = 80;   // down arrow, 'P'
constexpr char kLeft = 75;   // left arrow, 'K'
constexpr char kRight = 77;  // right arrow, 'M'
constexpr char kEnter = 13;
// Stored into a key global so that the last key read cannot act again: no
// screen compares it.
constexpr char kNoKey = 14;
