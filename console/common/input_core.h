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
    // A terminal string (a window title, a reply) is the terminal's, never
    // typed: once begun, it goes on through shorter pauses, as a line that
    // stalls or a busy machine makes them in a long one, so that its rest is
    // never read as keys. It has begun once something follows its opening
    // within kSequenceGap: an opening alone (Alt+] by hand) is a key of its
    // own, decided as a lone Esc is.
    static constexpr Time kStringGap = std::chrono::milliseconds(250);
    // The keys held, not yet taken, are never more than this: twice the 16
    // of a PC keyboard's type-ahead buffer. No typist is that far ahead of a
    // game, and a flood leaves no more than this many keys to act once it
    // has stopped. What arrives beyond it is dropped, the newest first, as a
    // terminal's line mode drops what overflows its buffer.
    static constexpr std::size_t kMaxHeld = 32;

    // The bytes that can arrive now without a key being dropped. A word
    // read, which takes keys as fast as they come, takes no more and leaves
    // the rest waiting, so that a paste into it is kept whole. Everywhere
    // else what waits is read all the same and the keys past the bound are
    // dropped, so that the terminal is read as fast as a paste fills it (a
    // Ctrl+C behind it acts at once) and no more of the paste acts than the
    // keys held.
    std::size_t room() const;
    // Bytes that arrived together at `at` (no earlier than what came before).
    // They are decoded whole, so that a sequence or string cut by the bound
    // stays one, and the keys they give beyond kMaxHeld are dropped.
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
    // The pause that decides what the decoder is in the middle of.
    Time gap() const;
    // Drops the newest keys beyond kMaxHeld.
    void keep_bound();

    KeyDecoder decoder_;
    std::deque<int> codes_;  // a key's codes after the first, for key reads only
    Time last_arrival_{0};
    bool any_arrived_ = false;
    bool ended_ = false;
};

}  // namespace console
