/*
 * Drives one series from the questions asked before it to the message shown after it. Confirm runs
 * its checks in order and leaves mayReplace_ and estimatedFirstFile_ behind. Begin moves these
 * into replacing_ and firstFile_ and resets what the writing thread gathers. Run builds the hooks
 * the writer calls for each frame and file, filling listed_, kept_, largest_ and folderRefused_.
 * Finish turns the report and those fields into a failure message or the done line, and Write
 * chains the three steps on one thread.
 */
#include "core/series/series_course.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "base/result.h"
#include "core/series/exception_reason.h"
#include "core/series/label_question.h"
#include "core/series/output_format.h"
#include "core/series/series_plan.h"
#include "core/series/thumbnail_limit.h"
#include "core/words/message_words.h"
#include "core/words/printable_name.h"
#include "publish/refusal.h"

namespace core {
namespace {

// A bare name has an empty parent, so "clip" gives "." while "/clips/ep" gives "/clips".
std::string FolderPathOf(std::string_view outputBase) {
    const std::string folder = std::filesystem::path(outputBase).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The folder and the names as messages show them (printable_name.h).
std::string FolderOf(std::string_view outputBase) { return ShownName(FolderPathOf(outputBase)); }

std::string NameOf(const std::string& path) { return ShownName(std::filesystem::path(path).filename().string()); }

// The window adds where the format is chosen; the reason is the command line's too.
std::string NothingToWriteMessage(const Settings& settings, const std::string& reason) {
    std::string message = "Nothing to write: " + reason + ".";
    // The hint is added only when the format number has no writer.
    if (!OutputFormatFor(settings.Format)) message += " Choose one in the Format list.";
    return message;
}

std::string ReplaceQuestion(const ExistingFiles& existing, const std::string& folder) {
    const std::string first = NameOf(existing.first);
    if (existing.count == 1)
        return "1 file of this series already exists in " + folder + " (" + first + "). Replace it?";
    return std::to_string(existing.count) + " files of this series already exist in " + folder + " (first: " + first +
           "). Replace them?";
}

std::string FailureMessage(const SeriesReport& report, const std::vector<FileOutcome>& listed,
                           const std::string& folder) {
    // The stop or full-disk sentence, when there is one, comes before the count of failures.
    std::string message = SeriesEndSentence(report);
    if (!message.empty()) message += "\n";
    message += CountOf(report.failed, "file") + " could not be written to " + folder + " (" +
               std::to_string(report.written) + " written):\n";
    for (const FileOutcome& failure : listed) {
        message += '\n';
        message += NameOf(failure.path) + ": " + SystemReason(failure.error);
    }
    // fileDone stops listing at ListedFailures, so the rest are only counted: 7 failed with 5
    // listed adds "… and 2 more.".
    const auto unlisted = report.failed - static_cast<std::int64_t>(listed.size());
    if (unlisted > 0) message += "\n… and " + std::to_string(unlisted) + " more.";
    return message;
}

// A file refused because it appeared meanwhile is reported as kept rather than as a failure.
bool WasKept(const FileOutcome& outcome) { return outcome.error == publish::Refusal::AppearedMeanwhile; }

// Files another program wrote under the series' names while it ran, kept without consent.
std::string KeptSentence(const std::vector<std::string>& kept) {
    if (kept.size() == 1) return NameOf(kept.front()) + " appeared while the series was written and was kept, not replaced.";
    return CountOf(static_cast<std::int64_t>(kept.size()), "file") +
           " appeared while the series was written and were kept, not replaced (first: " + NameOf(kept.front()) + ").";
}

std::string DoneLine(const SeriesReport& report, const std::string& folder, std::int64_t largest,
                     const Settings& settings, const std::vector<std::string>& kept) {
    std::string line = (report.stopped ? "Stopped: " : "") + CountOf(report.written, "file") + " written to " + folder;
    if (largest > 0) line += "; " + LargestFileWords(largest);
    // A stopped series says nothing of the last text, since a stop skips that file anyway.
    if (const std::optional<std::string> skipped = WhyLastTextIsNotWritten(settings); skipped && !report.stopped)
        line += ". " + *skipped + ".";
    if (!kept.empty()) line += ". " + KeptSentence(kept);
    return line;
}

}  // namespace

std::string SeriesEndSentence(const SeriesReport& report) {
    // A full disk is named first when the report is also marked stopped.
    if (report.abortError)
        return "The disk is full (" + SystemReason(report.abortError) + "), so the series stopped.";
    if (report.stopped) return "The series was stopped.";
    return {};
}

SeriesReport WriteSeriesToFiles(const Settings& settings, std::string_view outputBase, const RenderForOutput& render,
                                const SeriesHooks& hooks, int encoderThreads) {
    return WriteSeries(settings, outputBase, render, hooks, encoderThreads);
}

SeriesCourse::SeriesCourse(UserMessages& messages, SeriesWriter writer)
    : messages_(messages), writer_(std::move(writer)) {}

void SeriesCourse::setProgressListener(std::function<void(const std::string&)> listener) {
    progressListener_ = std::move(listener);
}

bool FolderRefused(const std::error_code& error) {
    for (const int refusal : {EACCES, EPERM, EROFS, ENOSPC, EDQUOT})
        if (error == base::ErrnoCode(refusal)) return true;
    return false;
}

SeriesGo SeriesCourse::Confirm(const Settings& settings, std::string_view outputBase, const LabelReport& labels,
                               const std::function<SeriesEstimate()>& estimate) {
    // Answers left by an earlier Confirm are dropped first, so a Cancel here leaves no consent or
    // estimate for the next Write.
    mayReplace_.clear();
    estimatedFirstFile_.reset();
    if (const std::optional<std::string> reason = WhyNothingToWrite(settings)) {
        messages_.showError(NothingToWriteMessage(settings, *reason));
        return SeriesGo::Cancel;
    }
    // Runs once something is to be written, before any question can cancel.
    RemoveSeriesLeftovers(outputBase);
    labelsWrittenAnyway_.clear();
    if (!labels.whole()) {
        const std::vector<std::string> choices = LabelChoices(labels);
        const std::size_t choice = messages_.choose(LabelQuestion(labels), choices);
        // Only choice 0 writes anyway; MoveInsideChoice moves the label, and any other index,
        // including one past the choices, cancels.
        if (choice < choices.size() && choices[choice] == MoveInsideChoice) return SeriesGo::MoveInside;
        if (choice != 0) return SeriesGo::Cancel;
        labelsWrittenAnyway_ = LabelsWrittenAnywaySentence(labels);
    }
    const std::string folder = FolderOf(outputBase);
    if (estimate) {
        SeriesEstimate size = estimate();
        // The estimated first file is kept even if a later question cancels; the next Confirm
        // clears it.
        estimatedFirstFile_ = std::move(size.firstFile);
        // The many-files question comes before the free-space check, so answering Cancel skips
        // that check.
        if (size.files > FilesAskedAbout && !messages_.confirm(ManyFilesQuestion(size), "&Write", "Cancel"))
            return SeriesGo::Cancel;
        if (const std::optional<std::string> why = WhySeriesDoesNotFit(size, FolderPathOf(outputBase))) {
            // Index 0 is AnotherFolderChoice; any other answer cancels.
            const bool elsewhere = messages_.choose(*why + " Nothing was written.", {AnotherFolderChoice, "Cancel"}) == 0;
            return elsewhere ? SeriesGo::AnotherFolder : SeriesGo::Cancel;
        }
        const ThumbnailLimitAnswer limit = AskAboutThumbnailLimit(messages_, size, settings.Format);
        if (!limit.write) return SeriesGo::Cancel;
        if (limit.format) {
            formatChosen_ = *limit.format;
            return SeriesGo::ChangeFormat;
        }
    }
    const std::vector<std::string> paths = SeriesFilePaths(settings, outputBase);
    const ExistingFiles existing = ExistingSeriesFiles(paths);
    // With no file in the way, Write is answered without a question.
    if (existing.count == 0) return SeriesGo::Write;
    switch (messages_.choose(ReplaceQuestion(existing, folder), {"&Replace", AnotherFolderChoice, "Cancel"})) {
        case 0:
            // The consent covers the files the question was about, and no file that
            // appears later.
            for (const std::string& path : paths)
                if (ExistingSeriesFiles({path}).count != 0) mayReplace_.insert(path);
            return SeriesGo::Write;
        case 1: return SeriesGo::AnotherFolder;
        default: return SeriesGo::Cancel;
    }
}

SeriesEnd SeriesCourse::Write(const Settings& settings, std::string_view outputBase, const RenderForOutput& render,
                              std::function<void()> drainEvents, int encoderThreads) {
    // A Write while a series runs returns an empty SeriesEnd and leaves that series alone.
    if (!Begin()) return {};
    SeriesReport report;
    try {
        report = Run(settings, outputBase, render, std::move(drainEvents), encoderThreads);
    } catch (...) {
        // running_ is reset so a later Write can start; the exception itself goes on unchanged.
        running_ = false;
        throw;
    }
    return Finish(report, settings, outputBase);
}

bool SeriesCourse::Begin() {
    if (running_) return false;
    running_ = true;
    stopRequested_ = false;
    listed_.clear();
    kept_.clear();
    folderRefused_ = false;
    largest_ = 0;
    // Consent and the estimated first file are moved out, so they serve this series only and the
    // next one needs a new Confirm.
    replacing_ = std::exchange(mayReplace_, {});
    firstFile_ = std::exchange(estimatedFirstFile_, nullptr);
    return true;
}

SeriesReport SeriesCourse::Run(const Settings& settings, std::string_view outputBase, const RenderForOutput& render,
                               std::function<void()> betweenFrames, int encoderThreads) {
    SeriesHooks hooks;
    hooks.drainEvents = std::move(betweenFrames);
    hooks.stopRequested = [this] { return stopRequested_.load(); };
    // The writer gets both a callback and the flag itself; both read stopRequested_, which
    // RequestStop sets from the owning thread.
    hooks.stopFlag = &stopRequested_;
    hooks.progress = [this](std::int64_t frame, std::int64_t frames) {
        if (progressListener_)
            progressListener_("Writing " + std::to_string(frame) + " of " + std::to_string(frames));
    };
    // A written file only raises largest_, and a size that cannot be read is ignored. A failed
    // file may be kept or refused by its folder, and it is listed while fewer than ListedFailures
    // are.
    hooks.fileDone = [this](const FileOutcome& outcome) {
        if (!outcome.error) {
            std::error_code unknown;
            const std::uintmax_t size = std::filesystem::file_size(outcome.path, unknown);
            if (!unknown) largest_ = std::max(largest_, static_cast<std::int64_t>(size));
            return;
        }
        if (WasKept(outcome)) kept_.push_back(outcome.path);
        folderRefused_ = folderRefused_ || FolderRefused(outcome.error);
        if (listed_.size() < ListedFailures) listed_.push_back(outcome);
    };
    hooks.mayReplace = [this](const std::string& path) { return replacing_.contains(path); };
    // Moved into the hooks, so a first file from the estimate is offered to one Run at most.
    hooks.firstFile = std::exchange(firstFile_, nullptr);
    return writer_(settings, outputBase, render, hooks, encoderThreads);
}

SeriesEnd SeriesCourse::Finish(const SeriesReport& report, const Settings& settings, std::string_view outputBase) {
    running_ = false;
    const std::string folder = FolderOf(outputBase);
    // Kept files count among the report's failures but do not call for a message: 2 failed with 2
    // kept gives the done line, while 3 failed with 2 kept gives the failure message.
    if (report.failed > static_cast<std::int64_t>(kept_.size()) || report.abortError) {
        const std::string failure = FailureMessage(report, listed_, folder);
        // Another folder is offered only when some file's error or the abort error was a folder
        // refusal; otherwise the message is shown alone.
        if (!folderRefused_ && !FolderRefused(report.abortError)) {
            messages_.showError(failure);
            return {};
        }
        // Index 0 of these choices is AnotherFolderChoice.
        return {{}, messages_.choose(failure, {AnotherFolderChoice, "Close"}) == 0};
    }
    std::string line = DoneLine(report, folder, largest_, settings, kept_);
    // A line ending in the kept sentence already has its period; the plain count does not.
    if (!labelsWrittenAnyway_.empty()) line += (line.ends_with('.') ? " " : ". ") + labelsWrittenAnyway_;
    return {line, false};
}

void SeriesCourse::Finish(std::exception_ptr thrown) {
    // Clears running_ as the other Finish does, so a RequestStop made while the message shows does
    // nothing.
    running_ = false;
    messages_.showError("The series stopped: " + SystemReason(ReasonOfException(thrown)) + ".");
}

void SeriesCourse::RequestStop() {
    // Only raises the flag; the writer reads it through the hooks before its next frame.
    if (running_) stopRequested_ = true;
}

}  // namespace core
