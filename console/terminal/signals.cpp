#include "signals.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <vector>

#include "continued.h"

namespace console::terminal {
namespace {

Terminal* the_terminal = nullptr;

// The thread that runs the program, and its handlers.
pid_t main_thread = 0;

// Every signal whose default action ends the program, but the one that
// cannot be caught. The real-time signals are added at run time.
constexpr int kFatalSignals[] = {
    SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
    SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,  SIGTRAP, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
    SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,    SIGABRT,
};

// The signals an instruction raises: returning from the handler runs the
// instruction again, which raises the signal again, now to the action the
// program had before (a sanitizer's report, or the default). A trap is no
// such signal: its instruction is done, and the program would run on.
bool is_fault(int sig) { return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL; }

// The kernel hands a signal sent to the program to any thread that does not
// block it: to another thread (the tone player's, or one the sound library
// started) while the main thread holds it. Such a signal is the main
// thread's: it is passed on, and waits there until the main thread lets it
// in, as it would have waited had no other thread been there.
bool on_other_thread() { return main_thread != 0 && current_thread() != main_thread; }

void pass_to_main_thread(int sig) {
    const int saved_errno = errno;
    ::syscall(SYS_tgkill, ::getpid(), main_thread, sig);
    errno = saved_errno;
}

// A signal another thread raised itself: an instruction's fault, or one it
// sent itself (abort), or a write of its own that failed (SIGPIPE on the
// pipe to a command the sound library started, SIGXFSZ).
bool raised_by_this_thread(const siginfo_t* info) {
    if (!info) return false;
    return info->si_code > 0 || ((info->si_code == SI_USER || info->si_code == SI_TKILL) && info->si_pid == ::getpid());
}

// The handlers run here, so that a stack that has overflowed still gives the
// terminal back.
alignas(16) char alternate_stack[256 * 1024];

struct sigaction previous_action[NSIG];

std::vector<int> fatal_signals() {
    std::vector<int> all(std::begin(kFatalSignals), std::end(kFatalSignals));
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) all.push_back(sig);
    return all;
}

// Filled before any handler is installed, and only read after: the signals
// that end the program, and the mask the handlers run under: every signal
// that has a handler here, so that one handler at a time touches the
// terminal, and SIGTTOU and SIGTTIN, so that the kernel never stops a handler
// half-way because the terminal it gives back is no longer the program's
// (a shell above a waiting `sh -c 'game'` takes it back as soon as that
// `sh` stops, while the game's handler is still at work).
sigset_t ending_signals;
sigset_t handler_mask;
// SIGTTOU stops the program outside the handlers (the mask in the handlers
// always holds it): its action is the default, and the program does not
// block it.
bool background_output_stops = false;

void set_action(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_mask = handler_mask;
    sa.sa_flags = SA_RESTART | SA_ONSTACK;
    sigaction(sig, &sa, nullptr);
}

// Raised while still blocked, then unblocked: a signal of the same kind that
// came while its handler ran is pending too, and the two are delivered as
// one (a second Ctrl+Z stops the program once, and the next continue ends
// that stop).
void raise_then_unblock(int sig) {
    raise(sig);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// Restores the terminal, then lets the signal do what it would have done,
// so that the exit status (or a sanitizer's report) tells which it was.
void on_fatal_signal(int sig, siginfo_t* info, void*) {
    if (on_other_thread() && !raised_by_this_thread(info)) return pass_to_main_thread(sig);
    // A write of the sound library's that failed fails, and the tone with
    // it; the program goes on.
    if (on_other_thread() && (sig == SIGPIPE || sig == SIGXFSZ)) return;
    the_terminal->leave_for_signal(true);
    sigaction(sig, &previous_action[sig], nullptr);
    if (is_fault(sig) && info && info->si_code > 0) return;
    raise_then_unblock(sig);
    // The previous action was a handler that returned.
    set_action(sig, SIG_DFL);
    raise_then_unblock(sig);
    _exit(128 + sig);
}

// SIGTTOU would stop the program, as it stops any job that wants its
// terminal while another has it. Read once, before any handler runs: a
// handler's own mask holds it.
bool ttou_stops_outside_handlers() {
    struct sigaction action {};
    sigset_t blocked;
    return sigaction(SIGTTOU, nullptr, &action) == 0 && action.sa_handler == SIG_DFL &&
           pthread_sigmask(SIG_BLOCK, nullptr, &blocked) == 0 && !sigismember(&blocked, SIGTTOU);
}

// A signal of `set` waits, held back by the mask.
bool pending(const sigset_t& set) {
    sigset_t waiting;
    if (sigpending(&waiting) != 0) return false;
    for (int sig = 1; sig < NSIG; ++sig)
        if (sigismember(&set, sig) == 1 && sigismember(&waiting, sig) == 1) return true;
    return false;
}

// A signal that ends the program waits for this handler to return (`kill %1`
// sends one and continues the job).
bool ending_signal_pending() { return pending(ending_signals); }

// The job was continued while this handler gave the terminal back: a shell
// above a waiting `sh -c 'game'` saw that `sh` stop, and `fg` came before
// the game's own stop. A stop made now would throw that continue away (the
// kernel drops a pending SIGCONT when a stop signal comes), and leave the
// program stopped in the foreground, with nothing to continue it. (No
// other thread takes SIGCONT: it waits here.)
bool continued_meanwhile() {
    sigset_t cont;
    sigemptyset(&cont);
    sigaddset(&cont, SIGCONT);
    return pending(cont);
}

// Continued: in the foreground the terminal is taken again and the screen
// drawn again. Continued in the background (`bg`), the program stops again,
// as a job does that wants its terminal, and leaves the shell's alone; the
// shell's `fg` continues it in the foreground. The stop goes to the whole
// process group, as the terminal sends it: a shell takes a pipeline
// (`game | cat`) for stopped, and has `fg` continue it, only once every
// program in it has stopped. SIGTTOU is held here: this program stops when
// the handler returns.
void take_terminal_again() {
    if (the_terminal->in_background() && background_output_stops && !ending_signal_pending()) kill(0, SIGTTOU);
    the_terminal->resume();
}

// Ctrl+Z: give the terminal back, stop, and take it again on `fg`. Once
// stopped and continued, Ctrl+Z is no longer held: a new one may stop the
// program again before this handler has returned.
void on_stop_signal(int sig) {
    if (on_other_thread()) return pass_to_main_thread(sig);
    const int saved_errno = errno;
    the_terminal->leave_for_signal(false);
    if (!continued_meanwhile()) {
        set_action(sig, SIG_DFL);
        raise_then_unblock(sig);
        set_action(sig, on_stop_signal);
    }
    take_terminal_again();
    errno = saved_errno;
}

void on_continue(int sig) {
    if (on_other_thread()) return pass_to_main_thread(sig);
    const int saved_errno = errno;
    note_continued();
    take_terminal_again();
    errno = saved_errno;
}

void on_resize(int sig) {
    if (on_other_thread()) return pass_to_main_thread(sig);
    const int saved_errno = errno;
    the_terminal->request_repaint();
    errno = saved_errno;
}

// A signal the program was started with ignored (nohup, a background job
// without job control) stays ignored.
bool ignored(int sig) {
    struct sigaction old {};
    return sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

// A handler installed before the program began (a profiler's, say) may
// mean the signal does not end it: it keeps it. A fault ends the program
// whatever handles it, so there the terminal is restored first and the
// handler (a sanitizer's report) runs after.
bool handled_by_another(int sig) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0) return false;
    const bool has_handler = (old.sa_flags & SA_SIGINFO) ? old.sa_sigaction != nullptr : old.sa_handler != SIG_DFL;
    return has_handler && !is_fault(sig);
}

void handle_fatal(int sig) {
    if (ignored(sig) || handled_by_another(sig)) return;
    struct sigaction sa {};
    sa.sa_sigaction = on_fatal_signal;
    sa.sa_mask = handler_mask;
    sa.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    sigaction(sig, &sa, &previous_action[sig]);
}

void handle(int sig, void (*handler)(int)) {
    if (!ignored(sig)) set_action(sig, handler);
}

}  // namespace

SignalsHeld::SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old_);
}

SignalsHeld::~SignalsHeld() {
    const int saved_errno = errno;
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    errno = saved_errno;
}

void handle_signals(Terminal& t) {
    the_terminal = &t;
    main_thread = current_thread();
    stack_t stack{};
    stack.ss_sp = alternate_stack;
    stack.ss_size = sizeof alternate_stack;
    sigaltstack(&stack, nullptr);
    const std::vector<int> fatal = fatal_signals();
    sigemptyset(&ending_signals);
    for (int sig : fatal) sigaddset(&ending_signals, sig);
    handler_mask = ending_signals;
    for (int sig : {SIGTSTP, SIGCONT, SIGWINCH, SIGTTOU, SIGTTIN}) sigaddset(&handler_mask, sig);
    background_output_stops = ttou_stops_outside_handlers();
    for (int sig : fatal) handle_fatal(sig);
    handle(SIGTSTP, on_stop_signal);
    handle(SIGCONT, on_continue);
    handle(SIGWINCH, on_resize);
}

}  // namespace console::terminal
