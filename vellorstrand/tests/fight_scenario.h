// Helpers for the fight scenarios: the C library's draws for a second of the
// virtual clock (the premise of the numbers the tests expect), and reading
// the game's state back after a scripted run.
#pragma once

#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/script.h"
#include "fight.h"
#include "forest.h"
#include "hero.h"
#include "interiors.h"
#include "loop.h"
#include "town.h"

namespace fight_scenario {

constexpr long long kStartTime = 1'700'000'000;

// The draws an action begun in second `seed` makes: the hero's blow first,
// the counter-blow next (a potion's counter-blow is the first). The tests
// write their expected numbers down; they check these draws only to state
// what those numbers rest on.
struct Rolls {
    int first;
    int second;
};

inline Rolls rolls_at(long long seed) {
    std::srand(static_cast<unsigned>(seed));
    const int first = std::rand();
    const int second = std::rand();
    return {first, second};
}

// Virtual second in which the n-th key code (1-based) was read.
inline long long second_of_key(const console::script::Result& r, long long start, int n) {
    for (const auto& e : r.events)
        if (e.kind == console::script::Event::Kind::KeyRead && --n == 0) return start + e.at_ms / 1000;
    return -1;
}

// Rival n's state and hit points, n = 1 to 5.
inline int* rival_state(int n) {
    int* const states[] = {&rywal1, &rywal2, &rywal3, &rywal4, &rywal5};
    return states[n - 1];
}
inline int* rival_hp(int n) {
    int* const hps[] = {&hprywal1, &hprywal2, &hprywal3, &hprywal4, &hprywal5};
    return hps[n - 1];
}

// Every global a fight reads or writes, printed when the program ends so
// that a test can read the state the run left behind.
#define FIGHT_STATE(X)                                                                           \
    X(hp) X(hp1) X(ps) X(ps1) X(pk) X(pk1) X(a) X(doswiadczenie) X(smierc) X(smocza_l)           \
    X(mikstura_leczenia) X(mikstura_skupienia) X(wspolx) X(wspoly) X(px) X(py) X(ax) X(ay)     \
    X(lx) X(ly) X(mx) X(my) X(rywal1) X(rywal2) X(rywal3) X(rywal4) X(rywal5) X(hprywal1)      \
    X(hprywal2) X(hprywal3) X(hprywal4) X(hprywal5) X(ogr) X(bandyci) X(hpogr) X(hpbandyci)    \
    X(cios) X(pacniecie) X(uderzenie) X(arenka) X(ogrito) X(banditos) X(game) X(level)         \
    X(zadane_obrazenia) X(obrazenia_rywala)

constexpr const char* kProbe = "\n@@state";

inline void print_state() {
    std::cout << kProbe;
#define FIGHT_PRINT(name) std::cout << " " #name "=" << (name);
    FIGHT_STATE(FIGHT_PRINT)
#undef FIGHT_PRINT
    std::cout << "\n";
}

// Registers the probe; call it first thing in the scenario's program.
inline void report_state_at_exit() { std::atexit(print_state); }

using State = std::map<std::string, long long>;

// The state printed by the probe at the end of the run (empty if none).
inline State final_state(const console::script::Result& r) {
    State state;
    const std::string all = r.transcript();
    const auto at = all.rfind(kProbe);
    if (at == std::string::npos) return state;
    std::istringstream in(all.substr(at + std::string(kProbe).size()));
    std::string item;
    while (in >> item) {
        const auto eq = item.find('=');
        state[item.substr(0, eq)] = std::stoll(item.substr(eq + 1));
    }
    return state;
}

// A screen with the probe's line cut off.
inline std::string without_probe(const std::string& screen) {
    const auto at = screen.rfind(kProbe);
    return at == std::string::npos ? screen : screen.substr(0, at);
}

// The first of the two status lines under a map.
inline std::string status_line(const std::string& screen) {
    std::vector<std::string> lines;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines.size() < 3 ? "" : lines[lines.size() - 3];
}

inline console::script::Options at_time(long long start, const std::string& input = "") {
    console::script::Options o;
    o.input = input;
    o.start_time = start;
    return o;
}

}  // namespace fight_scenario
