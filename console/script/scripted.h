// Pieces shared by the parent side of a scripted run (which parses the script
// and decodes what the child recorded) and the child side (which plays the
// script to the program and records what it does).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/script.h"

namespace console::script::detail {

// The parsed script: its bytes in the groups that arrive together, each at
// its virtual time, and when input ends.
struct Arrival {
    long long at_ms = 0;
    std::string bytes;
};

struct ScriptInput {
    std::vector<Arrival> arrivals;
    long long end_ms = 0;
};

// Throws std::invalid_argument on a malformed token.
ScriptInput parse_script(const std::string& input);

// The child records into memory shared with the parent, so whatever it wrote
// before a crash or a kill is still there to read. Layout: a Header, then
// records, each a RecordHead followed by `length` bytes of text.
struct Header {
    std::uint64_t used;       // bytes of records after the header
    std::int64_t clock_ms;    // virtual time, kept current
};

struct RecordHead {
    std::uint8_t kind;        // Event::Kind
    std::int32_t a;
    std::int32_t b;
    std::int64_t at_ms;
    std::uint32_t length;
};

// Address space reserved for one run's records; pages are only backed once
// written, so the size costs nothing until a program actually writes that much.
constexpr std::size_t kRegionSize = std::size_t{64} << 20;

// Exit status of a child stopped because it no longer reads its input.
constexpr int kHangStatus = 86;

// Runs program() as the child of a scripted run and never returns.
[[noreturn]] void run_child(int (*program)(), ScriptInput input, const Options& options, void* region);

// Turns the records in a finished child's region into events.
std::vector<Event> decode_records(const void* region);

}  // namespace console::script::detail
