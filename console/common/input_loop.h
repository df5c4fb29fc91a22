// The console calls that wait, as both back ends run them: a look for a key,
// a key read, a pause, a tone's wait and a word read, on the input core, by
// the wait rules, on the back end's own clock and input.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "clock.h"
#include "input_core.h"
#include "line_editor.h"
#include "wait_policy.h"

namespace console {

// Where input comes from, and the clock its arrivals are stamped by.
class InputSource {
public:
    // How much of what waits a catch-up hands the core.
    enum class Take {
        // What the core has room for; the rest waits unread. For a word read,
        // which takes keys as fast as they come: a paste into it stays whole.
        Room,
        // All of it, up to kMostTakenAtOnce a look, the core dropping the keys
        // past its bound: the terminal is read as fast as a paste fills it,
        // so that the keyboard's signals behind the paste get in at once,
        // and of the paste no more acts than the keys held.
        All,
    };
    // Of what waits, a look reads at most this much before it looks at its
    // time again: a flood that never ends never holds it.
    static constexpr std::size_t kMostTakenAtOnce = 64 * 1024;

    virtual ~InputSource() = default;
    virtual Time now() = 0;
    // Hands the core what has arrived by now, without waiting; false when
    // more may be waiting than was handed over.
    virtual bool take_waiting(InputCore& core, Take take) = 0;
    // Waits until `until` (kNever: without end), handing the core what
    // arrives meanwhile; returns when something arrived, and may return
    // early for reasons of its own.
    virtual void wait(InputCore& core, Time until) = 0;
};

// Where output goes.
class Screen {
public:
    virtual ~Screen() = default;
    // Shows what the program has written; true when the screen changed.
    virtual bool show() = 0;
    // About to block: what is still held (a word's echo) goes out.
    virtual void before_wait() {}
};

// Shows the line a word read edits.
class WordEcho {
public:
    virtual ~WordEcho() = default;
    virtual void begin(const LineEditor& line) = 0;
    virtual void edited(const LineEditor& line, const LineEditor::Edit& edit) = 0;
    // The read is over: taken, the line stays on the screen.
    virtual void end(const LineEditor& line, bool taken) = 0;
};

class InputLoop {
public:
    enum class Wait { Key, Timeout, End };

    InputLoop(InputSource& source, Screen& screen) : source_(source), screen_(screen) {}

    // Key: a code waits for a key read; Timeout: none came within `length`
    // (or the time the wait rules give the look); End: none ever will.
    Wait look(Time length);
    // Waits for a code without end; Timeout only when `stop` says so.
    Wait wait_code(const std::function<bool()>& stop = nullptr);
    int take_code();
    // The whole key a code waits for (a key read's second code, if that is
    // what waits).
    void take_whole_key();
    // Shows what the program has written, as every wait does first.
    void show();
    // A pause of the program's: it lasts `length`, whatever keys come.
    void pause(Time length);
    // A wait nothing lengthens (a tone's), reading input meanwhile.
    void hold(Time length);
    // One edited word; false when input ended first (a last line without its
    // Enter is still a word) or the end-of-file key came on an empty line.
    bool read_word(std::string& word, WordEcho* echo);

    InputCore& core() { return core_; }
    const InputCore& core() const { return core_; }

private:
    enum class Want { Code, Key, Nothing };

    struct Now {
        Time time;
        bool all_here;  // nothing waits unread
    };
    Now catch_up(InputSource::Take take);
    bool ready(Want want) const;
    // Until the plan's end, a wanted key once key_from has come, or the end
    // of input (when ends_at_end).
    Wait wait(WaitPlan plan, Want want, bool ends_at_end, const std::function<bool()>* stop);

    InputSource& source_;
    Screen& screen_;
    InputCore core_;
    WaitPolicy policy_;
};

}  // namespace console
