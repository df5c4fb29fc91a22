// Where the cursor stands after the program's output, and the echo of the
// line a word read edits.
#include <algorithm>

#include "terminal_backend.h"

namespace console::terminal {
namespace {

constexpr long long kUnboundedWidth = 1LL << 30;

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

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
            if (i + 1 < output.size() && output[i + 1] == '[') {
                size_t end = i + 2;
                while (end < output.size() && !(output[end] >= 0x40 && output[end] <= 0x7E)) ++end;
                if (end < output.size() && output[end] == 'H') col = 0, row_full = false;
                i = end;
            } else {
                ++i;
            }
        } else if (b == '\n' || b == '\r') {
            col = 0;
            row_full = false;
        } else if (b == '\b') {
            if (row_full)
                row_full = false, col = w - 1;
            else if (col > 0)
                --col;
        } else if (b == '\t') {
            if (row_full) col = 0, row_full = false;
            col = std::min(w - 1, (col / 8 + 1) * 8);
        } else if (b >= 0x20 && b != 0x7F && !is_continuation(b)) {
            if (row_full) col = 0, row_full = false;
            if (++col == w) row_full = true;
        }
    }
    return row_full ? 0 : static_cast<int>(col);
}

void LineEcho::start(int column, int width) {
    width_ = width > 0 ? width : kUnboundedWidth;
    column_ = std::min<long long>(std::max(column, 0), width_ - 1);
    shown_.clear();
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

std::string LineEcho::update(const std::vector<std::string>& cells, std::size_t cursor) {
    std::string out;
    std::size_t first = 0;
    while (first < shown_.size() && first < cells.size() && shown_[first] == cells[first]) ++first;
    const std::size_t end = std::max(shown_.size(), cells.size());
    if (first < end) {
        out += move(at_, first);
        for (std::size_t i = first; i < cells.size(); ++i) out += cells[i];
        if (shown_.size() > cells.size()) out.append(shown_.size() - cells.size(), ' ');
        at_ = end;
        // A row written to its last cell keeps the cursor there until the next
        // glyph; going on to the next row now keeps the moves above exact.
        if (col(at_) == 0) out += "\r\n";
    }
    out += move(at_, cursor);
    at_ = cursor;
    shown_ = cells;
    return out;
}

std::string LineEcho::finish() {
    std::string out = move(at_, shown_.size());
    at_ = shown_.size();
    if (shown_.empty() || col(at_) != 0) out += "\r\n";
    return out;
}

}  // namespace console::terminal
