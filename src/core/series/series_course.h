#pragma once
// The course of one series as the user lives it: what is said before it starts (nothing to
// write, files that would be replaced), how far it has come, the request to stop, and what
// is said at its end (how many files were written where, which failed and why). The window
// only shows what this class reports and forwards the user's "Stop"; every text the user
// reads about a series is made here.
//
// Where a folder refuses the series (no permission, a read-only file system, no space),
// the user is offered another folder: in the question about files in the way, at a series
// that would not fit, and in the message about files that failed. The caller asks for
// the folder and starts again with the same names there.
//
// The course belongs to one thread, the one that shows messages (the window's). The writing
// itself may run on another thread (Begin, Run, Finish); RequestStop and running() stay on
// the owning thread, which may call them while the other thread writes.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/look/settings.h"
#include "core/series/batch_writer.h"
#include "core/series/label_check.h"
#include "core/series/series_size.h"
#include "core/words/user_messages.h"

namespace core {

// What writes a series: WriteSeries, or a stand-in of the same shape in tests.
using SeriesWriter = std::function<SeriesReport(const Settings& settings, std::string_view outputBase,
                                                const RenderForOutput& render, const SeriesHooks& hooks,
                                                int encoderThreads)>;

// WriteSeries, writing files the usual way.
[[nodiscard]] SeriesReport WriteSeriesToFiles(const Settings& settings, std::string_view outputBase, const RenderForOutput& render,
                                const SeriesHooks& hooks, int encoderThreads);

// How a series that did not run to its end ended, as one sentence: "The disk is full (No
// space left on device), so the series stopped." or "The series was stopped."; empty
// when it ran to its end.
std::string SeriesEndSentence(const SeriesReport& report);

// How many failed files a failure message names one by one; the rest are counted.
inline constexpr std::size_t ListedFailures = 5;

// The button that offers another folder.
inline constexpr char AnotherFolderChoice[] = "Write to Another Folder…";

// Whether a file that failed with this error failed because of its folder (EACCES, EPERM,
// EROFS, ENOSPC, EDQUOT), so that another folder could take it.
bool FolderRefused(const std::error_code& error);

// What the user decided before a series.
// MoveInside: the user chose to move the label's anchor to LabelReport::wholeAt first.
// ChangeFormat: write in the Format formatChosen() tells instead, asked again with it.
enum class SeriesGo { Write, Cancel, AnotherFolder, MoveInside, ChangeFormat };

// How a series ended, for the window.
struct SeriesEnd {
    // The short line near the button when it went well ("51 files written to /clips; the
    // largest file is 2.7 MB"), with a sentence when the LastText file got none; else empty.
    std::string line;
    // The user chose AnotherFolderChoice in the failure message.
    bool anotherFolder = false;
};

class SeriesCourse {
public:
    // `messages` is not owned and must outlive the course.
    explicit SeriesCourse(UserMessages& messages, SeriesWriter writer = WriteSeriesToFiles);

    // Told "Writing 12 of 51" before each frame is drawn. May be empty.
    void setProgressListener(std::function<void(const std::string&)> listener);

    // Whether the series of `settings` under `outputBase` (names in output_names.h) may be
    // written, in this order:
    // - Cancel, after saying why (WhyNothingToWrite), when the settings write no file;
    // - when `labels` finds frames that would carry no label or labels an edge cuts, asks
    //   whether to write them anyway (label_question.h): MoveInside when the user chooses
    //   to move the label inside, Cancel unless the user chooses to write; a series written
    //   anyway ends with a line that repeats it;
    // - with an `estimate` (called at most once): a series of more than FilesAskedAbout
    //   files asks first (ManyFilesQuestion); one larger than the folder's free space is
    //   not written (WhySeriesDoesNotFit), offering another folder; files that pass the
    //   thumbnail limit ask whether to write them in a smaller format
    //   (AskAboutThumbnailLimit): ChangeFormat when one was chosen, Cancel on Cancel; the
    //   next Write writes the first file the estimate encoded, when its frame comes out
    //   the same;
    // - when files of the series' names exist (ExistingSeriesFiles), asks once whether to
    //   replace them, or to write to another folder. "Replace" lets the next Write
    //   replace those files, and no other: a file that appears under a name of the series
    //   after the question is kept.
    // What killed series left in the folder (RemoveSeriesLeftovers) is removed once there
    // is something to write, whatever the answers.
    // Else Write, without a word.
    SeriesGo Confirm(const Settings& settings, std::string_view outputBase, const LabelReport& labels = {},
                     const std::function<SeriesEstimate()>& estimate = {});

    // Writes the series with the writer, `drainEvents` between frames, until it ends or
    // RequestStop is called: Begin, Run and Finish on one thread. When the writer throws,
    // the exception goes on to the caller and the series no longer runs. A call while a
    // series runs does nothing.
    SeriesEnd Write(const Settings& settings, std::string_view outputBase, const RenderForOutput& render,
                    std::function<void()> drainEvents, int encoderThreads);

    // Write in three parts, for a series written on another thread than the owning one.
    // Begin, on the owning thread, marks the series as running; false (and nothing may
    // follow) while one runs already.
    [[nodiscard]] bool Begin();
    // On the writing thread, after Begin: writes the series with the writer, `betweenFrames`
    // after each frame (where the writer calls drainEvents), until it ends or RequestStop is
    // called. The progress listener is called on this thread. Exceptions of the writer go on
    // to the caller, who hands them to Finish.
    SeriesReport Run(const Settings& settings, std::string_view outputBase, const RenderForOutput& render,
                     std::function<void()> betweenFrames, int encoderThreads);
    // On the owning thread, once Run has returned (`report`) or thrown (`thrown`, not null):
    // ends the series. When files failed or a full disk ended the series, says so in one
    // message naming the first ListedFailures files with the system's reason, offering
    // another folder where the folder refused a file (FolderRefused); when Run threw, says
    // why the series stopped. Returns the line for near the button when it went well ("51
    // files written to /clips; the largest file is 2.7 MB", "Stopped: 12 files written to
    // /clips; …"). Files that appeared under the series' names while it ran are kept and
    // named in that line, not in a message, when nothing else failed.
    SeriesEnd Finish(const SeriesReport& report, const Settings& settings, std::string_view outputBase);
    void Finish(std::exception_ptr thrown);

    // Ends the running series before its next frame; the LastText file is not written.
    // Does nothing when no series runs.
    void RequestStop();

    bool running() const { return running_; }
    // The Format the last Confirm answered ChangeFormat with.
    std::int64_t formatChosen() const { return formatChosen_; }

private:
    UserMessages& messages_;
    SeriesWriter writer_;
    std::function<void(const std::string&)> progressListener_;
    bool running_ = false;
    std::atomic<bool> stopRequested_ = false;
    std::int64_t formatChosen_ = 0;
    // What the writing thread learns of the files, read by Finish once it is done.
    std::vector<FileOutcome> listed_;
    std::vector<std::string> kept_;  // files that appeared under the series' names meanwhile
    bool folderRefused_ = false;
    std::int64_t largest_ = 0;
    // What the end line repeats of labels the user chose to write anyway.
    std::string labelsWrittenAnyway_;
    std::set<std::string> mayReplace_;  // the files the last Confirm was allowed to replace
    std::set<std::string> replacing_;   // those of the running series
    // The first file the last Confirm's estimate encoded, and the running series' one.
    std::shared_ptr<const EncodedFrameFile> estimatedFirstFile_;
    std::shared_ptr<const EncodedFrameFile> firstFile_;
};

}  // namespace core
