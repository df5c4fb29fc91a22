// What the soak tests of both games share: a random keyboard to build a
// player from, and the check that a run on a seed's stream ended cleanly.
#pragma once

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/screen_test.h"
#include "console/script.h"

namespace console::script::soak {

// A keyboard picked at random from a seed; a game's player adds the mix of
// keys and words that carries that game along.
class RandomKeys {
public:
    explicit RandomKeys(unsigned seed) : rng_(seed) {}

protected:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    // One of the eight arrow sequences a terminal sends.
    const char* arrow() {
        static const char* const kArrows[] = {"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D",
                                              "\x1bOA", "\x1bOB", "\x1bOC", "\x1bOD"};
        return kArrows[pick(8)];
    }

    char letter() {
        const int n = pick(52);
        return static_cast<char>(n < 26 ? 'a' + n : 'A' + n - 26);
    }

    // One to eight letters.
    std::string word() {
        std::string out;
        const int length = 1 + pick(8);
        for (int i = 0; i < length; ++i) out += letter();
        return out;
    }

    // At least `fewest` and fewer than `fewest` + `spread` tokens; the input
    // may end in the middle of an arrow's sequence as well.
    template <class Token>
    std::string stream(int fewest, int spread, Token token) {
        std::string out;
        const int tokens = fewest + pick(spread);
        for (int i = 0; i < tokens; ++i) out += token();
        if (pick(4) == 0) out += pick(2) == 0 ? "\x1b" : "\x1b[";
        return out;
    }

private:
    std::mt19937 rng_;
};

// The program on a seed's script, its clock starting at a second of the seed's own.
inline Result play(int (*program)(), unsigned seed, const std::string& script) {
    Options options;
    options.input = script;
    options.start_time = 1'700'000'000 + seed;
    return run(program, options);
}

inline bool wrote(const Result& r, const std::string& text) {
    for (const Event& e : r.events)
        if (e.kind == Event::Kind::Text && e.text.find(text) != std::string::npos) return true;
    return false;
}

// Success when the run ended with status 0 in one of the program's ways
// (`how` names it; empty when none); otherwise the seed, the script that
// gives the run again, what went wrong and the last screen.
inline ::testing::AssertionResult ended_cleanly(const Result& r, const std::string& how, unsigned seed,
                                                const std::string& script) {
    if (r.exited && r.status == 0 && r.signal == 0 && !r.hung && !r.timed_out && !how.empty())
        return ::testing::AssertionSuccess();
    std::string hang;
    for (const Event& e : r.events)
        if (e.kind == Event::Kind::Hang) hang = " (" + e.text + ")";
    return ::testing::AssertionFailure()
           << "seed " << seed << ": exited " << r.exited << " status " << r.status << " signal " << r.signal
           << " timed out " << r.timed_out << " hung " << r.hung << hang
           << (how.empty() ? ", in none of the program's ways" : "")
           << "\nscript (the seed's player gives it again): " << screen_test_detail::visible(script)
           << "\nlast screen:\n"
           << r.screen();
}

// Every screen the run drew fits in `size`: no row wider, no more rows (the
// screens a game writes without clearing between them count as one). A word
// the player typed takes its row, but its width is his, however long: the
// window wraps it.
inline ::testing::AssertionResult screens_fit(const Result& r, ScreenSize size, unsigned seed) {
    const std::vector<std::string> shown = r.screens();
    const std::vector<std::string> drawn = r.screens(false);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const ScreenSize s{screen_size(drawn[i]).columns, screen_size(shown[i]).rows};
        if (s.columns > size.columns || s.rows > size.rows)
            return ::testing::AssertionFailure() << "seed " << seed << ": a screen of " << s.columns << "x"
                                                 << s.rows << " in a window of " << size.columns << "x"
                                                 << size.rows << ":\n" << shown[i];
    }
    return ::testing::AssertionSuccess();
}

}  // namespace console::script::soak
