#pragma once
// Writes the numbered series: one picture file per number from RangeStart to RangeStop,
// then one carrying LastText, under an output base (names in output_names.h, formats in
// output_format.h). Each frame is drawn by the caller's renderer for output, grabbed (a
// copy of the canvas) and written.
//
// Each file is written to a temporary file beside its name and published — renamed to
// the name — only once whole (publish/output_file.h): an existing file of the same name is
// replaced only where the caller consents (SeriesHooks::mayReplace), and else kept, the
// file failing with publish::Refusal::AppearedMeanwhile; a symbolic link under the name
// is itself replaced, never followed; and a killed series
// leaves every file either whole or absent. Publication, with the wait for the file to
// reach the disk, happens on the calling thread, in ascending order of number, the
// LastText file last, each right before its fileDone.
// Before the first frame, temporary files a killed series left in the folder are removed
// (publish/leftovers.h); a file another series is writing there at the same time is not.
//
// Only the numbers 0 … 99999 are drawn and written: each has a name of its own, so a
// later file of a series never replaces an earlier one, and a hand-edited range of
// billions cannot keep the program busy for days. The same goes for the LastText file:
// it is skipped when LastText holds "/" or NUL (it would land outside the folder or
// under another name) or names one of the series' numbered files; its frame is still
// drawn. A Format outside 0 … 5 draws every frame and writes nothing. A file that cannot
// be written is reported, leaves nothing behind, and the series goes on — except on a
// full disk, where the series ends at once.
//
// Frames are drawn in order on the calling thread, with the hooks' drainEvents called
// after each one so the window repaints. With encoderThreads > 0 the grabbed frames are
// encoded on that many threads while the next frames are drawn; at most
// encoderThreads + 1 grabbed frames exist at once (a PNG series keeps its first frame
// besides, whose rows the others share), no more than 2 × (encoderThreads + 1)
// files wait to be published, and while the encoders are full the caller keeps draining
// events. Fewer threads are used when those frames would not fit EncoderMemoryBudget, or
// when the system cannot start them. With 0 every frame is encoded inline before the
// next is drawn. Both give the same files, byte for byte, and report them in the same
// order. WriteSeries returns once every file is written, failed or discarded.
//
// A PNG series compresses the rows its frames share once (png_series_starts.h): an
// encoder thread gets only the rows of its frame below them, and finishes the file from
// a copy of the shared compressor state. The first frame waits for the second, which
// tells those rows, so they are compressed for it no more than for the others. The files
// are those a whole encode writes.
// A "PNG, smaller" series compresses the bands of rows its frames share with the first
// frame once, and each file's other bands anew (codec/png_small_series.h).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "codec/png_small_series.h"
#include "core/look/settings.h"
#include "core/series/png_series_starts.h"
#include "gfx/image.h"
#include "publish/output_file.h"

namespace core {

// Draws one frame for output and returns the canvas holding it (3 channels; an empty
// image writes nothing). text is the decimal number with raw false, or LastText with raw
// true. The reference must stay valid until the next call.
using RenderForOutput = std::function<const gfx::Image&(const std::optional<std::string>& text, bool raw)>;

// What became of one file of a series.
struct FileOutcome {
    std::string path;
    std::error_code error;  // empty: written whole; else the reason (ENOSPC, EISDIR …)
};

// A frame's file encoded before its series is written (to tell how large the series will
// be), and what its encoding leaves for the frames after it.
struct EncodedFrameFile {
    std::shared_ptr<const gfx::Image> frame;  // as drawn; not null
    std::int64_t format = 0;                  // the Format it is encoded in
    std::vector<std::uint8_t> bytes;          // the whole file
    // "PNG, smaller": the bands compressed for it, which the later frames share.
    std::shared_ptr<codec::SmallPngSeries> smallPng;
    // PNG: the starts the later frames go on from, when the frame after it was drawn too
    // and its file finished from their shared rows.
    std::shared_ptr<const PngSeriesStarts> pngStarts;
};

// The caller's part in a running series. Every hook may be empty, and every hook is
// called on the thread that called WriteSeries.
struct SeriesHooks {
    // After each frame is drawn, and between short waits for the encoders.
    std::function<void()> drainEvents;
    // Asked before and after each frame is drawn, between short waits for the encoders
    // and, with encoderThreads 0, between the rows of the frame being encoded. Once it
    // answers true, no further frame is drawn or written and the LastText file is not
    // written, even when whole; a frame being encoded is abandoned at its next row and one
    // not yet begun is dropped (a PNG series' first frame is begun with the second). Files
    // whole by then are published and reported as written, in order up to the first frame
    // abandoned or dropped; nothing is left under the names of the rest (no temporary file
    // either) and they are not reported. So a stop ends the series within about the time
    // of drawing one frame, however long its files take to encode.
    std::function<bool()> stopRequested;
    // May be null. A flag set, from any thread, when the stop is requested, which the
    // encoder threads read themselves: a frame being encoded is then abandoned at once,
    // not once the drawing thread has finished its frame and asked stopRequested (which
    // is asked all the same, and should answer true once the flag is set).
    const std::atomic<bool>* stopFlag = nullptr;
    // Before each frame is drawn: its place (1-based) among the frames the series draws.
    std::function<void(std::int64_t frame, std::int64_t frames)> progress;
    // Once for each file attempted, in ascending order of number, the LastText file last.
    std::function<void(const FileOutcome&)> fileDone;
    // Whether the file at this path may replace one that stands under its name; asked as
    // it is published. Empty: none may, so a file that appeared while the series ran is
    // kept.
    std::function<bool(const std::string& path)> mayReplace;
    // May be null. The series' first written frame's file, encoded before the series: it
    // is written as it stands when the series' first frame comes out the same, pixel for
    // pixel, and in the same Format, so that frame is not encoded twice.
    std::shared_ptr<const EncodedFrameFile> firstFile;
};

struct SeriesReport {
    std::int64_t written = 0;  // files written whole
    std::int64_t failed = 0;   // files attempted and not written
    bool stopped = false;      // stopRequested ended the series early
    std::error_code abortError;  // a full disk (ENOSPC, EDQUOT) ended the series early; else empty
};

// One encoder thread per hardware thread, at least one.
int EncoderThreadsForThisMachine();

// The most memory the grabbed frames of a series may hold at once.
inline constexpr std::size_t EncoderMemoryBudget = std::size_t{1} << 30;

// How many of `requested` encoder threads a series of frames of frameBytes each may use
// so that its frames in flight (threads + 1), and the `framesKept` frames it holds
// besides, fit EncoderMemoryBudget; 0 means inline.
int EncoderThreadsWithinBudget(int requested, std::size_t frameBytes, int framesKept = 0);

// The paths the series would write under outputBase (OutputBase of the picture path, or
// the same name in another folder), in the order it writes them; empty when its Format
// writes no file.
std::vector<std::string> SeriesFilePaths(const Settings& settings, std::string_view outputBase);

// Removes the temporary files a killed series left in the folder of outputBase. A caller
// that may decide to skip the series (its files exist) calls it first, so that a skipped
// series leaves the folder as clean as a written one.
void RemoveSeriesLeftovers(std::string_view outputBase);

// writeBytes carries every byte of the series' files to the disk; tests hand in one that
// fails.
[[nodiscard]] SeriesReport WriteSeries(const Settings& settings, std::string_view outputBase, const RenderForOutput& render,
                         const SeriesHooks& hooks, int encoderThreads,
                         const publish::ByteWriter& writeBytes = publish::WriteToFile);

}  // namespace core
