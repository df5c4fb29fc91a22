/*
 * Replaces each '#', '_' and '^' of a picture with the given cells and copies every other
 * character unchanged.
 */
#include "drawing.h"

std::string paint(std::string_view picture, char full, char lower, char upper) {
    std::string out(picture);
    for (char& c : out) {
        if (c == '#')
            c = full;
        else if (c == '_')
            c = lower;
        else if (c == '^')
            c = upper;
    }
    return out;
}
