// Key decoding and code page translation, shared by both back ends. The
// table of every key's bytes runs through the real terminal back end (see
// terminal_input_test.cpp); here, what only the decoder and the translation
// decide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage.h"
#include "keys.h"

namespace {

// Drains every key the decoder has ready into one flat list of codes; a key carries `count` codes,
// so a two-code key such as Home adds both, and a decoder with nothing ready gives an empty list.
std::vector<int> codes_of(console::KeyDecoder& d) {
    std::vector<int> codes;
    while (d.has_key()) {
        const console::Key k = d.pop();
        codes.insert(codes.end(), k.codes, k.codes + k.count);
    }
    return codes;
}

// Nothing is a key while `mid_sequence()` holds: the three bytes after Esc are kept until the
// final '~' closes the sequence, and only then does the whole key come out at once.
TEST(KeyDecoder, HoldsASequenceUntilItEndsOrTheInputPauses) {
    console::KeyDecoder d;
    d.feed(0x1b);
    EXPECT_FALSE(d.has_key());
    EXPECT_TRUE(d.mid_sequence());
    d.feed('[');
    d.feed('1');
    EXPECT_TRUE(d.mid_sequence());
    d.feed('~');
    EXPECT_FALSE(d.mid_sequence());
    EXPECT_EQ(codes_of(d), (std::vector<int>{224, 71})) << "Home";

    // A prefix fed with nothing after it, and the codes it must become once `pause()` says the
    // input has gone quiet.
    struct Paused {
        const char* name;
        std::string bytes;
        std::vector<int> codes;
    };
    // All cases share one decoder: feeding 'x' after each must give exactly 'x', which shows
    // `pause()` left nothing of the prefix behind to spoil the next case.
    for (const Paused& c : {Paused{"lone Esc", "\x1b", {27}},
                            Paused{"Esc pressed twice", "\x1b\x1b", {27, 27}},
                            Paused{"a CSI cut short is no key", "\x1b[1;", {}},
                            Paused{"an SS3 cut short is no key", "\x1bO", {}},
                            Paused{"a character cut short", "\xC3", {'?'}},
                            Paused{"a mouse report cut short", "\x1b[M!", {}},
                            // What opens a terminal string, alone, is Alt with its key.
                            Paused{"Alt+]", "\x1b]", {}},
                            Paused{"Alt+P", "\x1bP", {}},
                            Paused{"Alt+X", "\x1bX", {}},
                            Paused{"Alt+^", "\x1b^", {}},
                            Paused{"Alt+_", "\x1b_", {}}}) {
        // Bytes go in as unsigned char, so those at 0x80 and above reach `feed` as positive
        // values.
        for (unsigned char b : c.bytes) d.feed(b);
        EXPECT_TRUE(d.mid_sequence()) << c.name;
        // The Alt cases matter here: a byte that could open a terminal string must not switch the
        // decoder into string mode yet, or the key after it would be swallowed up to a terminator.
        EXPECT_FALSE(d.in_string()) << c.name << ": decided by the gap of a sequence";
        EXPECT_FALSE(d.has_key()) << c.name;
        // `pause()` stands for the gap in input that makes the decoder settle what a held prefix
        // was: an Esc key, Alt with its key (no codes), or a '?' for a character cut short.
        d.pause();
        EXPECT_FALSE(d.mid_sequence()) << c.name;
        EXPECT_EQ(codes_of(d), c.codes) << c.name;
        d.feed('x');
        EXPECT_EQ(codes_of(d), std::vector<int>{'x'}) << c.name << ": the next key is its own";
    }
}

// However long a terminal string or a control sequence runs, it gives no key
// and the decoder holds nothing of it: a byte at a time, it counts nothing.
TEST(KeyDecoder, StringsAndSequencesOfAnyLengthGiveNothing) {
    struct Long {
        const char* name;
        std::string head;
        std::string body;  // repeated
        std::string tail;
    };
    // Ten million repetitions make each input tens of megabytes, so a decoder that stored what it
    // skips would show it; one that keeps a fixed state per byte finishes with nothing held.
    const size_t kTimes = 10'000'000;
    for (const Long& c : {Long{"a title of 10 MB ended by BEL", "\x1b]0;", "t", "\x07"},
                          Long{"a DCS string of 10 MB ended by ST", "\x1bP", "q", "\x1b\\"},
                          Long{"an APC string of 20 MB holding control bytes", "\x1b_", "\r\x7f", "\x1b\\"},
                          Long{"a control sequence of 10 MB", "\x1b[", "9", "A"},
                          Long{"a control sequence of 20 MB of parameters and DEL", "\x1b[", "\x7f;", "H"},
                          Long{"an SS3 of 10 MB of control bytes", "\x1bO", "\x01", "P"}}) {
        console::KeyDecoder d;
        for (unsigned char b : c.head) d.feed(b);
        for (size_t i = 0; i < kTimes; ++i)
            for (unsigned char b : c.body) d.feed(b);
        EXPECT_FALSE(d.has_key()) << c.name;
        EXPECT_TRUE(d.mid_sequence()) << c.name;
        // The 'z' after the tail proves the terminator really closed the string or sequence: if it
        // had not, 'z' would be swallowed and would not be the last code.
        for (unsigned char b : c.tail + "z") d.feed(b);
        std::vector<int> codes = codes_of(d);
        EXPECT_EQ(codes.back(), 'z') << c.name;
        codes.pop_back();
        // A long SS3 or CSI still ends in its final byte: a key's, when the
        // key has one and its parameters say no more than it does.
        if (c.tail == "P") EXPECT_EQ(codes, (std::vector<int>{0, 59})) << c.name;
        else EXPECT_EQ(codes, std::vector<int>{}) << c.name;
    }
}

// `text` is the character a key types, and zero for keys that type nothing (Enter, DEL, Ctrl+D,
// Tab, an arrow); the last case expects an escape sequence that still carries the text '0'.
TEST(KeyDecoder, ATypedCharacterCarriesItsTextAndOtherKeysNone) {
    struct Case {
        const char* bytes;
        char32_t text;
    };
    for (const Case& c : {Case{"a", U'a'}, Case{" ", U' '}, Case{"\xC3\xAB", U'ë'}, Case{"\xC5\x82", U'ł'},
                          Case{"\xE2\x82\xAC", U'€'}, Case{"\r", 0}, Case{"\x7f", 0}, Case{"\x04", 0},
                          Case{"\t", 0}, Case{"\x1b[D", 0}, Case{"\x1bOp", U'0'}}) {
        console::KeyDecoder d;
        for (const char* p = c.bytes; *p; ++p) d.feed(static_cast<unsigned char>(*p));
        ASSERT_TRUE(d.has_key()) << c.bytes;
        EXPECT_EQ(d.pop().text, c.text) << c.bytes;
    }
}

// A named run of bytes written to the screen and the UTF-8 it must become.
struct TextCase {
    const char* name;
    std::string bytes;
    std::string utf8;
};

// Single high bytes become glyphs, while some two-byte letters pass whole; the pairs labelled as
// staying two glyphs show that a pair is not passed whole just because it could be read as one
// letter. A 0xFF mark before a typed character's bytes passes them through; a mark before no
// character becomes a no-break space.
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
        {"a typed name", "Zo\xFF\xC3\xAB", "Zoë"},
        {"typed letters beside box lines", "\xC4\xFF\xC3\xB8\xC4\xBF", "─ø─┐"},
        {"a typed glyph of three bytes", "\xFF\xE2\x94\x80", "─"},
        {"the typed mark before no character", "\xFF" "a\xC4", "\u00A0a─"},
        {"the typed mark cut short by ASCII", "\xFF\xC3x", "\u00A0├x"},
        {"the typed mark at the end", "a\xFF", "a\u00A0"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(console::to_utf8(c.bytes), c.utf8) << c.name;
}

// One translator is reused for all four outputs, so what it holds between feeds must be settled
// before the next string starts. A trailing lead byte waits for the next feed; `finish` writes a
// held byte as its own glyph, and a second `finish` adds nothing.
TEST(CodePage, KeepsALetterWholeAcrossTwoWrites) {
    console::Utf8Translator t;
    std::string out;
    t.feed("ma\xC5", out);
    EXPECT_EQ(out, "ma");  // the lead byte waits for what follows
    t.feed("\x82y", out);
    EXPECT_EQ(out, "ma\xC5\x82y");

    std::string typed;
    t.feed("Zo\xFF", typed);
    t.feed("\xC3", typed);
    EXPECT_EQ(typed, "Zo");
    t.feed("\xAB!", typed);
    EXPECT_EQ(typed, "Zoë!");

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

// Every letter of the Latin-1 and Latin-2 ranges, typed into a word and
// written back, shows as typed.
TEST(CodePage, EveryLatinLetterTypedIntoAWordComesBackAsTyped) {
    // 62 Latin-1 and 52 Latin-2 letters in UTF-8, which gives the expected count of 62 + 52 keys.
    const std::string letters =
        "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ"
        "ĂăĄąĆćČčĎďĐđĘęĚěĹĺĽľŁłŃńŇňŐőŔŕŘřŚśŞşŠšŢţŤťŮůŰűŹźŻżŽž";
    console::KeyDecoder d;
    std::string word;
    int count = 0;
    // Bytes go in one at a time, so each letter's bytes must wait in the decoder until its last
    // byte makes a key.
    for (unsigned char b : letters) {
        d.feed(b);
        while (d.has_key()) {
            // `typed_character` turns the key's text into what a word keeps, and `to_utf8` must
            // turn the whole word back into the letters typed.
            word += console::typed_character(d.pop().text);
            ++count;
        }
    }
    EXPECT_EQ(count, 62 + 52) << "one key per letter";
    EXPECT_EQ(console::to_utf8(word), letters);
    // Every kept byte must be at least 0x20 and not DEL, so a word holds no control byte.
    for (unsigned char b : word) EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "no control byte kept";
}

// ASCII is kept as its own byte, a character the code page can show as the 0xFF mark followed by
// its UTF-8, and anything else (a control, a combining mark, a wide character, a soft hyphen, an
// emoji) as '?'.
TEST(CodePage, WhatAWordKeepsOfEachCharacter) {
    struct Case {
        const char* name;
        char32_t c;
        std::string kept;
    };
    for (const Case& c : {Case{"ASCII", U'a', "a"},
                          Case{"space", U' ', " "},
                          Case{"e with diaeresis", U'ë', "\xFF\xC3\xAB"},
                          Case{"l with stroke", U'ł', "\xFF\xC5\x82"},
                          Case{"a code page glyph", U'─', "\xFF\xE2\x94\x80"},
                          Case{"the euro sign is in no code page here", U'€', "?"},
                          Case{"a wide character", U'中', "?"},
                          Case{"a combining accent", U'\u0301', "?"},
                          Case{"a soft hyphen", U'\u00AD', "?"},
                          Case{"a C1 control", U'\u0085', "?"},
                          Case{"DEL", U'\x7f', "?"},
                          Case{"tab", U'\t', "?"},
                          Case{"an emoji", U'\U0001F600', "?"}})
        EXPECT_EQ(console::typed_character(c.c), c.kept) << c.name;
}

// A character with no byte of its own gives '?', so ł reports '?' as its key code even though a
// word keeps it whole.
TEST(CodePage, TheKeyCodeOfACharacterIsItsCodePageByte) {
    EXPECT_EQ(console::code_page_byte(U'A'), 65);
    EXPECT_EQ(console::code_page_byte(U'é'), 0x82);
    EXPECT_EQ(console::code_page_byte(U'ë'), 0x89);
    EXPECT_EQ(console::code_page_byte(U'ß'), 0xE1);
    EXPECT_EQ(console::code_page_byte(U'█'), 219);
    EXPECT_EQ(console::code_page_byte(U'ł'), '?');
    EXPECT_EQ(console::code_page_byte(U'€'), '?');
}

}  // namespace
