// Code page 437 bytes as Unicode text, for everything that shows game output.
#pragma once

#include <string>
#include <string_view>

namespace console {

// The game's output bytes as UTF-8. Bytes below 0x80 pass through; every other
// byte becomes its code page 437 glyph, except a two-byte UTF-8 encoding of a
// Polish letter, which passes through whole (some texts store those letters
// that way). Any other pair, such as a box line followed by a corner (C4 BF),
// stays two glyphs.
std::string to_utf8(std::string_view bytes);

// Incremental form of to_utf8 for a stream that may split a letter's two
// bytes across writes: holds back a trailing lead byte until the next call.
class Utf8Translator {
public:
    // Appends the translation of bytes to out.
    void feed(std::string_view bytes, std::string& out);
    // Translates a held-back byte as a glyph of its own.
    void finish(std::string& out);

private:
    int pending_ = -1;
};

}  // namespace console
