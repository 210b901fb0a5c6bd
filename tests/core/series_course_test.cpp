/*
 * Tests drive SeriesCourse through its two steps, Confirm and then Write, and check the questions,
 * errors and end lines it produces through ScriptedMessages. Confirm looks at the settings,
 * leftover temporary files, label reports, size estimates, free space and files already in the
 * way, and returns a SeriesGo value from the scripted answers and choices. Write uses either the
 * built-in writer with GreyFrames or a stub writer given to the constructor that drives
 * SeriesHooks (fileDone, drainEvents, stopRequested, firstFile) by hand. Begin, Run and Finish let
 * the writing run on another thread while the owning thread asks it to stop and finishes it.
 * Consent to replace files, and the first file encoded by an estimate, carry only from one Confirm
 * to the next Write.
 */
#include "core/series/series_course.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/series/label_question.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

namespace core {
namespace {

// Wraps an errno value in the generic category, so its message() is the system's own text, such as
// "Permission denied" for EACCES, which the expected lines are built from.
std::error_code Errno(int error) { return {error, std::generic_category()}; }

using testing_support::ReadText;
using testing_support::ScriptedMessages;
using testing_support::TempFolder;

// Only the range bounds are set and everything else keeps its default; the default format
// evidently has a writer, since Range(1, 5) writes .png files.
Settings Range(std::int64_t start, std::int64_t stop) {
    Settings settings;
    settings.RangeStart = start;
    settings.RangeStop = stop;
    return settings;
}

// A plain grey frame for every call.
RenderForOutput GreyFrames() {
    // The one canvas is shared by every call, so every frame is identical and each PNG comes out
    // at the same 68 bytes, which the end lines rely on.
    auto canvas = std::make_shared<gfx::Image>(4, 2, 3);
    return [canvas](const std::optional<std::string>&, bool) -> const gfx::Image& { return *canvas; };
}

// A writer that only reports: the given outcomes one by one, then the given report.
SeriesWriter Reporting(std::vector<FileOutcome> outcomes, SeriesReport report) {
    // The stub ignores settings, base, render and the last argument, so a test sets the failures
    // and the report directly; each outcome goes through hooks.fileDone, in order, before the
    // report is returned.
    return [outcomes, report](const Settings&, std::string_view, const RenderForOutput&, const SeriesHooks& hooks, int) {
        for (const FileOutcome& outcome : outcomes) hooks.fileDone(outcome);
        return report;
    };
}

// Each test gets a fresh folder and fresh scripted messages; base() puts the series in that folder
// with the prefix "ep.", giving names like ep.00001.png and ep.End.png.
class SeriesCourseTest : public ::testing::Test {
protected:
    std::string base() const { return folder / "ep."; }

