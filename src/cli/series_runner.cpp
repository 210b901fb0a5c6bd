#include "cli/series_runner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/environment.h"
#include "base/result.h"
#include "core/look/look_design.h"
#include "core/look/look_scale.h"
#include "core/look/settings.h"
#include "core/render/base_picture.h"
#include "core/render/frame_renderer.h"
#include "core/series/batch_writer.h"
#include "core/series/label_check.h"
#include "core/series/output_names.h"
#include "core/series/output_render.h"
#include "core/series/output_size.h"
#include "core/series/series_course.h"
#include "core/series/series_plan.h"
#include "core/series/series_size.h"
#include "core/series/thumbnail_limit.h"
#include "core/words/message_words.h"
#include "core/words/printable_name.h"
#include "io/base_picture_loader.h"
#include "io/settings_file.h"
#include "io/settings_location.h"
#include "io/settings_report.h"

namespace cli {
namespace {

// Lines for the user, and on a terminal one status line that is rewritten in place and
// erased before the next line. Texts hold names of files, and a name may hold anything:
// each text is shown through PrintableName, so no name can drive the terminal.
class Messages {
public:
    Messages(std::ostream& out, bool live) : out_(out), live_(live) {}
    ~Messages() { Flush(); }
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;

    // Shown at once, with the lines held before it.
    void Line(const std::string& text) {
        Hold(text);
        Flush();
    }

    // A line told in no time, about a picture that is not read: held, so that a long run
    // of them costs one write per block instead of one per line, until the next Line,
    // a status or the end. Held lines show in their order.
    void QuickLine(const std::string& text) {
        Hold(text);
        if (held_.size() >= kHoldBytes) Flush();
    }

    void Status(const std::string& text) {
        if (!live_) return;
        Flush();
        out_ << '\r' << core::PrintableName(text) << kEraseToLineEnd << std::flush;
        statusShown_ = true;
    }

private:
    static constexpr std::string_view kEraseToLineEnd = "\x1b[K";
    static constexpr std::size_t kHoldBytes = 64 * 1024;

    void Hold(const std::string& text) {
        if (statusShown_) {
            held_ += '\r';
            held_ += kEraseToLineEnd;
            statusShown_ = false;
        }
        held_ += core::PrintableName(text);
        held_ += '\n';
    }

    void Flush() {
        if (held_.empty()) return;
        out_ << held_ << std::flush;
        held_.clear();
    }

