// The scripted console: runs a game's main function in a forked child with a
// scripted keyboard and a virtual clock, and hands back everything the game did.
//
// Script syntax: one byte stream, as a keyboard sends it, with the time each
// byte arrives. The bytes arrive together at virtual time 0, but where an
// idle says otherwise; they are read as the terminal reads them (the same
// keys, sequences, word editing and wait rules: see the console's input core).
//   plain bytes          a key each ("\r" and "\n" give Enter, 13); std::cin word
//                        reads take the keys up to the next Enter
//   "\x1b[A" ... "\x1b[D", "\x1bOA" ...   arrows, two codes each (224, then 72/80/77/75)
//   {up} {down} {left} {right}            the same arrows' bytes, by name
//   {enter}              Enter's byte ("\r")
//   {esc}                a lone Esc (27): its byte, then 25 ms with nothing
//   {idle N}             what follows arrives N virtual milliseconds later
//   {{                   a literal '{'
// The end of the script (after its last idle) is the end of input: a read
// that can never be answered ends the program with status 0 (recorded as
// end_of_input). A word typed and ended is recorded as the terminal shows
// it (Echo), so a screen is what a player sees.
//
// Keys held for the program are bounded as on the terminal (32): what arrives
// while the program pauses (or plays a tone) with no room is dropped. The
// bytes at time 0, though, are typed in step with the program, however many
// (a whole game, say): they wait for it, and what arrives after them waits
// behind them; once they are taken, the terminal's rule holds.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace console::script {

struct Event {
    enum class Kind {
        Text,       // bytes written by the game, exactly as written (code page bytes)
        Clear,      // screen cleared
        Color,      // a = attribute
        Sleep,      // a = ms
        Beep,       // a = hz, b = ms
        KeyRead,    // a = key code delivered by getch
        LineRead,   // text = the line handed to std::cin, without its "\n"
        Echo,       // text = what stays on the screen of a typed word, as a
                    // terminal shows it: the word, then a line break
        EndOfInput, // a read found the script exhausted; the program ends
        Hang,       // the program stopped reading input (text says how); it then
                    // ends with status 86
    };
    Kind kind;
    std::string text;
    int a = 0;
    int b = 0;
    long long at_ms = 0;  // virtual time since the start of the run
};

struct Options {
    std::string input;                       // the script
    long long start_time = 1'700'000'000;    // console::now() at virtual time 0
    int real_timeout_ms = 20'000;            // wall-clock limit for the child
    long long max_idle_polls = 2'000'000;    // kbhit answers without a key read in between
                                             // (input remaining) before Hang is declared
    long long max_virtual_ms_without_read = 30LL * 60 * 1000;
};

struct Result {
    std::vector<Event> events;
    bool exited = false;        // the child ended through exit/return
    int status = -1;            // its exit status when exited
    int signal = 0;             // the signal that killed it, otherwise 0
    bool timed_out = false;     // killed after real_timeout_ms
    bool end_of_input = false;  // ended because the script ran out
    bool hung = false;          // Hang was recorded
    long long clock_ms = 0;     // virtual time when the child ended

    // The screen as text since the last clear, in UTF-8 (code page bytes shown
    // as the glyphs a terminal would show). With no clear yet, all output.
    std::string screen() const;
    // The screen as it stood when the n-th key code (1-based) was about to be
    // delivered by getch. Throws std::out_of_range when fewer keys were read.
    std::string screen_at_key(int n) const;
    // The same with colour changes written inline as "{c<attr>}", starting
    // with the attribute in force when the screen began, if one was set.
    std::string colored_screen() const;
    std::string colored_screen_at_key(int n) const;
    // Every screen that was cleared away, in order, then the final one
    // (clears() + 1 screens; a clear before any output gives an empty one);
    // without the words typed on them, only what the program drew.
    std::vector<std::string> screens(bool with_typed_words = true) const;

    std::vector<int> sleeps() const;                 // ms of each sleep_ms, in order
    std::vector<std::pair<int, int>> tones() const;  // (hz, ms) of each beep, in order
    std::vector<int> keys() const;                   // key codes delivered, in order
    std::vector<std::string> lines() const;          // lines handed to std::cin
    int clears() const;
    long long virtual_ms() const;                    // virtual time at the end
    // Everything written, in UTF-8, clears shown as "{clear}".
    std::string transcript() const;
    // The text written by events [begin, end), in UTF-8, as one stream.
    std::string text_between(std::size_t begin, std::size_t end) const;
};

// Runs program() in a forked child against the script. The child starts from
// the program's initial state (a fresh copy of the process image).
Result run(int (*program)(), const Options& options);
Result run(int (*program)(), const std::string& input);

// Reads a UTF-8 expected-screen file; fails the calling test when missing.
std::string read_file(const std::string& path);

}  // namespace console::script
