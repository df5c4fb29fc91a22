// krosmadel in a real terminal: the title menu as a person sees it, moving its
// selection, leaving the game from it, and interrupting it.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "pty_session.h"

namespace {

using e2e::Color;
using e2e::PtySession;
namespace keys = e2e::keys;

// The banner lines are 81 columns wide, so the terminal is wider than 80, as
// the console the game was made for; at 80 they would wrap.
e2e::SessionOptions wide_terminal() {
    e2e::SessionOptions options;
    options.cols = 120;
    return options;
}

// The colours a terminal shows for the game's console attributes, one letter
// each so that a row's colours read as a string.
char colour_letter(const Color& c) {
    if (c == Color::indexed(15)) return 'W';  // bright white
    if (c == Color::indexed(14)) return 'C';  // bright cyan
    return '?';
}

char attribute_letter(int attr) { return attr == 15 ? 'W' : attr == 11 ? 'C' : '!'; }

// A screen of the scripted tests' fixtures, with "{c<attr>}" where the colour
// changes: each row's text, and the colour each character was written in.
struct Written {
    std::vector<std::string> rows;
    std::vector<std::string> colours;
};

Written read_fixture(const std::string& name) {
    std::ifstream in(std::string(KROSMADEL_SCREENS) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    Written w{{""}, {""}};
    int attr = 7;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 2, "{c") == 0) {
            const std::size_t close = s.find('}', i);
            attr = std::stoi(s.substr(i + 2, close - i - 2));
            i = close;
        } else if (s[i] == '\n') {
            w.rows.emplace_back();
            w.colours.emplace_back();
        } else {
            w.rows.back() += s[i];
            w.colours.back() += attribute_letter(attr);
        }
    }
    return w;
}

// The screen shows the fixture's characters in their cells and colours, and
// nothing else.
void expect_shown(const PtySession& s, const std::string& fixture) {
    const Written w = read_fixture(fixture);
    ASSERT_LE(static_cast<int>(w.rows.size()), s.rows());
    for (int r = 0; r < static_cast<int>(w.rows.size()); ++r) {
        std::string text, colours;
        for (int c = 0; c < static_cast<int>(w.rows[r].size()); ++c) {
            text += s.cell(r, c).text;
            colours += colour_letter(s.cell(r, c).fg);
        }
        EXPECT_EQ(text, w.rows[r]) << fixture << ", row " << r;
        EXPECT_EQ(colours, w.colours[r]) << fixture << ", row " << r;
        EXPECT_EQ(s.row(r).size(), w.rows[r].find_last_not_of(' ') + 1) << "nothing else on row " << r;
    }
    const std::string shown = s.screen();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n') + 1, static_cast<long>(w.rows.size()))
        << "nothing below the fixture";
}

constexpr int kItemRow = 10;

void open_menu(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("START OPCJE AUTORZY WYJSCIE")) << s.screen();
    s.wait_stable();
}

// Left from "START" wraps round to the last item.
void select_wyjscie(PtySession& s) {
    s.send(keys::kLeft);
    ASSERT_TRUE(s.wait_for([&] { return s.cell(kItemRow, 47).fg == Color::indexed(14); })) << s.screen();
}

TEST(KrosmadelE2E, TitleMenuCellsAndColours) {
    PtySession s({KROSMADEL_BIN}, wide_terminal());
    open_menu(s);
    expect_shown(s, "title_menu_start.txt");
    EXPECT_EQ(s.cursor(), std::make_pair(kItemRow, 54)) << "the cursor waits at the end of the items";
}

// The title, the first screen, is drawn on a cleared window, and so is every
// screen after it: all of it on the console's black.
TEST(KrosmadelE2E, TheTitleIsBrightWhiteOnTheConsolesBlack) {
    e2e::SessionOptions options = wide_terminal();
    options.shown_before = "$ ls\r\nREADME.md  play  test\r\n$ ./play krosmadel\r\n";
    PtySession s({KROSMADEL_BIN}, options);
    open_menu(s);
    const auto items = s.find("START OPCJE AUTORZY WYJSCIE");
    ASSERT_TRUE(items);
    EXPECT_EQ(items->first, kItemRow) << "at the top of the window";
    EXPECT_FALSE(s.find("README.md")) << s.screen();
    for (int c = items->second; c < items->second + 27; ++c)
        EXPECT_EQ(s.cell(kItemRow, c).bg, Color::indexed(0)) << "column " << c;
    for (const auto& [r, c] : {std::pair{0, 0}, std::pair{30, 100}, std::pair{55, 2}})
        EXPECT_EQ(s.cell(r, c).bg, Color::indexed(0)) << r << "," << c << ": the first screen's window is black";
    EXPECT_EQ(s.cell(kItemRow, 47).fg, Color::indexed(15));
    select_wyjscie(s);
    s.wait_stable();
    for (const auto& [r, c] : {std::pair{kItemRow, 37}, std::pair{kItemRow, 47}, std::pair{0, 0},
                               std::pair{30, 100}, std::pair{55, 2}})
        EXPECT_EQ(s.cell(r, c).bg, Color::indexed(0)) << r << "," << c << ": the cleared window is black";
}

