/*
 * Turns code page 437 output bytes into UTF-8, and typed characters into the bytes a word keeps.
 * Utf8Translator::step works on held_, which is either empty, a Polish lead waiting for its trail,
 * or the typed-character marker plus part of a UTF-8 character. feed runs step over each byte,
 * finish flushes what is held, and to_utf8 does both at once. kHigh serves both directions:
 * append_glyph maps a byte to a character and code_page_byte searches back.
 */
#include "codepage.h"

#include <cstdint>

#include "screen_text.h"

namespace console {
namespace {

// Code page 437, bytes 0x80 to 0xFF.
const char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The Polish letters with diacritics, as UTF-8 pairs (lead, trail).
const uint8_t kPolish[][2] = {
    {0xC4, 0x84}, {0xC4, 0x85},  // Ą ą
    {0xC4, 0x86}, {0xC4, 0x87},  // Ć ć
    {0xC4, 0x98}, {0xC4, 0x99},  // Ę ę
    {0xC5, 0x81}, {0xC5, 0x82},  // Ł ł
    {0xC5, 0x83}, {0xC5, 0x84},  // Ń ń
    {0xC3, 0x93}, {0xC3, 0xB3},  // Ó ó
    {0xC5, 0x9A}, {0xC5, 0x9B},  // Ś ś
    {0xC5, 0xB9}, {0xC5, 0xBA},  // Ź ź
    {0xC5, 0xBB}, {0xC5, 0xBC},  // Ż ż
};

bool is_polish_pair(uint8_t lead, uint8_t trail) {
    for (const auto& p : kPolish)
        if (p[0] == lead && p[1] == trail) return true;
    return false;
}

// These are the three leads used in kPolish; step holds back only these and the marker to see the
// next byte.
bool can_lead_polish(uint8_t b) { return b == 0xC3 || b == 0xC4 || b == 0xC5; }

// Encodes at most three bytes, which suffices because every caller here passes a character below
// 0x10000. Example: 0x100 gives 0xC0|4 = C4, then 0x80|0 = 80.
void append_utf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void append_glyph(uint8_t b, std::string& out) {
    if (b < 0x80)
        out += static_cast<char>(b);
    else
        append_utf8(kHigh[b - 0x80], out);
}

// Returns 0 for continuation bytes, C0, C1 and F5 upward, which tells step that the marker began
// no typed character.
int utf8_length(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

// A character the page lacks and '?' itself both give 0x3F.
int code_page_byte(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    for (int i = 0; i < 128; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return '?';
}

std::string typed_character(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return std::string(1, static_cast<char>(c));
    // Latin letters and signs (the soft hyphen is invisible), and the code
    // page's own glyphs: every one takes one cell.
    const bool latin = (c >= 0xA0 && c <= 0x24F && c != 0xAD) || (c >= 0x1E00 && c <= 0x1EFF);
    // Control characters and DEL fail here, as does anything outside the Latin ranges with no
    // glyph on the page. Example: 0x100 is Latin, so the result is FF C4 80.
    if (!latin && (c < 0x80 || code_page_byte(c) == '?')) return "?";
    std::string out(1, static_cast<char>(kTypedCharacter));
    append_utf8(c, out);
    return out;
}

void Utf8Translator::step(unsigned char b, std::string& out) {
    // After the marker, the next byte must be a lead and later bytes continuations until held_
    // holds typed_length_ + 1 bytes. Example: FF C3 AB waits after C3 (length 2) and sends C3 AB
    // once AB makes three bytes.
    if (!held_.empty() && static_cast<uint8_t>(held_[0]) == kTypedCharacter) {
        held_ += static_cast<char>(b);
        if (held_.size() == 2) {
            typed_length_ = static_cast<std::size_t>(utf8_length(b));
            if (typed_length_ > 0) return;
        } else if (is_continuation(b)) {
            if (held_.size() < typed_length_ + 1) return;
            out.append(held_, 1, std::string::npos);
            held_.clear();
            return;
        }
        // Not a typed character after all: every byte is a glyph of its own.
        const std::string bytes = std::move(held_);
        held_.clear();
        append_glyph(static_cast<uint8_t>(bytes[0]), out);
        for (std::size_t i = 1; i < bytes.size(); ++i) step(static_cast<unsigned char>(bytes[i]), out);
        return;
    }
    // Here held_ is a Polish lead. An unlisted trail shows the lead as a glyph, and b is handled
    // fresh below.
    if (!held_.empty()) {
        const auto lead = static_cast<uint8_t>(held_[0]);
        held_.clear();
        if (is_polish_pair(lead, b)) {
            out += static_cast<char>(lead);
            out += static_cast<char>(b);
            return;
        }
        append_glyph(lead, out);
    }
    if (b == kTypedCharacter || can_lead_polish(b))
        held_ = static_cast<char>(b);
    else
        append_glyph(b, out);
}

void Utf8Translator::feed(std::string_view bytes, std::string& out) {
    for (unsigned char b : bytes) step(b, out);
}

void Utf8Translator::finish(std::string& out) {
    // A marker cut off by the end shows as its own glyph, since held bytes are not stepped again.
    for (char b : held_) append_glyph(static_cast<uint8_t>(b), out);
    held_.clear();
}

std::string to_utf8(std::string_view bytes) {
    std::string out;
    Utf8Translator t;
    t.feed(bytes, out);
    t.finish(out);
    return out;
}

}  // namespace console
