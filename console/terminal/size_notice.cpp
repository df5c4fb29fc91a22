#include "size_notice.h"

#include <string>

namespace console::terminal {
namespace {

void show_notice(Terminal& t, Terminal::Size needed, Terminal::Size now) {
    const auto size = [](int columns, int rows) { return std::to_string(columns) + "x" + std::to_string(rows); };
    t.clear_screen();
    t.write("Okno terminala jest za male: potrzeba " + size(needed.columns, needed.rows) + ", jest " +
            size(now.columns, now.rows) + ".\nPowieksz okno albo nacisnij klawisz, aby grac mimo to.");
}

}  // namespace

bool wait_for_size(Terminal& t, Terminal::Size needed) {
    t.read_window_size();
    const auto fits = [&] {
        const Terminal::Size w = t.window_size();
        return w.columns == 0 || (w.columns >= needed.columns && w.rows >= needed.rows);
    };
    if (!t.output_on_screen() || fits()) return true;
    show_notice(t, needed, t.window_size());
    bool grown = false;
    for (;;) {
        const Terminal::Wait w = t.wait_key_or_window_change();
        // A key starts the game; so does the end of input, whose first key
        // read ends it.
        if (w != Terminal::Wait::Timeout) break;
        if ((grown = fits())) break;
        show_notice(t, needed, t.window_size());
    }
    // The game starts on a clean window, as it would have without the notice.
    t.clear_screen();
    return grown;
}

}  // namespace console::terminal
