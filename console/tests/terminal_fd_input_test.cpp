// The terminal's input alone, on a clock the test drives: what it reads is
// stamped by that clock, a wake-up ends a wait, the end of input is told to
// the core, and a wait with no room, or a catch-up outside a word read, reads
// on and drops what passes the bound.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>

#include <string>
#include <thread>
#include <vector>

#include "fd_input.h"
#include "input_core.h"
#include "terminal_test_util.h"

namespace {

using console::InputCore;
using console::Time;
using Take = console::InputSource::Take;
using console::terminal::FdInput;
using std::chrono::milliseconds;
using namespace terminal_test;

std::vector<int> take_codes(InputCore& core) {
    std::vector<int> codes;
    while (core.code_waiting()) codes.push_back(core.take_code());
    return codes;
}

struct Input {
    Pipe pipe;
    Time now{0};
    FdInput in{pipe.r, [this] { return now; }};
    InputCore core;
};

// Esc, then "[A" 24 or 25 ms later by the clock: an arrow while the two come
// within the gap of a sequence, Esc and two keys once they do not, however
// late they are read.
TEST(FdInput, WhatIsReadIsStampedByTheClockItWasGiven) {
    struct Case {
        long long later_ms;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {24, {224, 72}},
        {25, {27, '[', 'A'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.later_ms);
        Input i;
        i.now = milliseconds(1000);
        write_all(i.pipe.w, "\x1b");
        EXPECT_TRUE(i.in.take_waiting(i.core, Take::All));
        EXPECT_EQ(i.core.next_decision(), milliseconds(1025)) << "the Esc arrived at 1000 ms";
        i.now += milliseconds(c.later_ms);
        write_all(i.pipe.w, "[A");
        std::this_thread::sleep_for(milliseconds(50));  // late, by the wall clock
        EXPECT_TRUE(i.in.take_waiting(i.core, Take::All));
        i.core.settle(i.now + milliseconds(100));
        EXPECT_EQ(take_codes(i.core), c.codes);
    }
}

// A word read's catch-up hands the core no more than it has room for and
// leaves the rest unread; bytes that waited behind a full read arrived with
// it, not when they are read at last.
TEST(FdInput, ACatchUpTakesWhatTheCoreHasRoomForAndBytesBehindAFullReadKeepItsTime) {
    Input i;
    ASSERT_GE(::fcntl(i.pipe.w, F_SETPIPE_SZ, 64 * 1024), 64 * 1024);
    write_all(i.pipe.w, std::string(4096, 'a') + "\x1b");
    i.now = milliseconds(100);
    size_t codes = 0;
    int catch_ups = 1;
    bool all_here = i.in.take_waiting(i.core, Take::Room);
    i.now = milliseconds(5000);
    for (; !all_here && catch_ups < 1000; ++catch_ups) {
        EXPECT_LE(i.core.held(), InputCore::kMaxHeld);
        codes += take_codes(i.core).size();
        all_here = i.in.take_waiting(i.core, Take::Room);
    }
    codes += take_codes(i.core).size();
    EXPECT_EQ(codes, 4096u) << "every byte given as a key, none dropped";
    EXPECT_GT(catch_ups, 100) << "a few keys at a time";
    EXPECT_EQ(i.core.next_decision(), milliseconds(125)) << "the Esc read at 5000 ms arrived at 100 ms";

    i.now = milliseconds(6000);
    write_all(i.pipe.w, "\x1b");
    EXPECT_TRUE(i.in.take_waiting(i.core, Take::Room));
    EXPECT_EQ(take_codes(i.core), std::vector<int>{27}) << "the Esc before, decided by the pause";
    EXPECT_EQ(i.core.next_decision(), milliseconds(6025)) << "a byte read alone arrived when it was read";
}

TEST(FdInput, AWakeUpEndsAWaitAndIsHandledByTheWaitingThread) {
    Input i;
    const auto start = Clock::now();
    int woken = 0;
    std::thread::id woken_on;
    i.in.on_wake([&] {
        ++woken;
        woken_on = std::this_thread::get_id();
    });
    i.in.wake();
    i.in.wait(i.core, i.now + milliseconds(20'000));
    EXPECT_EQ(woken, 1) << "a wake-up before the wait ends it";

    std::thread waker([&] {
        std::this_thread::sleep_for(milliseconds(50));
        i.in.wake();
    });
    i.in.wait(i.core, i.now + milliseconds(20'000));
    const long long waited = ms_since(start);
    waker.join();
    EXPECT_EQ(woken, 2);
    EXPECT_EQ(woken_on, std::this_thread::get_id());
    EXPECT_LT(waited, 10'000) << "ended by the wake-ups, not by their time";
    EXPECT_FALSE(i.core.code_waiting());

    i.in.wait(i.core, i.now);
    EXPECT_EQ(woken, 2) << "one wake-up is handled once";
}

// Closed by the other end, the keys before the end come, and then the core
// knows that nothing more will; so it does when a terminal hangs up (what it
// held goes with it).
TEST(FdInput, TheEndOfInputComesAfterTheBytesBeforeIt) {
    for (const bool terminal : {false, true}) {
        SCOPED_TRACE(terminal ? "a terminal hung up" : "a pipe closed");
        Pipe pipe;
        Pty pty;
        FdInput in(terminal ? pty.slave : pipe.r, [] { return Time(0); });
        InputCore core;
        if (terminal) {
            pty.close_master();
        } else {
            write_all(pipe.w, "ab");
            pipe.close_write();
        }
        in.take_waiting(core, Take::All);
        for (int i = 0; i < 100 && !core.has_ended(); ++i) in.wait(core, Time(0));
        EXPECT_TRUE(core.has_ended());
        const std::vector<int> before_the_end = terminal ? std::vector<int>{} : std::vector<int>{'a', 'b'};
        EXPECT_EQ(take_codes(core), before_the_end);
        EXPECT_TRUE(core.out_of_codes());
    }
}

// A wait with no room, and a catch-up outside a word read, read what waits
// all the same, so that the writer never blocks; the core keeps the first
// keys up to its bound and drops the rest. A flood is read some 64 KiB a
// look, and the look returns between, to look at its time.
TEST(FdInput, AWaitWithNoRoomOrACatchUpThatTakesAllReadsOnAndWhatPassesTheBoundIsDropped) {
    struct Case {
        const char* name;
        Take first;                  // the catch-up before the looks
        bool (*look)(Input& i);      // true: all that waited was read
    };
    const Case cases[] = {
        {"a wait with no room", Take::Room,
         [](Input& i) {
             i.in.wait(i.core, i.now + milliseconds(10));
             return !readable(i.pipe.r);
         }},
        {"a catch-up that takes all", Take::All, [](Input& i) { return i.in.take_waiting(i.core, Take::All); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input i;
        ASSERT_GE(::fcntl(i.pipe.w, F_SETPIPE_SZ, 512 * 1024), 512 * 1024);
        const std::string first = "abcdefghijklmnopqrstuvwxyzABCDEF";
        const size_t flood = 300 * 1024;
        write_all(i.pipe.w, first + std::string(flood - first.size(), 'x'));
        EXPECT_FALSE(i.in.take_waiting(i.core, c.first)) << "more waits";
        int left = 0;
        ::ioctl(i.pipe.r, FIONREAD, &left);
        EXPECT_GE(left, static_cast<int>(flood) - 80 * 1024) << "the catch-up read at most some 64 KiB";
        ASSERT_EQ(i.core.room(), 0u);

        int looks = 0;
        for (bool all_read = false; !all_read && looks < 100; ++looks) {
            const int before = left;
            all_read = c.look(i);
            ::ioctl(i.pipe.r, FIONREAD, &left);
            EXPECT_LE(before - left, 80 * 1024) << "look " << looks << " read at most some 64 KiB";
        }
        EXPECT_GE(looks, 3);
        EXPECT_FALSE(readable(i.pipe.r)) << "everything was read";
        std::string kept;
        for (int code : take_codes(i.core)) kept += static_cast<char>(code);
        EXPECT_EQ(kept, first);

        write_all(i.pipe.w, "q");
        i.in.wait(i.core, i.now + milliseconds(10));
        EXPECT_EQ(take_codes(i.core), std::vector<int>{'q'}) << "with room again, keys come";
    }
}

}  // namespace
