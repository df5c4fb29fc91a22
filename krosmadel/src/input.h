// Typed words: the player's name and the fight choices.
#pragma once

#include <string>

// Reads one whitespace-delimited word from standard input into word. Leading
// white space, empty lines included, is skipped, and the rest of the line stays
// in the stream for the next read. On failure word is left empty, so a failed
// read can never hand back the word of an earlier one; the result says whether
// a word came.
bool read_word(std::string& word);
