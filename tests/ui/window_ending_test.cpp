// Every way the window ends keeps the look: a close whose save fails asks what to do; an
// ending signal saves without asking, stopping a series and dismissing a dialog first; a
// session's request saves; and while the window runs the look is kept in a recovery file
// that the next start offers back.
#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/session/recovery_rules.h"
#include "io/recovery_file.h"
#include "io/settings_file.h"
#include "support/temp_folder.h"
#include "ui/look_recovery.h"
#include "ui/save_at_close.h"
#include "ui/window_ending.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using uitest::FileRequest;

// Adds a LookRecovery and a WindowEnding on top of the fixture's window, and records every signal
// number that WindowEnding::ended reports, in order. An ordinary close reports 0.
class WindowEndingTest : public uitest::WindowFixture {
protected:
    // The window with its recovery and ending, shown; the recovery file is written 10 ms
    // after a change.
    void openEnding() {
        // The window must exist first, because both the recovery and the ending are built on a
        // reference to it.
        open(64, 36);
        // The recovery keeps its file under stateFolder(), inside the test's temporary folder, so
        // nothing outlives the test.
        recovery = new ui::LookRecovery(*window, studio, messages, stateFolder(), 4242, 10);
        ending = new ui::WindowEnding(*window, studio, *recovery);
        // The lambda captures this, and each emission appends to endings. The tests compare
        // endings with a one-element vector to show that only one end happened.
        QObject::connect(ending, &ui::WindowEnding::ended, [this](int signal) { endings.push_back(signal); });
        window->show();
    }
    // This is the "state" subfolder of the temporary folder. No test here creates it.
    fs::path stateFolder() const { return fs::path(folder.path().toStdString()) / "state"; }
    // A folder named like the default settings file ("Stampello.ini", from the fixture's Studio)
    // makes every save there fail until the folder is removed. On failure, ASSERT_TRUE returns
    // only from this helper, not from the test.
    void blockDefaultFile() { ASSERT_TRUE(QDir(folder.path()).mkdir("Stampello.ini")); }
    // Returns nullopt when LoadSettings fails, as for a missing file, so callers can assert that a
    // file is present before reading Alpha from it.
    std::optional<core::Settings> stored(const std::string& path) const {
        core::Settings read;
        if (!io::LoadSettings(path, read)) return std::nullopt;
        return read;
    }
    // Goes through the slider widget rather than setting studio.settings directly, so the window's
    // own change handling runs, including the delayed write of the recovery file.
    void setAlpha(int alpha) {
        QSlider* slider = control<QSlider>("AlphaSlider");
        slider->setValue(alpha);  // as a key on the slider would
        ASSERT_EQ(studio.settings.Alpha, alpha);
    }

    ui::LookRecovery* recovery = nullptr;
    ui::WindowEnding* ending = nullptr;
    // Records signal numbers, with 0 for a close, in the order ended was emitted.
    std::vector<int> endings;
};

// --- a close whose save fails -----------------------------------------------------------

struct FailedCloseCase {
    const char* label;
    std::vector<std::size_t> answers;   // to the question, in order; none left takes the default
    std::vector<std::string> chooser;   // names for "Save As…", relative to the test's folder; "" cancels
    // Whether close() should return true, hide the window and emit finished once.
    bool closes;
    // How many "could not be saved" questions should be asked before close() returns.
    std::size_t questions;
    std::string savedAs;  // where the look went, relative; empty for nowhere
};

class FailedCloseTable : public WindowEndingTest, public testing::WithParamInterface<FailedCloseCase> {};

