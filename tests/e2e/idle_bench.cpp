// Measures every kind of screen on which the games wait for a key, with
// nobody pressing one, in one or more builds side by side: write system calls,
// bytes reaching the terminal, wake-ups and CPU while idle, and the time from
// a key to its redrawn screen. Not a test: it prints a markdown table. Usage:
// see bench/idle_bench.sh, or run it with --help.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pty_session.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace keys = e2e::keys;

const char kUsage[] =
    "usage: idle_bench [--idle SECONDS] [--presses N] LABEL=BUILD_DIR...\n"
    "  Runs each screen in the programs BUILD_DIR/vellorstrand/vellorstrand and\n"
    "  BUILD_DIR/krosmadel/krosmadel of every build, one build after the other, and\n"
    "  prints one markdown table with a column per build for each figure.\n"
    "  --idle SECONDS  time left alone on each screen (default 5)\n"
    "  --presses N     key presses timed on each screen (default 12)\n";

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// One step of a route: keys typed, then the text that shows they were taken.
struct Step {
    std::string keys;
    std::string until;
    int timeout_ms = 10000;
};

// A key that changes what a screen shows, and one that shows it as it was.
struct KeyPair {
    std::string key, back, name;
};

struct Screen {
    std::string name;
    std::vector<Step> route;  // from the screen before in the same run
    std::vector<KeyPair> keys;
};

// The screens of one run of a program: each is reached from the one before.
struct Run {
    std::string program;  // the path under a build directory
    std::vector<Screen> screens;
};

std::string times(int n, char c) { return std::string(static_cast<size_t>(n), c); }

// A new mage in his house: GRAJ, the nickname, Mag Ognia, the points.
const Step kNewHero{"\rAla\r\r\rM\rPPMMM\r", "Mikstury zdrowia: 0"};

std::vector<Run> runs() {
    const std::string down = keys::kDown;
    const KeyPair arrows{keys::kDown, keys::kUp, "Down / Up"};
    // vellorstrand reads an arrow's two codes in two passes of a screen's
    // loop; on the screens that pause in every pass, P and H (which do what
    // Down and Up do) show the wait for a key apart from that pause.
    const std::vector<KeyPair> arrows_and_letters{arrows, {"P", "H", "P / H"}};
    const KeyPair walk{"d", "a", "d / a"};
    return {
        {"vellorstrand/vellorstrand",
         {
             {"vellorstrand, main menu", {{"", "> GRAJ"}}, {arrows}},
             {"vellorstrand, house", {kNewHero, {"", "#########  ###"}}, {walk}},
             // Out of the door; then two steps down, below the road, and right
             // along that row to the forest gate.
             {"vellorstrand, town", {{"s", "||n|n|n|nn|n|n|n||"}}, {walk}},
             {"vellorstrand, forest", {{"ss" + times(54, 'd'), "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"}}, {walk}},
         }},
        {"vellorstrand/vellorstrand",
         {
             // To the blacksmith's door and up to Kowal Jack; his greeting
             // pauses for seconds.
             {"vellorstrand, Kowal Jack's first menu",
              {{"", "> GRAJ"},
               kNewHero,
               {"s" "ddddwwwwd" "wwwwwwwww" "aaaaw" "aaaaaaa", "> -Potrzebuje pieniedzy.", 15000}},
              arrows_and_letters},
             {"vellorstrand, blacksmith's shop", {{down + "\r", "> Zbroja z Czarnego Zelaza", 15000}},
              arrows_and_letters},
         }},
        {"vellorstrand/vellorstrand",
         {
             // To the arena's door and the first rival's cell; Walcz. A key
             // that only moves the fight's cursor rolls nothing.
             {"vellorstrand, arena rival's talk",
              {{"", "> GRAJ"}, kNewHero, {"s" + times(23, 'd') + times(18, 'w') + "www" + times(9, 'a'), "> Walcz"}},
              arrows_and_letters},
             {"vellorstrand, fight", {{"\r", "> Zwykly atak", 15000}}, arrows_and_letters},
         }},
        {"krosmadel/krosmadel",
         {
             {"krosmadel, title menu",
              {{"", "START OPCJE AUTORZY WYJSCIE"}},
              {{keys::kLeft, keys::kRight, "Left / Right"}}},
             // START, the name, the entrance; the first room and the one to
             // its right.
             {"krosmadel, room",
              {{"\r\r", "Podaj nazwe postaci"}, {"Ala\r", "Apteczki:", 20000}},
              {{keys::kRight, keys::kLeft, "Right / Left"}}},
             // Down, down and right into the chest, back left and down into
             // the first fight room.
             {"krosmadel, fight's word prompt",
              {{"PPMKP", "Rozpoczynasz walke", 20000}},
              {{"x", keys::kBackspace, "x / Backspace"}}},
         }},
    };
}