// The title menu reads each key as two codes: F1 and the rest are two codes
// each, so they leave it as it was, and one Enter after them is only the
// first half of a confirmation.
TEST(KrosmadelE2E, KeysTheTitleMenuDoesNotKnowMoveNothing) {
    PtySession s({KROSMADEL_BIN}, wide_terminal());
    open_menu(s);
    for (const char* key : {keys::kF1, keys::kHome, keys::kF5, keys::kDelete, keys::kPageDown,
                            keys::kCtrlLeft, "\xC3\xA9\xC3\xA9", keys::kShiftTab}) {
        ASSERT_TRUE(s.send_and_wait_read(key)) << e2e::visible(key) << " was not read";
        s.wait_stable(60);
        expect_shown(s, "title_menu_start.txt");
    }
    ASSERT_TRUE(s.send_and_wait_read(std::string(keys::kF1) + keys::kEnter));
    s.wait_stable(150);
    EXPECT_FALSE(s.find("Podaj nazwe postaci")) << "F1 and one Enter do not confirm START\n" << s.screen();
    s.send(keys::kEnter);
    EXPECT_TRUE(s.wait_for_text("Podaj nazwe postaci")) << "the second Enter does\n" << s.screen();
}

// A name typed with a letter beyond ASCII, a typo fixed with Left and
// Backspace, shows as meant on the next screen; in the maze, keys other than
// the arrows move nothing.
TEST(KrosmadelE2E, AnEditedNameShowsAsMeantAndOtherKeysDoNotWalk) {
    PtySession s({KROSMADEL_BIN}, wide_terminal());
    open_menu(s);
    s.send("\r\r");
    ASSERT_TRUE(s.wait_for_text("Podaj nazwe postaci")) << s.screen();
    s.send("Zox\xC3\xAB");
    s.send(keys::kLeft);
    s.send(keys::kBackspace);
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text(" Zo\u00EB wchodzi do labiryntu..")) << s.screen();
    ASSERT_TRUE(s.wait_for_text("Apteczki:", 10000)) << s.screen();
    s.wait_stable(300);
    const std::string room = s.screen();
    for (const char* key : {keys::kF1, keys::kHome, keys::kEnd, keys::kF5, keys::kDelete, keys::kCtrlLeft}) {
        ASSERT_TRUE(s.send_and_wait_read(key)) << e2e::visible(key) << " was not read";
        s.wait_stable(100);
        EXPECT_EQ(s.screen(), room) << "after " << e2e::visible(key);
    }
}

// `krosmadel | head -c 300`: the reader goes away; the next screen ends the
// program by SIGPIPE, with the terminal it reads keys from restored.
TEST(KrosmadelE2E, AnOutputPipeClosedByItsReaderEndsTheGameWithTheTerminalRestored) {
    e2e::SessionOptions options = wide_terminal();
    options.stdout_pipe = true;
    PtySession s({KROSMADEL_BIN}, options);
    std::string head;
    for (int i = 0; i < 200 && head.size() < 300; ++i) {
        head += s.read_output_pipe(300 - head.size());
        if (head.size() < 300) s.pump(10);
    }
    ASSERT_EQ(head.size(), 300u);
    ASSERT_TRUE(s.wait_for([&] { return !(s.modes().c_lflag & ICANON); })) << "the game holds the terminal";
    s.close_output_pipe();
    s.send(keys::kRight);
    ASSERT_TRUE(s.wait_exit(1000));
    EXPECT_EQ(s.exit_status().signal, SIGPIPE);
    EXPECT_TRUE(e2e::same_modes(s.modes(), s.initial_modes())) << e2e::describe_modes(s.modes());
}