// The default file is blocked before Alpha changes, so the first save attempt always fails and
// asks. Answers index the choices in the order checked below: 0 Save As…, 1 Close Without Saving,
// 2 Cancel.
TEST_P(FailedCloseTable, AsksAndClosesOnlyWhenSavedElsewhereOrToldTo) {
    const FailedCloseCase& c = GetParam();
    openEnding();
    blockDefaultFile();
    setAlpha(42);
    // Writes the recovery file at once instead of after the 10 ms delay, so the final check sees
    // it whatever the timing.
    ASSERT_TRUE(recovery->keepNow());
    messages.choices.assign(c.answers.begin(), c.answers.end());
    // A scripted empty answer stands for a cancelled chooser. Other names become absolute paths in
    // the temporary folder.
    for (const std::string& name : c.chooser) files.answers.push_back(name.empty() ? "" : pathIn(name.c_str()));

    EXPECT_EQ(window->close(), c.closes);
    // finished is counted by the fixture, and it must fire exactly once on a close and never when
    // the window stays.
    EXPECT_EQ(finishes, c.closes ? 1 : 0);
    EXPECT_EQ(window->isVisible(), !c.closes);
    ASSERT_EQ(messages.questions.size(), c.questions);
    for (const auto& question : messages.questions) {
        EXPECT_EQ(question.choices, (std::vector<std::string>{"Save As…", "Close Without Saving", "Cancel"}));
        EXPECT_TRUE(question.question.starts_with("The settings could not be saved to \"")) << question.question;
    }
    // Only the first question names the default settings path. Later ones name the path the failed
    // Save As tried.
    EXPECT_TRUE(messages.questions[0].question.find(studio.defaultSettingsPath) != std::string::npos);
    if (!c.savedAs.empty()) {
        const std::optional<core::Settings> saved = stored(pathIn(c.savedAs.c_str()));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->Alpha, 42);
    }
    // Each chooser opened while closing must be a save dialog with the settings filters.
    for (const FileRequest& request : files.requests) {
        EXPECT_TRUE(request.save);
        EXPECT_EQ(request.filters, "Settings|*.ini|all|*.*");
    }
    // A recovery file goes only with the window.
    EXPECT_EQ(fs::exists(recovery->path()), !c.closes);
}

// Example for failed_save_as_asks_again: answer 0 opens the chooser, "gone/night.ini" fails
// because there is no "gone" folder, and the question comes back. Answer 0 again saves to
// "night.cfg", so the window closes after 2 questions. In save_as_cancelled_asks_again, the
// cancelled chooser brings the question back, and answer 2 keeps the window.
INSTANTIATE_TEST_SUITE_P(
    Table, FailedCloseTable,
    testing::Values(FailedCloseCase{"cancel_is_the_default", {}, {}, false, 1, ""},
                    FailedCloseCase{"close_without_saving", {1}, {}, true, 1, ""},
                    FailedCloseCase{"save_as", {0}, {"night"}, true, 1, "night.ini"},
                    FailedCloseCase{"save_as_cancelled_asks_again", {0, 2}, {""}, false, 2, ""},
                    FailedCloseCase{"failed_save_as_asks_again", {0, 0}, {"gone/night.ini", "night.cfg"}, true, 2,
                                    "night.cfg"}),
    [](const testing::TestParamInfo<FailedCloseCase>& info) { return std::string(info.param.label); });

// The second question must quote the path the failed Save As used, followed by the system's error
// text for the missing folder.
TEST_F(WindowEndingTest, AFailedSaveAsIsNamedInTheNextQuestion) {
    openEnding();
    blockDefaultFile();
    // Save As first, then Cancel, so close() returns false after exactly two questions.
    messages.choices = {0, 2};
    files.answers = {pathIn("gone/night.ini")};
    EXPECT_FALSE(window->close());
    ASSERT_EQ(messages.questions.size(), 2u);
    EXPECT_TRUE(messages.questions[1].question.starts_with("The settings could not be saved to \"" +
                                                          pathIn("gone/night.ini") + "\": No such file or directory."))
        << messages.questions[1].question;
}

// After a refused close, the window must try the default file again on the next close rather than
// remember the failure.
TEST_F(WindowEndingTest, AWindowKeptAfterAFailedSaveClosesOnceTheSaveSucceeds) {
    openEnding();
    blockDefaultFile();
    setAlpha(42);
    EXPECT_FALSE(window->close());
    // Removing the blocking folder lets the second close save without any question, so the total
    // stays at one.
    ASSERT_TRUE(QDir(folder.path()).rmdir("Stampello.ini"));
    EXPECT_TRUE(window->close());
    EXPECT_EQ(messages.questions.size(), 1u);
    ASSERT_TRUE(stored(studio.defaultSettingsPath));
    EXPECT_EQ(stored(studio.defaultSettingsPath)->Alpha, 42);
    // Only the successful close ends the window, and it reports 0 since no signal was involved.
    EXPECT_EQ(endings, std::vector<int>{0});
}

// --- ending signals and the session ---------------------------------------------------

