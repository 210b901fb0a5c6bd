// The recovery file's rules: which names belong to which settings file, and which file a
// starting window offers.

#include "core/session/recovery_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace core {
namespace {

// Both paths end in the same file name but sit in different folders, so any difference between
// their recovery names has to come from the whole path.
constexpr char kSettings[] = "/home/ann/clips/Stampello.ini";
constexpr char kOtherSettings[] = "/home/ann/other/Stampello.ini";

// The name is a 16-character owner part taken from the settings path, then "-", the decimal
// process number and ".ini". A relative path gets a different owner than the absolute one. The
// lock name swaps the 4-character ".ini" for ".lock", so "…-4242.ini" becomes "…-4242.lock".
TEST(RecoveryNamesTest, NameTheSettingsFileAndTheProcess) {
    const std::string name = RecoveryFileName(kSettings, 4242);
    EXPECT_TRUE(name.ends_with("-4242.ini")) << name;
    EXPECT_EQ(name.size(), 16 + std::string("-4242.ini").size());
    EXPECT_EQ(name, RecoveryFileName(kSettings, 4242)) << "the same owner every time";
    EXPECT_NE(name.substr(0, 16), RecoveryFileName(kOtherSettings, 4242).substr(0, 16));
    EXPECT_NE(name.substr(0, 16), RecoveryFileName("clips/Stampello.ini", 4242).substr(0, 16));
    EXPECT_EQ(RecoveryLockName(name), name.substr(0, name.size() - 4) + ".lock");
    // A path far longer than a file name may be still gives a short name.
    EXPECT_EQ(RecoveryFileName("/" + std::string(5000, 'a'), 1).size(), 16 + std::string("-1.ini").size());
}

// One row: label becomes the test's name through the generator given to the instantiation, and
// belongs is the expected answer for name against kSettings.
struct NameCase {
    const char* label;
    std::string name;
    bool belongs;
};

class RecoveryNameTable : public testing::TestWithParam<NameCase> {};

TEST_P(RecoveryNameTable, BelongsToItsSettingsFileOnly) {
    EXPECT_EQ(IsRecoveryFileOf(GetParam().name, kSettings), GetParam().belongs);
}

// The owner part for kSettings; process 1 does not matter, since only the prefix is kept. The
// malformed rows start from it so that only the part after the owner differs from a real name.
const std::string kOwner = RecoveryFileName(kSettings, 1).substr(0, 16);

// Only owner, "-", decimal digits and ".ini" belong. An empty or non-decimal process, a missing
// dash, trailing characters, the lock file and another settings file's name are all rejected.
// Labels use underscores because they must be valid test names.
INSTANTIATE_TEST_SUITE_P(
    Table, RecoveryNameTable,
    testing::Values(NameCase{"own", RecoveryFileName(kSettings, 77), true},
                    NameCase{"another_settings_file", RecoveryFileName(kOtherSettings, 77), false},
                    NameCase{"its_lock", RecoveryLockName(RecoveryFileName(kSettings, 77)), false},
                    NameCase{"no_process", kOwner + "-.ini", false},
                    NameCase{"no_dash", kOwner + "77.ini", false},
                    NameCase{"owner_only", kOwner + ".ini", false},
                    NameCase{"process_not_decimal", kOwner + "-7a.ini", false},
                    NameCase{"other_ending", kOwner + "-77.ini~", false},
                    NameCase{"temporary_file", ".~stampello-0123456789abcdef", false}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// The false marks a window whose process has ended; rows that need a running window write the
// entry out with true.
RecoveryCandidate Ended(std::int64_t process, FileTime changed) {
    return {RecoveryFileName(kSettings, process), changed, false};
}

// Sorting makes the stale check ignore order, which the plan does not promise.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// An empty settingsChanged means there is no settings file; an empty offer means nothing is
// offered.
struct PlanCase {
    const char* label;
    std::optional<FileTime> settingsChanged;
    std::vector<RecoveryCandidate> folder;
    std::optional<std::string> offer;
    std::vector<std::string> stale;
};

class RecoveryPlanTable : public testing::TestWithParam<PlanCase> {};

// Traced rules: an ended file is offered only if it changed after the settings (200 after 100 is
// offered, while 200 against 200 is stale). Of ended files at 300, 400 and 200, the one at 400 is
// offered and the rest are stale. A running window's file is never offered or stale, even when
// older, and foreign names are ignored.
TEST_P(RecoveryPlanTable, OffersTheNewestFileOfAnEndedWindowThatIsNewerThanTheSettings) {
    const PlanCase& c = GetParam();
    const RecoveryPlan plan = PlanRecovery(kSettings, c.settingsChanged, c.folder);
    EXPECT_EQ(plan.offer, c.offer);
    EXPECT_EQ(Sorted(plan.stale), Sorted(c.stale));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecoveryPlanTable,
    testing::Values(
        PlanCase{"nothing_kept", 100, {}, std::nullopt, {}},
        PlanCase{"newer_than_settings", 100, {Ended(5, 200)}, RecoveryFileName(kSettings, 5), {}},
        PlanCase{"no_settings_file", std::nullopt, {Ended(5, 1)}, RecoveryFileName(kSettings, 5), {}},
        PlanCase{"older_than_settings_is_stale", 300, {Ended(5, 200)}, std::nullopt, {RecoveryFileName(kSettings, 5)}},
        PlanCase{"as_old_as_settings_is_stale", 200, {Ended(5, 200)}, std::nullopt, {RecoveryFileName(kSettings, 5)}},
        PlanCase{"newest_of_two_ended_windows",
                 100,
                 {Ended(5, 300), Ended(6, 400), Ended(7, 200)},
                 RecoveryFileName(kSettings, 6),
                 {RecoveryFileName(kSettings, 5), RecoveryFileName(kSettings, 7)}},
        PlanCase{"running_window_left_alone",
                 100,
                 {{RecoveryFileName(kSettings, 8), 900, true}, Ended(5, 300)},
                 RecoveryFileName(kSettings, 5),
                 {}},
        PlanCase{"running_window_older_than_settings_left_alone",
                 1000,
                 {{RecoveryFileName(kSettings, 8), 900, true}},
                 std::nullopt,
                 {}},
        PlanCase{"other_settings_file_left_alone",
                 100,
                 {{RecoveryFileName(kOtherSettings, 5), 900, false}, {"notes.txt", 900, false}},
                 std::nullopt,
                 {}}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.label); });

// The raw escape byte in the path must show up as the four characters \x1b inside the quoted path,
// not as the byte itself.
TEST(RecoveryQuestionTest, NamesTheSettingsFileAsShown) {
    const std::string question = RecoveryQuestion("/clips/\x1b[2J/Stampello.ini");
    EXPECT_NE(question.find("\"/clips/\\x1b[2J/Stampello.ini\""), std::string::npos) << question;
}

}  // namespace
}  // namespace core