// `krosmadel | cat`, then Ctrl+C: the colours went to the terminal through
// the pipe, and the reader is gone with the same Ctrl+C; the colour reset
// still reaches the terminal the keys come from.
TEST(KrosmadelE2E, WithItsOutputInAPipeTheTerminalStillGetsItsColoursBack) {
    e2e::SessionOptions options = wide_terminal();
    options.stdout_pipe = true;
    PtySession s({KROSMADEL_BIN}, options);
    std::string through_cat;
    ASSERT_TRUE(s.wait_for([&] {
        const std::string got = s.read_output_pipe(1 << 20);
        s.show(got);
        through_cat += got;
        return through_cat.find("WYJSCIE") != std::string::npos;
    })) << e2e::visible(through_cat);
    EXPECT_EQ(s.pen_foreground(), Color::indexed(15)) << "the game's colours, shown through the pipe";
    s.close_output_pipe();
    s.signal(SIGINT);
    ASSERT_TRUE(s.wait_exit(2000));
    EXPECT_EQ(s.exit_status().signal, SIGINT);
    EXPECT_TRUE(s.pen_foreground().is_default()) << s.pen_foreground().describe();
    EXPECT_TRUE(s.pen_background().is_default()) << s.pen_background().describe();
    EXPECT_TRUE(e2e::same_modes(s.modes(), s.initial_modes())) << e2e::describe_modes(s.modes());
}

// The title menu as first drawn, alone on the window from its top.
void expect_title_menu_at_top(const PtySession& s, const char* when) {
    const auto items = s.find("START OPCJE AUTORZY WYJSCIE");
    ASSERT_TRUE(items) << when << "\n" << s.screen();
    ASSERT_EQ(items->first, kItemRow) << when << "\n" << s.screen();
    expect_shown(s, "title_menu_start.txt");
}

