// How long the console's waits last: the program's own pauses exactly, and a
// little longer while the screen stands still, so that a screen that is
// drawn again and again without changing costs next to nothing.
#pragma once

#include "clock.h"

namespace console {

// A wait: it ends at `until`, or at a key, but not before `key_from`.
struct WaitPlan {
    Time key_from;
    Time until;
};

// The rules, fed with what happens: no pause ends before its time, whatever
// keys come. A look for a key, or a pause, that comes while nothing changes
// on the screen (the look before found no key, and nothing was drawn since)
// may last up to kQuietWait; such a lengthened wait ends at a key, once its
// own time has passed.
class WaitPolicy {
public:
    static constexpr Time kQuietWait = std::chrono::milliseconds(250);
    // A look for a key (kbhit) that finds none waits this long at least, so
    // that a program polling for keys stays idle.
    static constexpr Time kLook = std::chrono::milliseconds(10);

    // Something new reached the screen.
    void screen_changed() { changed_ = true; }
    // A key (or a code of one) was taken: the program has looked.
    void key_taken();

    // A look for a key of `length`, starting `now`: a key ends it at once. A
    // look of no length is never lengthened.
    WaitPlan look(Time now, Time length);
    void look_found_nothing();
    // A pause of `length`, starting `now`.
    WaitPlan pause(Time now, Time length);

private:
    bool quiet() const { return quiet_ && !changed_; }

    bool changed_ = false;  // since the program last looked for a key
    bool quiet_ = false;    // the last look found nothing, and nothing had changed since the look before
    bool watched_ = false;  // a pause that nobody could see has just watched for keys
};

}  // namespace console
