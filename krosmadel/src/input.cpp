#include "input.h"

#include <iostream>

bool read_word(std::string& word) {
    word.clear();
    if (std::cin >> word) return true;
    word.clear();
    return false;
}
