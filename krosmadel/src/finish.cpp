/*
 * Draws the victory screen. The banner prints line by line, each line padded to kBannerWidth, and
 * a tone after each of the first six lines spaces them out. Then come the player's name, a verdict
 * chosen from three score bands, the score and the closing melody, all written to standard output.
 */
#include "finish.h"

#include <iostream>
#include <string>

#include "tones.h"

namespace {

constexpr int kBannerLines = 7;
// Every banner line is filled up with spaces to this width.
constexpr std::size_t kBannerWidth = 89;

// "WYGRANA!"
const char* const kBanner[kBannerLines] = {
    "               ##      ## ##    ##  ######   ########     ###    ##    ##    ###    ####",
    "               ##  ##  ##  ##  ##  ##    ##  ##     ##   ## ##   ###   ##   ## ##   ####",
    "               ##  ##  ##   ####   ##        ##     ##  ##   ##  ####  ##  ##   ##  ####",
    "               ##  ##  ##    ##    ##   #### ########  ##     ## ## ## ## ##     ##  ##",
    "               ##  ##  ##    ##    ##    ##  ##   ##   ######### ##  #### #########",
    "               ##  ##  ##    ##    ##    ##  ##    ##  ##     ## ##   ### ##     ## ####",
    "                ###  ###     ##     ######   ##     ## ##     ## ##    ## ##     ## ####",
};

// Played after banner lines 1 to 6; the last line has none.
const Tone kBannerTones[kBannerLines - 1] = {{600, 400}, {800, 400}, {600, 400}, {600, 200}, {600, 300}, {650, 500}};

const Tone kClosingMelody[] = {
    {700, 500}, {750, 500}, {0, 500}, {600, 400}, {800, 400}, {600, 400},
    {600, 200}, {550, 300}, {500, 500}, {450, 500}, {400, 500},
};

// The bands are 80 and up, 40 to 79, and below 40. For example, a score of 40 gets the middle
// verdict and 79 does too.
const char* verdict_for(int score) {
    if (score >= 80) return "                Wow.. swietny wynik! Widac, ze opanowales juz krosmadel...";
    if (score >= 40) return "                Calkiem niezle.. ale moglbys troche poprawic ten wynik...";
    return "      Twoj wynik jest niezadowalajacy... przed toba jeszcze dluga droga aby opanowac krosmadel!";
}

}  // namespace

void finish_room(std::string& player_name, int& score) {
    std::cout << "\n\n\n\n";
    for (int line = 0; line < kBannerLines; ++line) {
        const std::string text = kBanner[line];
        // The pad length is an unsigned difference, so it relies on no banner line being longer
        // than kBannerWidth.
        std::cout << text << std::string(kBannerWidth - text.size(), ' ') << '\n';
        // The index stops at 5, which stays inside the six entries of kBannerTones.
        if (line < kBannerLines - 1) console::beep(kBannerTones[line].hz, kBannerTones[line].ms);
    }
    std::cout << '\n';
    std::cout << "                                           Gratulacje!: " << player_name << '\n';
    std::cout << verdict_for(score) << '\n';
    std::cout << "                                    Twoj wynik to: " << score << " Punktow!" << '\n';
    play_tones(kClosingMelody);
}
