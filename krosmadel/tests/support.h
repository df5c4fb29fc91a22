// Helpers shared by the scenario tests.
#pragma once

#include <string>
#include <vector>

#include "console/screen_test.h"

namespace support {

// The glyphs of the block cells as a screen shows them.
inline const std::string kFull = "\u2588";
inline const std::string kLower = "\u2584";
inline const std::string kUpper = "\u2580";

inline std::string repeat(const std::string& glyph, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += glyph;
    return out;
}

inline std::vector<std::string> lines_of(const std::string& text) {
    return console::script::screen_test_detail::split_lines(text);
}

// The keys that confirm "START" on the title menu (Enter twice) and the name.
inline std::string start_game(const std::string& name = "Ala") { return "\r\r" + name + "\n"; }

// The run ended the way every end of this game does.
inline bool ended_cleanly(const console::script::Result& r) {
    return r.exited && r.status == 0 && !r.hung && !r.timed_out && r.signal == 0;
}

}  // namespace support
