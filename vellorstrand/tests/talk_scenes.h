// Shared by the dialogue and shop scenarios: a stand-in for the world's
// claims on the three talk cells, dumps of the state they leave, and ways to
// pick out the screens a player saw.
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

namespace talk_scenes {

namespace cs = console::script;
using Kind = cs::Event::Kind;

inline std::string fixture(const std::string& name) { return std::string(FIXTURE_DIR "/") + name; }

inline std::string times(int n, const std::string& keys) {
    std::string out;
    for (int i = 0; i < n; ++i) out += keys;
    return out;
}

// Puts the hero on a character's talk cell, as a step onto it would.
inline void at_samson() {
    mx = 9;
    my = 8;
}
inline void at_jack() {
    kx = 8;
    ky = 5;
}
inline void at_merchant() {
    lx = 5;
    ly = 4;
}

// One world pass as far as the talk cells go: the first block whose claim
// holds runs. False when none claims it (the hero is back on the floor).
inline bool talk_pass() {
    if (lx == 5 && ly == 4) {
        if (kupiec_pomoc == 0 && kupiec_dialog == 1) return merchant_first_dialogue(), true;
        if (kupiec_dialog == 3) return bow_shop(), true;
        if (kupiec_pomoc == 1 && kupiec_dialog == 2) return merchant_short_dialogue(), true;
    }
    if (mx == 9 && my == 8) {
        if (magik == 1 && pomoc == 1 && smocza_l == 0) return samson_first_menu(), true;
        if (magik == 2 && pomoc == 1 && smocza_l == 0) return samson_story(), true;
        if (magik == 4 && pomoc == 0 && smocza_l == 0) return samson_later_menu(), true;
        if (magik == 3 && smocza_l == 0) return mage_shop(), true;
        if (smocza_l == 1 && a > 24999) return samson_before_portal(), true;
    }
    const bool on_jack = kx == 8 && ky == 5;
    if (on_jack && ciul == 0) return jack_first_menu(), true;
    if (on_jack && ciul == 1) return jack_quest_offer(), true;
    if ((on_jack && ciul == 4) || ciul == 5) return blacksmith_shop(), true;
    if (on_jack && ciul == 3) return jack_second_menu(), true;
    return false;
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

// Text written between two events, in UTF-8.
inline std::string render(const cs::Result& r, std::size_t begin, std::size_t end) {
    return r.text_between(begin, end);
}

// The screen standing when the n-th pause of `ms` began (1-based), empty when
// there was no such pause.
inline std::string screen_during_sleep(const cs::Result& r, int ms, int n = 1) {
    std::size_t begin = 0;
    int seen = 0;
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const cs::Event& e = r.events[i];
        if (e.kind == Kind::Clear) begin = i + 1;
        if (e.kind == Kind::Sleep && e.a == ms && ++seen == n) return render(r, begin, i);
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
            if (!render(r, begin, i).empty()) shown_begin = begin, shown_end = i;
            begin = i + 1;
        }
        if (e.kind == Kind::KeyRead && ++seen == n) {
            if (!render(r, begin, i).empty()) return render(r, begin, i);
            return render(r, shown_begin, shown_end);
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
