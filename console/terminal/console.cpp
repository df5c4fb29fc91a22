// The console calls on a real terminal: one Terminal on standard input and
// output for the whole run, given back as it was found on every way out.
#include "console/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#include "signals.h"
#include "wait_policy.h"
#include "size_notice.h"
#include "terminal.h"

namespace console {
namespace {

using terminal::Terminal;

// Never destroyed: static destructors may still write after the exit handler.
Terminal* the_terminal = nullptr;

void restore_at_exit() { the_terminal->leave(); }

// A standard descriptor the program was started without stays as good as
// closed (a read or a write on it fails), but no descriptor the program
// opens later takes its number: the wake-up pipe must not become its input,
// nor a sound device its output.
void keep_standard_descriptors_closed() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // Opened the other way round from its use, it fails every use.
        const int placeholder = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (placeholder >= 0 && placeholder != fd) {
            ::dup2(placeholder, fd);
            ::close(placeholder);
        }
    }
}

Terminal& term() {
    if (!the_terminal) open();
    return *the_terminal;
}

}  // namespace

void open(ScreenSize largest_screen) {
    if (the_terminal) return;
    keep_standard_descriptors_closed();
    the_terminal = new Terminal(STDIN_FILENO, STDOUT_FILENO);
    the_terminal->set_end_handler(end_of_input);
    std::cout.rdbuf(the_terminal->output());
    std::cin.rdbuf(the_terminal->input());
    terminal::handle_signals(*the_terminal);
    if (!the_terminal->enter()) {
        if (the_terminal->started_in_background())
            std::fputs("Gre trzeba uruchomic na pierwszym planie terminala.\n", stderr);
        else
            std::fprintf(stderr, "Nie mozna przestawic terminala na odczyt pojedynczych klawiszy: %s\n",
                         std::strerror(errno));
        std::exit(1);
    }
    std::atexit(restore_at_exit);
    if (largest_screen.columns > 0)
        terminal::wait_for_size(*the_terminal, {largest_screen.columns, largest_screen.rows});
}

int getch() {
    Terminal& t = term();
    if (t.wait_key(-1) != Terminal::Wait::Key) return -1;
    return t.pop_key();
}

bool kbhit() {
    constexpr int kLookMs = std::chrono::duration_cast<std::chrono::milliseconds>(WaitPolicy::kLook).count();
    return term().wait_key(kLookMs) == Terminal::Wait::Key;
}

void clear() { term().clear_screen(); }

void sleep_ms(int ms) { term().sleep(ms); }

void beep(int hz, int ms) { term().beep(hz, ms); }

void set_color(int attr) { term().set_color(attr); }

long long now() { return static_cast<long long>(std::time(nullptr)); }

void end_of_input() { std::exit(0); }

}  // namespace console
