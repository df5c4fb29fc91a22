// What a screen keeps of a program that writes on and on without clearing:
// the end of it, bounded, that a repaint can draw.
#include <gtest/gtest.h>

#include <string>

#include "frame_record.h"

namespace {

std::string times(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// At most 40 bytes: past them the last 20 at most, and at least the last 10.
TEST(FrameRecord, OutgrownItKeepsTheEndWithItsGlyphsAndSequencesWhole) {
    struct Case {
        const char* name;
        std::string shown;
        std::string kept;
    };
    const Case cases[] = {
        {"within the bound, all of it", times(4, "abcdefghij"), times(4, "abcdefghij")},
        {"from the first line that starts in the last half", std::string(25, 'x') + "\nline2 is here\nend",
         "<clear>line2 is here\nend"},
        {"a line that starts in the last quarter: the last half", times(4, "0123456789") + "tail\nend",
         "<clear>890123456789tail\nend"},
        {"text that never ends a line: its last half", times(5, "0123456789"),
         "<clear>01234567890123456789"},
        {"a letter the cut falls in stays whole", std::string(29, 'a') + "ł" + std::string(19, 'b'),
         "<clear>ł" + std::string(19, 'b')},
        {"a glyph of three bytes cut before its last", std::string(28, 'a') + "─" + std::string(19, 'b'),
         "<clear>─" + std::string(19, 'b')},
        {"a colour the cut falls in stays whole", std::string(26, 'a') + "\x1b[0;97;40m" + std::string(14, 'b'),
         "<clear>\x1b[0;97;40m" + std::string(14, 'b')},
    };
    for (const Case& c : cases) {
        console::FrameRecord r;
        r.add_shown(c.shown);
        r.keep_at_most(40, "<clear>");
        EXPECT_EQ(r.shown(), c.kept) << c.name;
    }
}

}  // namespace