TEST_F(WindowEndingTest, ASignalSavesWithoutAskingAndEndsByIt) {
    openEnding();
    setAlpha(42);
    // The recovery file exists before the signal, so the last check shows that a successful save
    // removes it.
    ASSERT_TRUE(recovery->keepNow());
    ending->endBySignal(SIGTERM);
    ending->endBySignal(SIGHUP);  // a second signal changes nothing
    // Only the first signal is reported. The SIGHUP that follows is ignored, not queued.
    EXPECT_EQ(endings, std::vector<int>{SIGTERM});
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(messages.questions.empty());
    ASSERT_TRUE(stored(studio.defaultSettingsPath));
    EXPECT_EQ(stored(studio.defaultSettingsPath)->Alpha, 42);
    EXPECT_FALSE(fs::exists(recovery->path())) << "a clean end leaves no recovery file";
}

// Without keepNow, and with the 10 ms delay not yet run, the recovery file can hold 42 only if
// ending by signal writes it itself once the settings save fails.
TEST_F(WindowEndingTest, ASignalWhoseSaveFailsLeavesTheRecoveryFileUpToDate) {
    openEnding();
    blockDefaultFile();
    setAlpha(42);  // not yet in the recovery file: it is written 10 ms later
    ending->endBySignal(SIGHUP);
    EXPECT_EQ(endings, std::vector<int>{SIGHUP});
    // No question may be asked on this path, since a failed save under a signal cannot wait for an
    // answer.
    EXPECT_TRUE(messages.questions.empty()) << "nobody is there to answer";
    const std::optional<core::Settings> kept = stored(recovery->path().string());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Alpha, 42);
}

