/*
 * Finds where an escape sequence ends; a CSI ends after the first byte is_final_byte accepts past
 * Esc [.
 */
#include "screen_text.h"

namespace console {

std::size_t escape_end(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size()) return text.size();
    if (text[at + 1] != '[') return at + 2;
    std::size_t end = at + 2;
    while (end < text.size() && !is_final_byte(static_cast<unsigned char>(text[end]))) ++end;
    return end < text.size() ? end + 1 : end;
}

}  // namespace console
