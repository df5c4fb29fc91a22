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
    // `clock` stamps what arrives, and is what waits are measured against.
    FdInput(int fd, std::function<Time()> clock);
    ~FdInput() override;
    FdInput(const FdInput&) = delete;
    FdInput& operator=(const FdInput&) = delete;

    // Called (outside any signal handler) when a wait is woken up.
    void on_wake(std::function<void()> handler) { on_wake_ = std::move(handler); }
    // Async-signal-safe: has the wait in progress, or the next, return.
    void wake();

    Time now() override { return clock_(); }
    bool take_waiting(InputCore& core, Take take) override;
    void wait(InputCore& core, Time until) override;

private:
    // Reads what waits, stamped `now`: bytes found waiting arrived no later
    // than that, and a sequence whose head was read a moment ago is still
    // whole. Bytes that had to wait for room arrived with what was read
    // before them. Hands the core no more than it has room for, unless
    // `overflow`: then what waits is read and handed over all the same (up
    // to kMostTakenAtOnce), and the core drops the keys it gives beyond its
    // bound. False when more may wait than was handed over.
    bool read_waiting(InputCore& core, bool overflow);
    // Hands over what was read and not yet taken: as much as there is room
    // for, or all of it with `overflow`.
    void hand_over(InputCore& core, bool overflow);
    void ended(InputCore& core);
    void take_wake();
    void drain_wake();

    const int fd_;
    const std::function<Time()> clock_;
    int wake_read_ = -1;
    int wake_write_ = -1;
    volatile sig_atomic_t woken_ = 0;
    std::function<void()> on_wake_;
    bool ended_ = false;
    bool backlog_ = false;  // bytes may wait behind what was read
    // One read's bytes, those from unread_ on not yet handed to the core (a
    // read takes what waits at once, the core what it has room for), and
    // when they arrived.
    char buffer_[4096] = {};
    std::size_t unread_ = 0;
    std::size_t read_ = 0;
    Time buffer_stamp_{0};
};

}  // namespace console::terminal