    TempFolder folder;
    ScriptedMessages messages;
};

struct NothingCase {
    const char* label;
    Settings settings;
    const char* message;
};

// Every case must fail inside Confirm without asking anything. The texts pin down the rules: a
// start may be one above the end, which leaves only the last file; the int64 extremes print
// without overflowing; and a range of 6 to 5 whose last text "a/b" cannot be a file name leaves
// nothing to write.
TEST_F(SeriesCourseTest, SettingsThatWriteNothingSaySoAndAskNothing) {
    Settings badFormat = Range(1, 50);
    badFormat.Format = 7;
    Settings lastOnly = Range(6, 5);
    lastOnly.LastText = "a/b";
    const NothingCase cases[] = {
        {"format", badFormat, "Nothing to write: the format (number 7) has no writer. Choose one in the Format list."},
        {"range", Range(7, 5), "Nothing to write: the range 7 to 5 is empty (its start may be at most one above its end)."},
        {"range across all of int64", Range(std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()),
         "Nothing to write: the range 9223372036854775807 to -9223372036854775808 is empty (its start may be at most "
         "one above its end)."},
        {"last text only, not a name", lastOnly,
         "Nothing to write: the range 6 to 5 holds no number from 0 to 99999, and the last text \"a/b\" cannot be "
         "part of a file name."},
    };
    for (const NothingCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Errors are cleared on each pass, so each case expects exactly its own message; questions
        // are checked once, for all the cases together.
        messages.errors.clear();
        SeriesCourse course(messages);
        EXPECT_EQ(course.Confirm(c.settings, base()), SeriesGo::Cancel);
        EXPECT_EQ(messages.errors, std::vector<std::string>{c.message});
    }
    EXPECT_TRUE(messages.questions.empty());
}

// A series the user declines to write still clears what a killed series left beside it.
TEST_F(SeriesCourseTest, ADeclinedSeriesStillClearsLeftoversOfAKilledOne) {
    SeriesCourse course(messages);
    folder.Write("ep.End.png", "old");
    const std::string leftover = folder.Write(".~stampello-00c0ffee00c0ffee", "half a picture");
    // The leftover's time is set an hour back. Confirm then removes it even though no answer is
    // scripted, so the one question, about ep.End.png, is declined.
    std::filesystem::last_write_time(leftover, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(course.Confirm(Range(1, 5), base()), SeriesGo::Cancel);
    EXPECT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"ep.End.png"});
}

// The steps build up: an empty folder asks nothing, a directory under a series name counts as
// nothing in the way, and a real file is asked about. With no answer scripted, the answer is no.
TEST_F(SeriesCourseTest, ExistingFilesAreReplacedOnlyWhenTheUserSaysSo) {
    SeriesCourse course(messages);
    const Settings settings = Range(1, 5);
    EXPECT_EQ(course.Confirm(settings, base()), SeriesGo::Write) << "nothing in the way: no question";
    EXPECT_TRUE(messages.questions.empty());

    // A folder under a series name cannot be replaced: it is not asked about.
    std::filesystem::create_directory(folder / "ep.00001.png");
    EXPECT_EQ(course.Confirm(settings, base()), SeriesGo::Write);
    EXPECT_TRUE(messages.questions.empty());

    folder.Write("ep.End.png", "old");
    EXPECT_EQ(course.Confirm(settings, base()), SeriesGo::Cancel);
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].question,
              "1 file of this series already exists in " + folder.path().string() + " (ep.End.png). Replace it?");
    EXPECT_EQ(messages.questions[0].accept, "&Replace");
    EXPECT_EQ(messages.questions[0].cancel, "Cancel");

    folder.Write("ep.00004.png", "old");
    // The link itself exists although its target does not, and it still counts as a file in the
    // way. It is the one named first, ahead of ep.00004.png and ep.End.png.
    std::filesystem::create_symlink(folder / "elsewhere.png", folder / "ep.00003.png");  // dangling
    messages.answers = {true};
    EXPECT_EQ(course.Confirm(settings, base()), SeriesGo::Write);
    EXPECT_EQ(messages.questions.back().question, "3 files of this series already exist in " + folder.path().string() +
                                                      " (first: ep.00003.png). Replace them?");
    EXPECT_TRUE(messages.errors.empty());
}

// "Replace" covers the files asked about; one that another program writes under a name
// of the series while it runs is kept, and the end line says so.
TEST_F(SeriesCourseTest, ReplaceCoversTheFilesAskedAboutAndKeepsWhatAppearsMeanwhile) {
    SeriesCourse course(messages);
    const Settings settings = Range(1, 3);
    folder.Write("ep.00001.png", "old");
    messages.answers = {true};
    ASSERT_EQ(course.Confirm(settings, base()), SeriesGo::Write);
    bool written = false;
    // Passed as Write's per-frame callback. std::exchange makes it write ep.00003.png only on its
    // first call, before the series reaches that number, so the course meets a file it never asked
    // about and keeps it.
    const auto anotherProgram = [&] {
        if (!std::exchange(written, true)) folder.Write("ep.00003.png", "theirs");
    };

    const std::string line = course.Write(settings, base(), GreyFrames(), anotherProgram, 0).line;

    EXPECT_NE(ReadText(folder / "ep.00001.png"), "old");
    EXPECT_EQ(ReadText(folder / "ep.00003.png"), "theirs");
    EXPECT_EQ(line, "3 files written to " + folder.path().string() +
                        "; the largest file is 68 bytes. ep.00003.png appeared while the series was written and was "
                        "kept, not replaced.");
    EXPECT_TRUE(messages.errors.empty());

    // The consent is used up: a second series replaces nothing without asking again.
    const std::string again = course.Write(settings, base(), GreyFrames(), {}, 0).line;
    // No Confirm came before this Write, so the earlier consent is gone. All four names (00001 to
    // 00003 and End) now exist and are kept, so nothing is written.
    EXPECT_EQ(again, "0 files written to " + folder.path().string() + ". 4 files appeared while the series was written and were kept, not replaced (first: ep.00001.png).");
}

