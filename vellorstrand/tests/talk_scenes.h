// Shared by the dialogue and shop scenarios: the hero put on the three talk
// cells, the world's own chain run on them, dumps of the state they leave,
// and ways to pick out the screens a player saw.
#pragma once

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_test.h"
#include "console/script.h"
#include "dialogues.h"
#include "forest.h"
#include "hero.h"
#include "interiors.h"
#include "shops.h"
#include "world.h"
#include "world_scenario.h"

namespace talk_scenes {

namespace cs = console::script;
using Kind = cs::Event::Kind;

inline std::string fixture(const std::string& name) { return std::string(FIXTURE_DIR "/") + name; }

inline std::string times(int n, const std::string& keys) {
    std::string out;
    for (int i = 0; i < n; ++i) out += keys;
    return out;
}

// Puts the hero on a character's talk cell, as a step onto it would: on the
// place's door in the town (so that the town walk leaves the pass to the
// place) and on the talk cell in the place.
inline void at_samson() { world_scenario::put_hero({world_scenario::Place::Tower, 9, 8}); }
inline void at_jack() { world_scenario::put_hero({world_scenario::Place::Smithy, 8, 5}); }
inline void at_merchant() { world_scenario::put_hero({world_scenario::Place::Forest, 5, 4}); }

// A walk is the block of a place's floor: it reads the walking keys.
inline bool is_walk(const PlaceBlock& block) {
    const std::string name = block.name;
    return name.size() >= 5 && name.compare(name.size() - 5, 5, " walk") == 0;
}

// One pass of the world, as the game runs it, while the hero is at a talk
// cell: false, and nothing runs, when the pass would go to a place's walk or
// to no block at all (the hero is back on the floor).
inline bool talk_pass() {
    restamp_trigger_cells();
    const PlaceBlock* block = claiming_block();
    if (block == nullptr || is_walk(*block)) return false;
    world_pass();
    return true;
}

// Talks until the hero is back on the floor.
inline void talk() {
    while (talk_pass()) {
    }
}

// The state the talk leaves, on a screen of its own (the next screen may
// draw without clearing first).
inline void dump_talk_state() {
    console::clear();
    std::cout << "talk: samson " << magik << ' ' << pomoc << ' ' << rozmowa << " | jack " << ciul << ' '
              << dialog << ' ' << cow << ' ' << wyborowa << ' ' << quest << ' ' << wyborowa1
              << " | merchant " << kupiec_dialog << ' ' << kupiec_pomoc << ' ' << kupiec_decyzja
              << " | at " << mx << ',' << my << ' ' << kx << ',' << ky << ' ' << lx << ',' << ly;
    console::clear();
}

inline void dump_equipment() {
    console::clear();
    std::cout << "gear: $" << a << " pancerz " << pancerz << " zbroje " << zzcz << mz << zzus << zzsl
              << " bronie " << wb << lk << mm << " kije " << kw << km << kh << " luki " << kl << dl
              << le << " mikstury " << mikstura_leczenia << '/' << mikstura_skupienia;
    console::clear();
}

// The dumps a run wrote, in order.
inline std::vector<std::string> dumps(const cs::Result& r) {
    std::vector<std::string> out;
    for (const std::string& screen : r.screens())
        if (screen.rfind("talk: ", 0) == 0 || screen.rfind("gear: ", 0) == 0) out.push_back(screen);
    return out;
}

// The screen standing when the n-th pause of `ms` began (1-based), empty when
// there was no such pause.
inline std::string screen_during_sleep(const cs::Result& r, int ms, int n = 1) {
    std::size_t begin = 0;
    int seen = 0;
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const cs::Event& e = r.events[i];
        if (e.kind == Kind::Clear) begin = i + 1;
        if (e.kind == Kind::Sleep && e.a == ms && ++seen == n) return r.text_between(begin, i);
    }
    return "";
}

// What the player saw when the n-th key code was read: the screen standing
// then, or the one just cleared away when the reading screen clears first.
inline std::string seen_at_key(const cs::Result& r, int n) {
    std::size_t begin = 0, shown_begin = 0, shown_end = 0;
    int seen = 0;
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const cs::Event& e = r.events[i];
        if (e.kind == Kind::Clear) {
            if (!r.text_between(begin, i).empty()) shown_begin = begin, shown_end = i;
            begin = i + 1;
        }
        if (e.kind == Kind::KeyRead && ++seen == n) {
            if (!r.text_between(begin, i).empty()) return r.text_between(begin, i);
            return r.text_between(shown_begin, shown_end);
        }
    }
    return "";
}

// The pauses other than the 50 ms that paces the screens drawn on every pass.
inline std::vector<int> long_pauses(const cs::Result& r) {
    std::vector<int> out;
    for (int ms : r.sleeps())
        if (ms != 50) out.push_back(ms);
    return out;
}

}  // namespace talk_scenes
