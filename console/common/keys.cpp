#include "keys.h"

#include <utility>

#include "codepage.h"
#include "console/console.h"
#include "screen_text.h"

namespace console {
namespace {

using namespace key;

// A parameter is clamped here: no key has a larger one, and what the decoder
// holds of a sequence stays the same size however long the sequence is.
constexpr int kMaxParameter = 9999;

constexpr unsigned char kBell = 0x07;
// Cancel and Substitute: inside a sequence they end it, giving nothing.
constexpr unsigned char kCancel = 0x18;
constexpr unsigned char kSubstitute = 0x1A;

// xterm's modifier parameter: 1 none, 5 Ctrl.
constexpr int kNoModifier = 1;
constexpr int kCtrl = 5;

bool is_utf8_lead(unsigned char b) { return b >= 0xC2 && b <= 0xF4; }

// The bytes after Esc that open a string: OSC, DCS, SOS, PM and APC.
bool opens_string(unsigned char b) { return b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_'; }

// The arrow a final byte names (A up, B down, C right, D left), or 0.
int arrow(unsigned char final_byte) {
    switch (final_byte) {
        case 'A': return kUp;
        case 'B': return kDown;
        case 'C': return kRight;
        case 'D': return kLeft;
        default: return 0;
    }
}

int ctrl_arrow(int arrow_code) {
    switch (arrow_code) {
        case kUp: return kCtrlUp;
        case kDown: return kCtrlDown;
        case kRight: return kCtrlRight;
        case kLeft: return kCtrlLeft;
        default: return 0;
    }
}

}  // namespace

Key KeyDecoder::pop() {
    Key k = keys_.front();
    keys_.pop_front();
    return k;
}

void KeyDecoder::emit(int count, int first, int second, char32_t text) {
    state_ = State::Ground;
    if (count == 0) return;
    Key k;
    k.count = count;
    k.codes[0] = first;
    k.codes[1] = second;
    k.text = text;
    keys_.push_back(k);
}

void KeyDecoder::abandon_for(unsigned char byte) {
    nothing();
    feed(byte);
}

void KeyDecoder::feed(unsigned char byte) {
    const bool after_cr = std::exchange(last_was_cr_, false);
    switch (state_) {
        case State::Ground: return ground(byte, after_cr);
        case State::Esc: return escape(byte);
        case State::AltEsc: return alt_escape(byte);
        case State::Csi:
        case State::Ss3: return parameters(byte);
        case State::CsiBracket: return csi_bracket(byte);
        case State::Mouse: return mouse(byte);
        case State::Utf8:
        case State::AltUtf8: return utf8(byte);
        case State::StringStart:
            // Something follows the opener before the input paused: a string.
            state_ = State::String;
            return string(byte);
        case State::String: return string(byte);
        case State::StringEsc: return string_escape(byte);
    }
}

void KeyDecoder::begin_escape() {
    state_ = State::Esc;
    params_[0] = params_[1] = -1;
    param_count_ = 0;
    unusual_ = false;
}

void KeyDecoder::start_utf8(unsigned char lead, bool alt) {
    utf8_length_ = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    utf8_left_ = utf8_length_ - 1;
    utf8_value_ = lead & (0x7F >> utf8_length_);
    state_ = alt ? State::AltUtf8 : State::Utf8;
}

void KeyDecoder::ground(unsigned char byte, bool after_cr) {
    if (byte == kEsc) return begin_escape();
    if (byte == '\r') {
        emit(1, kEnter);
        last_was_cr_ = true;
        return;
    }
    if (byte == '\n') {
        if (!after_cr) emit(1, kEnter);
        return;
    }
    if (byte < 0x80) return emit(1, byte, 0, byte >= 0x20 && byte < 0x7F ? byte : 0);
    if (is_utf8_lead(byte)) return start_utf8(byte, false);
    emit(1, '?', 0, '?');  // a byte no UTF-8 character begins with
}

void KeyDecoder::escape(unsigned char byte) {
    if (byte == '[') {
        state_ = State::Csi;
    } else if (byte == 'O') {
        state_ = State::Ss3;
    } else if (opens_string(byte)) {
        state_ = State::StringStart;
    } else if (byte == kEsc) {
        state_ = State::AltEsc;
    } else if (is_utf8_lead(byte)) {
        start_utf8(byte, true);
    } else {
        nothing();  // Alt with a key: no console key
    }
}

void KeyDecoder::alt_escape(unsigned char byte) {
    // Esc Esc, then the start of a sequence: Alt with a named key.
    if (byte == '[' || byte == 'O') {
        unusual_ = true;
        state_ = byte == '[' ? State::Csi : State::Ss3;
        return;
    }
    emit(1, kEsc);  // the first Esc was a key of its own
    state_ = State::Esc;
    escape(byte);
}

void KeyDecoder::parameters(unsigned char byte) {
    if (byte >= '0' && byte <= '9') {
        if (param_count_ == 0) param_count_ = 1;
        int& p = params_[param_count_ - 1];
        p = (p < 0 ? 0 : p) * 10 + (byte - '0');
        if (p > kMaxParameter) {
            p = kMaxParameter;
            unusual_ = true;
        }
    } else if (byte == ';') {
        if (param_count_ == 0) param_count_ = 1;
        if (param_count_ == 2)
            unusual_ = true;
        else
            ++param_count_;
    } else if (byte >= 0x20 && byte <= 0x3F) {
        unusual_ = true;  // private markers, sub-parameters, intermediates
    } else if (is_final_byte(byte)) {
        return state_ == State::Csi ? finish_csi(byte) : finish_ss3(byte);
    } else if (byte >= 0x80) {
        // No terminal puts it in a sequence: the sequence was cut, and a
        // character typed after it counts on its own.
        return abandon_for(byte);
    } else {
        // Control bytes, as a terminal parses them: Esc begins a sequence
        // anew, Cancel and Substitute end this one, the others (and DEL) are
        // no part of it and no key.
        return control_in_sequence(byte);
    }
}

void KeyDecoder::control_in_sequence(unsigned char byte) {
    if (byte == kEsc) return begin_escape();
    if (byte == kCancel || byte == kSubstitute) return nothing();
}

void KeyDecoder::csi_bracket(unsigned char byte) {
    if (byte == kEsc) return begin_escape();
    if (byte >= 'A' && byte <= 'E')
        emit(2, kFunction, kF1 + (byte - 'A'));  // the Linux console's F1 to F5
    else
        nothing();
}

void KeyDecoder::mouse(unsigned char) {
    if (--mouse_left_ <= 0) nothing();
}

void KeyDecoder::utf8(unsigned char byte) {
    const bool alt = state_ == State::AltUtf8;
    if (!is_continuation(byte)) {
        // A character cut short: it shows as '?', the byte counts on its own.
        if (!alt) emit(1, '?', 0, '?');
        return abandon_for(byte);
    }
    utf8_value_ = (utf8_value_ << 6) | (byte & 0x3F);
    if (--utf8_left_ > 0) return;
    if (alt) return nothing();
    const char32_t c = utf8_value_;
    const char32_t least = utf8_length_ == 2 ? 0x80 : utf8_length_ == 3 ? 0x800 : 0x10000;
    const bool valid = c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (valid)
        emit(1, code_page_byte(c), 0, c);
    else
        emit(1, '?', 0, '?');
}

void KeyDecoder::string(unsigned char byte) {
    // Every other byte is the string's, however many come: none is counted
    // or kept.
    if (byte == kBell) return nothing();
    if (byte == kEsc) state_ = State::StringEsc;
}

void KeyDecoder::string_escape(unsigned char byte) {
    if (byte == '\\') return nothing();  // ST
    // An Esc that does not end the string begins something new.
    begin_escape();
    escape(byte);
}

void KeyDecoder::finish_csi(unsigned char final_byte) {
    const int first = params_[0];
    const int modifier = params_[1] < 0 ? kNoModifier : params_[1];
    if (unusual_) return nothing();

    if (final_byte == 'M' && param_count_ == 0) {
        // An old-style mouse report: three bytes of button and position follow.
        state_ = State::Mouse;
        mouse_left_ = 3;
        return;
    }
    if (final_byte == '[' && param_count_ == 0) {
        state_ = State::CsiBracket;
        return;
    }
    if (final_byte == '~') {
        if (modifier != kNoModifier) return nothing();
        switch (first) {
            case 1: case 7: return emit(2, kExtended, kHome);
            case 2: return emit(2, kExtended, kInsert);
            case 3: return emit(2, kExtended, kDelete);
            case 4: case 8: return emit(2, kExtended, kEnd);
            case 5: return emit(2, kExtended, kPageUp);
            case 6: return emit(2, kExtended, kPageDown);
            case 11: case 12: case 13: case 14: case 15: return emit(2, kFunction, kF1 + first - 11);
            case 17: case 18: case 19: case 20: case 21: return emit(2, kFunction, kF1 + 5 + first - 17);
            case 23: return emit(2, kExtended, kF11);
            case 24: return emit(2, kExtended, kF12);
            default: return nothing();  // paste markers and keys the console had not
        }
    }
    // The letter keys: no first parameter, or 1 when a modifier follows.
    if (first > 1) return nothing();
    if (modifier == kCtrl && arrow(final_byte)) return emit(2, kExtended, ctrl_arrow(arrow(final_byte)));
    if (modifier != kNoModifier || !letter_key(final_byte)) nothing();  // focus reports, Shift+Tab, ...
}

bool KeyDecoder::letter_key(unsigned char final_byte) {
    if (const int a = arrow(final_byte)) {
        emit(2, kExtended, a);
        return true;
    }
    switch (final_byte) {
        case 'H': emit(2, kExtended, kHome); return true;
        case 'F': emit(2, kExtended, kEnd); return true;
        case 'P': case 'Q': case 'R': case 'S': emit(2, kFunction, kF1 + (final_byte - 'P')); return true;
        default: return false;
    }
}

void KeyDecoder::finish_ss3(unsigned char final_byte) {
    if (unusual_ || param_count_ > 0) return nothing();
    if (letter_key(final_byte)) return;
    switch (final_byte) {
        // rxvt's Ctrl+arrows.
        case 'a': return emit(2, kExtended, kCtrlUp);
        case 'b': return emit(2, kExtended, kCtrlDown);
        case 'c': return emit(2, kExtended, kCtrlRight);
        case 'd': return emit(2, kExtended, kCtrlLeft);
        // The keypad, when a terminal was left in its application mode.
        case 'M': return emit(1, kEnter);
        case 'X': return emit(1, '=', 0, '=');
        default: break;
    }
    if (final_byte >= 'j' && final_byte <= 'y') {
        const char c = "*+,-./0123456789"[final_byte - 'j'];
        return emit(1, c, 0, static_cast<char32_t>(c));
    }
    nothing();
}

void KeyDecoder::pause() {
    last_was_cr_ = false;
    switch (state_) {
        case State::Esc: emit(1, kEsc); break;
        case State::AltEsc:
            emit(1, kEsc);
            emit(1, kEsc);
            break;
        case State::Utf8: emit(1, '?', 0, '?'); break;
        // What opens a string, alone (Alt+], Alt+P, ...), is an Alt key as
        // any other: no console key.
        case State::StringStart:
        default: nothing(); break;
    }
}

}  // namespace console
