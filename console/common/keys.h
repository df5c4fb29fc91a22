// Turning the bytes a keyboard sends into the keys the games expect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace console {

// One key as both back ends hand it on: the codes a key read gives (none, one
// or two), and, for a key that types a character, that character.
struct Key {
    int count = 0;
    int codes[2] = {0, 0};
    char32_t text = 0;  // the Unicode character typed; 0 for other keys

    bool is(int code) const { return count == 1 && codes[0] == code; }
    bool is(int prefix, int code) const { return count == 2 && codes[0] == prefix && codes[1] == code; }
};

// Feeds raw input bytes in, takes keys out. Every escape sequence a terminal
// sends is taken whole, however long: CSI with its parameters up to its final
// byte, SS3 and its byte, an old-style mouse report with its three bytes, Esc
// before any other key (Alt), and the strings a terminal sends (OSC, DCS,
// SOS, PM, APC) up to BEL or ST; what opens a string, cut by a pause before
// anything follows it, is Alt with that key (Alt+]). Inside a sequence,
// control bytes act as a terminal takes them: Esc begins a new sequence,
// Cancel (0x18) and Substitute (0x1A) end it with nothing, other control
// bytes and DEL are ignored. What the decoder holds stays the same size
// whatever it is fed (nothing of a sequence or string is kept or counted but
// its two clamped numbers); the keys it gives are its caller's to bound. The
// keys the console knew give the console's codes (see console::key); every
// other sequence gives no key at all. CR and LF are Enter, a CR LF pair one
// Enter. A UTF-8 character is one key: its code page 437 byte, or '?' when
// that page lacks it; a malformed one is '?'.
//
// The decoder knows nothing of time: whoever feeds it says when the input
// paused, which ends what was begun (a lone Esc is the Esc key).
class KeyDecoder {
public:
    void feed(unsigned char byte);
    // The input has paused: an unfinished sequence means what it means alone
    // (a lone Esc is the Esc key; a cut character is '?'; a string's opener
    // alone, a cut string or sequence is nothing), and a LF after the pause
    // is an Enter of its own.
    void pause();
    bool has_key() const { return !keys_.empty(); }
    std::size_t keys_held() const { return keys_.size(); }
    // Drops the newest keys held beyond n.
    void keep_at_most(std::size_t n) {
        while (keys_.size() > n) keys_.pop_back();
    }
    // True while a sequence or character has been started but not finished.
    bool mid_sequence() const { return state_ != State::Ground; }
    // True inside a terminal string: something followed its opening, and its
    // end has not come. (Its opening alone may still be Alt+].)
    bool in_string() const { return state_ == State::String || state_ == State::StringEsc; }
    Key pop();

private:
    enum class State {
        Ground, Esc, AltEsc, Csi, Ss3, CsiBracket, Mouse, Utf8, AltUtf8, StringStart, String, StringEsc
    };

    // One function a state: each takes the byte that arrived in it.
    void ground(unsigned char byte, bool after_cr);
    void escape(unsigned char byte);
    void alt_escape(unsigned char byte);
    void parameters(unsigned char byte);
    void csi_bracket(unsigned char byte);
    void mouse(unsigned char byte);
    void utf8(unsigned char byte);
    void string(unsigned char byte);
    void string_escape(unsigned char byte);
    void control_in_sequence(unsigned char byte);

    void begin_escape();
    void start_utf8(unsigned char lead, bool alt);
    void finish_csi(unsigned char final_byte);
    void finish_ss3(unsigned char final_byte);
    // The keys whose CSI (without a modifier) and SS3 end in the same
    // letter: the arrows, Home, End, F1 to F4. False, having done nothing,
    // for any other letter.
    bool letter_key(unsigned char final_byte);
    // Ends the sequence in hand; a key of `count` codes when count > 0.
    void emit(int count, int first = 0, int second = 0, char32_t text = 0);
    void nothing() { state_ = State::Ground; }
    // The sequence in hand ends without a key, and the byte counts on its own.
    void abandon_for(unsigned char byte);

    State state_ = State::Ground;
    bool last_was_cr_ = false;

    // An escape sequence's parameters: up to two numbers, and whether it
    // carried anything the keys above never send (a private marker, an
    // intermediate byte, a third number, a number too large).
    int params_[2] = {-1, -1};
    int param_count_ = 0;
    bool unusual_ = false;
    int mouse_left_ = 0;  // bytes of a mouse report still to come

    // A UTF-8 character being read.
    char32_t utf8_value_ = 0;
    int utf8_left_ = 0;
    int utf8_length_ = 0;

    std::deque<Key> keys_;
};

}  // namespace console
