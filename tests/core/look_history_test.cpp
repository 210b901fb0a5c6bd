// The history of the look: which actions make one step, undo and redo, the bound, and the
// pause. Time is handed in, so "within a second" is tried at its edge without waiting.
#include "core/look/look_history.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace core {
namespace {

using std::chrono::milliseconds;

// One hour past the clock's epoch, so a negative offset such as the -10 ms case still yields a
// valid time point.
const HistoryClock::time_point T0{std::chrono::hours(1)};

// The result matches what Recorder holds after that many actions, since Recorder starts from
// default Settings.
Settings WithX(std::int64_t x) {
    Settings s;
    s.xText = x;
    return s;
}

// Applies each action to the record (xText counts up by one per action) and records it.
class Recorder {
public:
    // Only a reference is kept, so the history must outlive the Recorder.
    explicit Recorder(LookHistory& history) : history_(history) {}

    void act(const LookAction& action, milliseconds at) {
        const Settings before = record;
        // Every action changes the record, because an action that changes nothing is not recorded.
        ++record.xText;
        history_.Record(before, record, action, T0 + at);
    }

    // Undoes everything there is; returns the records seen on the way, last step first.
    std::vector<std::int64_t> undoAll() {
        std::vector<std::int64_t> seen;
        // The loop runs until Undo has nothing left and returns an empty optional.
        while (std::optional<Settings> restored = history_.Undo()) {
            record = *restored;
            seen.push_back(record.xText);
        }
        return seen;
    }

