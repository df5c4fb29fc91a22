// The echo of a word being typed on the terminal, alone: on a frame writer
// that writes at once, so that what the echo writes is seen when it writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "frame_writer.h"
#include "line_echo.h"
#include "terminal_test_util.h"

namespace {

using console::Key;
using console::LineEditor;
using console::terminal::FrameWriter;
using console::terminal::TypedLineEcho;
using namespace terminal_test;

Key typed(char c) {
    Key k;
    k.count = 1;
    k.codes[0] = c;
    k.text = static_cast<char32_t>(c);
    return k;
}

Key extended(int code) {
    Key k;
    k.count = 2;
    k.codes[0] = console::key::kExtended;
    k.codes[1] = code;
    return k;
}

Key left_arrow() { return extended(console::key::kLeft); }

Key backspace() {
    Key k;
    k.count = 1;
    k.codes[0] = console::key::kBackspace;
    return k;
}

struct Prompt {
    Pipe pipe;
    FrameWriter out{pipe.w};
    LineEditor line;

    explicit Prompt(const char* text) {
        out.write(text);
        read_until_quiet(pipe.r, 10);
    }
    void type(TypedLineEcho& echo, const Key& k) { echo.edited(line, line.feed(k)); }
    // A word read begins, and `text` is typed and shown.
    void type_shown(TypedLineEcho& echo, const std::string& text) {
        echo.begin(line);
        for (char ch : text) type(echo, typed(ch));
        echo.show_held();
        EXPECT_EQ(shown(), text);
    }
    std::string shown() { return read_until_quiet(pipe.r, 10); }
};

TEST(TypedLineEcho, WritesWhenTheLoopWaitsAndAFinishedLineStaysOnTheScreen) {
    Prompt p("name? ");
    TypedLineEcho echo(p.out, [] { return 80; });
    echo.begin(p.line);
    p.type(echo, typed('a'));
    p.type(echo, typed('b'));
    EXPECT_EQ(p.shown(), "") << "nothing before the loop waits";
    echo.show_held();
    EXPECT_EQ(p.shown(), "ab");
    p.type(echo, left_arrow());
    echo.show_held();
    EXPECT_EQ(p.shown(), "\x1b[1D");
    echo.end(p.line, true);
    EXPECT_EQ(p.shown(), "\x1b[1C\r\n") << "the cursor past the line, then a new line";
    EXPECT_EQ(p.out.frame(), "name? ab\r\n") << "the line is part of the screen a repaint draws";

    // Ctrl+D on the empty line, or the end of input.
    Prompt q("again? ");
    TypedLineEcho given_up(q.out, [] { return 80; });
    given_up.begin(q.line);
    given_up.end(q.line, false);
    EXPECT_EQ(q.shown(), "") << "no new line";
    EXPECT_EQ(q.out.frame(), "again? ");
}

// The echo goes after the prompt: where the prompt ended in a window of the
// width at hand. In a window 4 wide "name? " ends on the second row at its
// third cell, so "ab" fills that row and the cursor goes on to the next; the
// cursor's cell, after "a", is that row's last. A redraw follows a repaint,
// after a resize too: it takes the width the window has then.
TEST(TypedLineEcho, ALineDrawnAgainGoesWholeAfterThePromptInTheWindowsWidth) {
    struct Case {
        int columns;          // when the line began
        int redraw_columns;   // when it is drawn again
        std::string typed;    // what typing "ab" shows
        std::string redraw;   // the line drawn again, its cursor moved left
    };
    const Case cases[] = {
        {80, 80, "ab", "ab\x1b[1D"},
        {4, 4, "ab\r\n", "ab\r\n\x1b[1A\x1b[3C"},
        {4, 80, "ab\r\n", "ab\x1b[1D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " then " + std::to_string(c.redraw_columns) + " columns");
        Prompt p("name? ");
        int columns = c.columns;
        TypedLineEcho echo(p.out, [&] { return columns; });
        echo.redraw();
        EXPECT_EQ(p.shown(), "") << "no line in progress, nothing to draw";
        echo.begin(p.line);
        p.type(echo, typed('a'));
        p.type(echo, typed('b'));
        echo.show_held();
        EXPECT_EQ(p.shown(), c.typed);
        p.type(echo, left_arrow());
        columns = c.redraw_columns;
        echo.redraw();
        EXPECT_EQ(p.shown(), c.redraw);
        echo.show_held();
        EXPECT_EQ(p.shown(), "") << "what the edit held is drawn by the redraw, not again";
    }
}

// Keys typed ahead are drawn once, when the loop waits (or the word ends):
// from the first cell any of them changed to the line's end, then the cursor
// to its cell, however many edits there were. "abcdef" stands after
// "name? ", the cursor after it.
TEST(TypedLineEcho, EditsBetweenTwoWaitsAreDrawnOnceFromTheFirstCellTheyChanged) {
    using namespace console::key;
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::string shown;  // at the wait
    };
    std::vector<Key> home_delete_x;
    for (int i = 0; i < 2000; ++i)
        home_delete_x.insert(home_delete_x.end(), {extended(kHome), extended(kDelete), typed('x')});
    const Case cases[] = {
        {"Home, Delete, x, End, y: the whole line once",
         {extended(kHome), extended(kDelete), typed('x'), extended(kEnd), typed('y')},
         "\x1b[6Dxbcdefy"},
        {"two Backspaces and z: from the fifth cell, a blank where the line ended",
         {backspace(), backspace(), typed('z')}, "\x1b[2Dz \x1b[1D"},
        {"Left, Left: the cursor alone", {left_arrow(), left_arrow()}, "\x1b[2D"},
        {"q and Backspace: nothing changed, nothing drawn", {typed('q'), backspace()}, ""},
        {"2000 times Home, Delete and x: the line once", home_delete_x, "\x1b[6Dxbcdef\x1b[5D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prompt p("name? ");
        TypedLineEcho echo(p.out, [] { return 80; });
        p.type_shown(echo, "abcdef");
        for (const Key& k : c.keys) p.type(echo, k);
        EXPECT_EQ(p.shown(), "") << "nothing before the loop waits";
        echo.show_held();
        EXPECT_EQ(p.shown(), c.shown);
    }

    // Edits still held when Enter ends the word are drawn with its end.
    Prompt p("name? ");
    TypedLineEcho echo(p.out, [] { return 80; });
    p.type_shown(echo, "abc");
    p.type(echo, extended(kHome));
    p.type(echo, typed('x'));
    echo.end(p.line, true);
    EXPECT_EQ(p.shown(), "\x1b[3Dxabc\x1b[3D\x1b[3C\r\n");
    EXPECT_EQ(p.out.frame(), "name? xabc\r\n");
}

}  // namespace
