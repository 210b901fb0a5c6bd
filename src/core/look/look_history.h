#pragma once
// The history of the look: every change a user action makes to the settings record, kept as
// a step (the record before and after) so that it can be undone and redone.
//
// One user action is one step. Which actions join the step before them is decided by
// JoinRules below, by the kind of action: a drag joins while it is the same drag (counted
// from its press), wheel notches, typing and key presses join while they come in the same
// place within JoinInterval of the one before, everything else is a step of its own. Nothing
// joins across an undo or a redo.
//
// The history holds the last `capacity` steps, and no more of them than fit `byteLimit`
// (each step counted as its two records, their texts included); older ones are forgotten
// first, and the newest step is always kept. While paused (the
// window pauses it while it shows an undone record) it records nothing and undoes nothing.
// Time is handed in by the caller, so the rules can be tried without waiting.
// Qt-free; one thread only.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <optional>

#include "core/look/settings.h"

namespace core {

using HistoryClock = std::chrono::steady_clock;

enum class LookActionKind {
    Drag,        // a press on the canvas or a slider and the movement after it, until release
    Wheel,       // notches of the wheel
    Typing,      // text or digits typed into a field
    Keys,        // arrow keys on the canvas or a slider, up and down in a spin field
    Choice,      // an entry of a list, an option, a check box, a menu item
    Colour,      // a colour chooser's answer
    LoadedFile,  // a settings file read
    Offer,       // an offer the window makes and the user takes
    End,         // no kind: one past the last, so that checks can walk every kind
};

enum class Joining {
    Never,          // a step of its own
    SameDrag,       // joins the step before while it is the same drag
    WithinInterval  // joins the step before in the same place within JoinInterval of it
};

struct JoinRule {
    LookActionKind kind;
    Joining joining;
};

inline constexpr std::chrono::milliseconds JoinInterval{1000};

inline constexpr JoinRule JoinRules[] = {
    {LookActionKind::Drag, Joining::SameDrag},         {LookActionKind::Wheel, Joining::WithinInterval},
    {LookActionKind::Typing, Joining::WithinInterval}, {LookActionKind::Keys, Joining::WithinInterval},
    {LookActionKind::Choice, Joining::Never},          {LookActionKind::Colour, Joining::Never},
    {LookActionKind::LoadedFile, Joining::Never},      {LookActionKind::Offer, Joining::Never},
};
static_assert(std::size(JoinRules) == static_cast<std::size_t>(LookActionKind::End), "a join rule for every kind");

// How `kind` joins, from JoinRules.
Joining JoiningOf(LookActionKind kind);

// One user action, as the window names it.
struct LookAction {
    LookActionKind kind = LookActionKind::Choice;
    // Where it happened (a control, or the canvas's font size or border); steps join only
    // in one place. The caller's own numbering.
    int place = 0;
    // Drag only: which drag, a number the caller counts up at each press.
    std::uint64_t drag = 0;
};

class LookHistory {
public:
    static constexpr std::size_t DefaultCapacity = 1000;
    static constexpr std::size_t DefaultByteLimit = std::size_t{32} << 20;  // 32 MiB

    // `capacity` of at least 1 step.
    explicit LookHistory(std::size_t capacity = DefaultCapacity, std::size_t byteLimit = DefaultByteLimit);

    // `action` at `now` changed the record from `before` to `after`. Records a step, or
    // widens the last one when the action joins it; equal records record nothing. Any
    // step that was undone is dropped: it can no longer be redone.
    void Record(const Settings& before, const Settings& after, const LookAction& action,
                HistoryClock::time_point now);

    // The record as it was before the last step that is not undone; nothing when there is
    // none or the history is paused.
    [[nodiscard]] std::optional<Settings> Undo();
    // The record as it was after the step undone last; nothing when there is none or the
    // history is paused.
    [[nodiscard]] std::optional<Settings> Redo();

    bool canUndo() const { return !paused() && done_ > 0; }
    bool canRedo() const { return !paused() && done_ < steps_.size(); }
    // Steps held, done and undone.
    std::size_t size() const { return steps_.size(); }
    // What the steps held take, in bytes, as counted against the limit.
    std::size_t bytes() const { return bytes_; }

    // Pauses the history for the life of the returned object; pauses nest.
    class Pause {
    public:
        explicit Pause(LookHistory& history) : history_(history) { ++history_.pauses_; }
        ~Pause() { --history_.pauses_; }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        LookHistory& history_;
    };
    bool paused() const { return pauses_ > 0; }

private:
    struct Step {
        Settings before;
        Settings after;
        LookAction action;
        HistoryClock::time_point last;  // when its latest action happened
    };

    bool joinsLastStep(const LookAction& action, HistoryClock::time_point now) const;
    static std::size_t BytesOf(const Step& step);
    // Forgets the oldest steps while more are held than the limits allow, but the newest.
    void forgetBeyondLimits();

    std::size_t capacity_;
    std::size_t byteLimit_;
    std::size_t bytes_ = 0;
    std::deque<Step> steps_;
    // Steps [0, done_) are done, [done_, size) undone.
    std::size_t done_ = 0;
    // False after an undo or a redo, so the next action starts a step of its own.
    bool joinable_ = false;
    int pauses_ = 0;
};

}  // namespace core
