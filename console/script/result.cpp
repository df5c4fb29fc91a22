// What a test asks of a finished run, computed from its events.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "codepage.h"
#include "console/script.h"

namespace console::script {
namespace {

using Kind = Event::Kind;

// The rendering choices; the default renders plain text and typed words only, with no colour or
// clear marks.
struct RenderStyle {
    bool colors = false;  // colour changes inline as "{c<attr>}"
    bool clears = false;  // clears inline as "{clear}"
    bool typed = true;    // the echo of typed words
};

// Output of events [begin, end) as UTF-8. Text is translated as one stream,
// so a letter whose two bytes were written separately still comes out whole.
std::string render(const std::vector<Event>& events, std::size_t begin, std::size_t end,
                   RenderStyle style) {
    std::string out;
    // One translator serves the whole range, so code page bytes split across Text events still
    // decode as a single glyph.
    Utf8Translator translator;
    for (std::size_t i = begin; i < end; ++i) {
        const Event& e = events[i];
        if (e.kind == Kind::Text || (e.kind == Kind::Echo && style.typed)) {
            translator.feed(e.text, out);
        } else if (e.kind == Kind::Color && style.colors) {
            // Flushing before inserting a mark keeps the mark from landing inside a
            // half-translated character.
            translator.finish(out);
            out += "{c" + std::to_string(e.a) + "}";
        } else if (e.kind == Kind::Clear && style.clears) {
            translator.finish(out);
            out += "{clear}";
        }
    }
    translator.finish(out);
    return out;
}

// The screen standing just before events[end].
std::string screen_before(const std::vector<Event>& events, std::size_t end, bool colored) {
    // Walks back to just after the nearest Clear before end, or to event 0 when there is none.
    std::size_t begin = end;
    while (begin > 0 && events[begin - 1].kind != Kind::Clear) --begin;
    // The colour in force when the screen began, unless the screen sets its
    // own before writing anything.
    std::string prefix;
    // Empty Text or Echo events do not count as output, so a Color after them still counts as the
    // screen's own.
    const auto first_output = std::find_if(
        events.begin() + begin, events.begin() + end, [](const Event& e) {
            return e.kind == Kind::Color || ((e.kind == Kind::Text || e.kind == Kind::Echo) && !e.text.empty());
        });
    const bool sets_own = first_output != events.begin() + end && first_output->kind == Kind::Color;
    if (colored && !sets_own) {
        // Scans backwards from begin, so it finds the latest colour set before the screen started,
        // across earlier clears too.
        for (std::size_t i = begin; i-- > 0;)
            if (events[i].kind == Kind::Color) {
                prefix = "{c" + std::to_string(events[i].a) + "}";
                break;
            }
    }
    // Typed words stay in, since only the first two style fields are given.
    return prefix + render(events, begin, end, {colored, false});
}

// Returns the index of the n-th KeyRead; for example, with n = 3 it returns the third one, and the
// screen is cut just before it. An n of zero or less never matches and throws.
std::size_t index_of_key(const std::vector<Event>& events, int n) {
    int seen = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].kind == Kind::KeyRead && ++seen == n) return i;
    throw std::out_of_range("screen_at_key(" + std::to_string(n) + "): only " +
                            std::to_string(seen) + " keys were read");
}

template <typename T, typename F>
std::vector<T> collect(const std::vector<Event>& events, Kind kind, F take) {
    std::vector<T> out;
    for (const Event& e : events)
        if (e.kind == kind) out.push_back(take(e));
    return out;
}

}  // namespace

std::string Result::screen() const { return screen_before(events, events.size(), false); }

std::string Result::screen_at_key(int n) const {
    return screen_before(events, index_of_key(events, n), false);
}

std::string Result::colored_screen() const {
    return screen_before(events, events.size(), true);
}

std::string Result::colored_screen_at_key(int n) const {
    return screen_before(events, index_of_key(events, n), true);
}

// Each Clear closes one screen, so the events Text "A", Clear, Clear, Text "B" give "A", "" and
// "B".
std::vector<std::string> Result::screens(bool with_typed_words) const {
    RenderStyle style;
    style.typed = with_typed_words;
    std::vector<std::string> out;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].kind == Kind::Clear) {
            out.push_back(render(events, begin, i, style));
            begin = i + 1;
        }
    out.push_back(render(events, begin, events.size(), style));
    return out;
}

std::vector<int> Result::sleeps() const {
    return collect<int>(events, Kind::Sleep, [](const Event& e) { return e.a; });
}

std::vector<std::pair<int, int>> Result::tones() const {
    return collect<std::pair<int, int>>(events, Kind::Beep,
                                        [](const Event& e) { return std::make_pair(e.a, e.b); });
}

std::vector<int> Result::keys() const {
    return collect<int>(events, Kind::KeyRead, [](const Event& e) { return e.a; });
}

std::vector<std::string> Result::lines() const {
    return collect<std::string>(events, Kind::LineRead, [](const Event& e) { return e.text; });
}

int Result::clears() const {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [](const Event& e) { return e.kind == Kind::Clear; }));
}

long long Result::virtual_ms() const { return clock_ms; }

std::string Result::transcript() const {
    // Typed words stay in the transcript, since the style sets only colors off and clears on.
    return render(events, 0, events.size(), {false, true});
}

std::string Result::text_between(std::size_t begin, std::size_t end) const {
    // The end is clamped to the event count, and a begin at or past it gives an empty string.
    return render(events, begin, std::min(end, events.size()), {});
}

std::string read_file(const std::string& path) {
    // Binary mode keeps bytes as stored, so line endings compare exactly; the runtime_error thrown
    // is what SameScreen reports.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read file: " + path);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace console::script