// `krosmadel | cat` (or `| tee log`) on the terminal its keys come from: the
// output is that terminal's screen, and is drawn as on the terminal itself.
// The first screen begins at the top of a cleared window below 40 lines of
// the shell's; after Ctrl+Z and `fg`, and after a resize, the screen is drawn
// again at once, with no key pressed.
TEST(KrosmadelE2E, ThroughAPipeToTheTerminalOfItsKeysTheGameDrawsAsOnThatTerminal) {
    struct Case {
        const char* event;
        std::function<void(PtySession&)> make;
    };
    const Case cases[] = {
        {"Ctrl+Z, then fg",
         [](PtySession& s) {
             s.send(keys::kCtrlZ);
             EXPECT_TRUE(s.wait_for([&] { return s.state() == 'T' && s.shell_holds_terminal(); }, 5000))
                 << "state " << s.state();
             s.show("\x1b[H\x1b[2J$ fg");  // the shell's own screen while the game is stopped
             s.foreground_job();
         }},
        {"a resize",
         [](PtySession& s) {
             s.show("\x1b[H\x1b[2J");  // as if the terminal had lost the screen in the resize
             s.resize(58, 118);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        e2e::SessionOptions options = wide_terminal();
        options.stdout_pipe = true;
        options.stdout_pipe_to_terminal = true;
        options.job_control = true;
        for (int i = 1; i <= 40; ++i) options.shown_before += std::to_string(i) + "\r\n";
        options.shown_before += "$ krosmadel | cat\r\n";
        PtySession s({KROSMADEL_BIN}, options);
        open_menu(s);
        expect_title_menu_at_top(s, "the first screen");
        c.make(s);
        EXPECT_TRUE(s.wait_for_text("START OPCJE AUTORZY WYJSCIE", 2000)) << "drawn again at once\n" << s.screen();
        s.wait_stable();
        expect_title_menu_at_top(s, "drawn again");
    }
}

// Started after a shell's lines in a window of exactly its size, the game's
// tallest screens fit without scrolling: the title begins at the top.
TEST(KrosmadelE2E, TheFirstScreenStartsAtTheTopOfAWindowOfTheGamesSize) {
    e2e::SessionOptions exact;
    exact.rows = 56;
    exact.cols = 95;
    for (int i = 1; i <= 30; ++i) exact.shown_before += "line " + std::to_string(i) + "\r\n";
    PtySession s({KROSMADEL_BIN}, exact);
    open_menu(s);
    expect_shown(s, "title_menu_start.txt");
    EXPECT_FALSE(s.find("line")) << s.screen();
}

TEST(KrosmadelE2E, ArrowMovesTheSelection) {
    PtySession s({KROSMADEL_BIN}, wide_terminal());
    open_menu(s);
    select_wyjscie(s);
    s.wait_stable();
    expect_shown(s, "title_menu_wyjscie.txt");
}

TEST(KrosmadelE2E, WyjscieEndsWithStatusZeroAndTheTerminalAsFound) {
    PtySession s({KROSMADEL_BIN}, wide_terminal());
    open_menu(s);
    select_wyjscie(s);
    s.send(keys::kEnter);
    s.send(keys::kEnter);
    ASSERT_TRUE(s.wait_exit(2000)) << s.screen();
    EXPECT_TRUE(s.exit_status().exited);
    EXPECT_EQ(s.exit_status().code, 0);
    EXPECT_EQ(s.screen(), "\n Wyszedles z gry.");
    EXPECT_EQ(s.cell(1, 1).fg, Color::indexed(15));
    EXPECT_TRUE(e2e::same_modes(s.modes(), s.initial_modes())) << e2e::describe_modes(s.modes());
    EXPECT_TRUE(s.pen_foreground().is_default()) << s.pen_foreground().describe();
    EXPECT_FALSE(s.alt_screen_used());
}

// The title menu, the options and the rooms draw themselves again for each
// code of a key: a key that leaves the screen as it stands writes nothing,
// the first one on a screen as much as the later ones.
TEST(KrosmadelE2E, AKeyThatLeavesTheScreenAsItStandsWritesNothing) {
    struct Case {
        const char* screen;
        const char* keys_there;  // from the title menu
        const char* shown;
        std::vector<const char*> keys;
    };
    const Case cases[] = {
        {"title menu", "", "WYJSCIE", {keys::kUp, keys::kDown, keys::kF1, keys::kHome, keys::kUp}},
        {"options", "\x1b[C\r\r", "POWROT DO MENU", {keys::kF1, keys::kHome, keys::kPageDown}},
        {"a room", "\r\rgracz\r", "Apteczki:", {keys::kF1, keys::kHome, keys::kDelete}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        PtySession s({KROSMADEL_BIN}, wide_terminal());
        open_menu(s);
        if (!s.write_syscalls()) GTEST_SKIP() << "this kernel keeps no /proc/<pid>/io";
        s.send(c.keys_there);
        ASSERT_TRUE(s.wait_for_text(c.shown, 10000)) << s.screen();
        s.wait_stable(300);
        const std::string screen = s.screen();
        for (const char* key : c.keys) {
            const size_t shown = s.raw_output().size();
            const long long writes = *s.write_syscalls();
            ASSERT_TRUE(s.send_and_wait_read(key)) << e2e::visible(key) << " was not read";
            s.wait_stable(300);
            EXPECT_EQ(*s.write_syscalls() - writes, 0) << "after " << e2e::visible(key);
            EXPECT_EQ(e2e::visible(s.raw_output().substr(shown)), "") << "after " << e2e::visible(key);
            EXPECT_EQ(s.screen(), screen);
        }
    }
}

struct InterruptCase {
    const char* where;
    const char* keys;   // from the title menu to where the interrupt comes
    const char* shown;  // the screen is there
    bool typed;         // Ctrl+C typed on the terminal, or SIGINT sent to the program
};

TEST(KrosmadelE2E, InterruptLeavesTheTerminalAsFound) {
    const InterruptCase cases[] = {
        {"title menu", "", "WYJSCIE", false},
        {"title menu, Ctrl+C", "", "WYJSCIE", true},
        {"name prompt", "\r\r", "Podaj nazwe postaci:", true},
        {"options screen", "\x1b[C\r\r", "POWROT DO MENU", false},
    };
    for (const InterruptCase& c : cases) {
        SCOPED_TRACE(c.where);
        PtySession s({KROSMADEL_BIN}, wide_terminal());
        open_menu(s);
        s.send(c.keys);
        ASSERT_TRUE(s.wait_for_text(c.shown)) << s.screen();
        s.wait_stable();
        if (c.typed)
            s.send(keys::kCtrlC);
        else
            s.signal(SIGINT);
        ASSERT_TRUE(s.wait_exit(2000));
        EXPECT_EQ(s.exit_status().signal, SIGINT);
        EXPECT_TRUE(e2e::same_modes(s.modes(), s.initial_modes())) << e2e::describe_modes(s.modes());
        EXPECT_TRUE(s.pen_foreground().is_default()) << s.pen_foreground().describe();
        EXPECT_TRUE(s.cursor_visible());
    }
}

}  // namespace
