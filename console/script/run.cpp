// The parent side of a scripted run: fork, wait with a wall-clock limit, and
// read back what the child recorded.
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <system_error>

#include "scripted.h"

namespace console::script {
namespace detail {

std::vector<Event> decode_records(const void* region) {
    Header header;
    std::memcpy(&header, region, sizeof header);
    const char* p = static_cast<const char*>(region) + sizeof(Header);
    const char* end = p + header.used;
    std::vector<Event> events;
    while (p + sizeof(RecordHead) <= end) {
        RecordHead head;
        std::memcpy(&head, p, sizeof head);
        p += sizeof head;
        Event e{static_cast<Event::Kind>(head.kind), std::string(p, head.length)};
        e.a = head.a;
        e.b = head.b;
        e.at_ms = head.at_ms;
        p += head.length;
        events.push_back(std::move(e));
    }
    return events;
}

}  // namespace detail

namespace {

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Owns the shared record region.
class Region {
public:
    Region() {
        memory_ = mmap(nullptr, detail::kRegionSize, PROT_READ | PROT_WRITE,
                       MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory_ == MAP_FAILED) fail("scripted run: mmap");
    }
    ~Region() { munmap(memory_, detail::kRegionSize); }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    void* get() const { return memory_; }

private:
    void* memory_;
};

// The child keeps its output away from the test's own, and reads nothing
// from the test's standard input; standard error stays, for sanitizer reports.
void detach_standard_streams() {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0) return;
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    if (null > STDERR_FILENO) close(null);
}

// Waits for the child to close its end of the pipe (it ends with the child),
// at most until the deadline. False on timeout.
bool wait_for_hangup(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int n = poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno != EINTR) fail("scripted run: poll");
        if (n > 0) {
            char byte;
            const ssize_t got = read(fd, &byte, 1);
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) return true;
        }
    }
}

}  // namespace

Result run(int (*program)(), const Options& options) {
    auto input = detail::parse_script(options.input);
    Region region;
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) fail("scripted run: pipe");

    // Anything still buffered would otherwise be written twice.
    std::cout.flush();
    std::fflush(nullptr);

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options.real_timeout_ms);
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        fail("scripted run: fork");
    }
    if (pid == 0) {
        close(pipe_fds[0]);
        detach_standard_streams();
        detail::run_child(program, std::move(input), options, region.get());
    }
    close(pipe_fds[1]);

    Result result;
    if (!wait_for_hangup(pipe_fds[0], deadline)) {
        kill(pid, SIGKILL);
        result.timed_out = true;
    }
    close(pipe_fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) fail("scripted run: waitpid");

    if (WIFEXITED(status)) {
        result.exited = true;
        result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    result.events = detail::decode_records(region.get());
    detail::Header header;
    std::memcpy(&header, region.get(), sizeof header);
    result.clock_ms = header.clock_ms;
    for (const Event& e : result.events) {
        if (e.kind == Event::Kind::EndOfInput) result.end_of_input = true;
        if (e.kind == Event::Kind::Hang) result.hung = true;
    }
    return result;
}

Result run(int (*program)(), const std::string& input) {
    Options options;
    options.input = input;
    return run(program, options);
}

}  // namespace console::script
