// Tone lists played through the console, one tone after the other.
#pragma once

#include <cstddef>

#include "console/console.h"

struct Tone {
    int hz;  // 0: a silent pause of the same length
    int ms;
};

template <std::size_t N>
void play_tones(const Tone (&tones)[N]) {
    for (const Tone& tone : tones) {
        if (tone.hz == 0)
            console::sleep_ms(tone.ms);
        else
            console::beep(tone.hz, tone.ms);
    }
}
