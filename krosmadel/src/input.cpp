/*
 * Reads one word into the caller's string, ending the program when input ends.
 */
#include "input.h"

#include <iostream>

#include "console/console.h"

void read_word(std::string& word) {
    word.clear();
    if (!(std::cin >> word)) console::end_of_input();
}
