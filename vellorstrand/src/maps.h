// What the town, the forest and the four interiors share: fixed layouts kept
// as raw string literals, rebuilding a grid from its layout, printing it in a
// frame, and one step of walking with w, s, a and d.
#pragma once

#include <iostream>
#include <string>

// A layout is a raw string literal that opens with a line break, followed by
// one line per row, each `columns` letters long and ending in a line break.
// Raw strings keep letters such as the backslash as they stand; the shape is
// checked at compile time (see layout_has_shape).
constexpr bool layout_has_shape(const char* layout, int columns, int rows) {
    if (layout[0] != '\n') return false;
    const char* p = layout + 1;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column, ++p)
            if (*p == '\n' || *p == '\0') return false;
        if (*p++ != '\n') return false;
    }
    return *p == '\0';
}

constexpr char layout_letter(const char* layout, int columns, int column, int row) {
    return layout[1 + row * (columns + 1) + column];
}

// Unlike strchr, never matches the terminating zero: a cell holding 0 (a grid
// not drawn yet) is none of the letters.
constexpr bool is_one_of(char letter, const char* letters) {
    for (; *letters != '\0'; ++letters)
        if (*letters == letter) return true;
    return false;
}

// Writes the layout into columns 0 to `columns` - 1 of every row.
template <int C, int R>
void rebuild(char (&grid)[C][R], const char* layout, int columns = C) {
    for (int row = 0; row < R; ++row)
        for (int column = 0; column < columns; ++column)
            grid[column][row] = layout_letter(layout, columns, column, row);
}

// Prints `top` and a line break, every row between two `side` characters with
// a line break after it, then `bottom` with none, so that the status lines
// can follow.
template <int C, int R, typename Glyph>
void print_grid(const char (&grid)[C][R], int columns, char side, const std::string& top,
                const std::string& bottom, Glyph glyph) {
    std::string out = top + "\n";
    for (int row = 0; row < R; ++row) {
        out += side;
        for (int column = 0; column < columns; ++column) out += glyph(grid[column][row]);
        out += side;
        out += '\n';
    }
    out += bottom;
    std::cout << out;
}

// One key on a map `columns` wide: w, s, a and d move by one cell, the border
// keeps the hero on the grid, and a step onto a cell that `blocks` (letter,
// key) is undone. Any other key leaves the hero where he is.
template <int C, int R, typename Blocks>
void walk_step(char key, int& column, int& row, const char (&grid)[C][R], int columns,
               Blocks blocks) {
    const int from_column = column;
    const int from_row = row;
    switch (key) {
        case 'w': --row; break;
        case 's': ++row; break;
        case 'a': --column; break;
        case 'd': ++column; break;
        default: return;
    }
    if (column < 0) column = 0;
    if (column > columns - 1) column = columns - 1;
    if (row < 0) row = 0;
    if (row > R - 1) row = R - 1;
    if (blocks(grid[column][row], key)) {
        column = from_column;
        row = from_row;
    }
}
