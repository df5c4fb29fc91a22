#include "frame_record.h"

#include <utility>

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
    // Only the end of so long a frame is on the screen anyway.
    const std::size_t cut = shown_.find('\n', shown_.size() - most / 2);
    std::string kept(restart);
    if (cut != std::string::npos) kept.append(shown_, cut + 1, std::string::npos);
    shown_ = std::move(kept);
}

void FrameRecord::drop() {
    batch_.clear();
    clear_at_ = kNoClear;
}

}  // namespace console
