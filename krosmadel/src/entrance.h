// Between the confirmed "START" and the first room: the name, the entrance
// animation and the start jingle.
#pragma once

#include <string>

// Draws the eight frames of a figure walking up to an arched doorway, each
// followed by its pause and a cleared screen.
void BIEG(char& FULL_BLOCK, char& UPPER_HALF);

// Asks for the player's name (one word), shows it, plays the animation and,
// while sound_on is 1, the start jingle. Leaves a cleared screen.
void entrance_sequence(std::string& player_name, int& sound_on, char& FULL_BLOCK, char& UPPER_HALF);