// What a person sees: every cell's text and colours, and the cursor.
std::string snapshot(const e2e::PtySession& s) {
    std::string out;
    out.reserve(static_cast<size_t>(s.rows() * s.cols() * 6));
    for (int r = 0; r < s.rows(); ++r)
        for (int c = 0; c < s.cols(); ++c) {
            const e2e::Cell cell = s.cell(r, c);
            out += cell.text;
            for (const e2e::Color& colour : {cell.fg, cell.bg}) {
                out += static_cast<char>(colour.kind);
                out += static_cast<char>(colour.index);
                out += static_cast<char>(colour.r);
                out += static_cast<char>(colour.g);
                out += static_cast<char>(colour.b);
            }
            out += static_cast<char>(cell.bold | cell.reverse << 1);
        }
    const auto [row, col] = s.cursor();
    out += std::to_string(row) + "," + std::to_string(col) + (s.cursor_visible() ? "v" : "h");
    return out;
}

// Reads what arrives within timeout_ms and all that follows it without a gap;
// the time the last of it was read.
std::optional<Clock::time_point> read_burst(e2e::PtySession& s, int timeout_ms) {
    if (!s.pump(timeout_ms)) return std::nullopt;
    Clock::time_point last = Clock::now();
    while (s.pump(2)) last = Clock::now();
    return last;
}

// Until the screen has stayed as it is for quiet_ms (a screen that draws
// itself again and again counts as still when it draws the same).
bool settle(e2e::PtySession& s, int quiet_ms, int timeout_ms) {
    const auto start = Clock::now();
    std::string seen = snapshot(s);
    auto since = Clock::now();
    while (ms_between(start, Clock::now()) < timeout_ms) {
        if (!read_burst(s, 10)) {
            if (ms_between(since, Clock::now()) >= quiet_ms) return true;
            continue;
        }
        std::string now = snapshot(s);
        if (now != seen) {
            seen = std::move(now);
            since = Clock::now();
        }
    }
    return false;
}

// Until the screen is `target` (or, with `differ`, is anything but it).
std::optional<Clock::time_point> wait_for_screen(e2e::PtySession& s, const std::string& target, bool differ,
                                                 int timeout_ms) {
    const auto start = Clock::now();
    for (;;) {
        const double left = timeout_ms - ms_between(start, Clock::now());
        if (left <= 0) return std::nullopt;
        const auto got = read_burst(s, static_cast<int>(std::min(left, 50.0)) + 1);
        if (got && (snapshot(s) == target) != differ) return got;
    }
}

// CPU time in seconds: the scheduler's nanoseconds where the kernel keeps
// them, else the clock ticks of /proc/<pid>/stat.
double cpu_seconds(const e2e::PtySession& s) {
    std::ifstream in("/proc/" + std::to_string(s.pid()) + "/schedstat");
    unsigned long long ns = 0;
    if (in >> ns) return static_cast<double>(ns) / 1e9;
    return s.cpu_seconds();
}

void pump_for(e2e::PtySession& s, double ms) {
    const auto start = Clock::now();
    for (double left = ms; left > 0; left = ms - ms_between(start, Clock::now()))
        s.pump(static_cast<int>(std::min(left, 50.0)) + 1);
}

