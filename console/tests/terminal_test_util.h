// Pipes, pseudo-terminals and child processes for the terminal back end's tests.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace terminal_test {

using Clock = std::chrono::steady_clock;

inline long long ms_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A test waits this long, at most, for what must come: a child's end, a
// writer's last byte, a read that the test's own input answers. It only
// catches a hang, so it leaves a busy machine seconds of slack.
constexpr int kHangMs = 20'000;

inline void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// As write_all, for more than a pipe or a terminal holds: gives up once
// timeout_ms have passed, so that a reader that stopped reading holds the
// writer no longer. How many bytes were written.
inline size_t write_within(int fd, std::string_view bytes, int timeout_ms = kHangMs) {
    const auto start = Clock::now();
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) break;
        const long long left = timeout_ms - ms_since(start);
        if (left <= 0) break;
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(std::min(left, 10LL)));
    }
    ::fcntl(fd, F_SETFL, flags);
    return written;
}

// Ends the test's side of a pipe or a pseudo-terminal: the reader on the
// other side finds its input ended (or the terminal hung up). The
// descriptor is /dev/null from then on, so that its number is never
// reused while another thread still holds it.
inline void hang_up(int fd) {
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ::dup2(null, fd);
    ::close(null);
}

// Unless stopped within timeout_ms, calls `rescue` on a thread of its own:
// it ends what the test waits for (hang_up() its input, say), so that a
// read that would never return does, and fired() says the test must fail.
// Stopped when it goes out of scope.
class Watchdog {
public:
    Watchdog(int timeout_ms, std::function<void()> rescue)
        : thread_([this, timeout_ms, rescue = std::move(rescue)] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return stopped_; })) return;
              fired_ = true;
              lock.unlock();
              rescue();
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    bool fired() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopped_ = false;
    bool fired_ = false;
    std::thread thread_;  // last: it starts once the rest is ready
};

// Everything that arrives on fd until it stays quiet for quiet_ms.
inline std::string read_until_quiet(int fd, int quiet_ms = 100) {
    std::string out;
    char buf[4096];
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, quiet_ms) > 0) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

// What arrives on fd from another thread: everything until it ends with
// `expected` (or timeout_ms pass), and then whatever follows at once.
inline std::string read_until_ending(int fd, std::string_view expected, int timeout_ms = 5000) {
    std::string out;
    const auto start = Clock::now();
    const auto done = [&] {
        return out.size() >= expected.size() && out.compare(out.size() - expected.size(), expected.size(), expected) == 0;
    };
    while (!done() && ms_since(start) < timeout_ms) out += read_until_quiet(fd, 10);
    return out + read_until_quiet(fd, 20);
}

// What arrives on fd from another thread, or through a pseudo-terminal
// (which hands it over a moment later): everything until it holds `text`
// (or timeout_ms pass).
inline std::string read_until_containing(int fd, std::string_view text, int timeout_ms = 5000) {
    std::string out;
    const auto start = Clock::now();
    while (out.find(text) == std::string::npos && ms_since(start) < timeout_ms) out += read_until_quiet(fd, 10);
    return out;
}

// The calling thread's id, for thread_asleep().
inline pid_t thread_id() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// Whether a thread of this process is blocked, waiting for something.
inline bool thread_asleep(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t end_of_name = stat.rfind(')');
    return end_of_name != std::string::npos && end_of_name + 2 < stat.size() && stat[end_of_name + 2] == 'S';
}

// Waits until the pipe whose read end is fd holds nothing and the thread
// `reader` is asleep again: it has read what was written, and stamped it
// before it went to sleep, so that what is written next arrives, by its
// stamps, at least as long after as the writer lets pass. False when that
// did not happen within timeout_ms. It looks often at first, so that a
// writer that waits for each piece goes at the reader's pace, and then every
// millisecond.
inline bool wait_read(int fd, pid_t reader, int timeout_ms = 5000) {
    constexpr long long kLookOftenMs = 2;
    const auto start = Clock::now();
    while (ms_since(start) < timeout_ms) {
        int waiting = 0;
        if (::ioctl(fd, FIONREAD, &waiting) == 0 && waiting == 0 && thread_asleep(reader)) return true;
        if (ms_since(start) < kLookOftenMs)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

inline bool readable(int fd, int wait_ms = 0) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, wait_ms) > 0;
}

struct Pipe {
    int r = -1;
    int w = -1;
    Pipe() {
        int fds[2];
        if (::pipe(fds) == 0) {
            r = fds[0];
            w = fds[1];
        }
    }
    ~Pipe() {
        close_read();
        close_write();
    }
    void close_read() {
        if (r >= 0) ::close(r);
        r = -1;
    }
    void close_write() {
        if (w >= 0) ::close(w);
        w = -1;
    }
};

