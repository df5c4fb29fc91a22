// The help pages, reached from the main menu's "JAK GRAC".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen_test.h"
#include "console/script.h"
#include "loop.h"

namespace {

using console::script::Result;
using console::script::run;

std::string fixture(const std::string& name) { return std::string(FIXTURE_DIR) + "/" + name; }

// The help pages clear the screen as soon as a key is waiting, before they
// read it: the page the player saw when he typed the n-th key code is the
// last one drawn before that clear.
std::string page_at_key(const Result& r, int n) {
    int clears = 0;
    int keys = 0;
    bool drawn_since_clear = false;
    for (const console::script::Event& e : r.events) {
        if (e.kind == console::script::Event::Kind::Clear) {
            ++clears;
            drawn_since_clear = false;
        } else if (e.kind == console::script::Event::Kind::Text) {
            drawn_since_clear = true;
        } else if (e.kind == console::script::Event::Kind::KeyRead && ++keys == n) {
            return drawn_since_clear || clears == 0 ? r.screen_at_key(n) : r.screens().at(clears - 1);
        }
    }
    ADD_FAILURE() << "fewer than " << n << " key codes were read";
    return {};
}

// Down to "JAK GRAC" and Enter: three key codes, so the first page is on
// screen when the fourth code is read.
const std::string kOpenHelp = "{down}{enter}";
constexpr int kFirstKeyOnHelp = 4;

TEST(HelpPages, ReadForwardToTheLastPageAndBackToTheMainMenu) {
    // 'M' and Enter per page turn forward, 'M' on the last page, then Enter
    // seven times back down to the main menu, and Enter there on "GRAJ".
    std::string script = kOpenHelp;
    for (int page = 1; page < 7; ++page) script += "M\r";
    script += "M";
    script += std::string(7, '\r');
    script += "\r";
    const Result r = run(vellorstrand_main, script);

    EXPECT_SCREEN(page_at_key(r, kFirstKeyOnHelp), fixture("help_page1.txt"));
    EXPECT_SCREEN(page_at_key(r, kFirstKeyOnHelp + 1), fixture("help_page1_dalej.txt"));
    // Each DALEJ opens the next page with the cursor back on the left button.
    for (int page = 2; page <= 7; ++page) {
        SCOPED_TRACE(page);
        EXPECT_SCREEN(page_at_key(r, kFirstKeyOnHelp + 2 * (page - 1)),
                      fixture("help_page" + std::to_string(page) + ".txt"));
    }
    // Right on the last page has no second button to go to.
    const int after_right_on_last = kFirstKeyOnHelp + 13;
    EXPECT_SCREEN(page_at_key(r, after_right_on_last), fixture("help_page7.txt"));
    // COFNIJ keeps the cursor on the left button, page after page.
    for (int page = 6; page >= 1; --page) {
        SCOPED_TRACE(page);
        EXPECT_SCREEN(page_at_key(r, after_right_on_last + 7 - page),
                      fixture("help_page" + std::to_string(page) + ".txt"));
    }
    // WROC: the main menu, cursor on GRAJ, whose Enter starts a game.
    EXPECT_SCREEN(page_at_key(r, after_right_on_last + 7), fixture("help_main_menu.txt"));
    EXPECT_EQ(r.keys().size(), static_cast<size_t>(after_right_on_last + 7));
    EXPECT_TRUE(r.end_of_input);
    EXPECT_EQ(r.status, 0);
    EXPECT_SCREEN(r.screen(), fixture("newhero_prompt.txt"));
}

TEST(HelpPages, ButtonsStopAtTheEndsAndEveryOtherKeyOnlyRedraws) {
    struct Step {
        const char* keys;
        const char* screen;
    };
    const Step steps[] = {
        {"{left}", "help_page1.txt"},   // no wrap to DALEJ
        {"K", "help_page1.txt"},
        {"{right}", "help_page1_dalej.txt"},
        {"{right}", "help_page1_dalej.txt"},  // no wrap to WROC
        {"M", "help_page1_dalej.txt"},
        {"H", "help_page1_dalej.txt"},
        {"P", "help_page1_dalej.txt"},
        {"k", "help_page1_dalej.txt"},
        {"x", "help_page1_dalej.txt"},
        {"K", "help_page1.txt"},
        {"m", "help_page1.txt"},
    };
    std::string script = kOpenHelp;
    for (const Step& s : steps) script += s.keys;
    const Result r = run(vellorstrand_main, script);

    // Every key code read on a page (an arrow's prefix too) clears the
    // screen and draws the page again.
    const int codes_on_help = static_cast<int>(r.keys().size()) - (kFirstKeyOnHelp - 1);
    EXPECT_EQ(codes_on_help, 14);
    EXPECT_EQ(r.clears(), 2 + codes_on_help);  // the main menu's down and Enter clear once each
    EXPECT_SCREEN(r.screen(), fixture(steps[std::size(steps) - 1].screen));
    int key = kFirstKeyOnHelp;
    for (const Step& s : steps) {
        key += s.keys[0] == '{' ? 2 : 1;
        SCOPED_TRACE(std::string("after ") + s.keys + ", key " + std::to_string(key));
        if (key <= static_cast<int>(r.keys().size())) {
            EXPECT_SCREEN(page_at_key(r, key), fixture(s.screen));
        }
    }
}

TEST(HelpPages, EveryVisitStartsOnThePageOneWithWroc) {
    // To page 2 with DALEJ selected, back to page 1, out through WROC, then
    // "JAK GRAC" again.
    const Result r = run(vellorstrand_main, kOpenHelp + "M\rM" + "K\r\r" + kOpenHelp);
    const int codes = static_cast<int>(r.keys().size());
    EXPECT_EQ(codes, 3 + 6 + 3);
    EXPECT_SCREEN(page_at_key(r, codes - 2), fixture("help_main_menu.txt"));
    EXPECT_SCREEN(r.screen(), fixture("help_page1.txt"));
}

}  // namespace