TEST_F(WindowEndingTest, ASignalDismissesAnOpenDialogFirst) {
    openEnding();
    setAlpha(42);
    // The dialog is a child of the window, so the ending must find and reject it while exec() runs
    // its own event loop.
    QDialog dialog(window.get());
    // With delay 0, the timer fires inside dialog.exec()'s loop. Using ending as the context drops
    // the call if ending is destroyed first.
    QTimer::singleShot(0, ending, [this] { ending->endBySignal(SIGINT); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // The end may finish after exec() returns, so the test waits up to 10 s for ended instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !endings.empty(); }, 10000));
    EXPECT_EQ(endings, std::vector<int>{SIGINT});
    EXPECT_EQ(stored(studio.defaultSettingsPath)->Alpha, 42);
}

TEST_F(WindowEndingTest, ASignalStopsARunningSeriesBetweenFramesThenSaves) {
    std::atomic<int> framesDrawn = 0;
    writeSeries = [this, &framesDrawn](const core::Settings&, std::string_view, const core::RenderForOutput&,
                                       const core::SeriesHooks& hooks, int) {
        core::SeriesReport report;
        for (int n = 1; n <= 50 && !hooks.stopRequested(); ++n) {
            ++framesDrawn;
            if (n == 2) {
                // The signal reaches the window's thread while this frame is written.
                QMetaObject::invokeMethod(ending, [this] { ending->endBySignal(SIGTERM); }, Qt::QueuedConnection);
                for (int wait = 0; wait < 2000 && !hooks.stopRequested(); ++wait)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // drainEvents is optional in the hooks, so it is called only when set.
            if (hooks.drainEvents) hooks.drainEvents();
        }
        return report;
    };
    openEnding();
    // A range of up to 50 frames leaves plenty after frame 2. As the keys test notes, size 8 keeps
    // every label whole, so Create starts without a question.
    studio.settings.RangeStop = 50;
    studio.settings.FontSize = 8;
    setAlpha(42);
    control<QPushButton>("CreateButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !endings.empty(); }, 20000));
    // Exactly 2 frames shows the series stopped between frames, not after running to the end.
    EXPECT_EQ(framesDrawn, 2);
    EXPECT_EQ(endings, std::vector<int>{SIGTERM});
    EXPECT_EQ(stored(studio.defaultSettingsPath)->Alpha, 42);
}

// A session's request must save but must neither hide the window nor emit ended.
TEST_F(WindowEndingTest, ASessionsRequestSavesAndTheWindowStays) {
    openEnding();
    setAlpha(42);
    ending->saveForSession();
    ASSERT_TRUE(stored(studio.defaultSettingsPath));
    EXPECT_EQ(stored(studio.defaultSettingsPath)->Alpha, 42);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(endings.empty());
}

// --- the recovery file --------------------------------------------------------------

TEST_F(WindowEndingTest, AChangeReachesTheRecoveryFileSoonAfter) {
    openEnding();
    // The recovery file is written only after a change, never merely on opening.
    EXPECT_FALSE(fs::exists(recovery->path())) << "nothing is written before a change";
    // Clicking the HUD box sets Hud to 1. The wait polls until the delayed write has put that
    // value in the recovery file.
    control<QAbstractButton>("HudCheckBox")->click();
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            const std::optional<core::Settings> kept = stored(recovery->path().string());
            return kept && kept->Hud == 1;
        },
        10000));
    // The change went only to the recovery file, so the default settings file must still be
    // absent.
    EXPECT_FALSE(fs::exists(studio.defaultSettingsPath)) << "the settings file is written only at the end";
    EXPECT_TRUE(window->close());
    // A successful close removes the recovery file.
    EXPECT_FALSE(fs::exists(recovery->path()));
}

struct OfferCase {
    const char* label;
    // Indexes into the offered choices: 0 Discard, 1 Restore. With no answers left, the default
    // applies.
    std::vector<std::size_t> answers;
    // When true, the settings file is saved after the recovery file is backdated 5 s, so the
    // settings file is the newer one.
    bool settingsNewer;
    bool asked;
    std::int64_t alpha;  // the look's afterwards
};

class RecoveryOfferTable : public WindowEndingTest, public testing::WithParamInterface<OfferCase> {};

// Uses open() rather than openEnding(), so the only LookRecovery is the one built below over the
// same state folder the keeper wrote into.
TEST_P(RecoveryOfferTable, OffersALookKeptByAWindowThatEndedWithoutClosing) {
    const OfferCase& c = GetParam();
    open(64, 36);
    const fs::path state = stateFolder() / "stampello";
    fs::path kept;
    {
        // The keeper is scoped so it is gone before the offer. The file it wrote must outlive it,
        // since the check at the end expects the offer to remove it.
        io::RecoveryKeeper crashed(state, studio.defaultSettingsPath, 77);
        core::Settings look = studio.settings;
        look.Alpha = 42;
        ASSERT_FALSE(crashed.Write(look));
        kept = crashed.path();
    }
    if (c.settingsNewer) {
        // Backdating by 5 s and then saving makes the settings file newer even on coarse file
        // clocks. The recovery file is then stale: it is removed without a question, and Alpha
        // stays 255.
        fs::last_write_time(kept, fs::last_write_time(kept) - std::chrono::seconds(5));
        ASSERT_TRUE(io::SaveSettings(studio.defaultSettingsPath, studio.settings));
    }
    messages.choices.assign(c.answers.begin(), c.answers.end());
    // No delay argument is given, since this recovery only offers and writes nothing here.
    ui::LookRecovery offering(*window, studio, messages, state, 4242);
    offering.offerRestore();

    ASSERT_EQ(messages.questions.size(), c.asked ? 1u : 0u);
    if (c.asked) {
        // The question text must be exactly what core::RecoveryQuestion builds for the default
        // settings path.
        EXPECT_EQ(messages.questions[0].question, core::RecoveryQuestion(studio.defaultSettingsPath));
        EXPECT_EQ(messages.questions[0].choices, (std::vector<std::string>{"&Discard", "&Restore"}));
    }
    EXPECT_EQ(studio.settings.Alpha, c.alpha);
    // The slider must show the restored value too, not just the settings.
    EXPECT_EQ(control<QSlider>("AlphaSlider")->value(), c.alpha);
    EXPECT_FALSE(fs::exists(kept)) << "answered or stale, the file goes";
}

// With no answers, restore_is_the_default gets Restore and Alpha becomes 42. The discard case
// shows 255 is the value before any restore.
INSTANTIATE_TEST_SUITE_P(Table, RecoveryOfferTable,
                         testing::Values(OfferCase{"restore_is_the_default", {}, false, true, 42},
                                         OfferCase{"restore", {1}, false, true, 42},
                                         OfferCase{"discard", {0}, false, true, 255},
                                         OfferCase{"older_than_the_settings_file", {}, true, false, 255}),
                         [](const testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.label); });

}  // namespace
