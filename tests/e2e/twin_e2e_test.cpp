// The scripted console is the terminal's twin: the same keys, typed with the
// same pauses, give the probe the same keys, words and screens on both.
//
// A script's pause is a lower bound here: each piece is sent once the probe
// has read the one before and the pause has passed since, so a busy machine
// can only part the pieces further, never bring them closer. The pauses are
// far from the input's own gaps (25 ms after an Esc, 250 ms in a terminal
// string), so that a longer one means the same; how pieces a few
// milliseconds apart are judged is the input core's, tested on given times.
// A script that begins with the probe's sleep (s) has every piece but the
// last read while the sleep lasts, as the scripted console reads them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "console/script.h"
#include "probe.h"
#include "pty_session.h"

namespace {

// A script's bytes, cut where it idles: each piece is sent that long after
// the one before it was read.
std::vector<std::pair<int, std::string>> pieces_of(const std::string& script) {
    std::vector<std::pair<int, std::string>> pieces{{0, ""}};
    for (size_t i = 0; i < script.size();) {
        if (script.compare(i, 6, "{idle ") == 0) {
            const size_t close = script.find('}', i);
            pieces.emplace_back(std::stoi(script.substr(i + 6, close - i - 6)), "");
            i = close + 1;
        } else {
            pieces.back().second += script[i++];
        }
    }
    return pieces;
}

// The rows of a screen, each without its trailing blanks, and without blank
// rows at the end.
std::string trimmed(const std::string& screen) {
    std::vector<std::string> rows{""};
    for (char c : screen) {
        if (c == '\n')
            rows.emplace_back();
        else
            rows.back() += c;
    }
    std::string out;
    for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    for (size_t i = 0; i < rows.size(); ++i) out += (i ? "\n" : "") + rows[i];
    return out;
}

int probe_program() { return probe(false); }

// Keeps the screen up to date for ms milliseconds.
void keep_showing(e2e::PtySession& s, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now())
        s.pump(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
}

TEST(TwinE2E, TheSameKeysGiveTheSameKeysWordsAndScreensOnBothConsoles) {
    struct Case {
        const char* name;
        std::string script;  // ends with q, or a word after W: either ends the probe
    };
    const Case cases[] = {
        {"letters and an arrow", "ab{idle 100}\x1b[Bq"},
        {"Esc, and a key 150 ms later", "\x1b{idle 150}xq"},
        {"Esc and a key at once: Alt with it, no key", "\x1bx{idle 100}q"},
        {"keys of no console key, a letter beyond ASCII", "\x1b[1;5D\xC3\xA9\x1b[200~\x1b[1;2Aq"},
        {"a word edited with Left and Backspace", "wZox\xC3\xAB\x1b[D\x7f\rq"},
        {"a word left on the screen as it was typed", "WZox\xC3\xAB\x1b[D\x7f\r"},
        {"an empty line, then a word", "W\r{idle 100}  ok  \r"},
        {"a title pasted into a word", "wA\x1b]0;PWNED\x07" "B\rq"},
        {"a word cleared with Esc and typed again", "wmistake{idle 100}\x1b{idle 100}ok\rq"},
        {"two words on a line, the second for the next read", "wone two\rwq"},
        {"Ctrl+D on an empty word gives it up", "w\x04q"},
        {"keys typed during a pause, by when they came", "s{idle 100}\x1b{idle 150}P{idle 300}q"},
        {"an arrow typed during a pause", "s{idle 100}\x1b[A{idle 300}q"},
        {"an arrow cut in two by a pause of 300 ms: its head is no key", "s{idle 100}\x1b[{idle 300}A{idle 300}q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const console::script::Result scripted = console::script::run(probe_program, c.script);
        ASSERT_TRUE(scripted.exited);
        EXPECT_EQ(scripted.status, 0);

        e2e::PtySession s({PROBE_BIN});
        ASSERT_TRUE(s.wait_for_text(" redraws: 1 ")) << s.screen();
        const auto pieces = pieces_of(c.script);
        const bool sleeps_first = c.script[0] == 's';
        const auto started = std::chrono::steady_clock::now();  // the sleep ends no sooner than kSleepMs after
        for (size_t i = 0; i < pieces.size(); ++i) {
            const auto& [gap, bytes] = pieces[i];
            keep_showing(s, gap);
            if (i + 1 == pieces.size()) {
                s.send(bytes);  // the probe ends on it
            } else if (!bytes.empty()) {
                ASSERT_TRUE(s.send_and_wait_read(bytes)) << "piece " << i << " was not read\n" << s.screen();
                const auto read_by = std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - started).count();
                if (sleeps_first) {
                    ASSERT_LT(read_by, kSleepMs) << "piece " << i << " was not read while the probe slept";
                }
            }
        }
        ASSERT_TRUE(s.wait_exit(10000)) << s.screen();
        EXPECT_EQ(s.exit_status().code, 0);
        EXPECT_EQ(s.screen(), trimmed(scripted.screen()));
    }
}

}  // namespace
