// Comparing a screen with an expected-screen file in GoogleTest:
//
//   EXPECT_SCREEN(result.screen_at_key(3), FIXTURE_DIR "/town.txt");
//
// On a mismatch the failure names the first line that differs, shows both
// versions of it quoted (so trailing spaces and control bytes are visible),
// and prints the whole actual screen.
//
// With WRITE_SCREENS=1 in the environment, a screen that differs from its file,
// or whose file is missing, is also written beside that file, under its name
// with ".actual" added (town.txt.actual), and the check still fails, naming the
// file it wrote. The expected-screen file itself is never written: to accept a
// screen, look at NAME.actual and, if it is right, move it over NAME by hand.
// A screen that matches writes nothing and removes a NAME.actual left by an
// earlier run. (.gitignore keeps *.actual out of commits.)
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/script.h"

namespace console::script {

namespace screen_test_detail {

inline std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// A line in quotes, with control bytes escaped; UTF-8 glyphs stay as they are.
inline std::string visible(const std::string& line) {
    std::string out = "\"";
    for (unsigned char c : line) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace screen_test_detail

inline ::testing::AssertionResult SameScreen(const std::string& actual,
                                             const std::string& fixture_path) {
    namespace d = screen_test_detail;
    const char* write = std::getenv("WRITE_SCREENS");
    const bool write_actual = write && std::string(write) == "1";
    const std::string actual_path = fixture_path + ".actual";

    // With WRITE_SCREENS=1, the actual screen beside the fixture; the words
    // that end the failure message.
    const auto written = [&]() -> std::string {
        if (!write_actual)
            return "(WRITE_SCREENS=1 writes the actual screen to " + actual_path + ")\n";
        std::error_code ignored;
        const std::filesystem::path path(actual_path);
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
        std::ofstream out(path, std::ios::binary);
        out << actual;
        out.close();
        if (!out) return "WRITE_SCREENS=1: could not write " + actual_path + "\n";
        return "WRITE_SCREENS=1: wrote the actual screen to " + actual_path +
               " (check it; if it is right, move it over " + fixture_path + ")\n";
    };

    std::string expected;
    try {
        expected = read_file(fixture_path);
    } catch (const std::runtime_error& e) {
        return ::testing::AssertionFailure()
               << e.what() << "\n" << written() << "actual screen:\n" << actual;
    }
    if (expected == actual) {
        if (write_actual) {
            std::error_code ignored;
            std::filesystem::remove(actual_path, ignored);
        }
        return ::testing::AssertionSuccess();
    }

    const auto want = d::split_lines(expected);
    const auto got = d::split_lines(actual);
    std::size_t line = 0;
    while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
    const auto show = [](const std::vector<std::string>& lines, std::size_t i) {
        return i < lines.size() ? d::visible(lines[i]) : std::string("(no such line)");
    };
    return ::testing::AssertionFailure()
           << "screen differs from " << fixture_path << " at line " << line + 1 << "\n"
           << "  expected: " << show(want, line) << "\n"
           << "  actual:   " << show(got, line) << "\n"
           << written() << "actual screen:\n" << actual;
}

// The cells a screen (UTF-8, one glyph a cell) takes: its longest row, and
// its rows, counting the row the cursor stands on after a last line break.
inline ScreenSize screen_size(const std::string& screen) {
    ScreenSize size{0, 1};
    int column = 0;
    for (unsigned char c : screen) {
        if (c == '\n') {
            ++size.rows;
            column = 0;
        } else if ((c & 0xC0) != 0x80) {
            if (++column > size.columns) size.columns = column;
        }
    }
    return size;
}

// The largest columns and rows among the expected-screen files in a folder,
// colour marks ("{c<attr>}") left out.
inline ScreenSize largest_expected_screen(const std::string& folder) {
    ScreenSize largest;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string text = read_file(entry.path().string());
        for (std::size_t at; (at = text.find("{c")) != std::string::npos;) text.erase(at, text.find('}', at) - at + 1);
        const ScreenSize s = screen_size(text);
        if (s.columns > largest.columns) largest.columns = s.columns;
        if (s.rows > largest.rows) largest.rows = s.rows;
    }
    return largest;
}

}  // namespace console::script

#define EXPECT_SCREEN(actual, fixture_path) \
    EXPECT_TRUE(::console::script::SameScreen((actual), (fixture_path)))
