// Code page 437 bytes as Unicode text, for everything that shows game output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// A word typed by the player keeps each character beyond ASCII as this byte
// followed by the character in UTF-8. The games never write the byte, so the
// translation below can hand such a character to the terminal exactly as it
// was typed, while the games' own bytes keep their code page glyphs (a name
// "Zoë" comes back as "Zoë", and C4 BF still shows as "─┐").
constexpr unsigned char kTypedCharacter = 0xFF;

// The bytes a word keeps for a typed character: the byte itself for
// printable ASCII, kTypedCharacter and UTF-8 for a letter or code page
// glyph beyond it, '?' for anything that could not show in one cell of the
// screen (wide, combining, control and format characters among them).
std::string typed_character(char32_t c);

// The code page 437 byte for a character (the character itself in ASCII), or
// '?' when the page lacks it.
int code_page_byte(char32_t c);

// The game's output bytes as UTF-8. Bytes below 0x80 pass through; every other
// byte becomes its code page 437 glyph, except a two-byte UTF-8 encoding of a
// Polish letter, which passes through whole (some texts store those letters
// that way), and a typed character (see kTypedCharacter). Any other pair,
// such as a box line followed by a corner (C4 BF), stays two glyphs.
std::string to_utf8(std::string_view bytes);

// Incremental form of to_utf8 for a stream that may split a letter's bytes
// across writes: holds back an unfinished letter until the next call.
class Utf8Translator {
public:
    // Appends the translation of bytes to out.
    void feed(std::string_view bytes, std::string& out);
    // Translates held-back bytes as glyphs of their own.
    void finish(std::string& out);

private:
    void step(unsigned char b, std::string& out);

    std::string held_;  // a Polish letter's lead, or a typed character so far
    std::size_t typed_length_ = 0;
};

}  // namespace console