TEST_F(SeriesCourseTest, ProgressCountsTheFramesAndTheLineTellsWhatWasWritten) {
    SeriesCourse course(messages);
    std::vector<std::string> progress;
    course.setProgressListener([&progress](const std::string& text) { progress.push_back(text); });

    const std::string line = course.Write(Range(1, 2), base(), GreyFrames(), {}, 0).line;

    // Range 1 to 2 gives three frames: numbers 1 and 2, then the last file, which is why progress
    // counts out of 3.
    EXPECT_EQ(progress, (std::vector<std::string>{"Writing 1 of 3", "Writing 2 of 3", "Writing 3 of 3"}));
    // The 4 × 2 grey frame is a 68-byte PNG.
    const std::string largest = "; the largest file is 68 bytes";
    EXPECT_EQ(line, "3 files written to " + folder.path().string() + largest);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"ep.00001.png", "ep.00002.png", "ep.End.png"}));
    EXPECT_TRUE(messages.errors.empty());
    EXPECT_FALSE(course.running());

    // The start is one above the stop, so only the last file is written.
    Settings lastOnly = Range(3, 2);
    EXPECT_EQ(course.Write(lastOnly, folder / "last.", GreyFrames(), {}, 0).line,
              "1 file written to " + folder.path().string() + largest);
}

TEST_F(SeriesCourseTest, StopEndsTheSeriesAtTheNextFrameWithoutTheLastFile) {
    SeriesCourse course(messages);
    int frames = 0;
    course.setProgressListener([&frames](const std::string&) { ++frames; });
    // A stop asked while nothing runs must not carry over; otherwise this series would end at
    // once.
    course.RequestStop();  // no series runs yet: forgotten

    std::vector<bool> runningSeen;
    // running() is true inside each callback. The stop asked during the third callback leaves
    // three numbered files, no End file and a "Stopped:" line.
    const std::string line = course.Write(Range(1, 50), base(), GreyFrames(), [&] {
        runningSeen.push_back(course.running());
        if (frames == 3) course.RequestStop();
    }, 0).line;

    const std::string largest = "; the largest file is 68 bytes";
    EXPECT_EQ(line, "Stopped: 3 files written to " + folder.path().string() + largest);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"ep.00001.png", "ep.00002.png", "ep.00003.png"}));
    EXPECT_EQ(runningSeen, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(course.running());

    // The next series starts afresh.
    EXPECT_EQ(course.Write(Range(1, 1), folder / "next.", GreyFrames(), {}, 0).line,
              "2 files written to " + folder.path().string() + largest);
}

TEST_F(SeriesCourseTest, ASecondSeriesCannotStartInsideTheFirst) {
    int writes = 0;
    SeriesCourse* outer = nullptr;
    // The stub calls Write on the same course while it is still writing. The empty line shows the
    // nested call was refused, and writes stays at 1. outer is set after construction because the
    // lambda captures it by reference.
    SeriesCourse course(messages, [&](const Settings&, std::string_view, const RenderForOutput& render,
                                      const SeriesHooks& hooks, int) {
        ++writes;
        hooks.drainEvents();
        EXPECT_EQ(outer->Write(Range(1, 1), "/nowhere/ep.", render, {}, 0).line, "");
        // From the failure tests the fields read as files written, files failed, whether the
        // series was stopped, and the abort error.
        return SeriesReport{1, 0, false, {}};
    });
    outer = &course;
    EXPECT_EQ(course.Write(Range(1, 1), base(), GreyFrames(), [] {}, 0).line, "1 file written to " + folder.path().string());
    EXPECT_EQ(writes, 1);
}

