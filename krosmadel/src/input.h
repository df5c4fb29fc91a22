// Typed words: the player's name and the fight choices.
#pragma once

#include <string>

// Reads one whitespace-delimited word from standard input into word. Leading
// white space, empty lines included, is skipped, and the rest of the line stays
// in the stream for the next read. A read that fails can only mean that input
// has ended, and then the program ends with status 0: nothing the game does
// afterwards could be answered, and an earlier word must never be replayed.
void read_word(std::string& word);
