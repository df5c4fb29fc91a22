/*
 * Applies one decoded key at a time to the line, keeping the characters, the cursor index and the
 * running count of typed UTF-8 bytes in step. Each key returns an Edit saying whether the line or
 * cursor changed and from which cell to redraw.
 */
#include "line_editor.h"

#include "codepage.h"
#include "console/console.h"

namespace console {
namespace {

constexpr int kEndOfFile = 4;  // Ctrl+D
constexpr int kCtrlH = 8;      // the Backspace of some terminals

// The bytes a character takes in UTF-8, as the terminal sent it.
std::size_t utf8_size(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

LineEditor::Edit changed_from(std::size_t from) {
    LineEditor::Edit e;
    e.changed = true;
    e.from = from;
    return e;
}

}  // namespace

// Subtracts the character's typed bytes before removing it so typed_ stays their sum; later cells
// shift left, so redrawing starts at `at`.
LineEditor::Edit LineEditor::erase(std::size_t at) {
    typed_ -= chars_[at].typed;
    chars_.erase(chars_.begin() + static_cast<std::ptrdiff_t>(at));
    return changed_from(at);
}

// A move to where the cursor already stands reports no change; a real move changes no cell, so
// `from` stays kNoCell.
LineEditor::Edit LineEditor::move_to(std::size_t at) {
    if (at == cursor_) return {};
    cursor_ = at;
    Edit e;
    e.changed = true;
    return e;
}

LineEditor::Edit LineEditor::feed(const Key& k) {
    using namespace key;
    if (k.text != 0) {
        const std::size_t typed = utf8_size(k.text);
        // With 4094 bytes typed, a two-byte character makes 4096, over the cap, so the key is
        // dropped unchanged.
        if (typed_ + typed > kMaxLineBytes) return {};
        typed_ += typed;
        chars_.insert(chars_.begin() + static_cast<std::ptrdiff_t>(cursor_), Char{typed_character(k.text), typed});
        // Reports the inserted cell's position, then moves the cursor past it.
        return changed_from(cursor_++);
    }
    if (k.is(kEnter)) {
        Edit e;
        e.result = Result::Done;
        return e;
    }
    if (k.is(kEndOfFile)) {
        Edit e;
        if (chars_.empty()) e.result = Result::EndOfFile;
        return e;
    }
    // Steps the cursor back first, so the character before it is erased.
    if (k.is(kBackspace) || k.is(kCtrlH)) return cursor_ > 0 ? erase(--cursor_) : Edit{};
    if (k.is(kExtended, kDelete)) return cursor_ < chars_.size() ? erase(cursor_) : Edit{};
    if (k.is(kExtended, kLeft)) return cursor_ > 0 ? move_to(cursor_ - 1) : Edit{};
    if (k.is(kExtended, kRight)) return cursor_ < chars_.size() ? move_to(cursor_ + 1) : Edit{};
    if (k.is(kExtended, kHome)) return move_to(0);
    if (k.is(kExtended, kEnd)) return move_to(chars_.size());
    if (k.is(kEsc) && !chars_.empty()) {
        chars_.clear();
        cursor_ = 0;
        typed_ = 0;
        return changed_from(0);
    }
    return {};
}

std::string LineEditor::stored() const {
    std::string out;
    for (const Char& c : chars_) out += c.stored;
    return out;
}

std::string LineEditor::cell(std::size_t i) const { return to_utf8(chars_[i].stored); }

}  // namespace console
