// The line a word read edits, as the console's line input edits it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "keys.h"

namespace console {

// A line holds at most this many bytes as typed, as a terminal's own line
// mode keeps at most 4095 (2047 two-byte letters).
constexpr std::size_t kMaxLineBytes = 4095;

// Typed characters go in at the cursor; Backspace, Delete, Left, Right, Home
// and End edit; Esc clears the line; Enter ends it; the end-of-file key
// (Ctrl+D) on an empty line gives the read up; every other key does nothing.
// The line keeps no control or escape byte, only what typed_character() makes
// of each character. A key that changes nothing costs the same whatever the
// line holds.
class LineEditor {
public:
    enum class Result { Editing, Done, EndOfFile };

    static constexpr std::size_t kNoCell = static_cast<std::size_t>(-1);

    struct Edit {
        Result result = Result::Editing;
        bool changed = false;         // the line or its cursor changed
        std::size_t from = kNoCell;   // the first cell whose content changed
    };

    Edit feed(const Key& key);

    // The line as the word read hands it to the program.
    std::string stored() const;
    // The cells of the line and what each shows (UTF-8), and the cursor's cell.
    std::size_t size() const { return chars_.size(); }
    std::string cell(std::size_t i) const;
    std::size_t cursor() const { return cursor_; }
    bool empty() const { return chars_.empty(); }
    // The bytes the player typed for the line (what the cap counts).
    std::size_t typed_bytes() const { return typed_; }

private:
    struct Char {
        std::string stored;
        std::size_t typed = 0;  // bytes typed for it
    };

    Edit erase(std::size_t at);
    Edit move_to(std::size_t at);

    std::vector<Char> chars_;
    std::size_t cursor_ = 0;
    std::size_t typed_ = 0;
};

}  // namespace console