// The file the last Confirm's estimate encoded goes to the next series, and to no other.
TEST_F(SeriesCourseTest, TheEstimatesFirstFileGoesToTheNextSeriesOnly) {
    std::vector<const EncodedFrameFile*> handed;
    SeriesCourse course(messages, [&handed](const Settings&, std::string_view, const RenderForOutput&,
                                            const SeriesHooks& hooks, int) {
        handed.push_back(hooks.firstFile.get());
        return SeriesReport{1, 0, false, {}};
    });
    const auto encoded = std::make_shared<const EncodedFrameFile>();
    const auto estimate = [&encoded] {
        SeriesEstimate size{1, 10, 10};
        size.firstFile = encoded;
        return size;
    };
    ASSERT_EQ(course.Confirm(Range(1, 1), base(), {}, estimate), SeriesGo::Write);
    static_cast<void>(course.Write(Range(1, 1), base(), GreyFrames(), {}, 0));
    static_cast<void>(course.Write(Range(1, 1), base(), GreyFrames(), {}, 0));
    ASSERT_EQ(course.Confirm(Range(1, 1), base(), {}, estimate), SeriesGo::Write);
    ASSERT_EQ(course.Confirm(Range(1, 1), base()), SeriesGo::Write);  // no estimate this time
    static_cast<void>(course.Write(Range(1, 1), base(), GreyFrames(), {}, 0));
    // Only the first Write after a Confirm with an estimate gets its file. The second Write gets
    // none, and a Confirm without an estimate drops the earlier one, so the third Write gets none
    // either.
    EXPECT_EQ(handed, (std::vector<const EncodedFrameFile*>{encoded.get(), nullptr, nullptr}));
}

TEST_F(SeriesCourseTest, AWriterThatThrowsLeavesNoSeriesRunning) {
    bool throwNow = true;
    SeriesCourse course(messages, [&throwNow](const Settings&, std::string_view, const RenderForOutput&,
                                              const SeriesHooks&, int) -> SeriesReport {
        if (throwNow) throw std::bad_alloc();
        return SeriesReport{1, 0, false, {}};
    });
    EXPECT_THROW(static_cast<void>(course.Write(Range(1, 1), base(), GreyFrames(), {}, 0)), std::bad_alloc);
    // The course is no longer marked as running after the throw, so the next Write is not refused
    // as a nested series.
    EXPECT_FALSE(course.running());

    throwNow = false;
    EXPECT_EQ(course.Write(Range(1, 1), base(), GreyFrames(), {}, 0).line, "1 file written to " + folder.path().string());
}

// The window writes on a thread of its own: the owning thread asks to stop and finishes.
TEST_F(SeriesCourseTest, AStopFromTheOwningThreadEndsASeriesWrittenOnAnother) {
    std::atomic<int> frames = 0;
    SeriesCourse course(messages, [&frames](const Settings&, std::string_view, const RenderForOutput&,
                                            const SeriesHooks& hooks, int) {
        while (!hooks.stopRequested()) {
            ++frames;
            hooks.drainEvents();
        }
        return SeriesReport{0, 0, true, {}};
    });
    // Begin claims the course and refuses a second claim until Finish. The loop below spins until
    // the writer has gone round three times, so the stop lands while Run is busy.
    ASSERT_TRUE(course.Begin());
    EXPECT_FALSE(course.Begin()) << "one series at a time";
    SeriesReport report;
    std::thread writing([&] { report = course.Run(Range(1, 50), base(), GreyFrames(), [] {}, 0); });
    while (frames < 3) std::this_thread::yield();
    course.RequestStop();
    writing.join();
    // Run leaves the course running; only Finish, called with the report on the owning thread,
    // builds the line and releases it.
    EXPECT_TRUE(course.running()) << "until the owning thread has finished it";
    EXPECT_EQ(course.Finish(report, Range(1, 50), base()).line, "Stopped: 0 files written to " + folder.path().string());
    EXPECT_FALSE(course.running());
    EXPECT_TRUE(messages.errors.empty());

    // A writer that threw on its thread is said on the owning one.
    ASSERT_TRUE(course.Begin());
    // The exception_ptr overload reports the exception as an error message and releases the
    // course.
    course.Finish(std::make_exception_ptr(std::bad_alloc()));
    EXPECT_FALSE(course.running());
    EXPECT_EQ(messages.errors, std::vector<std::string>{"The series stopped: Cannot allocate memory."});
}

