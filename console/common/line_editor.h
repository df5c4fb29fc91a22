// The line a word read edits, as the console's line input edits it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "keys.h"

namespace console {

// A word read never holds more than this many bytes, as a terminal's own
// line mode keeps at most 4095 characters of a line.
constexpr std::size_t kMaxLineBytes = 4095;

// Typed characters go in at the cursor; Backspace, Delete, Left, Right, Home
// and End edit; Esc clears the line; Enter ends it; the end-of-file key
// (Ctrl+D) on an empty line gives the read up; every other key does nothing.
// The line keeps no control or escape byte, only what typed_character() makes
// of each character.
class LineEditor {
public:
    enum class Result { Editing, Done, EndOfFile };

    Result feed(const Key& key);

    // The line as the word read hands it to the program.
    std::string stored() const;
    // What each cell of the line shows (UTF-8), and the cursor's cell.
    std::vector<std::string> cells() const;
    std::size_t cursor() const { return cursor_; }
    bool empty() const { return chars_.empty(); }

private:
    void erase(std::size_t at);

    std::vector<std::string> chars_;  // each as stored
    std::size_t cursor_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace console
