#include "core/batch_writer.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "core/encoder_pool.h"
#include "core/output_format.h"
#include "core/output_names.h"

namespace core {
namespace {

// True when the LastText file would take the name of a numbered file of this series.
bool NamesANumberedFile(std::string_view lastText, std::int64_t first, std::int64_t last) {
    if (lastText.size() != 5 || !std::all_of(lastText.begin(), lastText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const std::int64_t n = std::stoll(std::string(lastText));
    return n >= first && n <= last;
}

// Hands grabbed frames to the writers, inline or through the encoder pool. The pool is
// made for the first frame, when its size tells how many threads the memory budget allows.
class FrameWriter {
public:
    FrameWriter(const OutputFormat& format, int encoderThreads, const std::function<void()>& drainEvents)
        : format_(format), drainEvents_(drainEvents), requestedThreads_(encoderThreads) {}

    // Called before a frame that will be written is drawn, so no more than the pool
    // holds is ever grabbed.
    void MakeRoom() {
        if (pool_) pool_->WaitForRoom(drainEvents_);
    }

    // An encoder thread gets its own copy of the frame; inline, the canvas is written as it is.
    void Write(const gfx::Image& frame, std::string path) {
        if (!poolDecided_) MakePool(frame.stride() * static_cast<std::size_t>(frame.height()));
        if (!pool_) {
            Count(WriteFrame(frame, path, format_));
            return;
        }
        pool_->Submit([this, frame, path = std::move(path)] { Count(WriteFrame(frame, path, format_)); });
    }

    SeriesReport Finish() {
        if (pool_) pool_->WaitUntilDone(drainEvents_);
        return {written_.load(), failed_.load()};
    }

private:
    void MakePool(std::size_t frameBytes) {
        poolDecided_ = true;
        const int threads = EncoderThreadsWithinBudget(requestedThreads_, frameBytes);
        if (threads > 0) pool_.emplace(threads);
        if (pool_ && pool_->threads() == 0) pool_.reset();
    }

    void Count(bool written) { ++(written ? written_ : failed_); }

    const OutputFormat format_;
    const std::function<void()>& drainEvents_;
    const int requestedThreads_;
    bool poolDecided_ = false;
    std::atomic<std::int64_t> written_{0};
    std::atomic<std::int64_t> failed_{0};
    std::optional<EncoderPool> pool_;  // last: its threads stop before the counters go
};

}  // namespace

int EncoderThreadsForThisMachine() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

int EncoderThreadsWithinBudget(int requested, std::size_t frameBytes) {
    // Frames in flight are threads + 1; each needs frameBytes (at least one byte counts).
    const std::size_t framesAllowed = EncoderMemoryBudget / std::max<std::size_t>(frameBytes, 1);
    if (requested <= 0 || framesAllowed < 2) return 0;
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(requested), framesAllowed - 1));
}

SeriesReport WriteSeries(const Settings& settings, std::string_view picturePath, const RenderForOutput& render,
                         const std::function<void()>& drainEvents, int encoderThreads) {
    const std::optional<OutputFormat> format = OutputFormatFor(settings.Format);
    const std::string base = OutputBase(picturePath);
    std::optional<FrameWriter> writer;
    if (format) writer.emplace(*format, encoderThreads, drainEvents);

    const auto drawAndWrite = [&](const std::string& text, bool raw, bool writeFile, const std::string& stem) {
        writeFile = writeFile && writer;
        if (writeFile) writer->MakeRoom();
        const gfx::Image& canvas = render(text, raw);
        if (writeFile && !canvas.empty()) writer->Write(canvas, stem + format->extension);
        if (drainEvents) drainEvents();
    };

    // n ≤ RangeStop + 1 without computing RangeStop + 1, which can overflow.
    const bool hasLastFrame = settings.RangeStart <= settings.RangeStop ||
                              settings.RangeStart - 1 == settings.RangeStop;
    const std::int64_t first = std::max(settings.RangeStart, MinFileNumber);
    const std::int64_t last = std::min(settings.RangeStop, MaxFileNumber);
    for (std::int64_t n = first; n <= last; ++n) drawAndWrite(std::to_string(n), false, true, base + FileNumber(n));

    if (hasLastFrame) {
        const std::string& lastText = settings.LastText;
        const bool nameStands = CanStandInFileName(lastText) && !NamesANumberedFile(lastText, first, last);
        drawAndWrite(lastText, true, nameStands, base + lastText);
    }
    return writer ? writer->Finish() : SeriesReport{};
}

}  // namespace core
