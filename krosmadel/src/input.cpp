#include "input.h"

#include <iostream>

bool read_word(std::string& word) {
    word.clear();
    return static_cast<bool>(std::cin >> word);
}