    Settings record;

private:
    LookHistory& history_;
};

struct JoinCase {
    const char* name;
    LookAction first;
    LookAction second;
    milliseconds gap;
    bool joined;
};

// Actions of the same kind differing in the second value (wheel on two fields, typing in two
// fields) or in the third value (two drags) never join.
const LookAction DragA{LookActionKind::Drag, 1, 7};
const LookAction DragB{LookActionKind::Drag, 1, 8};
const LookAction WheelSize{LookActionKind::Wheel, 1, 0};
const LookAction WheelBorder{LookActionKind::Wheel, 2, 0};
const LookAction TypingPre{LookActionKind::Typing, 3, 0};
const LookAction TypingSuf{LookActionKind::Typing, 4, 0};
const LookAction ArrowKeys{LookActionKind::Keys, 5, 0};
const LookAction ListChoice{LookActionKind::Choice, 6, 0};
const LookAction ColourChosen{LookActionKind::Colour, 7, 0};
const LookAction FileLoaded{LookActionKind::LoadedFile, 8, 0};
const LookAction OfferTaken{LookActionKind::Offer, 9, 0};

// A drag joins however long it lasts. Wheel notches join up to a gap of exactly 1000 ms, and
// typing joins at 999 ms but not at 1500 ms. Choices, colours, loaded files and taken offers never
// join, nor do different kinds. A gap below zero starts a new step.
const JoinCase JoinCases[] = {
    {"MovementsOfOneDrag", DragA, DragA, milliseconds(5000), true},
    {"TwoDrags", DragA, DragB, milliseconds(10), false},
    {"WheelNotchesWithinASecond", WheelSize, WheelSize, milliseconds(1000), true},
    {"WheelNotchesMoreThanASecondApart", WheelSize, WheelSize, milliseconds(1001), false},
    {"WheelOnFontSizeThenOnBorder", WheelSize, WheelBorder, milliseconds(10), false},
    {"TypingInOneField", TypingPre, TypingPre, milliseconds(999), true},
    {"TypingAfterAPause", TypingPre, TypingPre, milliseconds(1500), false},
    {"TypingInTwoFields", TypingPre, TypingSuf, milliseconds(10), false},
    {"ArrowKeysHeldDown", ArrowKeys, ArrowKeys, milliseconds(30), true},
    {"TwoChoicesInOneList", ListChoice, ListChoice, milliseconds(10), false},
    {"TwoColours", ColourChosen, ColourChosen, milliseconds(10), false},
    {"TwoFilesLoaded", FileLoaded, FileLoaded, milliseconds(10), false},
    {"TwoOffersTaken", OfferTaken, OfferTaken, milliseconds(10), false},
    {"WheelThenTyping", WheelSize, TypingPre, milliseconds(10), false},
    {"ClockGoingBack", TypingPre, TypingPre, milliseconds(-10), false},
};

class Joins : public testing::TestWithParam<JoinCase> {};

TEST_P(Joins, TwoActionsMakeOneStepOrTwo) {
    const JoinCase& c = GetParam();
    LookHistory history;
    Recorder user(history);
    user.act(c.first, milliseconds(0));
    user.act(c.second, c.gap);
    EXPECT_EQ(history.size(), c.joined ? 1u : 2u);
    // Undo goes back to the record before the step, whatever the step held.
    const std::vector<std::int64_t> expected = c.joined ? std::vector<std::int64_t>{0}
                                                         : std::vector<std::int64_t>{1, 0};
    EXPECT_EQ(user.undoAll(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Joins, testing::ValuesIn(JoinCases),
                         [](const testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

TEST(LookHistory, EveryKindHasARule) {
    // JoinRules must hold exactly one rule for every kind below End, so a new kind needs its own
    // rule.
    for (int k = 0; k < static_cast<int>(LookActionKind::End); ++k) {
        const auto kind = static_cast<LookActionKind>(k);
        int rules = 0;
        for (const JoinRule& rule : JoinRules) rules += rule.kind == kind ? 1 : 0;
        EXPECT_EQ(rules, 1) << static_cast<int>(kind);
    }
}

TEST(LookHistory, WheelNotchesChainAsLongAsEachFollowsWithinASecond) {
    LookHistory history;
    Recorder user(history);
    // Notches come 900 ms apart, 8100 ms in all, yet they still join, because each gap is measured
    // from the previous notch.
    for (int notch = 0; notch < 10; ++notch) user.act(WheelSize, milliseconds(900 * notch));
    EXPECT_EQ(history.size(), 1u);
    EXPECT_EQ(user.undoAll(), std::vector<std::int64_t>{0});
}

TEST(LookHistory, UndoAndRedoWalkTheStepsBothWays) {
    LookHistory history;
    Recorder user(history);
    // The three steps leave the record at 1, 2 and 3.
    for (int step = 0; step < 3; ++step) user.act(ListChoice, milliseconds(step));

    user.record = *history.Undo();
    user.record = *history.Undo();
    EXPECT_EQ(user.record.xText, 1);
    user.record = *history.Redo();
    EXPECT_EQ(user.record.xText, 2);
    // Undo after redo takes back the step just redone.
    user.record = *history.Undo();
    EXPECT_EQ(user.record.xText, 1);
    user.record = *history.Redo();
    user.record = *history.Redo();
    EXPECT_EQ(user.record.xText, 3);
    EXPECT_FALSE(history.Redo());
    EXPECT_EQ(user.undoAll(), (std::vector<std::int64_t>{2, 1, 0}));
    EXPECT_FALSE(history.Undo());
}

TEST(LookHistory, ANewStepAfterUndoDropsTheUndoneSteps) {
    LookHistory history;
    Recorder user(history);
    user.act(ListChoice, milliseconds(0));
    user.act(ListChoice, milliseconds(1));
    user.record = *history.Undo();
    ASSERT_TRUE(history.canRedo());

    user.record.Alpha = 3;
    // The new step starts from the record at 1, after the second step was undone.
    history.Record(WithX(1), user.record, ColourChosen, T0);
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.Redo());
    EXPECT_EQ(history.size(), 2u);
}

TEST(LookHistory, NothingJoinsAcrossAnUndoOrARedo) {
    LookHistory history;
    Recorder user(history);
    user.act(TypingPre, milliseconds(0));
    user.act(TypingPre, milliseconds(100));
    user.record = *history.Undo();
    // After the undo this typing cannot join the undone step, so it starts a new one and replaces
    // it; the next typing joins it.
    user.act(TypingPre, milliseconds(200));  // typing again, within the second
    EXPECT_EQ(history.size(), 1u);
    user.act(TypingPre, milliseconds(300));
    user.record = *history.Undo();
    user.record = *history.Redo();
    // Typing after a redo starts a second step instead of joining the redone one.
    user.act(TypingPre, milliseconds(400));
    EXPECT_EQ(history.size(), 2u);
}

TEST(LookHistory, AnActionThatChangesNothingIsNoStep) {
    LookHistory history;
    history.Record(WithX(4), WithX(4), ListChoice, T0);
    EXPECT_EQ(history.size(), 0u);
    EXPECT_FALSE(history.canUndo());
}

TEST(LookHistory, ADragBackToWhereItStartedLeavesNoStep) {
    LookHistory history;
    history.Record(WithX(4), WithX(9), DragA, T0);
    // The drag's joined step ends where it began, so it is dropped.
    history.Record(WithX(9), WithX(4), DragA, T0);
    EXPECT_EQ(history.size(), 0u);
    history.Record(WithX(4), WithX(6), DragA, T0);
    EXPECT_EQ(history.size(), 1u);
    // A new drag after that is a step of its own, and undoing it returns to 4.
    EXPECT_EQ(history.Undo(), WithX(4));
}

TEST(LookHistory, KeepsTheLastThousandSteps) {
    LookHistory history;
    Recorder user(history);
    // From 1500 steps the first 500 are forgotten. The oldest step kept moved the record from 500
    // to 501, so undoing everything ends at 500.
    for (int step = 0; step < 1500; ++step) user.act(ListChoice, milliseconds(step));
    EXPECT_EQ(history.size(), 1000u);
    const std::vector<std::int64_t> seen = user.undoAll();
    ASSERT_EQ(seen.size(), 1000u);
    EXPECT_EQ(seen.front(), 1499);
    EXPECT_EQ(seen.back(), 500);  // the record before the oldest step kept
    EXPECT_EQ(user.record.xText, 500);
}

// Steps of long texts: the oldest are forgotten once the bytes would pass the limit,
// whatever the step limit, and undo still walks back through those kept.
TEST(LookHistory, KeepsNoMoreBytesThanItsLimit) {
    const std::string longText(128 * 1024, 'x');
    LookHistory history;
    Settings record;
    for (int step = 0; step < 1000; ++step) {
        // Each step carries four texts of 128 KiB, so the byte limit, not the step limit of 1000,
        // bounds the history.
        Settings next = record;
        next.PreText = longText + std::to_string(step);
        next.SufText = longText;
        next.LastText = longText;
        next.FontName = longText;
        history.Record(record, next, ListChoice, T0 + milliseconds(step));
        record = next;
        ASSERT_LE(history.bytes(), LookHistory::DefaultByteLimit);
    }
    EXPECT_LT(history.size(), 1000u);
    EXPECT_GT(history.size(), 10u) << "a few tens of MiB hold more than a handful of such steps";
    std::optional<Settings> restored;
    std::size_t undone = 0;
    while (std::optional<Settings> earlier = history.Undo()) {
        restored = earlier;
        ++undone;
    }
    EXPECT_EQ(undone, history.size());
    ASSERT_TRUE(restored);
    // Undo ends at the record before the oldest step kept. With 200 kept, that step is step 800,
    // and its record before carries 799.
    EXPECT_EQ(restored->PreText, longText + std::to_string(999 - undone));

    // One step larger than the limit is still kept, alone.
    LookHistory small(1000, 1024);
    Settings huge;
    huge.PreText = longText;
    small.Record(Settings(), huge, ListChoice, T0);
    EXPECT_EQ(small.size(), 1u);
    EXPECT_EQ(small.Undo(), Settings());
}

// Typing that makes the last step longer forgets older steps as well.
TEST(LookHistory, AGrowingStepForgetsOlderOnes) {
    // The three choices come 2000 ms apart and never join, so they make three steps.
    LookHistory history(1000, 3 * 1024);
    Settings record;
    for (int step = 0; step < 3; ++step) {
        Settings next = record;
        next.xText = step + 1;
        history.Record(record, next, ListChoice, T0 + milliseconds(step * 2000));
        record = next;
    }
    ASSERT_EQ(history.size(), 3u);
    const LookAction typing{LookActionKind::Typing, 7, 0};
    // Keys 1 ms apart join into one step. That step's text grows to 4000 bytes, past the 3 KiB
    // limit, so all older steps are forgotten, and its record before has xText 3.
    for (int key = 0; key < 4000; ++key) {
        Settings next = record;
        next.PreText += 'a';
        history.Record(record, next, typing, T0 + milliseconds(10000 + key));
        record = next;
    }
    EXPECT_EQ(history.size(), 1u);
    EXPECT_EQ(history.Undo()->xText, 3);
}

TEST(LookHistory, PausedItRecordsAndUndoesNothing) {
    LookHistory history;
    Recorder user(history);
    user.act(ListChoice, milliseconds(0));
    {
        // Record, undo and redo do nothing while any Pause lives.
        const LookHistory::Pause showing(history);
        // What a handler would record while the window shows an undone record.
        user.act(ListChoice, milliseconds(1));
        EXPECT_FALSE(history.canUndo());
        EXPECT_FALSE(history.Undo());
        EXPECT_FALSE(history.Redo());
        {
            // Ending a nested pause leaves the outer one in force.
            const LookHistory::Pause nested(history);
        }
        EXPECT_TRUE(history.paused());
    }
    EXPECT_EQ(history.size(), 1u);
    // The action made during the pause was never recorded, so undo returns to the record before
    // the first action.
    EXPECT_EQ(history.Undo(), WithX(0));
}

}  // namespace
}  // namespace core