// A pseudo-terminal that is not the test program's controlling terminal.
struct Pty {
    int master = -1;
    int slave = -1;
    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~Pty() {
        close_master();
        if (slave >= 0) ::close(slave);
    }
    void close_master() {
        if (master >= 0) ::close(master);
        master = -1;
    }
    void type(std::string_view bytes) { write_all(master, bytes); }
    termios modes() const {
        termios t{};
        ::tcgetattr(slave, &t);
        return t;
    }
    // Waits until the terminal's line discipline is in canonical mode.
    bool wait_canonical(int timeout_ms = 3000) const {
        const auto start = Clock::now();
        while (ms_since(start) < timeout_ms) {
            if (modes().c_lflag & ICANON) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};

inline bool same_modes(const termios& a, const termios& b) {
    for (int i = 0; i < NCCS; ++i)
        if (a.c_cc[i] != b.c_cc[i]) return false;
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag;
}

// An output descriptor that keeps each write(2) apart: a packet socket
// delivers every write as a message of its own.
class WriteCounter {
public:
    WriteCounter() { ::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds_); }
    ~WriteCounter() {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    int fd() const { return fds_[0]; }
    // The writes made since the last call, each as written.
    std::vector<std::string> writes() {
        std::vector<std::string> got;
        std::vector<char> buf(1 << 20);
        while (readable(fds_[1], 20)) {
            const ssize_t n = ::recv(fds_[1], buf.data(), buf.size(), 0);
            if (n <= 0) break;
            got.emplace_back(buf.data(), static_cast<size_t>(n));
        }
        return got;
    }

private:
    int fds_[2] = {-1, -1};
};

// Waits for a child to end, at most timeout_ms: its wait status, or nothing
// when it was still running then (it is killed and reaped, so that nothing
// is left behind).
inline std::optional<int> wait_child(pid_t pid, int timeout_ms = kHangMs) {
    const auto start = Clock::now();
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return status;
        if (r < 0 && errno != EINTR) return std::nullopt;
        if (ms_since(start) >= timeout_ms) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return std::nullopt;
}

// In a child that waits for a signal to end it: says it is ready with a
// byte on `ready` (unless -1), then waits in short waits, each a call after
// which a sanitizer hands over a signal it held back, until timeout_ms have
// passed; then the child exits with kNotEnded. ThreadSanitizer sets up a
// thread's signal handling at the thread's first blocking call, and loses a
// signal that comes while it does: that call comes before the byte.
constexpr int kNotEnded = 99;
[[noreturn]] inline void wait_to_be_ended(int ready = -1, int timeout_ms = kHangMs) {
    ::poll(nullptr, 0, 0);
    if (ready >= 0) (void)!::write(ready, "r", 1);
    const auto start = Clock::now();
    while (ms_since(start) < timeout_ms) ::poll(nullptr, 0, 10);
    _exit(kNotEnded);
}

struct ChildResult {
    bool exited = false;
    int status = -1;
    std::string out;
};

// Runs body in a child whose standard input gives `input` and then ends, and
// whose standard output is captured. A body that returns exits with 42; a
// child still running after timeout_ms is killed (`exited` is false).
template <typename Body>
ChildResult run_child(const std::string& input, Body body, int timeout_ms = kHangMs) {
    Pipe in, out;
    // What the test program has buffered must not reach the child's output.
    std::fflush(nullptr);
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in.r, STDIN_FILENO);
        ::dup2(out.w, STDOUT_FILENO);
        in.close_read();
        in.close_write();
        out.close_read();
        out.close_write();
        body();
        std::exit(42);
    }
    const auto start = Clock::now();
    in.close_read();
    out.close_write();
    write_within(in.w, input, timeout_ms);
    in.close_write();
    ChildResult result;
    char buf[4096];
    for (long long left; (left = timeout_ms - ms_since(start)) > 0 && readable(out.r, static_cast<int>(left));) {
        const ssize_t n = ::read(out.r, buf, sizeof buf);
        if (n <= 0) break;
        result.out.append(buf, static_cast<size_t>(n));
    }
    const std::optional<int> status = wait_child(pid, static_cast<int>(std::max(0LL, timeout_ms - ms_since(start))));
    result.exited = status && WIFEXITED(*status);
    result.status = result.exited ? WEXITSTATUS(*status) : -1;
    return result;
}

}  // namespace terminal_test
