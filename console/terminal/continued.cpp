#include "continued.h"

#include <time.h>

#include <atomic>
#include <cstdint>

namespace console::terminal {
namespace {

// Nanoseconds on CLOCK_MONOTONIC, the steady clock's own (read here with the
// system call, which a signal handler may make).
std::atomic<std::int64_t> continued_ns{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "written by a signal handler");

}  // namespace

void note_continued() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    continued_ns.store(static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec, std::memory_order_relaxed);
}

std::chrono::steady_clock::time_point last_continued() {
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(continued_ns.load(std::memory_order_relaxed)));
}

}  // namespace console::terminal
