#include "core/series/batch_writer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <exception>
#include <memory>
#include <thread>
#include <utility>

#include "base/result.h"
#include "codec/png_small_series.h"
#include "core/series/encoder_pool.h"
#include "core/series/exception_reason.h"
#include "core/series/output_format.h"
#include "core/series/output_names.h"
#include "core/series/png_series_starts.h"
#include "core/series/recycled_copies.h"
#include "core/series/series_plan.h"
#include "publish/leftovers.h"

namespace core {
namespace {

bool MeansDiskFull(const std::error_code& error) {
    return error == base::ErrnoCode(ENOSPC) || error == base::ErrnoCode(EDQUOT);
}

// One frame the series draws, and the file it goes to (empty: drawn, not written).
struct PlannedFrame {
    std::string text;
    bool raw = false;
    std::string path;
};

std::vector<PlannedFrame> PlanSeries(const Settings& settings, std::string_view outputBase) {
    const std::optional<OutputFormat> format = OutputFormatFor(settings.Format);
    const std::string base(outputBase);
    const auto pathFor = [&](const std::string& stem) { return format ? stem + format->extension : std::string(); };

    std::vector<PlannedFrame> frames;
    const bool hasLastFrame = DrawsLastFrame(settings);
    const auto [first, last] = WrittenNumbers(settings);
    if (first <= last) frames.reserve(static_cast<std::size_t>(last - first) + 2);
    for (std::int64_t n = first; n <= last; ++n)
        frames.push_back({std::to_string(n), false, pathFor(base + FileNumber(n))});

    if (hasLastFrame) {
        const std::string& lastText = settings.LastText;
        const bool nameStands = !WhyLastTextIsNotWritten(settings);
        frames.push_back({lastText, true, nameStands ? pathFor(base + lastText) : std::string()});
    }
    return frames;
}

// Hands grabbed frames to the writers, inline or through the encoder pool, publishes
// their files and reports their outcomes to the hooks, both on the calling thread and in
// the order the frames were handed over. The pool is made for the first frame, when its
// size tells how many threads the memory budget allows.
class FrameWriter {
public:
    // `firstFile`: the first written frame's file, when it was encoded in this format.
    FrameWriter(const OutputFormat& format, int encoderThreads, const SeriesHooks& hooks,
                const publish::ByteWriter& writeBytes, std::shared_ptr<const EncodedFrameFile> firstFile)
        : format_(format), hooks_(hooks), requestedThreads_(encoderThreads), writeBytes_(writeBytes),
          firstFile_(std::move(firstFile)), frameCopies_(CopiesKept(encoderThreads)),
          rowCopies_(CopiesKept(encoderThreads)) {}

    // Called before a frame that will be written is drawn, so no more than the pool
    // holds is ever grabbed, and files finished out of order wait for an earlier one
    // only in bounded number (each holds an open file until it is published).
    void MakeRoom() {
        if (!pool_) return;
        pool_->WaitForRoom(whileWaiting_);
        const std::size_t unpublishedAllowed = 2 * static_cast<std::size_t>(pool_->capacity());
        while (pending_.size() >= unpublishedAllowed && !PollStop()) {
            pool_->WaitUntil(
                [this] { return discarding() || pending_.front()->done.load(std::memory_order_acquire); },
                [this] {
                    PollStop();
                    if (hooks_.drainEvents) hooks_.drainEvents();
                });
            PublishFinished();
        }
    }

    // Writes the frame's file to `path`: inline from the canvas as it is, or on an encoder
    // thread from a copy of what that needs. `lastText`: the series' LastText file, which a
    // stop leaves unwritten even when it is whole.
    void Write(const gfx::Image& frame, std::string path, bool lastText) {
        if (!poolDecided_) MakePool(frame.stride() * static_cast<std::size_t>(frame.height()));
        auto slot = std::make_shared<Slot>();
        slot->path = std::move(path);
        slot->lastText = lastText;
        pending_.push_back(slot);
        if (const std::shared_ptr<const EncodedFrameFile> first = std::exchange(firstFile_, nullptr);
            first && first->frame && SameFrame(*first->frame, frame)) {
            WriteEncoded(*slot, frame, *first);
        } else if (png()) {
            WritePng(slot, frame);
        } else if (pool_) {
            HandOver(slot, frame);
        } else {
            EncodeHere(*slot, frame);
        }
        PublishFinished();
    }

