#include "input_core.h"

#include <algorithm>

namespace console {

std::size_t InputCore::room() const {
    // What the decoder is in the middle of may still give a key or two (a
    // cut character, Esc Esc) that no byte to come pays for.
    constexpr std::size_t kMidSequenceKeys = 2;
    if (ended_) return 0;
    const std::size_t h = held() + kMidSequenceKeys;
    return h < kMaxHeld ? kMaxHeld - h : 0;
}

void InputCore::arrive(std::string_view bytes, Time at) {
    if (ended_ || bytes.empty()) return;
    // Arrivals come in order; a stamp from before the last one is the last one.
    if (any_arrived_ && at < last_arrival_) at = last_arrival_;
    // Inside a terminal string only a look that found nothing for the gap
    // ends it (settle): bytes found waiting by a look that came late (a busy
    // machine) may have been sent at once, and a string's rest must never be
    // read as keys.
    if (any_arrived_ && !decoder_.in_string() && at - last_arrival_ >= kSequenceGap) {
        decoder_.pause();
        keep_bound();
    }
    for (char b : bytes) {
        decoder_.feed(static_cast<unsigned char>(b));
        keep_bound();
    }
    last_arrival_ = at;
    any_arrived_ = true;
}

void InputCore::end(Time) {
    if (ended_) return;
    decoder_.pause();
    keep_bound();
    ended_ = true;
}

void InputCore::settle(Time now) {
    if (any_arrived_ && !ended_ && now - last_arrival_ >= gap()) {
        decoder_.pause();
        keep_bound();
    }
}

Time InputCore::gap() const { return decoder_.in_string() ? kStringGap : kSequenceGap; }

void InputCore::keep_bound() {
    // A key read's pending second code belongs to a key taken before every
    // key the decoder holds.
    decoder_.keep_at_most(kMaxHeld - std::min(codes_.size(), kMaxHeld));
}

Time InputCore::next_decision() const {
    if (!any_arrived_ || ended_ || !decoder_.mid_sequence()) return kNever;
    return last_arrival_ + gap();
}

int InputCore::take_code() {
    if (!codes_.empty()) {
        const int code = codes_.front();
        codes_.pop_front();
        return code;
    }
    const Key k = decoder_.pop();
    for (int i = 1; i < k.count; ++i) codes_.push_back(k.codes[i]);
    return k.codes[0];
}

}  // namespace console
