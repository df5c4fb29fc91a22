// Turning the bytes a keyboard sends into the key codes the games expect.
#pragma once

#include <deque>
#include <optional>

namespace console {

// Feeds raw input bytes in, takes key codes out. Arrow sequences (ESC [ A..D
// and ESC O A..D) become two codes, 224 then 72 up / 80 down / 77 right /
// 75 left; CR and LF become Enter (13), and a CR LF pair is one Enter. An Esc
// that no arrow sequence follows is a key of its own (27); the bytes after it
// stay keys of their own.
class KeyDecoder {
public:
    void feed(unsigned char byte);
    // Tells the decoder that no more bytes are coming soon, so that a lone
    // Esc (or an Esc followed by '[' alone) is released as keys.
    void flush_pending();
    bool has_key() const { return !keys_.empty(); }
    // True while an escape sequence has been started but not finished.
    bool mid_sequence() const { return state_ != State::Ground; }
    int pop();

private:
    enum class State { Ground, Esc, Intro };
    void release_pending();

    State state_ = State::Ground;
    unsigned char intro_ = 0;
    bool last_was_cr_ = false;
    std::deque<int> keys_;
};

}  // namespace console
