// What the screen shows since it was last cleared, and the output on its way
// there: both back ends tell by it whether a batch of output changes the
// screen (a screen cleared and drawn again exactly as it stands does not).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

class FrameRecord {
public:
    static constexpr std::size_t kNoClear = std::string::npos;
    // A screen is a few kilobytes; of a program that writes on and on
    // without clearing, this much at the most is kept for a repaint and for
    // telling whether a frame changes the screen.
    static constexpr std::size_t kMostShown = 1024 * 1024;

    // The output written since the batch began; whoever writes appends here.
    std::string& batch() { return batch_; }
    const std::string& batch() const { return batch_; }
    // What is appended from here on replaces the screen.
    void mark_clear() { clear_at_ = batch_.size(); }
    // The batch clears the screen and draws again exactly what it shows.
    bool batch_repeats_screen() const;
    // The batch from its last clear: what came before the clear is wiped
    // before anyone could see it.
    std::string_view batch_from_last_clear() const;
    // The batch reached the screen (shown replaced from its last clear on),
    // or was dropped; either way a new batch begins.
    void take();
    void drop();
    // Output that reached the screen outside the batches (a typed word's echo).
    void add_shown(std::string_view bytes) { shown_ += bytes; }
    const std::string& shown() const { return shown_; }
    // A program that writes on and on without clearing: of more than `most`
    // bytes shown, only the end is kept, after `restart` (a clear): at most
    // the last half and at least the last quarter, from a line's start when
    // one falls there, otherwise cut where a glyph and an escape sequence
    // stay whole.
    void keep_at_most(std::size_t most, std::string_view restart);

private:
    std::string batch_;
    std::size_t clear_at_ = kNoClear;
    std::string shown_;
};

}  // namespace console