struct Figures {
    double writes_per_s = 0, bytes_per_s = 0, wakeups_per_s = 0, cpu_percent = 0;
    bool writes_known = false;
    std::vector<std::vector<double>> latencies_ms;  // for each key pair
    std::string problem;  // empty when every figure is measured
};

// The pauses between the timed presses, from the screen of one press to the
// next press: longer than a redraw, and spread evenly over 250 ms so that the
// keys come at every point of a wait of up to 250 ms, or of a screen's own
// pauses; the same for every build.
std::vector<int> press_gaps(int presses) {
    std::vector<int> gaps;
    for (int i = 0; i < presses; ++i) gaps.push_back(100 + 250 * i / presses);
    return gaps;
}

// Times presses of a key and its way back, taken in turn; why they could not
// be timed goes to `problem`.
std::vector<double> time_presses(e2e::PtySession& s, const KeyPair& pair, int presses, std::string& problem) {
    // A game's first screen may be drawn below what the terminal showed, and
    // the way back draws it on a cleared window: the screens to wait for are
    // the ones after a key and after its way back.
    const std::string first = snapshot(s);
    s.send(pair.key);
    if (!wait_for_screen(s, first, true, 3000)) {
        problem = "the key changed nothing on the screen";
        return {};
    }
    settle(s, 300, 5000);
    const std::string changed = snapshot(s);
    s.send(pair.back);
    if (!wait_for_screen(s, changed, true, 3000)) {
        problem = "the way back changed nothing on the screen";
        return {};
    }
    settle(s, 300, 5000);
    const std::string shown = snapshot(s);
    std::vector<double> latencies;
    for (int gap : press_gaps(presses)) {
        const bool forth = latencies.size() % 2 == 0;
        pump_for(s, gap);
        const auto sent = Clock::now();
        s.send(forth ? pair.key : pair.back);
        const auto shown_at = wait_for_screen(s, forth ? changed : shown, false, 3000);
        if (!shown_at) {
            problem = std::string("a timed press of ") + (forth ? "the key" : "the way back") +
                      " did not show its screen within 3 s";
            return latencies;
        }
        latencies.push_back(ms_between(sent, *shown_at));
    }
    if (latencies.size() % 2 != 0) {
        s.send(pair.back);  // what comes next starts from the screen as it was
        wait_for_screen(s, shown, false, 3000);
    }
    return latencies;
}

Figures measure(e2e::PtySession& s, const Screen& screen, double idle_s, int presses) {
    Figures f;
    if (!settle(s, 500, 10000)) {
        f.problem = "the screen never stayed still";
        return f;
    }
    const size_t bytes0 = s.raw_output().size();
    const auto writes0 = s.write_syscalls();
    const long long wakeups0 = s.voluntary_switches();
    const double cpu0 = cpu_seconds(s);
    const auto start = Clock::now();
    pump_for(s, idle_s * 1000);
    const double wall = ms_between(start, Clock::now()) / 1000;
    const auto writes1 = s.write_syscalls();
    f.wakeups_per_s = (s.voluntary_switches() - wakeups0) / wall;
    f.cpu_percent = 100 * (cpu_seconds(s) - cpu0) / wall;
    f.bytes_per_s = (s.raw_output().size() - bytes0) / wall;
    if (writes0 && writes1) {
        f.writes_known = true;
        f.writes_per_s = (*writes1 - *writes0) / wall;
    }

    for (const KeyPair& pair : screen.keys) {
        f.latencies_ms.push_back(time_presses(s, pair, presses, f.problem));
        if (!f.problem.empty()) {
            f.problem = pair.name + ": " + f.problem;
            return f;
        }
    }
    return f;
}

struct Result {
    std::map<std::string, Figures> screens;  // by screen name
    // By program path: the most memory a run of it held, and the times from
    // its start until its first screen had arrived.
    std::map<std::string, long> peak_kb;
    std::map<std::string, std::vector<double>> startup_ms;
};

