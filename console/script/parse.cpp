#include <cctype>
#include <stdexcept>

#include "console/console.h"
#include "scripted.h"

namespace console::script::detail {
namespace {

Unit key(std::vector<int> codes) {
    Unit u;
    u.kind = Unit::Kind::Key;
    u.codes = std::move(codes);
    return u;
}

[[noreturn]] void bad_token(const std::string& token, std::size_t at) {
    throw std::invalid_argument("script: bad token {" + token + "} at offset " +
                                std::to_string(at));
}

Unit named_token(const std::string& token, std::size_t at) {
    using namespace console::key;
    if (token == "up") return key({kExtended, kUp});
    if (token == "down") return key({kExtended, kDown});
    if (token == "right") return key({kExtended, kRight});
    if (token == "left") return key({kExtended, kLeft});
    if (token == "enter") return key({kEnter});
    if (token == "esc") return key({kEsc});

    const std::string idle = "idle ";
    if (token.compare(0, idle.size(), idle) != 0) bad_token(token, at);
    const std::string number = token.substr(idle.size());
    if (number.empty() || number.size() > 12) bad_token(token, at);
    for (char c : number)
        if (!std::isdigit(static_cast<unsigned char>(c))) bad_token(token, at);
    Unit u;
    u.kind = Unit::Kind::Idle;
    u.idle_ms = std::stoll(number);
    return u;
}

}  // namespace

std::vector<Unit> parse_script(const std::string& input) {
    std::vector<Unit> units;
    units.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == '{') {
            if (i + 1 < input.size() && input[i + 1] == '{') {
                Unit u;
                u.byte = '{';
                units.push_back(u);
                ++i;
                continue;
            }
            const std::size_t close = input.find('}', i);
            if (close == std::string::npos)
                throw std::invalid_argument("script: unterminated token at offset " +
                                            std::to_string(i));
            units.push_back(named_token(input.substr(i + 1, close - i - 1), i));
            i = close;
            continue;
        }
        Unit u;
        u.byte = static_cast<unsigned char>(input[i]);
        units.push_back(u);
    }
    return units;
}

}  // namespace console::script::detail
