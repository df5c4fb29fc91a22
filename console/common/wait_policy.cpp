#include "wait_policy.h"

#include <algorithm>

namespace console {

void WaitPolicy::key_taken() {
    changed_ = false;
    quiet_ = false;
    watched_ = false;
}

WaitPlan WaitPolicy::look(Time now, Time length) {
    // A pause that showed nothing new has just watched for keys: the look
    // after it need not wait again.
    if (watched_) length = Time::zero();
    else if (quiet() && length > Time::zero()) length = std::max(length, kQuietWait);
    watched_ = false;
    return {now, now + length};
}

void WaitPolicy::look_found_nothing() {
    quiet_ = !changed_;
    changed_ = false;
}

WaitPlan WaitPolicy::pause(Time now, Time length) {
    const bool unseen = !changed_;
    const Time until = quiet() ? std::max(length, kQuietWait) : length;
    watched_ = unseen;
    return {now + length, now + until};
}

}  // namespace console
