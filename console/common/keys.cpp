#include "keys.h"

namespace console {
namespace {

constexpr int kArrowPrefix = 224;
constexpr int kEnter = 13;
constexpr int kEsc = 27;

int arrow_code(unsigned char final_byte) {
    switch (final_byte) {
        case 'A': return 72;
        case 'B': return 80;
        case 'C': return 77;
        case 'D': return 75;
        default: return -1;
    }
}

}  // namespace

void KeyDecoder::release_pending() {
    if (state_ == State::Esc) {
        keys_.push_back(kEsc);
    } else if (state_ == State::Intro) {
        keys_.push_back(kEsc);
        keys_.push_back(intro_);
    }
    state_ = State::Ground;
}

void KeyDecoder::feed(unsigned char byte) {
    if (state_ == State::Esc) {
        if (byte == '[' || byte == 'O') {
            intro_ = byte;
            state_ = State::Intro;
            return;
        }
        release_pending();
    } else if (state_ == State::Intro) {
        const int code = arrow_code(byte);
        if (code >= 0) {
            state_ = State::Ground;
            keys_.push_back(kArrowPrefix);
            keys_.push_back(code);
            last_was_cr_ = false;
            return;
        }
        release_pending();
    }

    if (byte == kEsc) {
        state_ = State::Esc;
        last_was_cr_ = false;
        return;
    }
    if (byte == '\r') {
        keys_.push_back(kEnter);
        last_was_cr_ = true;
        return;
    }
    if (byte == '\n') {
        if (!last_was_cr_) keys_.push_back(kEnter);
        last_was_cr_ = false;
        return;
    }
    last_was_cr_ = false;
    keys_.push_back(byte);
}

void KeyDecoder::flush_pending() { release_pending(); }

int KeyDecoder::pop() {
    const int k = keys_.front();
    keys_.pop_front();
    return k;
}

}  // namespace console
