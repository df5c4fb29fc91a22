// The input both back ends share: bytes in, with the time they arrived;
// keys and key codes out.
#pragma once

#include <cstddef>
#include <deque>
#include <string_view>

#include "clock.h"
#include "keys.h"

namespace console {

// Decides keys from when their bytes arrived, not from when the program
// looks: bytes that arrive together, or each less than kSequenceGap after the
// one before, are one sequence; a sequence nothing continued for kSequenceGap
// means what it means alone (Esc and a key typed 150 ms later are two keys,
// however late the program reads them).
//
// A key read takes one code at a time; a key of two codes keeps its second
// for the next key read, which a word read in between does not take.
class InputCore {
public:
    static constexpr Time kSequenceGap = std::chrono::milliseconds(25);
    // What is held, in keys and bytes not yet taken: whoever reads input
    // takes no more than room() bytes at a time.
    static constexpr std::size_t kMaxHeld = 4096;

    std::size_t room() const;
    // Bytes that arrived together at `at` (no earlier than what came before).
    void arrive(std::string_view bytes, Time at);
    // Input has ended at `at`: nothing more arrives.
    void end(Time at);
    bool has_ended() const { return ended_; }
    // Everything that arrived by `now` is here: what nothing continued in
    // time is decided.
    void settle(Time now);
    // When settle() will decide something if nothing arrives first.
    Time next_decision() const;

    // Key reads: one code at a time.
    bool code_waiting() const { return !codes_.empty() || decoder_.has_key(); }
    int take_code();
    bool second_code_waiting() const { return !codes_.empty(); }
    // Word reads: whole keys, the codes kept for key reads aside.
    bool key_waiting() const { return decoder_.has_key(); }
    Key take_key() { return decoder_.pop(); }
    // Input has ended and nothing is left for a key read (codes) or a word
    // read (keys).
    bool out_of_codes() const { return ended_ && !code_waiting(); }
    bool out_of_keys() const { return ended_ && !key_waiting(); }

    // Keys and codes held, not yet taken.
    std::size_t held() const { return codes_.size() + decoder_.keys_held(); }

private:
    KeyDecoder decoder_;
    std::deque<int> codes_;  // a key's codes after the first, for key reads only
    Time last_arrival_{0};
    bool any_arrived_ = false;
    bool ended_ = false;
};

}  // namespace console
