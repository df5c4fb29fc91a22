// The block cells every picture of the game is drawn with, and the way the
// pictures are written in the source: '#' for a full block, '_' for a lower
// half block and '^' for an upper half block, so that they stay readable.
#pragma once

#include <string>
#include <string_view>

// Code page 437/852 bytes.
constexpr char kFullBlock = static_cast<char>(219);
constexpr char kLowerHalf = static_cast<char>(220);
constexpr char kUpperHalf = static_cast<char>(223);

// The picture with its '#', '_' and '^' replaced by the given cells.
std::string paint(std::string_view picture, char full, char lower, char upper);
