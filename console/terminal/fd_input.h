// The terminal's input: bytes read from a descriptor whenever they wait, each
// read stamped with the time it arrived, and a wake-up that signal handlers
// use to have a wait look again.
#pragma once

#include <csignal>
#include <functional>

#include "input_loop.h"

namespace console::terminal {

// The steady clock, in the input core's time.
Time steady_now();

class FdInput : public InputSource {
public:
    explicit FdInput(int fd);
    ~FdInput() override;
    FdInput(const FdInput&) = delete;
    FdInput& operator=(const FdInput&) = delete;

    // Called (outside any signal handler) when a wait is woken up.
    void on_wake(std::function<void()> handler) { on_wake_ = std::move(handler); }
    // Async-signal-safe: has the wait in progress, or the next, return.
    void wake();

    Time now() override { return steady_now(); }
    bool take_waiting(InputCore& core) override;
    void wait(InputCore& core, Time until) override;

private:
    // Reads what waits, stamped `now`: bytes found waiting arrived no later
    // than that, and a sequence whose head was read a moment ago is still
    // whole. Bytes that had to wait for room arrived with what was read
    // before them. False when more may wait than there was room.
    bool read_waiting(InputCore& core);
    void ended(InputCore& core);
    void take_wake();

    const int fd_;
    int wake_read_ = -1;
    int wake_write_ = -1;
    volatile sig_atomic_t woken_ = 0;
    std::function<void()> on_wake_;
    bool ended_ = false;
    bool backlog_ = false;  // bytes waited while there was no room for them
    Time last_stamp_{0};
};

}  // namespace console::terminal
