// The attribute screen "STATYSTYKI", once for the new hero and again at the
// house wardrobe. Both modes share the cursor `skill` and the key global `um`.

#include <string>
#include <vector>

#include "console/console.h"
#include "key_codes.h"
#include "hero.h"
#include "interiors.h"
#include "loop.h"
#include "screen.h"

namespace {


constexpr int kRefusalMs = 2000;
constexpr int kLabelCol = 18;

enum class Mode { NewHero, Wardrobe };

struct AttributeRow {
    int row;
    const char* label;
    int* value;
    // Whether the marker is ">" and two spaces (otherwise "> "), per mode.
    bool wide_marker_new_hero;
    bool wide_marker_wardrobe;
};

// Indexed by `skill` - 1. `wiedza` has no row and so cannot be moved.
const AttributeRow kRows[] = {
    {9, "SILA", &sila, true, true},
    {11, "WITALNOSC", &witalnosc, true, true},
    {13, "WIARA", &wiara, true, true},
    {15, "SKUPIENIE", &skupienie, true, false},
    {17, "KONDYCJA", &kondycja, false, false},
    {19, "ZRECZNOSC", &zrecznosc, false, false},
};

int& redraw_flag(Mode mode) { return mode == Mode::NewHero ? gg : pp; }

// The point count and the six attribute rows; a value with more digits than
// one pushes its row's right bar further right.
std::vector<BoxText> value_rows(Mode mode, bool with_marker) {
    std::vector<BoxText> rows = {{6, 15, "PUNKTY DO ROZDANIA: " + std::to_string(ptg), 21}};
    for (int i = 0; i < 6; ++i) {
        const AttributeRow& r = kRows[i];
        std::string marker;
        if (with_marker && skill == i + 1) {
            const bool wide = mode == Mode::NewHero ? r.wide_marker_new_hero : r.wide_marker_wardrobe;
            marker = wide ? ">  " : "> ";
        }
        rows.push_back({r.row, kLabelCol - static_cast<int>(marker.size()), marker + r.label});
        rows.push_back({r.row, 30, "< " + std::to_string(*r.value) + " >", 5});
    }
    return rows;
}

void draw(Mode mode) {
    std::vector<BoxText> rows = value_rows(mode, true);
    rows.push_back({23, 24, "Rozdaj dostepne punkty."});
    rows.push_back({25, 19, "Po rozdaniu punktow wcisnij ENTER."});
    boxed_screen("STATYSTYKI", 29, 30, rows);
}

// Shown while free points are left; the two modes word it differently.
void refuse(Mode mode) {
    console::clear();
    std::vector<BoxText> rows = value_rows(mode, false);
    rows.push_back({23, 24, "Musisz rozdac wszystkie"});
    if (mode == Mode::NewHero)
        rows.push_back({25, 28, "punkty staystyk."});
    else
        rows.push_back({25, 27, "punkty statystyk."});
    boxed_screen("STATYSTYKI", 29, 30, rows);
    console::sleep_ms(kRefusalMs);
    redraw_flag(mode) = 1;
}

void leave(Mode mode) {
    if (mode == Mode::NewHero) {
        game = 7;
        return;
    }
    pp = 1;
    skill = 1;
    // Back on the floor cell below the wardrobe.
    px = 7;
    py = 2;
}

void attribute_pass(Mode mode) {
    int& redraw = redraw_flag(mode);
    if (redraw == 1) {
        console::clear();
        redraw = 0;
        draw(mode);
    }
    if (!console::kbhit()) return;
    um = static_cast<char>(console::getch());

    if (um == kUp || um == kDown) {
        skill += um == kUp ? -1 : 1;
        console::clear();
        redraw = 1;
    }
    if (skill == 0) {
        skill = 1;
        return;
    }
    if (skill == 7) {
        skill = 6;
        return;
    }

    int& value = *kRows[skill - 1].value;
    if (um == kLeft && value > 1) {
        --value;
        ++ptg;
        console::clear();
        redraw = 1;
    } else if (um == kRight && ptg > 0) {
        ++value;
        --ptg;
        console::clear();
        redraw = 1;
    } else if (um == kEnter && ptg == 0) {
        leave(mode);
    } else if (um == kEnter && ptg > 0) {
        refuse(mode);
    }
}

}  // namespace

void attribute_screen() { attribute_pass(Mode::NewHero); }

void wardrobe() { attribute_pass(Mode::Wardrobe); }
