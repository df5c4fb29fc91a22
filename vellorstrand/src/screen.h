// Drawing conventions every screen of the adventure shares: the boxed screen
// and the cursor marker.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"

// The largest screen: the blacksmith's shop is the widest, the class cards
// the tallest. A smaller window gets a notice at the start.
constexpr console::ScreenSize kLargestScreen{108, 42};

// Box-drawing characters, single bytes of the console code page.
extern char a1;  // horizontal line
extern char a2;  // top-left corner
extern char a3;  // bottom-right corner
extern char a4;  // bottom-left corner
extern char a5;  // top-right corner
extern char a6;  // vertical line

// A text placed on a row of a boxed screen. Rows count from 1 below the top
// border, columns from 1 at the first of the 69 content characters. `width`
// is how many columns the text takes in the row's usual layout: a text longer
// than that (a number that grew a digit) pushes the rest of the row, right
// bar included, further right. -1 means the text's own length.
struct BoxText {
    int row;
    int col;
    std::string text;
    int width = -1;
};

// Writes a boxed screen: 10 line breaks, the top border with the title
// (`left` lines before it, `right` after; an empty title takes `left` lines
// alone), `inner_rows` rows and the bottom border, with no line break after it.
void boxed_screen(const std::string& title, int left, int right,
                  const std::vector<BoxText>& texts, int inner_rows = 30);

// An entry with the cursor marker's two columns in front: "> " when selected,
// two spaces otherwise. Place it two columns before the entry's own column.
std::string marked(bool selected, const std::string& entry);