// Each program's first screen, by a text on it.
const std::pair<const char*, const char*> kFirstScreens[] = {
    {"vellorstrand/vellorstrand", "> GRAJ"}, {"krosmadel/krosmadel", "START OPCJE AUTORZY WYJSCIE"}};
constexpr int kLaunches = 10;

// The program started anew `launches` times: how long until its first screen
// (the one with `text`) has arrived each time.
std::vector<double> startups(const std::string& path, const std::string& text, int launches) {
    std::vector<double> times;
    for (int i = 0; i < launches && ::access(path.c_str(), X_OK) == 0; ++i) {
        const auto start = Clock::now();
        e2e::PtySession s({path});
        std::optional<Clock::time_point> shown;
        while (!shown && s.running() && ms_between(start, Clock::now()) < 5000) {
            const auto got = read_burst(s, 20);
            if (got && s.find(text)) shown = got;
        }
        if (shown) times.push_back(ms_between(start, *shown));
        s.signal(SIGTERM);
        s.wait_exit(3000);
    }
    return times;
}

std::string first_lines(const std::string& text, int n) {
    size_t at = 0;
    for (int i = 0; i < n && at != std::string::npos; ++i) at = text.find('\n', at + 1);
    return at == std::string::npos ? text : text.substr(0, at);
}

