/*
 * Keeps an undo history of before-and-after settings steps, with a `done_` cursor. This variant
 * limits only the number of steps, with no byte count. Record widens the last step when
 * joinsLastStep allows it, and otherwise drops the undone tail and appends. Undo and Redo move the
 * cursor and stop the next action from joining.
 */
#include "core/look_history.h"

#include <algorithm>

namespace core {

Joining JoiningOf(LookActionKind kind) {
    for (const JoinRule& rule : JoinRules)
        if (rule.kind == kind) return rule.joining;
    return Joining::Never;
}

// Capacity is at least 1, so the step just pushed survives the front pop.
LookHistory::LookHistory(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

bool LookHistory::joinsLastStep(const LookAction& action, HistoryClock::time_point now) const {
    // A step joins only while nothing is undone and no undo or redo has come since the last
    // record.
    if (!joinable_ || done_ == 0 || done_ != steps_.size()) return false;
    const Step& last = steps_.back();
    if (last.action.kind != action.kind || last.action.place != action.place) return false;
    switch (JoiningOf(action.kind)) {
        case Joining::Never: return false;
        case Joining::SameDrag: return last.action.drag == action.drag;
        case Joining::WithinInterval: return now >= last.last && now - last.last <= JoinInterval;
    }
    return false;
}

void LookHistory::Record(const Settings& before, const Settings& after, const LookAction& action,
                         HistoryClock::time_point now) {
    if (paused() || before == after) return;
    if (joinsLastStep(action, now)) {
        Step& last = steps_.back();
        last.after = after;
        last.last = now;
        // A drag that comes back to where it started leaves no step behind.
        if (last.before == last.after) {
            steps_.pop_back();
            --done_;
            joinable_ = false;
        }
        return;
    }
    // Undone steps can no longer be redone once a new step is recorded.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    steps_.push_back(Step{before, after, action, now});
    // One pop is enough: each Record adds at most one step, and size never exceeded capacity
    // before the push.
    if (steps_.size() > capacity_) steps_.pop_front();
    done_ = steps_.size();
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
