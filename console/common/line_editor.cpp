#include "line_editor.h"

#include "codepage.h"
#include "console/console.h"

namespace console {
namespace {

constexpr int kEndOfFile = 4;  // Ctrl+D
constexpr int kCtrlH = 8;      // the Backspace of some terminals

}  // namespace

void LineEditor::erase(std::size_t at) {
    bytes_ -= chars_[at].size();
    chars_.erase(chars_.begin() + static_cast<std::ptrdiff_t>(at));
}

LineEditor::Result LineEditor::feed(const Key& k) {
    using namespace key;
    if (k.text != 0) {
        std::string c = typed_character(k.text);
        if (bytes_ + c.size() <= kMaxLineBytes) {
            bytes_ += c.size();
            chars_.insert(chars_.begin() + static_cast<std::ptrdiff_t>(cursor_), std::move(c));
            ++cursor_;
        }
    } else if (k.is(kEnter)) {
        return Result::Done;
    } else if (k.is(kEndOfFile)) {
        if (chars_.empty()) return Result::EndOfFile;
    } else if (k.is(kBackspace) || k.is(kCtrlH)) {
        if (cursor_ > 0) erase(--cursor_);
    } else if (k.is(kExtended, kDelete)) {
        if (cursor_ < chars_.size()) erase(cursor_);
    } else if (k.is(kExtended, kLeft)) {
        if (cursor_ > 0) --cursor_;
    } else if (k.is(kExtended, kRight)) {
        if (cursor_ < chars_.size()) ++cursor_;
    } else if (k.is(kExtended, kHome)) {
        cursor_ = 0;
    } else if (k.is(kExtended, kEnd)) {
        cursor_ = chars_.size();
    } else if (k.is(kEsc)) {
        chars_.clear();
        cursor_ = 0;
        bytes_ = 0;
    }
    return Result::Editing;
}

std::string LineEditor::stored() const {
    std::string out;
    out.reserve(bytes_);
    for (const std::string& c : chars_) out += c;
    return out;
}

std::vector<std::string> LineEditor::cells() const {
    std::vector<std::string> out;
    out.reserve(chars_.size());
    for (const std::string& c : chars_) out.push_back(to_utf8(c));
    return out;
}

}  // namespace console
