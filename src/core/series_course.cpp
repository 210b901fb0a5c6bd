/*
 * Leads one series from question to finished message. Confirm checks in turn that something is
 * written, warns of unlabelled frames, asks about many files and free space, then about files it
 * would replace, and records in mayReplace_ the files consented to. Write hands that consent,
 * once, to the injected writer_ through SeriesHooks, collects per-file outcomes, and turns the
 * SeriesReport into an error, a choice of another folder, or a done line. running_ and
 * stopRequested_ are shared with RequestStop, which acts only while writer_ runs.
 */
#include "core/series_course.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "base/result.h"
#include "core/message_words.h"
#include "core/output_format.h"
#include "core/printable_name.h"
#include "core/series_plan.h"
#include "publish/refusal.h"

namespace core {
namespace {

// An output base with no folder part, such as "x", has an empty parent, so the current folder "."
// is meant.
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
    if (!OutputFormatFor(settings.Format)) message += " Choose one in the Format list.";
    return message;
}

// One file reads "1 file … (a.png). Replace it?"; three read "3 files … (first: a.png). Replace
// them?".
std::string ReplaceQuestion(const ExistingFiles& existing, const std::string& folder) {
    const std::string first = NameOf(existing.first);
    if (existing.count == 1)
        return "1 file of this series already exists in " + folder + " (" + first + "). Replace it?";
    return std::to_string(existing.count) + " files of this series already exist in " + folder + " (first: " + first +
           "). Replace them?";
}

// Lists only the failures Write kept, at most ListedFailures; with 12 failed and 10 listed, the
// message ends "… and 2 more."
std::string FailureMessage(const SeriesReport& report, const std::vector<FileOutcome>& listed,
                           const std::string& folder) {
    std::string message = SeriesEndSentence(report);
    if (!message.empty()) message += "\n";
    message += CountOf(report.failed, "file") + " could not be written to " + folder + " (" +
               std::to_string(report.written) + " written):\n";
    for (const FileOutcome& failure : listed) {
        message += '\n';
        message += NameOf(failure.path) + ": " + SystemReason(failure.error);
    }
    const auto unlisted = report.failed - static_cast<std::int64_t>(listed.size());
    if (unlisted > 0) message += "\n… and " + std::to_string(unlisted) + " more.";
    return message;
}

// A file that turned up under a series name during the run is refused with AppearedMeanwhile;
// Write counts it as kept, not as a failure.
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
    // The note on the LastText frame is left out when the series was stopped.
    if (const std::optional<std::string> skipped = WhyLastTextIsNotWritten(settings); skipped && !report.stopped)
        line += ". " + *skipped + ".";
    if (!kept.empty()) line += ". " + KeptSentence(kept);
    return line;
}

// Marks a series as running for as long as it lives, also when the writer throws.
class RunningFlag {
public:
    explicit RunningFlag(bool& running) : running_(running) { running_ = true; }
    ~RunningFlag() { running_ = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& running_;
};

}  // namespace

std::string SeriesEndSentence(const SeriesReport& report) {
    // A disk-level abort is named ahead of a plain stop; with neither, the sentence is empty and
    // FailureMessage starts directly with the count.
    if (report.abortError)
        return "The disk is full (" + SystemReason(report.abortError) + "), so the series stopped.";
    if (report.stopped) return "The series was stopped.";
    return {};
}

// Passes straight to WriteSeries and takes the same arguments that Write hands to writer_.
SeriesReport WriteSeriesToFiles(const Settings& settings, std::string_view outputBase, const RenderForOutput& render,
                                const SeriesHooks& hooks, int encoderThreads) {
    return WriteSeries(settings, outputBase, render, hooks, encoderThreads);
}

SeriesCourse::SeriesCourse(UserMessages& messages, SeriesWriter writer)
    : messages_(messages), writer_(std::move(writer)) {}

void SeriesCourse::setProgressListener(std::function<void(const std::string&)> listener) {
    progressListener_ = std::move(listener);
}

// These are the errors by which a folder refuses files: no permission, read-only, no space or over
// quota. Only these make Write offer another folder.
bool FolderRefused(const std::error_code& error) {
    for (const int refusal : {EACCES, EPERM, EROFS, ENOSPC, EDQUOT})
        if (error == base::ErrnoCode(refusal)) return true;
    return false;
}

