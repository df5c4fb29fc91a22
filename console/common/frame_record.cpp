#include "frame_record.h"

#include <utility>

#include "screen_text.h"

namespace console {

bool FrameRecord::batch_repeats_screen() const {
    return clear_at_ != kNoClear && batch_.compare(clear_at_, std::string::npos, shown_) == 0;
}

std::string_view FrameRecord::batch_from_last_clear() const {
    std::string_view b(batch_);
    return clear_at_ == kNoClear ? b : b.substr(clear_at_);
}

void FrameRecord::take() {
    if (clear_at_ != kNoClear)
        shown_.assign(batch_, clear_at_, std::string::npos);
    else
        shown_ += batch_;
    drop();
}

void FrameRecord::keep_at_most(std::size_t most, std::string_view restart) {
    if (shown_.size() <= most) return;
    // Only the end of so long a frame is on the screen anyway: its last
    // half, from the first line that starts in it, unless that line starts
    // so late that less than a quarter would be left (one long line, or text
    // that never ends a line, fills the screen with its own end).
    std::size_t cut = shown_.size() - most / 2;
    const std::size_t line = shown_.find('\n', cut);
    if (line < shown_.size() - most / 4) {
        cut = line + 1;
    } else {
        // Neither a glyph nor an escape sequence is split: a sequence the
        // cut falls in is kept whole, and so is a glyph.
        const std::size_t esc = shown_.rfind('\x1b', cut - 1);
        if (esc != std::string::npos && escape_end(shown_, esc) > cut) cut = esc;
        for (int back = 0; back < 3 && is_continuation(static_cast<unsigned char>(shown_[cut])); ++back) --cut;
    }
    std::string kept(restart);
    kept.append(shown_, cut, std::string::npos);
    shown_ = std::move(kept);
}

void FrameRecord::drop() {
    batch_.clear();
    clear_at_ = kNoClear;
}

}  // namespace console
