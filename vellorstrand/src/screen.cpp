/*
 * Builds each boxed screen as one string and writes it with a single output. row_content lays out
 * the texts of one row, and boxed_screen frames the rows with the box characters.
 */
#include "screen.h"

#include <algorithm>
#include <iostream>

char a1 = static_cast<char>(0xC4);
char a2 = static_cast<char>(0xDA);
char a3 = static_cast<char>(0xD9);
char a4 = static_cast<char>(0xC0);
char a5 = static_cast<char>(0xBF);
char a6 = static_cast<char>(0xB3);

namespace {

constexpr int kContentWidth = 69;
constexpr int kLeftMargin = 5;

// Takes the texts by value, so filtering and sorting leave the caller's vector alone. Example: a
// text at column 10 with width 3 but 4 characters sets shift to 1, so a text at column 20 starts
// at index 20 and the row is padded to 70.
std::string row_content(int row, std::vector<BoxText> texts) {
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [row](const BoxText& t) { return t.row != row; }),
                texts.end());
    std::stable_sort(texts.begin(), texts.end(),
                     [](const BoxText& l, const BoxText& r) { return l.col < r.col; });
    std::string content;
    int shift = 0;
    for (const BoxText& t : texts) {
        const size_t start = static_cast<size_t>(t.col - 1 + shift);
        if (content.size() < start) content.resize(start, ' ');
        // Replacing up to the end means a later text cuts off whatever an earlier one wrote past
        // its start.
        content.replace(start, std::string::npos, t.text);
        const int width = t.width < 0 ? static_cast<int>(t.text.size()) : t.width;
        shift += static_cast<int>(t.text.size()) - width;
    }
    content.resize(std::max<size_t>(content.size(), kContentWidth + std::max(shift, 0)), ' ');
    return content;
}

}  // namespace

void boxed_screen(const std::string& title, int left, int right,
                  const std::vector<BoxText>& texts, int inner_rows) {
    const std::string margin(kLeftMargin, ' ');
    std::string out(10, '\n');
    // The title line lines up with the bottom border when left, title and right add up to 69, e.g.
    // 28 + 11 + 30 for MENU GLOWNE.
    out += margin + a2 + std::string(left, a1) + title + std::string(title.empty() ? 0 : right, a1) + a5;
    for (int row = 1; row <= inner_rows; ++row)
        out += "\n" + margin + a6 + row_content(row, texts) + a6;
    out += "\n" + margin + a4 + std::string(kContentWidth, a1) + a3;
    std::cout << out;
}

std::string marked(bool selected, const std::string& entry) {
    return (selected ? "> " : "  ") + entry;
}
