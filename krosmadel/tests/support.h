// Helpers shared by the scenario tests.
#pragma once

#include <string>
#include <vector>

#include "console/script.h"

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
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The keys that confirm "START" on the title menu (Enter twice) and the name.
inline std::string start_game(const std::string& name = "Ala") { return "\r\r" + name + "\n"; }

// The run ended the way every end of this game does.
inline bool ended_cleanly(const console::script::Result& r) {
    return r.exited && r.status == 0 && !r.hung && !r.timed_out && r.signal == 0;
}

}  // namespace support
