// Key decoding and code page translation, shared by both back ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage.h"
#include "keys.h"

namespace {

struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
};

// Feeds the bytes, then says that nothing more is coming (as a pause in
// typing does), and collects every key code.
std::vector<int> decode(const std::string& bytes) {
    console::KeyDecoder d;
    std::vector<int> keys;
    for (unsigned char b : bytes) d.feed(b);
    d.flush_pending();
    while (d.has_key()) keys.push_back(d.pop());
    return keys;
}

TEST(KeyDecoder, TurnsKeyboardBytesIntoKeyCodes) {
    const std::vector<KeyCase> cases = {
        {"up, CSI form", "\x1b[A", {224, 72}},
        {"down, CSI form", "\x1b[B", {224, 80}},
        {"right, CSI form", "\x1b[C", {224, 77}},
        {"left, CSI form", "\x1b[D", {224, 75}},
        {"up, SS3 form", "\x1bOA", {224, 72}},
        {"down, SS3 form", "\x1bOB", {224, 80}},
        {"right, SS3 form", "\x1bOC", {224, 77}},
        {"left, SS3 form", "\x1bOD", {224, 75}},
        {"arrows back to back", "\x1b[A\x1bOB", {224, 72, 224, 80}},
        {"CR is Enter", "\r", {13}},
        {"LF is Enter", "\n", {13}},
        {"CR LF is one Enter", "\r\n", {13}},
        {"two Enters as LF LF", "\n\n", {13, 13}},
        {"LF CR is two Enters", "\n\r", {13, 13}},
        {"lone Esc then a letter", "\x1b" "a", {27, 'a'}},
        {"lone Esc at the end", "\x1b", {27}},
        {"Esc Esc", "\x1b\x1b", {27, 27}},
        {"ESC [ then a non-arrow", "\x1b[Z", {27, '[', 'Z'}},
        {"ESC O then a non-arrow", "\x1bOx", {27, 'O', 'x'}},
        {"ESC [ then Esc starts over", "\x1b[\x1b[B", {27, '[', 224, 80}},
        {"ESC [ alone at the end", "\x1b[", {27, '['}},
        {"capital H is 72 too", "H", {72}},
        {"plain letters and digits", "wsad1", {'w', 's', 'a', 'd', '1'}},
        {"high byte passes", "\xe0", {224}},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, HoldsAnEscapeUntilItsSequenceEndsOrTheInputPauses) {
    console::KeyDecoder d;
    d.feed(0x1b);
    EXPECT_FALSE(d.has_key());
    EXPECT_TRUE(d.mid_sequence());
    d.feed('[');
    EXPECT_FALSE(d.has_key());
    d.feed('A');
    EXPECT_FALSE(d.mid_sequence());
    ASSERT_TRUE(d.has_key());
    EXPECT_EQ(d.pop(), 224);
    EXPECT_EQ(d.pop(), 72);

    d.feed(0x1b);
    d.flush_pending();
    ASSERT_TRUE(d.has_key());
    EXPECT_EQ(d.pop(), 27);
    EXPECT_FALSE(d.has_key());
    EXPECT_FALSE(d.mid_sequence());
    d.feed('x');
    ASSERT_TRUE(d.has_key());
    EXPECT_EQ(d.pop(), 'x');
}

struct TextCase {
    const char* name;
    std::string bytes;
    std::string utf8;
};

TEST(CodePage, TranslatesOutputBytesToUtf8) {
    const std::vector<TextCase> cases = {
        {"ASCII passes", "Abc 1;\n", "Abc 1;\n"},
        {"horizontal line", "\xC4", "─"},
        {"top left corner", "\xDA", "┌"},
        {"bottom right corner", "\xD9", "┘"},
        {"bottom left corner", "\xC0", "└"},
        {"top right corner", "\xBF", "┐"},
        {"vertical line", "\xB3", "│"},
        {"a box top", "\xDA\xC4\xC4\xBF", "┌──┐"},
        {"a box bottom", "\xC0\xC4\xD9", "└─┘"},
        {"full block", "\xDB", "█"},
        {"lower half block", "\xDC", "▄"},
        {"upper half block", "\xDF", "▀"},
        {"l with stroke passes whole", "\xC5\x82", "ł"},
        {"a with ogonek passes whole", "\xC4\x85", "ą"},
        {"z with dot passes whole", "\xC5\xBC", "ż"},
        {"capital O acute passes whole", "\xC3\x93", "Ó"},
        {"a word with letters", "g\xC5\x82\xC3\xB3wne", "główne"},
        {"line before corner stays two glyphs", "\xC4\xBF", "─┐"},
        {"line before line stays two glyphs", "\xC4\xC4", "──"},
        {"line before a letter", "\xC4" "a", "─a"},
        {"line at the end", "ab\xC4", "ab─"},
        {"other high bytes", "\x80\xE1\xF8", "Çß°"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(console::to_utf8(c.bytes), c.utf8) << c.name;
}

TEST(CodePage, KeepsALetterWholeAcrossTwoWrites) {
    console::Utf8Translator t;
    std::string out;
    t.feed("ma\xC5", out);
    EXPECT_EQ(out, "ma");  // the lead byte waits for what follows
    t.feed("\x82y", out);
    EXPECT_EQ(out, "ma\xC5\x82y");

    std::string box;
    t.feed("\xC4", box);
    t.feed("\xBF", box);
    EXPECT_EQ(box, "─┐");

    std::string tail;
    t.feed("x\xC4", tail);
    t.finish(tail);
    EXPECT_EQ(tail, "x─");
    t.finish(tail);
    EXPECT_EQ(tail, "x─");
}

}  // namespace
