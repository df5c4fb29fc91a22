// The line a word read edits: what each key does to it, what an edit tells
// the echo, and the cap on what a line holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input_core.h"
#include "line_editor.h"

namespace {

using console::LineEditor;

// Feeds a line what a keyboard sends: each piece arriving at once, a tenth
// of a second after the one before.
struct Typed {
    console::InputCore core;
    console::Time now{0};
    LineEditor line;
    LineEditor::Edit last;

    explicit Typed(const std::string& bytes, const std::string& then = "") {
        type(bytes);
        if (!then.empty()) type(then);
    }

    // As a word read takes them: no more bytes at once than the core has
    // room for, each key taken as it comes.
    void type(const std::string& bytes) {
        for (size_t at = 0; at < bytes.size();) {
            const size_t n = std::min(core.room(), bytes.size() - at);
            core.arrive(bytes.substr(at, n), now);
            at += n;
            while (core.key_waiting()) last = line.feed(core.take_key());
        }
        now += std::chrono::milliseconds(100);
        core.settle(now);
        while (core.key_waiting()) last = line.feed(core.take_key());
    }
};

TEST(LineEditor, KeysEditTheLineAtTheCursor) {
    struct Case {
        const char* name;
        std::string typed;
        std::string then;  // typed a while later
        std::string stored;
        size_t cursor;
    };
    const Case cases[] = {
        {"letters", "hello", "", "hello", 5},
        {"Backspace", "helx\x7flo", "", "hello", 5},
        {"Ctrl+H erases too", "helx\blo", "", "hello", 5},
        {"Left, then a letter goes in before", "hllo\x1b[D\x1b[D\x1b[De", "", "hello", 2},
        {"Right after Left", "abc\x1b[D\x1b[D\x1b[C!", "", "ab!c", 3},
        {"Home and End", "bc\x1b[Ha\x1b[Fd", "", "abcd", 4},
        {"Delete takes the cell under the cursor", "abxc\x1b[D\x1b[D\x1b[3~", "", "abc", 2},
        {"Esc clears the line", "mistake\x1b", "ok", "ok", 2},
        {"a letter beyond ASCII keeps its mark and bytes", "Zo\xC3\xAB", "", "Zo\xFF\xC3\xAB", 3},
        {"a character no cell can show is ?", "a\xE4\xB8\xAD" "b", "", "a?b", 3},
        {"control bytes and keys of no use here do nothing", "a\x01\t\x1bOP\x1b[5~\x1b[Ab", "", "ab", 2},
        {"the end-of-file key on a line that holds something does nothing", "ab\x04" "c", "", "abc", 3},
    };
    for (const Case& c : cases) {
        const Typed t(c.typed, c.then);
        EXPECT_EQ(t.line.stored(), c.stored) << c.name;
        EXPECT_EQ(t.line.cursor(), c.cursor) << c.name;
    }
}

TEST(LineEditor, EnterEndsTheLineAndTheEndOfFileKeyGivesUpOnlyAnEmptyOne) {
    EXPECT_EQ(Typed("ab\r").last.result, LineEditor::Result::Done);
    EXPECT_EQ(Typed("\r").last.result, LineEditor::Result::Done) << "an empty line is a line";
    EXPECT_EQ(Typed("\x04").last.result, LineEditor::Result::EndOfFile);
    EXPECT_EQ(Typed("a\x7f\x04").last.result, LineEditor::Result::EndOfFile) << "emptied again";
    EXPECT_EQ(Typed("a\x04").last.result, LineEditor::Result::Editing);
}

// The echo redraws from the first cell an edit changed; a key that changes
// nothing tells it nothing.
TEST(LineEditor, AnEditSaysWhereTheLineChangedAndAKeyThatChangesNothingSaysNothing) {
    struct Case {
        const char* name;
        std::string before;
        std::string key;
        bool changed;
        size_t from;  // kNoCell: only the cursor moved (or nothing)
    };
    const size_t none = LineEditor::kNoCell;
    const Case cases[] = {
        {"a letter at the end", "abc", "d", true, 3},
        {"a letter in the middle", "abc\x1b[D\x1b[D", "x", true, 1},
        {"Backspace", "abc", "\x7f", true, 2},
        {"Delete", "abc\x1b[H", "\x1b[3~", true, 0},
        {"Esc", "abc", "\x1b", true, 0},
        {"Left moves only the cursor", "abc", "\x1b[D", true, none},
        {"Home moves only the cursor", "abc", "\x1b[H", true, none},
        {"Left at the start", "abc\x1b[H", "\x1b[D", false, none},
        {"Right at the end", "abc", "\x1b[C", false, none},
        {"Home at the start", "abc\x1b[H", "\x1b[H", false, none},
        {"End at the end", "abc", "\x1b[F", false, none},
        {"Backspace at the start", "abc\x1b[H", "\x7f", false, none},
        {"Delete at the end", "abc", "\x1b[3~", false, none},
        {"Esc on an empty line", "", "\x1b", false, none},
        {"a key of no use here", "abc", "\x1bOP", false, none},
        {"a control byte", "abc", "\x01", false, none},
    };
    for (const Case& c : cases) {
        Typed t(c.before);
        t.type(c.key);
        EXPECT_EQ(t.last.changed, c.changed) << c.name;
        EXPECT_EQ(t.last.from, c.from) << c.name;
    }
}

// As a terminal's own line mode: at most 4095 bytes as typed, so 2047
// two-byte letters; what would go past the cap is not taken, and says so by
// changing nothing.
TEST(LineEditor, ALineHoldsAtMost4095BytesAsTyped) {
    struct Case {
        const char* name;
        std::string typed;
        size_t cells;
        size_t typed_bytes;
        std::string too_much;  // a key that no longer fits
    };
    std::string l_stroke;
    for (int i = 0; i < 2048; ++i) l_stroke += "\xC5\x82";
    const Case cases[] = {
        {"ASCII", std::string(5000, 'k'), 4095, 4095, "x"},
        {"two-byte letters", l_stroke, 2047, 4094, "\xC5\x82"},
        {"one byte left: a two-byte letter does not fit, a letter does", std::string(4094, 'k') + "\xC5\x82" "k",
         4095, 4095, "x"},
        {"a wide character counts the bytes typed, though it keeps one", std::string(4092, 'k') + "\xE4\xB8\xAD" "k",
         4093, 4095, "x"},
    };
    for (const Case& c : cases) {
        Typed t(c.typed);
        EXPECT_EQ(t.line.size(), c.cells) << c.name;
        EXPECT_EQ(t.line.typed_bytes(), c.typed_bytes) << c.name;
        t.type(c.too_much);
        EXPECT_FALSE(t.last.changed) << c.name << ": a full line takes nothing more";
        EXPECT_EQ(t.line.size(), c.cells) << c.name;
        t.type("\x7f" + c.too_much);
        EXPECT_EQ(t.line.size(), c.cells) << c.name << ": room made is room to type";
    }
}

}  // namespace