TEST_F(SeriesCourseTest, FailuresAreListedWithTheSystemsReasonTheFirstFiveByName) {
    const std::string at = folder.path().string();
    std::vector<FileOutcome> outcomes = {{base() + "00001.png", {}}, {base() + "00002.png", Errno(EISDIR)}};
    for (int n = 3; n <= 8; ++n) outcomes.push_back({base() + "0000" + std::to_string(n) + ".png", Errno(EACCES)});
    // One success, one EISDIR and six EACCES give this report: 1 written, 7 failed.
    SeriesCourse course(messages, Reporting(outcomes, {1, 7, false, {}}));

    // A folder that refuses files offers another; the user closes the message.
    const SeriesEnd end = course.Write(Range(1, 8), base(), GreyFrames(), {}, 0);
    // EACCES counts as a refused folder, so the failures come as a question offering another
    // folder. With no choice scripted the last choice, Close, is taken, so anotherFolder is false
    // and no error is shown. Only the first five failures are named; the other two are counted.
    EXPECT_EQ(end.line, "");
    EXPECT_FALSE(end.anotherFolder);
    EXPECT_TRUE(messages.errors.empty());
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].choices, (std::vector<std::string>{AnotherFolderChoice, "Close"}));
    EXPECT_EQ(messages.questions[0].question, "7 files could not be written to " + at + " (1 written):\n"
                                  "\nep.00002.png: Is a directory"
                                  "\nep.00003.png: Permission denied"
                                  "\nep.00004.png: Permission denied"
                                  "\nep.00005.png: Permission denied"
                                  "\nep.00006.png: Permission denied"
                                  "\n… and 2 more.");
}

// A name holding an escape sequence is shown escaped in the window's words too.
TEST_F(SeriesCourseTest, NamesWithControlCharactersAreShownEscaped) {
    const std::string at = folder.path().string();
    // The name carries a raw escape byte; the message shows it as \x1b and names the file without
    // its folder. EISDIR is not a refusal, so this is a plain error rather than a question.
    SeriesCourse course(messages, Reporting({{at + "/ep\x1b[2J.00001.png", Errno(EISDIR)}}, {0, 1, false, {}}));
    EXPECT_EQ(course.Write(Range(1, 1), base(), GreyFrames(), {}, 0).line, "");
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(messages.errors[0], "1 file could not be written to " + at + " (0 written):\n\nep\\x1b[2J.00001.png: Is a directory");
}

TEST_F(SeriesCourseTest, AFullDiskOrAStopIsSaidBeforeTheFailures) {
    const std::string at = folder.path().string();
    struct Case {
        const char* label;
        SeriesReport report;
        const char* headline;
    };
    for (const Case& c : {Case{"disk full", {12, 1, false, Errno(ENOSPC)}, "The disk is full (No space left on device), so the series stopped.\n"},
                          Case{"quota", {12, 1, false, Errno(EDQUOT)}, "The disk is full (Disk quota exceeded), so the series stopped.\n"},
                          Case{"stopped", {12, 1, true, {}}, "The series was stopped.\n"}}) {
        SCOPED_TRACE(c.label);
        messages.errors.clear();
        messages.questions.clear();
        // The failing file carries the report's abort error when there is one, and otherwise
        // EISDIR.
        const std::error_code error = c.report.abortError ? c.report.abortError : Errno(EISDIR);
        SeriesCourse course(messages, Reporting({{base() + "00013.png", error}}, c.report));
        EXPECT_EQ(course.Write(Range(1, 50), base(), GreyFrames(), {}, 0).line, "");
        // A full disk offers another folder; a folder in the way of one file does not.
        const bool offered = static_cast<bool>(c.report.abortError);
        ASSERT_EQ(messages.questions.size(), offered ? 1u : 0u);
        ASSERT_EQ(messages.errors.size(), offered ? 0u : 1u);
        EXPECT_EQ(offered ? messages.questions[0].question : messages.errors[0], std::string(c.headline) + "1 file could not be written to " + at +
                                          " (12 written):\n\nep.00013.png: " +
                                          error.message());
    }
}

