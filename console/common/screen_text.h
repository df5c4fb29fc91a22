// Text as terminals take it and send it: UTF-8 characters, and escape
// sequences between them. Whatever takes such text apart (the key decoder,
// where the cursor stands after output, where a long record may be cut) uses
// these, so that all of them agree on where a character or a sequence ends.
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

// A byte inside a UTF-8 character, after its first.
inline bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The byte that ends a control sequence (CSI).
inline bool is_final_byte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// Where the escape sequence that begins at `at` (an Esc) ends: after a CSI's
// (Esc [) final byte, or after the one byte that follows any other Esc. A
// sequence the text cuts short runs to the text's end.
std::size_t escape_end(std::string_view text, std::size_t at);

}  // namespace console
