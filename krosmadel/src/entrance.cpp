/*
 * Builds the entrance animation frame by frame from span tables. Each frame starts a fresh
 * nine-line Picture and stamps the doorway at fixed columns. Then it adds the figure and that
 * frame's legs, shifted right by the frame's head column, and prints, pauses and clears.
 * entrance_sequence reads the name, shows it for two seconds, runs the animation and ends with the
 * start jingle when sound_on is 1.
 */
#include "entrance.h"

#include <iostream>
#include <vector>

#include "console/console.h"
#include "input.h"
#include "tones.h"

namespace {

constexpr int kPictureLines = 9;

enum class Glyph { full, upper };

// A run of cells on one picture line, columns counted from 0.
struct Span {
    // Lines are counted from 1, because put indexes lines_[line - 1], so any value outside 1..9
    // falls outside the nine lines.
    int line;  // 1..9
    int first;
    int last;
    Glyph glyph;
};

// The arched doorway, the same in every frame.
const Span kDoorway[] = {
    {1, 32, 32, Glyph::full}, {1, 33, 35, Glyph::upper}, {1, 36, 36, Glyph::full},
    {2, 30, 30, Glyph::full}, {2, 31, 32, Glyph::upper}, {2, 36, 37, Glyph::upper},
    {2, 38, 38, Glyph::full}, {3, 28, 28, Glyph::full},  {3, 29, 30, Glyph::upper},
    {3, 38, 39, Glyph::upper}, {3, 40, 40, Glyph::full}, {4, 28, 28, Glyph::full},
    {4, 40, 40, Glyph::full}, {5, 28, 28, Glyph::full},  {5, 40, 40, Glyph::full},
    {6, 28, 28, Glyph::full}, {6, 40, 40, Glyph::full},  {7, 28, 28, Glyph::full},
    {7, 40, 40, Glyph::full}, {8, 28, 28, Glyph::full},  {8, 40, 40, Glyph::full},
    {9, 28, 28, Glyph::full}, {9, 40, 40, Glyph::full},
};

// The figure above its legs, columns relative to the left edge of its head.
const Span kFigure[] = {
    {1, 0, 4, Glyph::full},
    {2, 0, 4, Glyph::full},   {2, 7, 7, Glyph::full},
    {3, 0, 0, Glyph::full},   {3, 4, 4, Glyph::full},  {3, 7, 7, Glyph::full},
    {4, 0, 1, Glyph::full},   {4, 3, 4, Glyph::full},  {4, 7, 7, Glyph::full},
    {5, -3, 7, Glyph::full},
    {6, -3, 4, Glyph::full},  {6, 7, 7, Glyph::upper},
    {7, -3, -1, Glyph::upper}, {7, 0, 4, Glyph::full},
};

// Both legs down. kRightLeg and kLeftLeg each leave out one leg's cells. Their columns are
// relative to the head, like kFigure's.
const Span kLegsApart[] = {
    {8, 0, 0, Glyph::full}, {8, 1, 3, Glyph::upper}, {8, 4, 4, Glyph::full}, {9, 0, 0, Glyph::full},
    {9, 4, 4, Glyph::full},
};
const Span kRightLeg[] = {{8, 1, 3, Glyph::upper}, {8, 4, 4, Glyph::full}, {9, 4, 4, Glyph::full}};
const Span kLeftLeg[] = {{8, 0, 0, Glyph::full}, {8, 1, 3, Glyph::upper}, {9, 0, 0, Glyph::full}};

enum class Legs { apart, right, left, none };

struct Frame {
    // kFigure reaches three columns left of this edge, so the head must be at least 3 for every
    // column to stay at or above 0. Frames with Legs::none ignore it.
    int head;  // column of the left edge of the head
    Legs legs;
    int pause_ms;
};

// The figure walks in from the left; in the last frame it is gone.
const Frame kFrames[] = {
    {5, Legs::apart, 200}, {9, Legs::right, 200},  {11, Legs::left, 200}, {13, Legs::right, 200},
    {15, Legs::left, 200}, {17, Legs::right, 200}, {19, Legs::left, 200}, {0, Legs::none, 2000},
};

class Picture {
public:
    Picture(char full, char upper) : full_(full), upper_(upper), lines_(kPictureLines) {}

    template <std::size_t N>
    void put(const Span (&spans)[N], int offset) {
        for (const Span& span : spans) {
            std::string& line = lines_[span.line - 1];
            const int last = span.last + offset;
            if (static_cast<int>(line.size()) <= last) line.resize(last + 1, ' ');
            for (int col = span.first + offset; col <= last; ++col)
                line[col] = span.glyph == Glyph::full ? full_ : upper_;
        }
    }

    void draw() const {
        std::cout << "\n\n\n";
        for (const std::string& line : lines_) std::cout << line << '\n';
    }

private:
    char full_;
    char upper_;
    std::vector<std::string> lines_;
};

// Each pair is a frequency and a duration in ms, played in order by play_tones.
const Tone kStartJingle[] = {
    {1168, 200}, {1168, 200}, {1168, 200}, {845, 1000}, {997, 200}, {997, 200}, {997, 200}, {775, 1000},
};

}  // namespace

// Each frame builds a new Picture, so nothing from the previous frame carries over. The last frame
// draws only the doorway and holds it for 2000 ms.
void BIEG(char& FULL_BLOCK, char& UPPER_HALF) {
    for (const Frame& frame : kFrames) {
        Picture picture(FULL_BLOCK, UPPER_HALF);
        picture.put(kDoorway, 0);
        // At head 19 the figure's right edge is column 26, which stays left of the doorway's wall
        // at column 28.
        if (frame.legs != Legs::none) picture.put(kFigure, frame.head);
        if (frame.legs == Legs::apart) picture.put(kLegsApart, frame.head);
        if (frame.legs == Legs::right) picture.put(kRightLeg, frame.head);
        if (frame.legs == Legs::left) picture.put(kLeftLeg, frame.head);
        picture.draw();
        console::sleep_ms(frame.pause_ms);
        console::clear();
    }
}

void entrance_sequence(std::string& player_name, int& sound_on, char& FULL_BLOCK, char& UPPER_HALF) {
    std::cout << '\n' << " Podaj nazwe postaci: ";
    read_word(player_name);
    console::clear();
    std::cout << '\n' << ' ' << player_name << " wchodzi do labiryntu.." << '\n';
    console::sleep_ms(2000);
    console::clear();
    BIEG(FULL_BLOCK, UPPER_HALF);
    console::sleep_ms(200);
    console::clear();
    if (sound_on == 1)
        play_tones(kStartJingle);
}
