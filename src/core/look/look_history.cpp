/*
 * Keeps the look's undo history as a deque of before-and-after steps, with a cursor `done_` that
 * splits done steps from undone ones. Record either widens the last step (joinsLastStep) or drops
 * the undone tail and appends a new step. After either, forgetBeyondLimits trims the oldest steps.
 * Undo and Redo only move the cursor and clear `joinable_`. `bytes_` is a running total, not
 * recomputed, so every change to a held step subtracts its old BytesOf and adds the new one.
 */
#include "core/look/look_history.h"

#include <algorithm>

namespace core {

Joining JoiningOf(LookActionKind kind) {
    for (const JoinRule& rule : JoinRules)
        if (rule.kind == kind) return rule.joining;
    return Joining::Never;
}

// Clamping to 1 matches forgetBeyondLimits, which never drops the last step held.
LookHistory::LookHistory(std::size_t capacity, std::size_t byteLimit)
    : capacity_(std::max<std::size_t>(capacity, 1)), byteLimit_(byteLimit) {}

// An estimate, not a measure: the Step itself plus the lengths of the four texts in each record.
// For two default records ("Arial" 5 + "End" 3 each), it is sizeof(Step) + 16.
std::size_t LookHistory::BytesOf(const Step& step) {
    const auto texts = [](const Settings& s) {
        return s.FontName.size() + s.PreText.size() + s.SufText.size() + s.LastText.size();
    };
    return sizeof(Step) + texts(step.before) + texts(step.after);
}

void LookHistory::forgetBeyondLimits() {
    // The size > 1 test keeps the newest step even when it alone is over byteLimit. `done_`
    // follows the front pops because every index shifts down by one.
    while (steps_.size() > 1 && (steps_.size() > capacity_ || bytes_ > byteLimit_)) {
        bytes_ -= BytesOf(steps_.front());
        steps_.pop_front();
        if (done_ > 0) --done_;
    }
}

bool LookHistory::joinsLastStep(const LookAction& action, HistoryClock::time_point now) const {
    // A step joins only while nothing is undone and no undo or redo has come since the last
    // record.
    if (!joinable_ || done_ == 0 || done_ != steps_.size()) return false;
    const Step& last = steps_.back();
    if (last.action.kind != action.kind || last.action.place != action.place) return false;
    switch (JoiningOf(action.kind)) {
        case Joining::Never: return false;
        case Joining::SameDrag: return last.action.drag == action.drag;
        // `now >= last.last` refuses a time handed in earlier than the step's. A gap of exactly
        // 1000 ms still joins; 1001 ms does not.
        case Joining::WithinInterval: return now >= last.last && now - last.last <= JoinInterval;
    }
    return false;
}

void LookHistory::Record(const Settings& before, const Settings& after, const LookAction& action,
                         HistoryClock::time_point now) {
    if (paused() || before == after) return;
    if (joinsLastStep(action, now)) {
        Step& last = steps_.back();
        // The old size leaves the total before `after` changes. On the pop path that follows,
        // nothing is added back, so the popped step leaves no bytes behind.
        bytes_ -= BytesOf(last);
        last.after = after;
        last.last = now;
        // A drag that comes back to where it started leaves no step behind.
        if (last.before == last.after) {
            steps_.pop_back();
            --done_;
            joinable_ = false;
            return;
        }
        bytes_ += BytesOf(last);
        forgetBeyondLimits();
        return;
    }
    // The undone steps' bytes leave the total before erase drops them, so `bytes_` matches what is
    // held.
    for (auto undone = steps_.begin() + static_cast<std::ptrdiff_t>(done_); undone != steps_.end(); ++undone)
        bytes_ -= BytesOf(*undone);
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    steps_.push_back(Step{before, after, action, now});
    bytes_ += BytesOf(steps_.back());
    // `done_` is set before trimming because forgetBeyondLimits lowers it as it drops steps from
    // the front.
    done_ = steps_.size();
    forgetBeyondLimits();
    joinable_ = true;
}

std::optional<Settings> LookHistory::Undo() {
    if (!canUndo()) return std::nullopt;
    --done_;
    joinable_ = false;
    return steps_[done_].before;
}

std::optional<Settings> LookHistory::Redo() {
    if (!canRedo()) return std::nullopt;
    joinable_ = false;
    return steps_[done_++].after;
}

}  // namespace core
