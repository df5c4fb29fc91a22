// Where the cursor stands after the program's output, and the echo of the
// line a word read edits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "line_editor.h"

namespace console::terminal {

// The cell where the next glyph of a line goes after `output` (UTF-8, with
// escape sequences) was written from the top left of a window `width` cells
// wide: its distance from the start of the row, where a row that was filled
// to its last cell counts as done (the next glyph starts a new one).
int column_after(std::string_view output, int width);

// Draws the line a word read edits, after the prompt, in a window that may
// wrap it: each update writes only the cells that changed and moves the
// cursor by relative steps, so the rest of the screen stays as it is.
class LineEcho {
public:
    void start(int column, int width);
    // The bytes that show `line` after an edit whose first changed cell is
    // `from` (LineEditor::kNoCell: only the cursor moved).
    std::string update(const LineEditor& line, std::size_t from);
    // The bytes that draw the whole line again (after a repaint).
    std::string redraw(const LineEditor& line);
    // The bytes that end the line: the cursor after its last cell, then a new line.
    std::string finish(const LineEditor& line);

private:
    std::string move(std::size_t from, std::size_t to) const;
    long long row(std::size_t i) const { return (column_ + static_cast<long long>(i)) / width_; }
    long long col(std::size_t i) const { return (column_ + static_cast<long long>(i)) % width_; }

    long long column_ = 0;
    long long width_ = 1;
    std::size_t shown_ = 0;  // cells shown
    std::size_t at_ = 0;     // the cursor's cell
};

}  // namespace console::terminal
