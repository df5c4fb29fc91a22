// The exit room (16,16): the finish screen and the closing melody, after
// which the program ends.
#pragma once

#include <string>

// Everything under the exit room's map: the victory banner unrolling with its
// tones, the name, the verdict for the score, the score line and the closing
// melody. The tones play whatever the sounds option says. No key is read; the
// caller ends the program right after.
void finish_room(std::string& player_name, int& score);