TEST_F(SeriesCourseTest, ALastTextWithoutAFileIsSaidAtTheEnd) {
    SeriesCourse course(messages);
    Settings settings = Range(1, 2);
    // "00002" is the number-2 file's own name, so no separate last file is written: 2 files, and
    // the end line says why.
    settings.LastText = "00002";
    EXPECT_EQ(course.Write(settings, base(), GreyFrames(), {}, 0).line,
              "2 files written to " + folder.path().string() +
                  "; the largest file is 68 bytes. No file for the last text \"00002\": that name belongs to the file of "
                  "number 2 of this series.");
}

// Labels an edge cuts are asked about as labels that draw nothing are: write anyway (the
// end line repeats it), move the label inside where one move makes every label whole, or
// cancel, the default.
TEST_F(SeriesCourseTest, CutLabelsAreAskedAboutAndTheEndLineRepeatsThem) {
    LabelReport cut;
    cut.firstCut = CutLabel{"EP 01", Edge::Right};
    cut.cut = 25;
    const Settings settings = Range(1, 24);
    SeriesCourse course(messages, Reporting({}, SeriesReport{25, 0, false, {}}));
    // With no choice scripted, the last choice, Cancel, is taken.
    EXPECT_EQ(course.Confirm(settings, base(), cut), SeriesGo::Cancel);
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].question,
              "25 labels of this series are cut by an edge, the first, \"EP 01\", at the right edge. Write them "
              "anyway?");
    EXPECT_EQ(messages.questions[0].choices, (std::vector<std::string>{WriteAnywayChoice, CancelChoice}));

    // A place where every label is whole adds the middle Move It Inside choice; picking it, index
    // 1, returns MoveInside.
    cut.wholeAt = AnchorPoint{600, 180};
    messages.questions.clear();
    messages.choices = {1};
    EXPECT_EQ(course.Confirm(settings, base(), cut), SeriesGo::MoveInside);
    EXPECT_EQ(messages.questions[0].choices,
              (std::vector<std::string>{WriteAnywayChoice, MoveInsideChoice, CancelChoice}));
    EXPECT_NE(messages.questions[0].question.find("\"Move It Inside\" puts the anchor at 600, 180"), std::string::npos);

    messages.choices = {0};
    EXPECT_EQ(course.Confirm(settings, base(), cut), SeriesGo::Write);
    // The stub reports 25 written files; the 25 cut labels from the last Confirm are repeated in
    // the end line.
    EXPECT_EQ(course.Write(settings, base(), GreyFrames(), {}, 0).line,
              "25 files written to " + folder.path().string() + ". 25 labels are cut by an edge.");
    // Whole labels, asked nothing, end without the sentence.
    messages.questions.clear();
    // An empty LabelReport asks nothing and clears the earlier cut count, so the next end line has
    // no sentence about labels.
    EXPECT_EQ(course.Confirm(settings, base(), {}), SeriesGo::Write);
    EXPECT_TRUE(messages.questions.empty());
    EXPECT_EQ(course.Write(settings, base(), GreyFrames(), {}, 0).line, "25 files written to " + folder.path().string());
}