    // Publishes and reports, in order, every file whose encoder has finished, up to the
    // first one a stop abandoned: Finish drops that one and those after it.
    void PublishFinished() {
        while (!pending_.empty() && pending_.front()->done.load(std::memory_order_acquire)) {
            Slot& slot = *pending_.front();
            if (slot.abandoned || (slot.lastText && discarding())) return;
            const bool mayReplace = hooks_.mayReplace && hooks_.mayReplace(slot.path);
            const FileOutcome outcome{
                slot.path, slot.error ? slot.error
                                      : slot.file->Publish(mayReplace ? publish::ExistingFile::Replace
                                                                      : publish::ExistingFile::Keep)};
            slot.file.reset();
            ++(!outcome.error ? report_.written : report_.failed);
            if (MeansDiskFull(outcome.error)) NoteDiskFull(outcome.error);
            if (hooks_.fileDone) hooks_.fileDone(outcome);
            pending_.pop_front();
        }
    }

    // Known as soon as any encoder meets it, even before the files ahead of it are
    // published, so that no further frame is drawn.
    bool diskFull() const { return diskFullError_.load(std::memory_order_relaxed) != 0; }

    // Waits for the encoders and publishes what they wrote. After a stop, asked before or
    // meanwhile, the files whole by then are published up to the first one abandoned, and
    // the rest dropped.
    SeriesReport Finish() {
        // A series of one PNG file: its frame waited for a second that never came.
        if (const std::shared_ptr<Slot> first = std::exchange(waitingFirst_, nullptr)) {
            if (PollStop())
                Abandon(*first);
            else
                EncodePng(first, pngStarts_.ForFirstFrame(), *pngStarts_.firstFrame(), true);
        }
        if (pool_) pool_->WaitUntilDone(whileWaiting_);
        PublishFinished();
        // What is left was held back by a stop, which the stop flag may have told the
        // encoders before this thread asked.
        if (discarding() || (!pending_.empty() && PollStop())) {
            pending_.clear();  // each file left removes its temporary file, unreported
            report_.stopped = true;
        }
        // A full disk is told even when a stop discarded the file that met it.
        if (!report_.abortError) {
            const int diskFull = diskFullError_.load(std::memory_order_relaxed);
            if (diskFull != 0) report_.abortError = base::ErrnoCode(diskFull);
        }
        return report_;
    }

    // Asks the hooks whether to stop; on the calling thread. Once they have said so, the
    // encoders abandon the files they write at their next row and begin no other; answers
    // whether that is so.
    bool PollStop() {
        if (!discarding() && (flagged() || (hooks_.stopRequested && hooks_.stopRequested())))
            discarding_.store(true, std::memory_order_relaxed);
        return discarding();
    }

private:
    struct Slot {
        std::string path;
        std::optional<publish::OutputFile> file;
        std::error_code error;
        bool lastText = false;
        bool abandoned = false;  // by a stop: never published nor reported
        std::atomic<bool> done{false};
    };

    bool discarding() const { return discarding_.load(std::memory_order_relaxed); }

    bool flagged() const { return hooks_.stopFlag != nullptr && hooks_.stopFlag->load(std::memory_order_relaxed); }

    // What an encoder thread's file asks between rows: the stop flag, or else the stop
    // the calling thread polls (at least every few milliseconds while it waits for the
    // encoders, and around each frame it draws).
    publish::StopCheck StopSeenByEncoders() {
        return [this] { return discarding() || flagged(); };
    }

    // Ends a slot whose frame is not encoded because the series stops.
    static void Abandon(Slot& slot) {
        slot.abandoned = true;
        slot.done.store(true, std::memory_order_release);
    }