SeriesGo SeriesCourse::Confirm(const Settings& settings, std::string_view outputBase, const LabelReport& labels,
                               const std::function<SeriesEstimate()>& estimate) {
    // Cleared first, so consent from an earlier Confirm never carries over, even when this call
    // returns Cancel early.
    mayReplace_.clear();
    if (const std::optional<std::string> reason = WhyNothingToWrite(settings)) {
        messages_.showError(NothingToWriteMessage(settings, *reason));
        return SeriesGo::Cancel;
    }
    RemoveSeriesLeftovers(outputBase);
    if (labels.unlabelled > 0 &&
        !messages_.confirm(NoLabelSentence(labels) + " Write them anyway?", "&Write Anyway", "Cancel"))
        return SeriesGo::Cancel;
    const std::string folder = FolderOf(outputBase);
    // An empty estimate function skips both size questions; the file count is asked about before
    // free space is checked.
    if (estimate) {
        const SeriesEstimate size = estimate();
        if (size.files > FilesAskedAbout && !messages_.confirm(ManyFilesQuestion(size), "&Write", "Cancel"))
            return SeriesGo::Cancel;
        if (const std::optional<std::string> why = WhySeriesDoesNotFit(size, FolderPathOf(outputBase))) {
            const bool elsewhere = messages_.choose(*why + " Nothing was written.", {AnotherFolderChoice, "Cancel"}) == 0;
            return elsewhere ? SeriesGo::AnotherFolder : SeriesGo::Cancel;
        }
    }
    const std::vector<std::string> paths = SeriesFilePaths(settings, outputBase);
    const ExistingFiles existing = ExistingSeriesFiles(paths);
    if (existing.count == 0) return SeriesGo::Write;
    switch (messages_.choose(ReplaceQuestion(existing, folder), {"&Replace", AnotherFolderChoice, "Cancel"})) {
        // Each path is looked at again on its own, so every existing file, not just
        // existing.first, enters mayReplace_.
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
    // A Write reached while writer_ is still running returns an empty SeriesEnd and writes
    // nothing.
    if (running_) return {};
    std::vector<FileOutcome> listed;
    std::vector<std::string> kept;
    bool folderRefused = false;
    std::int64_t largest = 0;
    SeriesHooks hooks;
    hooks.drainEvents = std::move(drainEvents);
    hooks.stopRequested = [this] { return stopRequested_; };
    hooks.progress = [this](std::int64_t frame, std::int64_t frames) {
        if (progressListener_)
            progressListener_("Writing " + std::to_string(frame) + " of " + std::to_string(frames));
    };
    // Sizes each written file to find the largest, skipping files whose size cannot be read. A
    // failure is noted as kept, checked for a folder refusal, and listed while fewer than
    // ListedFailures are.
    hooks.fileDone = [&](const FileOutcome& outcome) {
        if (!outcome.error) {
            std::error_code unknown;
            const std::uintmax_t size = std::filesystem::file_size(outcome.path, unknown);
            if (!unknown) largest = std::max(largest, static_cast<std::int64_t>(size));
            return;
        }
        if (WasKept(outcome)) kept.push_back(outcome.path);
        folderRefused = folderRefused || FolderRefused(outcome.error);
        if (listed.size() < ListedFailures) listed.push_back(outcome);
    };
    // Moves the consent out and empties the member, so it serves this one run only.
    const std::set<std::string> mayReplace = std::exchange(mayReplace_, {});
    hooks.mayReplace = [&mayReplace](const std::string& path) { return mayReplace.contains(path); };

    stopRequested_ = false;
    // The flag lives only inside the lambda, so running_ is false again before any message below
    // is shown.
    const SeriesReport report = [&] {
        const RunningFlag runningFlag(running_);
        return writer_(settings, outputBase, render, hooks, encoderThreads);
    }();

    const std::string folder = FolderOf(outputBase);
    // Kept files are counted in failed but are not failures: failed 2 with 2 kept gives the done
    // line, while failed 3 with 2 kept gives the failure message. An abort error always leads to
    // the failure message.
    if (report.failed > static_cast<std::int64_t>(kept.size()) || report.abortError) {
        const std::string failure = FailureMessage(report, listed, folder);
        // Without a folder refusal the failure is only shown. With one, the second member is true
        // when the user picks another folder.
        if (!folderRefused && !FolderRefused(report.abortError)) {
            messages_.showError(failure);
            return {};
        }
        return {{}, messages_.choose(failure, {AnotherFolderChoice, "Close"}) == 0};
    }
    return {DoneLine(report, folder, largest, settings, kept), false};
}

void SeriesCourse::RequestStop() {
    // A request outside a run is ignored, and Write resets the flag before each run anyway.
    if (running_) stopRequested_ = true;
}

}  // namespace core
