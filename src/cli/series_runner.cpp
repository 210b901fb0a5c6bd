#include "cli/series_runner.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/base_picture.h"
#include "core/batch_writer.h"
#include "core/frame_renderer.h"
#include "core/output_format.h"
#include "core/output_names.h"
#include "core/settings.h"
#include "io/base_picture_loader.h"
#include "io/settings_file.h"

namespace cli {
namespace {

// Lines for the user, and on a terminal one status line that is rewritten in place and
// erased before the next line.
class Messages {
public:
    Messages(std::ostream& out, bool live) : out_(out), live_(live) {}

    void Line(const std::string& text) {
        EraseStatus();
        out_ << text << '\n' << std::flush;
    }

    void Status(const std::string& text) {
        if (!live_) return;
        out_ << '\r' << text << kEraseToLineEnd << std::flush;
        statusShown_ = true;
    }

private:
    static constexpr std::string_view kEraseToLineEnd = "\x1b[K";

    void EraseStatus() {
        if (!statusShown_) return;
        out_ << '\r' << kEraseToLineEnd;
        statusShown_ = false;
    }

    std::ostream& out_;
    const bool live_;
    bool statusShown_ = false;
};

std::string SystemReason(int error) { return std::generic_category().message(error); }

std::string Count(std::int64_t n, const char* thing) {
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// Why a file named on the command line cannot be used: the system's reason when it has one.
std::string WhyUnreadable(const std::string& path, const char* otherwise) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) return SystemReason(error.value());
    if (!std::filesystem::is_regular_file(status)) return "not a file";
    return otherwise;
}

// The settings file the run reads: the one named, else the default one when it exists.
std::optional<std::string> SettingsFileOf(const SeriesRequest& request) {
    if (request.settingsFile) return request.settingsFile;
    std::error_code ignored;
    if (std::filesystem::exists(io::DefaultSettingsFile, ignored)) return std::string(io::DefaultSettingsFile);
    return std::nullopt;
}

// The settings the window would hold after start-up with a picture of width × height and
// the settings file, with the request's range and format over them. False when the
// settings file cannot be read.
bool SettingsFor(const SeriesRequest& request, const std::optional<std::string>& settingsFile, int width,
                 int height, core::Settings& settings) {
    settings = core::Settings();
    settings.xText = width / 2;
    settings.yText = height / 2;
    if (settingsFile && !io::LoadSettings(*settingsFile, settings)) return false;
    if (request.range) {
        settings.RangeStart = request.range->start;
        settings.RangeStop = request.range->stop;
    }
    if (request.format) settings.Format = *request.format;
    return true;
}

// Why these settings write no file for any picture; nothing when they write some.
std::optional<std::string> WhyNoFile(const core::Settings& settings) {
    if (!core::SeriesFilePaths(settings, "picture.").empty()) return std::nullopt;
    if (!core::OutputFormatFor(settings.Format)) {
        return "Format " + std::to_string(settings.Format) + " is not a picture format (0-4)";
    }
    return "RangeStart " + std::to_string(settings.RangeStart) + " and RangeStop " +
           std::to_string(settings.RangeStop) + " with LastText \"" + settings.LastText + "\" give no file";
}

// The picture's OutputBase, moved into outputDir when there is one: the same names there.
std::string OutputBaseFor(const std::string& picturePath, const std::optional<std::string>& outputDir) {
    const std::string base = core::OutputBase(picturePath);
    if (!outputDir) return base;
    const std::size_t slash = base.rfind('/');
    const std::string name = slash == std::string::npos ? base : base.substr(slash + 1);
    return outputDir->ends_with('/') ? *outputDir + name : *outputDir + "/" + name;
}

// One spelling per file, so that two paths to one file compare equal.
std::string SameFileKey(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

class SeriesRun {
public:
    SeriesRun(const SeriesRequest& request, std::optional<std::string> settingsFile, Messages& messages,
              const RunOptions& options)
        : request_(request), settingsFile_(std::move(settingsFile)), messages_(messages), options_(options) {}

    // Writes the series of the index-th picture; true when every one of its files was written.
    bool WritePicture(std::size_t index) {
        const std::string& path = request_.pictures[index];
        const std::string place =
            std::string("[") + std::to_string(index + 1) + "/" + std::to_string(request_.pictures.size()) + "] ";
        const std::string tag = place + path + ": ";
        core::BasePicture picture;
        const io::PictureLoad load = io::LoadBasePictureFile(picture, path);
        if (load.result != io::PictureLoad::Result::Loaded) {
            messages_.Line(place + io::PictureLoadFailureText(load));
            return false;
        }
        core::Settings settings;
        if (!SettingsFor(request_, settingsFile_, picture.width(), picture.height(), settings)) {
            messages_.Line(tag + "not written: the settings file " + *settingsFile_ + " can no longer be read");
            return false;
        }
        const std::string outputBase = OutputBaseFor(path, request_.outputDir);
        const std::vector<std::string> files = core::SeriesFilePaths(settings, outputBase);
        if (const std::optional<std::string> reason = WhyNotToWrite(files)) {
            messages_.Line(tag + "skipped (counted as failed): " + *reason);
            return false;
        }

        core::FrameRenderer renderer(settings, picture);
        renderer.setDpi(CommandLineDpi);
        const core::RenderForOutput render = [&renderer](const std::optional<std::string>& text,
                                                         bool raw) -> const gfx::Image& {
            renderer.RenderFrame(text, raw, /*forOutput*/ true);
            return renderer.mainCanvas();
        };
        core::SeriesHooks hooks;
        hooks.stopRequested = options_.stopRequested;
        hooks.progress = [&](std::int64_t frame, std::int64_t frames) {
            messages_.Status(tag + std::to_string(frame) + "/" + std::to_string(frames));
        };
        hooks.fileDone = [&](const core::FileOutcome& outcome) {
            if (outcome.error == 0) {
                written_.insert(SameFileKey(outcome.path));
            } else {
                messages_.Line("  " + outcome.path + ": " + SystemReason(outcome.error));
            }
        };
        const core::SeriesReport report = core::WriteSeries(settings, outputBase, render, hooks,
                                                            core::EncoderThreadsForThisMachine());

        const auto planned = static_cast<std::int64_t>(files.size());
        const bool whole = report.written == planned && report.failed == 0 && !report.stopped && report.abortError == 0;
        std::string summary = tag + (whole ? Count(report.written, "file") + " written"
                                           : std::to_string(report.written) + " of " + Count(planned, "file") + " written");
        if (report.failed != 0) summary += ", " + std::to_string(report.failed) + " failed";
        if (report.abortError != 0) {
            summary += "; stopped: " + SystemReason(report.abortError);
        } else if (report.stopped) {
            summary += "; interrupted";
        }
        messages_.Line(summary);
        return whole;
    }

private:
    // Why the picture's files must not be written; nothing when they may.
    std::optional<std::string> WhyNotToWrite(const std::vector<std::string>& files) const {
        for (const std::string& file : files) {
            if (written_.contains(SameFileKey(file))) {
                return file + " was written earlier in this run, for another picture of the same name";
            }
        }
        if (request_.force) return std::nullopt;
        std::int64_t existing = 0;
        const std::string* first = nullptr;
        for (const std::string& file : files) {
            std::error_code ignored;
            if (!std::filesystem::exists(std::filesystem::symlink_status(file, ignored))) continue;
            ++existing;
            if (first == nullptr) first = &file;
        }
        if (existing == 0) return std::nullopt;
        return std::to_string(existing) + " of its " + Count(static_cast<std::int64_t>(files.size()), "file") +
               " exist, such as " + *first + "; --force replaces them";
    }

    const SeriesRequest& request_;
    const std::optional<std::string> settingsFile_;
    Messages& messages_;
    const RunOptions& options_;
    std::set<std::string> written_;  // every file this run has written, by SameFileKey
};

}  // namespace

int RunSeries(const SeriesRequest& request, std::ostream& out, const RunOptions& options) {
    Messages messages(out, options.liveProgress);
    const std::optional<std::string> settingsFile = SettingsFileOf(request);

    // What would fail every picture alike is told once, before any picture is touched.
    core::Settings anyPicture;
    if (!SettingsFor(request, settingsFile, 0, 0, anyPicture)) {
        messages.Line("stampello: cannot read the settings file " + *settingsFile + ": " +
                      WhyUnreadable(*settingsFile, "too large or unreadable"));
        return ExitFailure;
    }
    if (const std::optional<std::string> reason = WhyNoFile(anyPicture)) {
        messages.Line("stampello: nothing to write: " + *reason);
        return ExitFailure;
    }
    if (request.outputDir) {
        std::error_code error;
        const bool folder = std::filesystem::is_directory(*request.outputDir, error);
        if (!folder) {
            messages.Line("stampello: cannot write into " + *request.outputDir + ": " +
                          (error ? SystemReason(error.value()) : std::string("not a folder")));
            return ExitFailure;
        }
    }

    SeriesRun run(request, settingsFile, messages, options);
    const auto stopRequested = [&options] { return options.stopRequested && options.stopRequested(); };
    std::size_t failed = 0;
    std::size_t started = 0;
    for (; started < request.pictures.size() && !stopRequested(); ++started) {
        if (!run.WritePicture(started)) ++failed;
    }
    const std::size_t total = request.pictures.size();
    if (started < total) {
        messages.Line("stampello: interrupted; " + Count(static_cast<std::int64_t>(total - started), "picture") +
                      " not started");
        return ExitFailure;
    }
    if (failed != 0) {
        messages.Line("stampello: " + std::to_string(failed) + " of " + Count(static_cast<std::int64_t>(total), "picture") +
                      " failed");
        return ExitFailure;
    }
    return ExitSuccess;
}

}  // namespace cli
