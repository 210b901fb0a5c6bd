#include "core/series_course.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/output_format.h"
#include "core/output_names.h"

namespace core {
namespace {

std::string FolderOf(std::string_view outputBase) {
    const std::string folder = std::filesystem::path(outputBase).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string Reason(int error) { return std::generic_category().message(error); }

std::string Files(std::int64_t count) { return std::to_string(count) + (count == 1 ? " file" : " files"); }

std::string NothingToWriteMessage(const Settings& settings) {
    const std::string range = std::to_string(settings.RangeStart) + " to " + std::to_string(settings.RangeStop);
    if (!OutputFormatFor(settings.Format))
        return "Nothing to write: the format (number " + std::to_string(settings.Format) +
               ") has no writer. Choose one in the Format list.";
    // RangeStart > RangeStop + 1, without computing RangeStop + 1, which can overflow.
    if (settings.RangeStart > settings.RangeStop && settings.RangeStart - 1 != settings.RangeStop)
        return "Nothing to write: the range " + range + " is empty (its start may be at most one above its end).";
    return "Nothing to write: the range " + range + " holds no number from " + std::to_string(MinFileNumber) +
           " to " + std::to_string(MaxFileNumber) + ", and the last text \"" + settings.LastText +
           "\" cannot be part of a file name.";
}

// The files of `paths` that exist and that a series would replace, and the first of them.
struct ExistingFiles {
    std::int64_t count = 0;
    std::string first;
};

ExistingFiles FindExisting(const std::vector<std::string>& paths) {
    ExistingFiles existing;
    for (const std::string& path : paths) {
        std::error_code unknown;  // a name that cannot even be looked at is not counted
        const std::filesystem::file_status status = std::filesystem::symlink_status(path, unknown);
        if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) continue;
        if (existing.count++ == 0) existing.first = NameOf(path);
    }
    return existing;
}

std::string ReplaceQuestion(const ExistingFiles& existing, const std::string& folder) {
    if (existing.count == 1)
        return "1 file of this series already exists in " + folder + " (" + existing.first + "). Replace it?";
    return std::to_string(existing.count) + " files of this series already exist in " + folder +
           " (first: " + existing.first + "). Replace them?";
}

std::string FailureMessage(const SeriesReport& report, const std::vector<FileOutcome>& listed,
                           const std::string& folder) {
    std::string message;
    if (report.abortError != 0)
        message = "The disk is full (" + Reason(report.abortError) + "), so the series stopped.\n";
    else if (report.stopped)
        message = "The series was stopped.\n";
    message += Files(report.failed) + " could not be written to " + folder + " (" + std::to_string(report.written) +
               " written):\n";
    for (const FileOutcome& failure : listed) message += "\n" + NameOf(failure.path) + ": " + Reason(failure.error);
    const auto unlisted = report.failed - static_cast<std::int64_t>(listed.size());
    if (unlisted > 0) message += "\n… and " + std::to_string(unlisted) + " more.";
    return message;
}

std::string DoneLine(const SeriesReport& report, const std::string& folder) {
    return (report.stopped ? "Stopped: " : "") + Files(report.written) + " written to " + folder;
}

}  // namespace

SeriesReport WriteSeriesToFiles(const Settings& settings, std::string_view outputBase, const RenderForOutput& render,
                                const SeriesHooks& hooks, int encoderThreads) {
    return WriteSeries(settings, outputBase, render, hooks, encoderThreads);
}

SeriesCourse::SeriesCourse(UserMessages& messages, SeriesWriter writer)
    : messages_(messages), writer_(std::move(writer)) {}

void SeriesCourse::setProgressListener(std::function<void(const std::string&)> listener) {
    progressListener_ = std::move(listener);
}

bool SeriesCourse::Confirm(const Settings& settings, std::string_view outputBase) {
    const std::vector<std::string> paths = SeriesFilePaths(settings, outputBase);
    if (paths.empty()) {
        messages_.showError(NothingToWriteMessage(settings));
        return false;
    }
    const ExistingFiles existing = FindExisting(paths);
    return existing.count == 0 ||
           messages_.confirm(ReplaceQuestion(existing, FolderOf(outputBase)), "&Replace", "Cancel");
}

std::string SeriesCourse::Write(const Settings& settings, std::string_view outputBase, const RenderForOutput& render,
                                std::function<void()> drainEvents, int encoderThreads) {
    if (running_) return {};
    std::vector<FileOutcome> listed;
    SeriesHooks hooks;
    hooks.drainEvents = std::move(drainEvents);
    hooks.stopRequested = [this] { return stopRequested_; };
    hooks.progress = [this](std::int64_t frame, std::int64_t frames) {
        if (progressListener_)
            progressListener_("Writing " + std::to_string(frame) + " of " + std::to_string(frames));
    };
    hooks.fileDone = [&listed](const FileOutcome& outcome) {
        if (outcome.error != 0 && listed.size() < ListedFailures) listed.push_back(outcome);
    };

    running_ = true;
    stopRequested_ = false;
    const SeriesReport report = writer_(settings, outputBase, render, hooks, encoderThreads);
    running_ = false;

    const std::string folder = FolderOf(outputBase);
    if (report.failed > 0 || report.abortError != 0) {
        messages_.showError(FailureMessage(report, listed, folder));
        return {};
    }
    return DoneLine(report, folder);
}

void SeriesCourse::RequestStop() {
    if (running_) stopRequested_ = true;
}

}  // namespace core