    std::ostream& out_;
    const bool live_;
    bool statusShown_ = false;
    std::string held_;
};

// The settings file the run reads: the one named, else the default one when it exists
// (the configuration folder's with --desktop).
std::optional<std::string> SettingsFileOf(const SeriesRequest& request) {
    if (request.settingsFile) return request.settingsFile;
    const std::string defaultFile = io::DefaultSettingsPath(
        request.desktopSettings ? io::SettingsPlace::UserConfig : io::SettingsPlace::WorkingFolder, {},
        base::ProcessEnvironment);
    std::error_code ignored;
    if (std::filesystem::exists(defaultFile, ignored)) return defaultFile;
    return std::nullopt;
}

// The settings the window would hold after start-up with a picture of width × height and
// the settings file, with the request's range and format over them; or the reason the
// settings file cannot be read.
base::Result<core::Settings> SettingsFor(const SeriesRequest& request, const std::optional<std::string>& settingsFile,
                                         int width, int height) {
    core::Settings settings;
    settings.xText = width / 2;
    settings.yText = height / 2;
    if (settingsFile) {
        if (const base::Result<void> loaded = io::LoadSettings(*settingsFile, settings); !loaded) return loaded.error();
    }
    if (request.range) {
        settings.RangeStart = request.range->start;
        settings.RangeStop = request.range->stop;
    }
    if (request.format) settings.Format = *request.format;
    if (request.outputSize) core::SetRequestedOutputSize(settings, request.outputSize);
    return settings;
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

// One spelling per output base: its folder as SameFileKey spells it, then the start of
// the names as it stands (the names grow from it, so it is not a path of its own).
std::string SameBaseKey(const std::string& outputBase) {
    const std::size_t slash = outputBase.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : outputBase.substr(0, slash + 1);
    const std::string start = slash == std::string::npos ? outputBase : outputBase.substr(slash + 1);
    return SameFileKey(folder + ".") + "/" + start;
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
        // Every picture of a run has the same range, format and LastText, so one whose
        // output base has been written already would write the same files. Told from
        // the names alone, before the picture is read: a long list of one picture costs
        // no decoding.
        const std::string outputBase = OutputBaseFor(path, request_.outputDir);
        const std::string& baseKey = BaseKeyOf(outputBase);
        if (const auto earlier = writtenBases_.find(baseKey); earlier != writtenBases_.end()) {
            messages_.QuickLine(tag + "skipped (counted as failed): " + earlier->second + WrittenEarlier);
            return false;
        }
        // The same picture again, after it failed or was skipped: it would fare the same.
        if (!triedSpellings_.insert(path).second || !triedPictures_.insert(SameFileKey(path)).second) {
            messages_.QuickLine(tag + "skipped (counted as failed): named earlier in this run");
            return false;
        }
        core::BasePicture picture;
        const io::PictureLoad load = io::LoadBasePictureFile(picture, path, options_.pictureReadWatch);
        if (load.result != io::PictureLoad::Result::Loaded) {
            messages_.Line(place + io::PictureLoadFailureText(load));
            return false;
        }
        base::Result<core::Settings> read = SettingsFor(request_, settingsFile_, picture.width(), picture.height());
        if (!read) {
            messages_.Line(tag + "not written: the settings file " + *settingsFile_ +
                           " can no longer be read: " + core::FileReason(read.error()));
            return false;
        }
        core::Settings settings = std::move(read).value();
        // The look is scaled from the size it was made on (the one asked for, else the one
        // the settings file records) to the frames' size, in one step.
        const core::PictureSize pictureSize{picture.width(), picture.height()};
        const std::optional<core::PictureSize> design =
            request_.designSize ? request_.designSize : core::DesignSizeOf(settings);
        const std::optional<core::PictureSize> output = core::RequestedOutputSize(settings);
        const core::PictureSize frameSize = output.value_or(pictureSize);
        const bool scaled = design && *design != frameSize;
        if (output) {
            if (const std::optional<std::string> why = core::WhyOutputSizeIsRefused(pictureSize, *output)) {
                messages_.Line(tag + "not written: " + *why);
                return false;
            }
            core::SizedSeries sized = core::SizedForOutput(picture.image, settings, design.value_or(pictureSize), *output);
            picture.image = std::move(sized.picture);
            ++picture.identity;
            settings = std::move(sized.look);
        } else if (scaled) {
            settings = core::ScaledLook(settings, *design, pictureSize);
        }
        const std::vector<std::string> files = core::SeriesFilePaths(settings, outputBase);
        core::RemoveSeriesLeftovers(outputBase);
        if (const std::optional<std::string> reason = WhyNotToWrite(files)) {
            messages_.Line(tag + "skipped (counted as failed): " + *reason);
            return false;
        }

        core::FrameRenderer renderer(settings, picture);
        renderer.setDpi(CommandLineDpi);
        const core::RenderForOutput render = core::RenderForOutputWith(renderer);
        const std::optional<core::SeriesEstimate> estimate =
            LabelsAndSpaceAllow(tag, settings, picture, renderer, render, outputBase);
        if (!estimate) return false;
        std::int64_t largest = 0;
        core::SeriesHooks hooks;
        hooks.firstFile = estimate->firstFile;
        hooks.stopRequested = options_.stopRequested;
        // Without --force, a file that appeared after the check above is kept all the same.
        if (request_.force) hooks.mayReplace = [](const std::string&) { return true; };
        hooks.progress = [&](std::int64_t frame, std::int64_t frames) {
            messages_.Status(tag + std::to_string(frame) + "/" + std::to_string(frames));
        };
        hooks.fileDone = [&](const core::FileOutcome& outcome) {
            if (!outcome.error) {
                written_.insert(SameFileKey(outcome.path));
                writtenBases_.emplace(baseKey, outcome.path);
                std::error_code unknown;
                const std::uintmax_t size = std::filesystem::file_size(outcome.path, unknown);
                if (!unknown) largest = std::max(largest, static_cast<std::int64_t>(size));
            } else {
                messages_.Line("  " + outcome.path + ": " + core::SystemReason(outcome.error));
            }
        };
        const core::SeriesReport report = core::WriteSeries(settings, outputBase, render, hooks,
                                                            core::EncoderThreadsForThisMachine());

        const auto planned = static_cast<std::int64_t>(files.size());
        const bool whole = report.written == planned && report.failed == 0 && !report.stopped && !report.abortError;
        std::string summary =
            tag + (whole ? core::CountOf(report.written, "file") + " written"
                         : std::to_string(report.written) + " of " + core::CountOf(planned, "file") + " written");
        if (report.failed != 0) summary += ", " + std::to_string(report.failed) + " failed";
        if (scaled)
            summary += " (the label scaled from " + std::to_string(design->width) + " × " +
                       std::to_string(design->height) + ")";
        if (output && *output != pictureSize)
            summary += " (frames of " + std::to_string(output->width) + " × " + std::to_string(output->height) + ")";
        if (largest > 0) summary += "; " + core::LargestFileWords(largest);
        if (const std::string end = core::SeriesEndSentence(report); !end.empty()) summary += ". " + end;
        if (const std::optional<std::string> skipped = core::WhyLastTextIsNotWritten(settings)) summary += ". " + *skipped;
        messages_.Line(summary);
        return whole;
    }

private:
    static constexpr char WrittenEarlier[] = " was written earlier in this run, for another picture of the same name";

    // SameBaseKey, asked of the system once per spelling: a list that names one picture
    // again and again costs a lookup for each copy.
    const std::string& BaseKeyOf(const std::string& outputBase) {
        auto known = baseKeys_.find(outputBase);
        if (known == baseKeys_.end()) known = baseKeys_.emplace(outputBase, SameBaseKey(outputBase)).first;
        return known->second;
    }

    // The series' estimate, when the picture's labels and the folder's free space let the
    // series be written; else nothing, having said why. Labels an edge cuts fail the
    // picture, or with --allow-cut are warned of.
    std::optional<core::SeriesEstimate> LabelsAndSpaceAllow(const std::string& tag, const core::Settings& settings,
                                                            const core::BasePicture& picture,
                                                            core::FrameRenderer& renderer,
                                                            const core::RenderForOutput& render,
                                                            const std::string& outputBase) {
        const core::LabelMeasure measure = [&renderer](std::string_view label) { return renderer.measureLabel(label); };
        const core::LabelReport labels = core::JudgeLabels(core::MeasureSeriesLabels(settings, measure), settings,
                                                            picture.width(), picture.height());
        if (labels.unlabelled > 0) {
            messages_.Line(tag + "not written: " + core::NoLabelSentence(labels));
            return std::nullopt;
        }
        if (labels.firstCut && !request_.allowCut) {
            messages_.Line(tag + "not written: " + core::CutLabelWords(labels) + " (" +
                           core::CountOf(labels.cut, "label") + " cut); --allow-cut writes it anyway");
            return std::nullopt;
        }
        if (labels.firstCut) messages_.Line(tag + "warning: " + core::CutLabelWords(labels) + ".");
        const std::string folder = std::filesystem::path(outputBase).parent_path().string();
        const core::SeriesEstimate estimate = core::EstimateSeries(settings, render);
        if (const std::optional<std::string> why = core::WhySeriesDoesNotFit(estimate, folder.empty() ? "." : folder)) {
            messages_.Line(tag + "not written: " + *why);
            return std::nullopt;
        }
        if (const std::optional<std::string> large = core::ThumbnailLimitSentence(estimate))
            messages_.Line(tag + "warning: " + *large + " " + core::ThumbnailLimitAdvice + ".");
        return estimate;
    }

    // Why the picture's files must not be written; nothing when they may.
    std::optional<std::string> WhyNotToWrite(const std::vector<std::string>& files) const {
        for (const std::string& file : files) {
            if (written_.contains(SameFileKey(file))) {
                return file + WrittenEarlier;
            }
        }
        if (request_.force) return std::nullopt;
        const core::ExistingFiles existing = core::ExistingSeriesFiles(files);
        if (existing.count == 0) return std::nullopt;
        return std::to_string(existing.count) + " of its " +
               core::CountOf(static_cast<std::int64_t>(files.size()), "file") + " exist, such as " + existing.first +
               "; --force replaces them";
    }

    const SeriesRequest& request_;
    const std::optional<std::string> settingsFile_;
    Messages& messages_;
    const RunOptions& options_;
    std::set<std::string> written_;  // every file this run has written, by SameFileKey
    // Each output base (SameBaseKey) under which this run has written a file, and the
    // first file written there.
    std::map<std::string, std::string> writtenBases_;
    std::set<std::string> triedPictures_;  // every picture this run has tried, by SameFileKey
    std::unordered_set<std::string> triedSpellings_;  // and as spelled, to skip SameFileKey
    std::unordered_map<std::string, std::string> baseKeys_;  // output base as spelled → SameBaseKey
};

}  // namespace

int RunSeries(const SeriesRequest& request, std::ostream& out, const RunOptions& options) {
    Messages messages(out, options.liveProgress);
    const std::optional<std::string> settingsFile = SettingsFileOf(request);

    // What would fail every picture alike is told once, before any picture is touched.
    const base::Result<core::Settings> anyPicture = SettingsFor(request, settingsFile, 0, 0);
    if (!anyPicture) {
        messages.Line("stampello: cannot read the settings file " + *settingsFile + ": " +
                      core::FileReason(anyPicture.error()));
        return ExitFailure;
    }
    if (settingsFile) {
        // What the file holds that is not used as written is said; the run goes on.
        core::Settings read;
        if (io::LoadSettings(*settingsFile, read))
            for (const std::string& note : io::SettingsFileNotes(*settingsFile, read))
                messages.Line("stampello: " + *settingsFile + ": " + note);
    }
    if (const std::optional<std::string> reason = core::WhyNothingToWrite(anyPicture.value())) {
        messages.Line("stampello: nothing to write: " + *reason);
        return ExitFailure;
    }
    if (request.outputDir) {
        std::error_code error;
        // A folder that does not exist yet is made, with the folders above it.
        if (!std::filesystem::exists(std::filesystem::symlink_status(*request.outputDir, error)) &&
            std::filesystem::create_directories(*request.outputDir, error))
            messages.Line("stampello: made the folder " + *request.outputDir);
        const bool folder = !error && std::filesystem::is_directory(*request.outputDir, error);
        if (!folder) {
            messages.Line("stampello: cannot write into " + *request.outputDir + ": " +
                          (error ? core::SystemReason(error.value()) : std::string("not a folder")));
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
        messages.Line("stampello: interrupted; " +
                      core::CountOf(static_cast<std::int64_t>(total - started), "picture") + " not started");
        return ExitFailure;
    }
    if (failed != 0) {
        messages.Line("stampello: " + std::to_string(failed) + " of " +
                      core::CountOf(static_cast<std::int64_t>(total), "picture") + " failed");
        return ExitFailure;
    }
    return ExitSuccess;
}

}  // namespace cli
