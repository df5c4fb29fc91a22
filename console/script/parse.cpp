/*
 * Turns a script string into timed input for the child. Each plain byte and each "{{" goes
 * straight to a Builder, which groups bytes that share a virtual time into one arrival. Named keys
 * add their terminal bytes, while {esc} and {idle N} move the builder's clock forward. For
 * example, "ab{idle 50}c" gives arrivals (0, "ab") and (50, "c"), with end_ms 50.
 */
#include <cctype>
#include <stdexcept>

#include "console/console.h"
#include "input_core.h"
#include "scripted.h"

namespace console::script::detail {
namespace {

[[noreturn]] void bad_token(const std::string& token, std::size_t at) {
    // The offset is that of the token's opening brace in the script string.
    throw std::invalid_argument("script: bad token {" + token + "} at offset " + std::to_string(at));
}

// The bytes a named key sends, as a terminal sends them.
const char* named_key(const std::string& token) {
    // Only the CSI form of each arrow is produced here; the "\x1bO" forms can still be typed as
    // plain bytes.
    if (token == "up") return "\x1b[A";
    if (token == "down") return "\x1b[B";
    if (token == "right") return "\x1b[C";
    if (token == "left") return "\x1b[D";
    if (token == "enter") return "\r";
    return nullptr;
}

long long idle_ms(const std::string& token, std::size_t at) {
    const std::string idle = "idle ";
    if (token.compare(0, idle.size(), idle) != 0) bad_token(token, at);
    const std::string number = token.substr(idle.size());
    // Twelve digits at most keeps the value below 10^12, so stoll cannot overflow; "idle " with no
    // digits, or with a sign, is rejected.
    if (number.empty() || number.size() > 12) bad_token(token, at);
    for (char c : number)
        if (!std::isdigit(static_cast<unsigned char>(c))) bad_token(token, at);
    return std::stoll(number);
}

class Builder {
public:
    void add(char byte) {
        // A new arrival starts only when the clock has moved since the last byte, so "{idle 0}"
        // between bytes leaves them in one group.
        if (input_.arrivals.empty() || input_.arrivals.back().at_ms != now_) input_.arrivals.push_back({now_, ""});
        input_.arrivals.back().bytes += byte;
    }
    void add(const char* bytes) {
        while (*bytes) add(*bytes++);
    }
    // Consecutive idles add up, and an idle with nothing after it still pushes back end_ms, the
    // time input ends.
    void idle(long long ms) { now_ += ms; }
    ScriptInput finish() {
        input_.end_ms = now_;
        return std::move(input_);
    }

private:
    ScriptInput input_;
    long long now_ = 0;
};

}  // namespace

ScriptInput parse_script(const std::string& input) {
    Builder script;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] != '{') {
            script.add(input[i]);
            continue;
        }
        if (i + 1 < input.size() && input[i + 1] == '{') {
            script.add('{');
            ++i;
            continue;
        }
        // The search starts at the '{', so the token is everything up to the nearest '}'; "{}" and
        // unknown names fall through to idle_ms and throw.
        const std::size_t close = input.find('}', i);
        if (close == std::string::npos)
            throw std::invalid_argument("script: unterminated token at offset " + std::to_string(i));
        const std::string token = input.substr(i + 1, close - i - 1);
        if (const char* bytes = named_key(token)) {
            script.add(bytes);
        } else if (token == "esc") {
            // A lone Esc: nothing follows it for as long as it takes to be one.
            script.add('\x1b');
            // Esc is followed by a silence as long as the input core's sequence gap, so it cannot
            // join whatever comes next into a sequence.
            script.idle(std::chrono::duration_cast<std::chrono::milliseconds>(InputCore::kSequenceGap).count());
        } else {
            script.idle(idle_ms(token, i));
        }
        // The loop's ++i then resumes just past the '}'.
        i = close;
    }
    return script.finish();
}

}  // namespace console::script::detail