// Labels that would draw nothing are asked about first (not writing is the default);
// then a long series; then files in the way, with another folder as a third choice.
TEST_F(SeriesCourseTest, QuestionsBeforeASeriesAndTheirAnswers) {
    LabelReport outside;
    outside.unlabelled = 51;
    outside.whyUnlabelled = "the label lies outside the picture (anchor at 1650, 900; picture 640 × 360)";
    const Settings settings = Range(1, 50);
    {
        SeriesCourse course(messages);
        EXPECT_EQ(course.Confirm(settings, base(), outside), SeriesGo::Cancel);
        ASSERT_EQ(messages.questions.size(), 1u);
        EXPECT_EQ(messages.questions[0].question,
                  "51 frames of this series would carry no label: the label lies outside the picture (anchor at 1650, "
                  "900; picture 640 × 360). Write them anyway?");
        EXPECT_EQ(messages.questions[0].cancel, "Cancel");
        messages.answers = {true};
        EXPECT_EQ(course.Confirm(settings, base(), outside), SeriesGo::Write);
    }
    messages.questions.clear();
    {
        SeriesCourse course(messages);
        int estimates = 0;
        // Range 0 to 99998 holds 99,999 numbers plus the last file, 100,000 in all, matching the
        // estimate. The counter shows the estimate is called on each Confirm.
        const auto huge = [&estimates] {
            ++estimates;
            return SeriesEstimate{100000, 270000000};
        };
        EXPECT_EQ(course.Confirm(Range(0, 99998), base(), {}, huge), SeriesGo::Cancel);
        ASSERT_EQ(messages.questions.size(), 1u);
        EXPECT_EQ(messages.questions[0].question, "This series writes 100,000 files, about 270 MB. Write them?");
        messages.answers = {true};
        EXPECT_EQ(course.Confirm(Range(0, 99998), base(), {}, huge), SeriesGo::Write);
        EXPECT_EQ(estimates, 2);
        // A series larger than the free space writes nothing and offers another folder.
        messages.questions.clear();
        messages.choices = {0};
        // An int64-max estimate, which reads as 9.2 EB, is more than any free space, so Confirm
        // offers another folder, and choice 0 picks it.
        const auto endless = [] { return SeriesEstimate{51, std::numeric_limits<std::int64_t>::max()}; };
        EXPECT_EQ(course.Confirm(settings, base(), {}, endless), SeriesGo::AnotherFolder);
        ASSERT_EQ(messages.questions.size(), 1u);
        EXPECT_EQ(messages.questions[0].question.rfind("The series needs about 9.2 EB, but only ", 0), 0u);
        EXPECT_EQ(messages.questions[0].choices, (std::vector<std::string>{AnotherFolderChoice, "Cancel"}));
    }
    messages.questions.clear();
    {
        folder.Write("ep.00001.png", "old");
        SeriesCourse course(messages);
        messages.choices = {1};
        // Choice 1 among Replace, another folder and Cancel returns AnotherFolder. The next
        // Confirm has no scripted choice left and falls back to Cancel.
        EXPECT_EQ(course.Confirm(settings, base()), SeriesGo::AnotherFolder);
        ASSERT_EQ(messages.questions.size(), 1u);
        EXPECT_EQ(messages.questions[0].choices, (std::vector<std::string>{"&Replace", AnotherFolderChoice, "Cancel"}));
        EXPECT_EQ(course.Confirm(settings, base()), SeriesGo::Cancel) << "Escape takes the last choice";
    }
}

TEST_F(SeriesCourseTest, AFolderThatRefusesOffersAnother) {
    // Errors that refuse the whole folder (permission, read-only, no space, quota) offer another
    // folder; having no error, or an error tied to one name, does not.
    for (const int error : {EACCES, EPERM, EROFS, ENOSPC, EDQUOT}) EXPECT_TRUE(FolderRefused(Errno(error))) << error;
    EXPECT_FALSE(FolderRefused({})) << "no error";
    for (const int error : {EISDIR, EEXIST, EINVAL, ENAMETOOLONG}) EXPECT_FALSE(FolderRefused(Errno(error))) << error;
    SeriesCourse course(messages, Reporting({{base() + "00001.png", Errno(EROFS)}}, {0, 1, false, {}}));
    messages.choices = {0};
    const SeriesEnd end = course.Write(Range(1, 1), base(), GreyFrames(), {}, 0);
    // An EROFS failure with choice 0 ends with anotherFolder set and an empty line.
    EXPECT_TRUE(end.anotherFolder);
    EXPECT_EQ(end.line, "");
}

}  // namespace
}  // namespace core