    // Keeps the first full-disk error met, on whichever thread.
    void NoteDiskFull(const std::error_code& error) {
        int none = 0;
        diskFullError_.compare_exchange_strong(none, error.value(), std::memory_order_relaxed);
    }

    bool png() const { return format_.encoding == OutputFormat::Encoding::Png; }
    bool smallPng() const { return format_.encoding == OutputFormat::Encoding::SmallPng; }

    // The series' "PNG, smaller" files, made from its first frame (`copy`, when given, is
    // a copy the caller holds anyway).
    const std::shared_ptr<codec::SmallPngSeries>& SmallPngSeriesFor(const gfx::Image& frame,
                                                                    std::shared_ptr<const gfx::Image> copy = nullptr) {
        if (!smallPngSeries_)
            smallPngSeries_ = std::make_shared<codec::SmallPngSeries>(
                copy ? std::move(copy) : std::make_shared<const gfx::Image>(frame));
        return smallPngSeries_;
    }

    // Ends the slot's file as failed with the reason for what its encoder threw (on
    // whichever thread); its temporary file goes.
    void FailSlot(Slot& slot, std::exception_ptr thrown) {
        slot.file.reset();
        slot.error = ReasonOfException(thrown);
        slot.done.store(true, std::memory_order_release);
    }

    static bool SameFrame(const gfx::Image& a, const gfx::Image& b) {
        return a.width() == b.width() && a.height() == b.height() && a.channels() == b.channels() &&
               std::equal(a.data(), a.data() + a.stride() * static_cast<std::size_t>(a.height()), b.data());
    }

    // Writes the series' first file from its encoding made before the series, on this
    // thread; the frames after it go on from that encoding as from their own.
    void WriteEncoded(Slot& slot, const gfx::Image& frame, const EncodedFrameFile& encoded) {
        if (png()) {
            if (encoded.pngStarts)
                pngStarts_ = *encoded.pngStarts;
            else
                pngStarts_.ForFrame(frame);
        }
        if (smallPng() && encoded.smallPng) smallPngSeries_ = encoded.smallPng;
        Encode(slot, [this] { return PollStop(); }, [&](publish::OutputFile& file) {
            return file.Write(encoded.bytes) ? std::error_code() : file.error();
        });
    }

    // Encodes the frame's file on this thread, from the canvas as it is.
    void EncodeHere(Slot& slot, const gfx::Image& frame) {
        try {
            EncodeHereOrThrow(slot, frame);
        } catch (...) {
            FailSlot(slot, std::current_exception());
        }
    }

    // Inline, the encoding holds the calling thread, so its file asks the hooks itself.
    void EncodeHereOrThrow(Slot& slot, const gfx::Image& frame) {
        const publish::StopCheck stopped = [this] { return PollStop(); };
        if (smallPng()) {
            const std::shared_ptr<codec::SmallPngSeries>& series = SmallPngSeriesFor(frame);
            Encode(slot, stopped, [&](publish::OutputFile& file) { return series->Encode(frame, file); });
            return;
        }
        Encode(slot, stopped, [&](publish::OutputFile& file) { return EncodeFrame(frame, format_, file); });
    }

    // A PNG series' first frame waits for the second, which tells the rows they share:
    // both files are then finished from one compression of those rows.
    void WritePng(const std::shared_ptr<Slot>& slot, const gfx::Image& frame) {
        if (pngStarts_.nextIsFirst()) {
            pngStarts_.ForFrame(frame);  // kept there: its rows are the shared ones
            waitingFirst_ = slot;
            return;
        }
        const PngFrameStart start = pngStarts_.ForFrame(frame);
        if (const std::shared_ptr<Slot> first = std::exchange(waitingFirst_, nullptr))
            EncodePng(first, pngStarts_.ForFirstFrame(), *pngStarts_.firstFrame(), true);
        EncodePng(slot, start, frame, false);
    }

