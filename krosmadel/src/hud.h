// The room screens: the room frame with one of its contents, and under it the
// health and kit lines.
#pragma once

enum class RoomContent { empty, fight, chest, trap, boss };

// Full blocks in the health bar for player_hp, and in the kit bar for medkits.
// The bars follow fixed bands, not a scale.
int health_bar_cells(int player_hp);
int kit_bar_cells(int medkits);

// Four empty lines, the 26 rows of the frame with the content in place, two
// empty lines, then the health and kit lines, each followed by an empty line.
// Sets no colour but for the boss content, whose word and crown are yellow and
// which leaves grey in force.
void draw_room_screen(RoomContent content, int player_hp, int medkits);

// The room screen of a plain room (and of a room whose encounter is spent),
// of a fight room before its fight, and of a trap room before its trap.
void HUDP(int& player_hp, int& medkits);
void HUDW(int& player_hp, int& medkits);
void HUDT(int& player_hp, int& medkits);
