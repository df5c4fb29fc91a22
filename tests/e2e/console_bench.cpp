// Measures a console program in a pseudo-terminal: start-up time to its first
// screen, CPU use while it waits for a key, key-to-redraw latency, write
// system calls per redrawn screen, the CPU time a paste costs, and peak
// memory. Usage: see bench/console_bench.sh, or run it with --help.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pty_session.h"

namespace {

using Clock = std::chrono::steady_clock;

// Printed to standard output by --help, to standard error when no program is given, and after the
// message for an unknown option.
const char kUsage[] =
    "usage: console_bench [options] PROGRAM [ARGS...]\n"
    "  --ready TEXT       text that shows the first screen is there (default: the first\n"
    "                     output, once it has stopped changing)\n"
    "  --keys KEYS        keys that lead from the first screen to the measured one\n"
    "  --screen TEXT      text that shows the measured screen is there\n"
    "  --redraw-key KEYS  keys that redraw the measured screen (default {down})\n"
    "  --presses N        redraws to time (default 30)\n"
    "  --idle SECONDS     waiting time for the CPU measure (default 10)\n"
    "  --size COLSxROWS   terminal size (default 120x60)\n"
    "  --quit KEYS        keys that end the program (default: SIGTERM)\n"
    "  --paste BYTES      then pastes BYTES bytes (TEXT repeated) on the measured screen and\n"
    "                     reports the CPU time the program took to read them\n"
    "  --paste-text TEXT  what is pasted (default a)\n"
    "KEYS are bytes as typed, with {up} {down} {left} {right} {enter} {esc} {bs},\n"
    "{sleep MS} (a pause) and {wait TEXT} (until TEXT is on the screen).\n";

// Milliseconds from a to b as a fraction; negative when b comes first.
double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Every failure ends the whole run with status 1, so callers may carry on as if the call had
// succeeded.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "console_bench: %s\n", what.c_str());
    std::exit(1);
}

// Types the keys of a KEYS string, waiting where it says so.
void type_keys(e2e::PtySession& s, const std::string& key_string) {
    // Plain bytes go out one at a time; a '{' starts a token running to the next '}', whose first
    // word is the name and whose text after the first space is the argument, so "{wait Podaj
    // nazwe}" gives the name "wait" and the argument "Podaj nazwe".
    size_t i = 0;
    while (i < key_string.size()) {
        if (key_string[i] != '{') {
            s.send(std::string(1, key_string[i++]));
            continue;
        }
        // A '{' with no '}' after it stops the run rather than sending the rest as plain bytes.
        const size_t end = key_string.find('}', i);
        if (end == std::string::npos) fail("unclosed { in keys: " + key_string);
        const std::string token = key_string.substr(i + 1, end - i - 1);
        i = end + 1;
        const std::string name = token.substr(0, token.find(' '));
        const std::string arg = token.find(' ') == std::string::npos ? "" : token.substr(token.find(' ') + 1);
        if (name == "up") s.send(e2e::keys::kUp);
        else if (name == "down") s.send(e2e::keys::kDown);
        else if (name == "left") s.send(e2e::keys::kLeft);
        else if (name == "right") s.send(e2e::keys::kRight);
        else if (name == "enter") s.send(e2e::keys::kEnter);
        else if (name == "esc") s.send(e2e::keys::kEsc);
        else if (name == "bs") s.send(e2e::keys::kBackspace);
        else if (name == "sleep") s.wait_stable(std::atoi(arg.c_str()), std::atoi(arg.c_str()));
        else if (name == "wait") {
            if (!s.wait_for_text(arg, 10000)) fail("never appeared: " + arg + "\n" + s.screen());
        } else {
            fail("unknown key {" + token + "}");
        }
    }
}

// Sorts its own copy and takes the upper middle for an even count: {1,2,3,4} gives index 2, the
// value 3; an empty vector gives T{}.
template <typename T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T{} : v[v.size() / 2];
}

}  // namespace

