/*
 * Runs each waiting console call through wait, which alternates catch_up with blocking on the
 * source until the nearest moment something can change: the plan's end, key_from when a key waits,
 * or the core's next decision. WaitPolicy supplies the look and pause plans and hears of screen
 * changes, empty looks and taken keys.
 */
#include "input_loop.h"

#include <algorithm>

namespace console {

using Take = InputSource::Take;

InputLoop::Now InputLoop::catch_up(Take take) {
    const Time now = source_.now();
    // Only what is all here may be decided: a sequence whose rest is still
    // waiting unread is no lone Esc.
    const bool all_here = source_.take_waiting(core_, take);
    if (all_here) core_.settle(now);
    return {now, all_here};
}

void InputLoop::show() {
    if (screen_.show()) policy_.screen_changed();
}

bool InputLoop::ready(Want want) const {
    switch (want) {
        case Want::Code: return core_.code_waiting();
        case Want::Key: return core_.key_waiting();
        case Want::Nothing: return false;
    }
    return false;
}

InputLoop::Wait InputLoop::wait(WaitPlan plan, Want want, bool ends_at_end, const std::function<bool()>* stop) {
    // Keys already here need no look at the input: a paste costs a key's
    // work a key.
    if (ready(want) && source_.now() >= plan.key_from) return Wait::Key;
    // A word read takes only what the core has room for, so a paste stays whole.
    const Take take = want == Want::Key ? Take::Room : Take::All;
    for (;;) {
        const auto [now, all_here] = catch_up(take);
        if (stop && *stop && (*stop)()) return Wait::Timeout;
        const bool key = ready(want);
        if (key && now >= plan.key_from) return Wait::Key;
        if (!key && ends_at_end && (want == Want::Key ? core_.out_of_keys() : core_.out_of_codes()))
            return Wait::End;
        if (now >= plan.until) return Wait::Timeout;
        Time until = plan.until;
        if (key) until = std::min(until, plan.key_from);
        // Example: an Esc last arriving at 50 ms makes the source wake at 75 ms so settle can
        // decide it, even if the plan runs to 1000 ms.
        if (all_here) until = std::min(until, core_.next_decision());
        screen_.before_wait();
        source_.wait(core_, until);
    }
}

InputLoop::Wait InputLoop::look(Time length) {
    catch_up(Take::All);
    if (core_.code_waiting()) return Wait::Key;
    if (core_.out_of_codes()) return Wait::End;
    show();
    const Wait w = wait(policy_.look(source_.now(), length), Want::Code, true, nullptr);
    if (w == Wait::Timeout) policy_.look_found_nothing();
    return w;
}

InputLoop::Wait InputLoop::wait_code(const std::function<bool()>& stop) {
    catch_up(Take::All);
    if (core_.code_waiting()) return Wait::Key;
    show();
    return wait({source_.now(), kNever}, Want::Code, true, &stop);
}

int InputLoop::take_code() {
    policy_.key_taken();
    return core_.take_code();
}

// A pending second code finishes an earlier key read's key, so it goes first; otherwise the next
// key goes whole.
void InputLoop::take_whole_key() {
    policy_.key_taken();
    if (core_.key_waiting() && !core_.second_code_waiting())
        core_.take_key();
    else
        core_.take_code();
}

void InputLoop::pause(Time length) {
    show();
    catch_up(Take::All);
    wait(policy_.pause(source_.now(), std::max(length, Time::zero())), Want::Code, false, nullptr);
}

void InputLoop::hold(Time length) {
    show();
    const Time end = source_.now() + std::max(length, Time::zero());
    // Want::Nothing is never ready and ends_at_end is false, so this returns only at end, arrivals
    // still reaching the core.
    wait({end, end}, Want::Nothing, false, nullptr);
}

bool InputLoop::read_word(std::string& word, WordEcho* echo) {
    show();
    LineEditor line;
    if (echo) echo->begin(line);
    bool taken = false;
    for (;;) {
        if (wait({source_.now(), kNever}, Want::Key, true, nullptr) == Wait::End) {
            taken = !line.empty();  // a last line without its Enter
            break;
        }
        const LineEditor::Edit edit = line.feed(core_.take_key());
        if (edit.result == LineEditor::Result::EndOfFile) break;
        if (echo && edit.changed) echo->edited(line, edit);
        if (edit.result == LineEditor::Result::Done) {
            taken = true;
            break;
        }
    }
    if (echo) echo->end(line, taken);
    // word is left unchanged unless a word is taken.
    policy_.key_taken();
    if (taken) word = line.stored();
    return taken;
}

}  // namespace console
