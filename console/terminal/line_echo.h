// Where the cursor stands after the program's output, and the echo of the
// line a word read edits.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "frame_writer.h"
#include "input_loop.h"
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

// The line a word read edits, shown on the terminal as it is typed, after
// the prompt the program wrote. The edits are drawn once the loop is about
// to wait, and at the end of the word: one update, from the first cell any of
// them changed, so that keys typed ahead (a paste, edits in it) cost no more
// on the terminal than the line itself. A finished line stays on the
// screen, and a repaint draws the line in progress again.
class TypedLineEcho : public WordEcho {
public:
    // `columns` tells the window's width (0: unknown) when a line begins and
    // when it is drawn again.
    TypedLineEcho(FrameWriter& out, std::function<int()> columns) : out_(out), columns_(std::move(columns)) {}

    void begin(const LineEditor& line) override;
    void edited(const LineEditor& line, const LineEditor::Edit& edit) override;
    void end(const LineEditor& line, bool taken) override;
    // The loop is about to wait: the edits since the last update are drawn.
    void show_held();
    // The screen was drawn again from its last clear: the line in progress
    // (if any) goes after it, whole.
    void redraw();

private:
    // The echo begins where the frame written since the last clear leaves
    // the cursor (after the prompt), in the window's width now.
    void start_after_frame();
    // The bytes that draw the edits since the last update.
    std::string update();

    FrameWriter& out_;
    std::function<int()> columns_;
    const LineEditor* editing_ = nullptr;
    LineEcho echo_;
    // Edits not yet drawn, and the first cell they changed (kNoCell: only
    // the cursor moved).
    bool changed_ = false;
    std::size_t from_ = LineEditor::kNoCell;
};

}  // namespace console::terminal