// Option defaults here match those listed in kUsage.
int main(int argc, char** argv) {
    std::string ready, keys, screen, redraw_key = "{down}", quit, paste_text = "a";
    int presses = 30;
    long long paste_bytes = 0;
    double idle_seconds = 10;
    e2e::SessionOptions options;
    std::vector<std::string> program;
    // The first word that is not an option starts the program, and every later word, options
    // included, goes to it: "--presses 5 prog --size 3" hands "--size 3" to prog.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Consumes the next argument as this option's value, failing when the option is the last
        // word.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) fail(a + " needs a value");
            return argv[++i];
        };
        if (!program.empty()) program.push_back(a);
        else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--ready") ready = value();
        else if (a == "--keys") keys = value();
        else if (a == "--screen") screen = value();
        else if (a == "--redraw-key") redraw_key = value();
        else if (a == "--presses") presses = std::max(1, std::atoi(value().c_str()));
        else if (a == "--idle") idle_seconds = std::atof(value().c_str());
        else if (a == "--size") {
            const std::string v = value();
            // Both numbers must parse, as in 80x24; they are written straight into the session
            // options.
            if (std::sscanf(v.c_str(), "%dx%d", &options.cols, &options.rows) != 2) fail("bad --size " + v);
        } else if (a == "--quit") quit = value();
        else if (a == "--paste") paste_bytes = std::atoll(value().c_str());
        else if (a == "--paste-text") paste_text = value();
        else if (a.rfind("--", 0) == 0) fail("unknown option " + a + "\n" + kUsage);
        else program.push_back(a);
    }
    // Status 2 tells a usage error apart from a failed measurement, which ends with 1.
    if (program.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // Taken before the session is built, so the start-up time includes starting the program.
    const auto start = Clock::now();
    e2e::PtySession s(program, options);
    Clock::time_point first_screen;
    if (!ready.empty()) {
        if (!s.wait_for_text(ready, 10000)) fail("the first screen never showed: " + ready + "\n" + s.screen());
        first_screen = Clock::now();
    } else {
        // Without --ready, the first screen counts as there at the first byte of output.
        if (!s.wait_for([&] { return !s.raw_output().empty(); }, 10000)) fail("no output at all");
        first_screen = Clock::now();
    }
    const double startup_ms = ms_between(start, first_screen);
    // Lets the screen settle before the keys, and again after them, so that late drawing is not
    // counted against the idle or redraw measures.
    s.wait_stable(200, 10000);
    type_keys(s, keys);
    if (!screen.empty() && !s.wait_for_text(screen, 10000)) fail("the screen never showed: " + screen + "\n" + s.screen());
    s.wait_stable(200, 10000);

    const double cpu_before = s.cpu_seconds();
    const auto idle_start = Clock::now();
    // The wall time is measured on its own because the wait may run up to a second past the idle
    // period; the CPU share is then taken against what really passed.
    s.wait_stable(static_cast<int>(idle_seconds * 1000), static_cast<int>(idle_seconds * 1000) + 1000);
    const double idle_wall = ms_between(idle_start, Clock::now()) / 1000;
    const double idle_cpu = s.cpu_seconds() - cpu_before;

    std::vector<double> latencies;
    std::vector<long long> writes;
    int silent = 0;
    // Each press keeps the output size and write count from before it; a press that brings no
    // output within 2 s is counted as silent and gives neither a latency nor a write count.
    for (int p = 0; p < presses; ++p) {
        const auto before = s.write_syscalls();
        const size_t shown = s.raw_output().size();
        const auto sent = Clock::now();
        type_keys(s, redraw_key);
        if (!s.wait_for([&] { return s.raw_output().size() > shown; }, 2000)) {
            ++silent;
            continue;
        }
        auto last = Clock::now();
        while (s.pump(50)) last = Clock::now();
        latencies.push_back(ms_between(sent, last));
        const auto after = s.write_syscalls();
        // Both counts must be readable, or the press adds no write count.
        if (before && after) writes.push_back(*after - *before);
    }
    double paste_wall = 0, paste_cpu = 0;
    if (paste_bytes > 0 && !paste_text.empty()) {
        std::string paste;
        while (static_cast<long long>(paste.size()) < paste_bytes) paste += paste_text;
        paste.resize(static_cast<size_t>(paste_bytes));
        s.wait_stable(200, 10000);
        const double cpu = s.cpu_seconds();
        const auto sent = Clock::now();
        s.send(paste);  // returns once the terminal has taken the last byte
        s.wait_stable(500, 600'000);
        // The 0.5 s taken off is the quiet spell the wait needed to see after the last output.
        paste_wall = ms_between(sent, Clock::now()) / 1000 - 0.5;
        paste_cpu = s.cpu_seconds() - cpu;
    }
    // Read while the program still runs, before it is ended below.
    const long rss = s.peak_rss_kb();

    if (!quit.empty()) type_keys(s, quit);
    else s.signal(SIGTERM);
    s.wait_exit(3000);

    std::printf("program:                %s\n", program[0].c_str());
    std::printf("startup to first screen: %.1f ms\n", startup_ms);
    std::printf("idle CPU:               %.3f s in %.1f s (%.2f %%)\n", idle_cpu, idle_wall,
                idle_wall > 0 ? 100 * idle_cpu / idle_wall : 0.0);
    if (!latencies.empty()) {
        // Sorted here for the p90 and the maximum; with 30 latencies the p90 is index 27.
        std::sort(latencies.begin(), latencies.end());
        std::printf("key to redraw:          median %.1f ms, p90 %.1f ms, max %.1f ms (%zu presses)\n",
                    median(latencies), latencies[latencies.size() * 9 / 10], latencies.back(), latencies.size());
    }
    if (silent) std::printf("presses without output: %d\n", silent);
    if (!writes.empty())
        std::printf("writes per redraw:      median %lld, max %lld\n", median(writes),
                    *std::max_element(writes.begin(), writes.end()));
    else
        std::printf("writes per redraw:      unknown (no /proc/<pid>/io)\n");
    if (paste_bytes > 0)
        std::printf("paste of %lld bytes:     %.2f s CPU, taken in %.2f s\n", paste_bytes, paste_cpu, paste_wall);
    std::printf("peak RSS:               %ld KiB\n", rss);
    // When the program neither exited nor was signalled within the wait, no status line is
    // printed.
    const e2e::ExitStatus& st = s.exit_status();
    if (st.exited) std::printf("exit status:            %d\n", st.code);
    else if (st.signal) std::printf("ended by signal:        %d\n", st.signal);
    return 0;
}
