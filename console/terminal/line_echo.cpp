/*
 * Echoes a line being edited right after the program's prompt, on a terminal that may wrap it.
 * column_after replays the frame's bytes to find the column where the prompt ends, allowing for a
 * row filled to its last cell. LineEcho places line cell i at row and column (start column + i)
 * divided by the width, and writes only changed cells plus relative CSI cursor moves.
 * TypedLineEcho merges edits into their lowest changed cell until show_held or end, then writes
 * LineEcho's bytes straight to the terminal.
 */
#include "line_echo.h"

#include <algorithm>
#include <utility>

#include "screen_text.h"

namespace console::terminal {
namespace {

// Stands in for an unknown width (0 or less), so rows practically never wrap.
constexpr long long kUnboundedWidth = 1LL << 30;

std::string csi(long long count, char final_byte) {
    return "\x1b[" + std::to_string(count) + final_byte;
}

}  // namespace

int column_after(std::string_view output, int width) {
    const long long w = width > 0 ? width : kUnboundedWidth;
    long long col = 0;
    bool row_full = false;
    for (size_t i = 0; i < output.size(); ++i) {
        const auto b = static_cast<unsigned char>(output[i]);
        if (b == 0x1b) {
            // Escape sequences: only a cursor home (CSI H) moves the cursor.
            const size_t end = escape_end(output, i);
            // Any sequence of three or more bytes ending in H resets the column to 0, whatever its
            // arguments.
            if (end > i + 2 && output[i + 1] == '[' && output[end - 1] == 'H') col = 0, row_full = false;
            i = end - 1;
        } else if (b == '\n' || b == '\r') {
            col = 0;
            row_full = false;
        } else if (b == '\b') {
            // On a full row the cursor still stands on the last cell, so a backspace lands on w-1.
            if (row_full)
                row_full = false, col = w - 1;
            else if (col > 0)
                --col;
        } else if (b == '\t') {
            if (row_full) col = 0, row_full = false;
            // Tab stops fall every 8 cells but never past the last cell: with w 10, col 3 goes to
            // 8 and col 9 stays at 9.
            col = std::min(w - 1, (col / 8 + 1) * 8);
        } else if (b >= 0x20 && b != 0x7F && !is_continuation(b)) {
            if (row_full) col = 0, row_full = false;
            // UTF-8 continuation bytes are skipped so each glyph counts once; with w 10, the tenth
            // glyph makes col 10 and marks the row full.
            if (++col == w) row_full = true;
        }
    }
    return row_full ? 0 : static_cast<int>(col);
}

void LineEcho::start(int column, int width) {
    width_ = width > 0 ? width : kUnboundedWidth;
    // The start is clamped into the first row.
    column_ = std::min<long long>(std::max(column, 0), width_ - 1);
    shown_ = 0;
    at_ = 0;
}

std::string LineEcho::move(std::size_t from, std::size_t to) const {
    std::string out;
    if (row(to) < row(from)) out += csi(row(from) - row(to), 'A');
    if (row(to) > row(from)) out += csi(row(to) - row(from), 'B');
    if (col(to) < col(from)) out += csi(col(from) - col(to), 'D');
    if (col(to) > col(from)) out += csi(col(to) - col(from), 'C');
    return out;
}

std::string LineEcho::update(const LineEditor& line, std::size_t from) {
    std::string out;
    const std::size_t size = line.size();
    const std::size_t end = std::max(shown_, size);
    if (from < end) {
        out += move(at_, from);
        for (std::size_t i = from; i < size; ++i) out += line.cell(i);
        // Spaces blank the cells that a shorter line no longer covers.
        if (shown_ > size) out.append(shown_ - size, ' ');
        at_ = end;
        // A row written to its last cell keeps the cursor there until the next
        // glyph; going on to the next row now keeps the moves above exact.
        if (col(at_) == 0) out += "\r\n";
    }
    out += move(at_, line.cursor());
    at_ = line.cursor();
    shown_ = size;
    return out;
}

std::string LineEcho::redraw(const LineEditor& line) {
    shown_ = 0;
    at_ = 0;
    return update(line, 0);
}

std::string LineEcho::finish(const LineEditor& line) {
    std::string out = move(at_, line.size());
    at_ = line.size();
    // A non-empty line ending at column 0 already stands at the start of a row.
    if (line.empty() || col(at_) != 0) out += "\r\n";
    return out;
}

void TypedLineEcho::start_after_frame() {
    const int columns = columns_();
    echo_.start(column_after(out_.frame(), columns), columns);
}

void TypedLineEcho::begin(const LineEditor& line) {
    editing_ = &line;
    start_after_frame();
}

void TypedLineEcho::edited(const LineEditor&, const LineEditor::Edit& edit) {
    // Cells before the first that any edit changed are as they were.
    changed_ = true;
    from_ = std::min(from_, edit.from);
}

std::string TypedLineEcho::update() {
    if (!editing_ || !changed_) return {};
    changed_ = false;
    // Resetting from_ to kNoCell starts the next batch of edits afresh.
    return echo_.update(*editing_, std::exchange(from_, LineEditor::kNoCell));
}

void TypedLineEcho::end(const LineEditor& line, bool taken) {
    std::string out = update();
    if (taken) {
        out += echo_.finish(line);
        std::string shown;
        // The finished line goes into the frame, so a repaint shows it after the prompt.
        for (std::size_t i = 0; i < line.size(); ++i) shown += line.cell(i);
        out_.add_shown(shown + "\r\n");
    }
    out_.write_raw(out);
    editing_ = nullptr;
}

void TypedLineEcho::show_held() { out_.write_raw(update()); }

void TypedLineEcho::redraw() {
    if (!editing_) return;
    // The line is drawn whole: the edits since the last update with it.
    changed_ = false;
    from_ = LineEditor::kNoCell;
    // The width is read again at this point.
    start_after_frame();
    out_.write_raw(echo_.redraw(*editing_));
}

}  // namespace console::terminal