    // Finishes a PNG frame's file from `start`: inline from the frame as it is, or on an
    // encoder thread from its own rows, copied unless the frame is the first, which the
    // series keeps (`kept`).
    void EncodePng(const std::shared_ptr<Slot>& slot, const PngFrameStart& start, const gfx::Image& frame, bool kept) {
        if (!pool_) {
            try {
                const publish::StopCheck stopped = [this] { return PollStop(); };
                Encode(*slot, stopped, [&](publish::OutputFile& file) {
                    return start.start->prefix(stopped).Finish(start.rows, OwnRows(frame, start.rows), file);
                });
            } catch (...) {
                FailSlot(*slot, std::current_exception());
            }
            return;
        }
        std::span<const std::uint8_t> rows = OwnRows(frame, start.rows);
        std::shared_ptr<const void> rowsOwner;
        if (kept) {
            rowsOwner = pngStarts_.firstFrame();
        } else {
            // Room for a whole frame, so that a buffer that held fewer rows takes more
            // without being moved.
            const std::size_t frameBytes = frame.stride() * static_cast<std::size_t>(frame.height());
            auto copy = rowCopies_.Copy([rows, frameBytes](std::vector<std::uint8_t>& to) {
                to.reserve(frameBytes);
                to.assign(rows.begin(), rows.end());
            });
            rows = *copy;
            rowsOwner = std::move(copy);
        }
        pool_->Submit([this, slot, start, rowsOwner, rows] {
            if (discarding() || flagged()) return Abandon(*slot);
            const publish::StopCheck stopped = StopSeenByEncoders();
            Encode(*slot, stopped, [&](publish::OutputFile& file) {
                return start.start->prefix(stopped).Finish(start.rows, rows, file);
            });
        }, [this, slot](std::exception_ptr thrown) { FailSlot(*slot, thrown); });
    }

    // Hands the frame's file to an encoder thread, with its own copy of the frame.
    void HandOver(const std::shared_ptr<Slot>& slot, const gfx::Image& frame) {
        std::shared_ptr<const gfx::Image> copy = frameCopies_.Copy([&frame](gfx::Image& to) { to = frame; });
        if (smallPng()) {
            std::shared_ptr<codec::SmallPngSeries> series = SmallPngSeriesFor(frame, copy);
            pool_->Submit([this, slot, series, copy] {
                if (discarding() || flagged()) return Abandon(*slot);
                Encode(*slot, StopSeenByEncoders(),
                       [&](publish::OutputFile& file) { return series->Encode(*copy, file); });
            }, [this, slot](std::exception_ptr thrown) { FailSlot(*slot, thrown); });
            return;
        }
        pool_->Submit([this, slot, copy] {
            if (discarding() || flagged()) return Abandon(*slot);
            Encode(*slot, StopSeenByEncoders(),
                   [&](publish::OutputFile& file) { return EncodeFrame(*copy, format_, file); });
        }, [this, slot](std::exception_ptr thrown) { FailSlot(*slot, thrown); });
    }

    // Writes the frame's file, not yet published; on an encoder thread or inline. A file
    // abandoned part-way goes at once, its temporary file with it.
    void Encode(Slot& slot, const publish::StopCheck& stopped,
                const std::function<std::error_code(publish::OutputFile&)>& encode) {
        slot.file.emplace(slot.path, writeBytes_, stopped);
        slot.error = slot.file->error();
        if (!slot.error) slot.error = encode(*slot.file);
        if (!slot.error) slot.error = slot.file->WriteOut();
        slot.abandoned = slot.error == base::ErrnoCode(ECANCELED);
        if (slot.abandoned) slot.file.reset();
        if (MeansDiskFull(slot.error)) NoteDiskFull(slot.error);
        slot.done.store(true, std::memory_order_release);
    }

    // The copies for the encoder threads are at most one per frame in flight.
    static std::size_t CopiesKept(int encoderThreads) { return static_cast<std::size_t>(std::max(encoderThreads, 0)) + 1; }

    void MakePool(std::size_t frameBytes) {
        poolDecided_ = true;
        const int threads = EncoderThreadsWithinBudget(requestedThreads_, frameBytes, png() ? 1 : 0);
        if (threads > 0) pool_.emplace(threads);
        if (pool_ && pool_->threads() == 0) pool_.reset();
    }