void run_screens(const std::string& build, const Run& run, double idle_s, int presses, Result& result) {
    const std::string path = build + "/" + run.program;
    if (::access(path.c_str(), X_OK) != 0) {
        for (const Screen& screen : run.screens) result.screens[screen.name].problem = "no program " + path;
        return;
    }
    std::unique_ptr<e2e::PtySession> s;
    try {
        s = std::make_unique<e2e::PtySession>(std::vector<std::string>{path});
    } catch (const std::exception& e) {
        for (const Screen& screen : run.screens) result.screens[screen.name].problem = path + ": " + e.what();
        return;
    }
    std::string lost;  // why the screens after this one cannot be reached
    for (const Screen& screen : run.screens) {
        Figures& f = result.screens[screen.name];
        if (!lost.empty()) {
            f.problem = lost;
            continue;
        }
        std::fprintf(stderr, "  %s\n", screen.name.c_str());
        for (const Step& step : screen.route) {
            s->send(step.keys);
            if (!s->wait_for_text(step.until, step.timeout_ms)) {
                f.problem = "not reached: \"" + step.until + "\" never showed";
                std::fprintf(stderr, "    %s; the screen:\n%s\n", f.problem.c_str(),
                             first_lines(s->screen(), 60).c_str());
                break;
            }
        }
        if (f.problem.empty()) f = measure(*s, screen, idle_s, presses);
        if (!f.problem.empty()) {
            if (f.problem.rfind("not reached", 0) != 0)
                std::fprintf(stderr, "    %s\n", f.problem.c_str());
            lost = "not reached: the run stopped at " + screen.name;
        }
    }
    long& peak = result.peak_kb[run.program];
    peak = std::max(peak, s->peak_rss_kb());
    s->signal(SIGTERM);
    s->wait_exit(3000);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string format(const char* pattern, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    double idle_s = 5;
    int presses = 12;
    std::vector<std::pair<std::string, std::string>> builds;  // label, directory
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "idle_bench: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--idle") {
            idle_s = std::max(0.5, std::atof(value().c_str()));
        } else if (a == "--presses") {
            presses = std::max(2, std::atoi(value().c_str()));
        } else if (a.find('=') != std::string::npos && a.rfind("--", 0) != 0) {
            builds.emplace_back(a.substr(0, a.find('=')), a.substr(a.find('=') + 1));
        } else {
            std::fprintf(stderr, "idle_bench: unknown argument %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (builds.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // Each run for every build in turn, so that the builds meet the machine
    // in the same state.
    std::vector<Result> results(builds.size());
    for (const auto& [program, text] : kFirstScreens)
        for (size_t b = 0; b < builds.size(); ++b) {
            try {
                results[b].startup_ms[program] = startups(builds[b].second + "/" + program, text, kLaunches);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s/%s: %s\n", builds[b].second.c_str(), program, e.what());
            }
        }
    for (const Run& run : runs())
        for (size_t b = 0; b < builds.size(); ++b) {
            std::fprintf(stderr, "%s, %s:\n", builds[b].first.c_str(), run.program.c_str());
            run_screens(builds[b].second, run, idle_s, presses, results[b]);
        }

    const auto columns = [&](const std::string& what) {
        std::string header;
        for (const auto& build : builds) header += " | " + what + ", " + build.first;
        return header;
    };
    std::printf("| screen | key (there / back)%s%s%s%s%s |\n", columns("writes/s").c_str(),
                columns("bytes/s").c_str(), columns("wake-ups/s").c_str(), columns("CPU % of a core").c_str(),
                columns("key to screen, ms: median (max)").c_str());
    std::printf("|---|---|");
    for (size_t i = 0; i < 5 * builds.size(); ++i) std::printf("---:|");
    std::printf("\n");
    std::vector<std::string> problems;
    for (const Run& run : runs())
        for (const Screen& screen : run.screens) {
            std::vector<std::vector<std::string>> cells(5);
            for (size_t b = 0; b < builds.size(); ++b) {
                const Figures& f = results[b].screens[screen.name];
                if (!f.problem.empty()) {
                    for (auto& figure : cells) figure.push_back("-");
                    problems.push_back(builds[b].first + ", " + screen.name + ": " + f.problem);
                    continue;
                }
                cells[0].push_back(f.writes_known ? format("%.1f", f.writes_per_s) : "?");
                cells[1].push_back(format("%.0f", f.bytes_per_s));
                cells[2].push_back(format("%.1f", f.wakeups_per_s));
                cells[3].push_back(format("%.2f", f.cpu_percent));
                std::string latency;
                for (const std::vector<double>& l : f.latencies_ms)
                    latency += (latency.empty() ? "" : "; ") + format("%.1f", median(l)) + " (max " +
                               format("%.1f", *std::max_element(l.begin(), l.end())) + ")";
                cells[4].push_back(latency);
            }
            std::string key_names;
            for (const KeyPair& pair : screen.keys) key_names += (key_names.empty() ? "" : "; ") + pair.name;
            std::printf("| %s | %s", screen.name.c_str(), key_names.c_str());
            for (const auto& figure : cells)
                for (const std::string& cell : figure) std::printf(" | %s", cell.c_str());
            std::printf(" |\n");
        }

    std::printf("\n| program%s%s |\n",
                columns("start-up to the first screen, ms (median of " + std::to_string(kLaunches) + ")").c_str(),
                columns("peak memory, MiB").c_str());
    std::printf("|---|");
    for (size_t i = 0; i < 2 * builds.size(); ++i) std::printf("---:|");
    std::printf("\n");
    for (const auto& [program, text] : kFirstScreens) {
        std::string startup_cells, peaks;
        for (size_t b = 0; b < builds.size(); ++b) {
            const Result& r = results[b];
            const auto times = r.startup_ms.find(program);
            const size_t shown = times == r.startup_ms.end() ? 0 : times->second.size();
            if (shown < kLaunches)
                problems.push_back(builds[b].first + ", " + program + ": \"" + text + "\" showed in " +
                                   std::to_string(shown) + " of " + std::to_string(kLaunches) + " starts");
            const auto peak = r.peak_kb.find(program);
            startup_cells += " | " + (shown ? format("%.1f", median(times->second)) : std::string("-"));
            peaks += " | " + (peak != r.peak_kb.end() && peak->second ? format("%.1f", peak->second / 1024.0)
                                                                       : std::string("-"));
        }
        std::printf("| %s%s%s |\n", std::string(program).substr(0, std::string(program).find('/')).c_str(),
                    startup_cells.c_str(), peaks.c_str());
    }
    for (const std::string& p : problems) std::printf("\n- %s", p.c_str());
    if (!problems.empty()) std::printf("\n");
    return problems.empty() ? 0 : 1;
}