    const OutputFormat format_;
    const SeriesHooks& hooks_;
    const int requestedThreads_;
    const publish::ByteWriter writeBytes_;
    std::shared_ptr<const EncodedFrameFile> firstFile_;  // until the first frame is written
    const std::function<void()> whileWaiting_ = [this] {
        PollStop();
        PublishFinished();
        if (hooks_.drainEvents) hooks_.drainEvents();
    };
    bool poolDecided_ = false;
    std::atomic<bool> discarding_{false};
    std::atomic<int> diskFullError_{0};  // an errno: only the system says a disk is full
    RecycledCopies<gfx::Image> frameCopies_;
    RecycledCopies<std::vector<std::uint8_t>> rowCopies_;
    PngSeriesStarts pngStarts_;
    std::shared_ptr<Slot> waitingFirst_;  // a PNG series' first frame, until the second is drawn
    std::shared_ptr<codec::SmallPngSeries> smallPngSeries_;
    SeriesReport report_;
    std::deque<std::shared_ptr<Slot>> pending_;
    std::optional<EncoderPool> pool_;  // last: its threads stop before the slots go
};

}  // namespace

int EncoderThreadsForThisMachine() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

int EncoderThreadsWithinBudget(int requested, std::size_t frameBytes, int framesKept) {
    // Frames in flight are threads + 1; each needs frameBytes (at least one byte counts).
    const std::size_t framesAllowed = EncoderMemoryBudget / std::max<std::size_t>(frameBytes, 1);
    const auto kept = static_cast<std::size_t>(std::max(framesKept, 0));
    if (requested <= 0 || framesAllowed < kept + 2) return 0;
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(requested), framesAllowed - 1 - kept));
}

std::vector<std::string> SeriesFilePaths(const Settings& settings, std::string_view outputBase) {
    std::vector<std::string> paths;
    for (PlannedFrame& frame : PlanSeries(settings, outputBase))
        if (!frame.path.empty()) paths.push_back(std::move(frame.path));
    return paths;
}

void RemoveSeriesLeftovers(std::string_view outputBase) {
    publish::RemoveLeftoverTemporaryFiles(std::string(outputBase));
}

SeriesReport WriteSeries(const Settings& settings, std::string_view outputBase, const RenderForOutput& render,
                         const SeriesHooks& hooks, int encoderThreads, const publish::ByteWriter& writeBytes) {
    const std::optional<OutputFormat> format = OutputFormatFor(settings.Format);
    std::optional<FrameWriter> writer;
    if (format) {
        RemoveSeriesLeftovers(outputBase);
        const bool firstFileFits = hooks.firstFile && hooks.firstFile->format == settings.Format;
        writer.emplace(*format, encoderThreads, hooks, writeBytes, firstFileFits ? hooks.firstFile : nullptr);
    }

    const std::vector<PlannedFrame> frames = PlanSeries(settings, outputBase);
    const auto frameCount = static_cast<std::int64_t>(frames.size());
    bool stopped = false;
    const auto stopAsked = [&] {
        stopped = stopped || (writer ? writer->PollStop() : hooks.stopRequested && hooks.stopRequested());
        return stopped;
    };
    for (std::int64_t i = 0; i < frameCount; ++i) {
        const PlannedFrame& frame = frames[static_cast<std::size_t>(i)];
        const bool writeFile = writer && !frame.path.empty();
        if (writeFile) writer->MakeRoom();
        if (stopAsked()) break;
        if (writer && writer->diskFull()) break;
        if (hooks.progress) hooks.progress(i + 1, frameCount);
        const gfx::Image& canvas = render(frame.text, frame.raw);
        // A stop while the frame was drawn: copying it for its encoder would only delay the end.
        if (stopAsked()) break;
        if (writeFile && !canvas.empty()) writer->Write(canvas, frame.path, /*lastText*/ frame.raw);
        if (hooks.drainEvents) hooks.drainEvents();
    }
    SeriesReport report = writer ? writer->Finish() : SeriesReport{};
    report.stopped = report.stopped || stopped;
    return report;
}

}  // namespace core
