#include "core/batch_writer.h"

#include <algorithm>
#include <atomic>
#include <limits>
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

// Hands grabbed frames to the writers, inline or through the encoder pool.
class FrameWriter {
public:
    FrameWriter(const OutputFormat& format, int encoderThreads, const std::function<void()>& drainEvents)
        : format_(format), drainEvents_(drainEvents) {
        if (encoderThreads > 0) pool_.emplace(encoderThreads);
    }

    // Called before a frame that will be written is drawn, so no more than the pool
    // holds is ever grabbed.
    void MakeRoom() {
        if (pool_) pool_->WaitForRoom(drainEvents_);
    }

    void Write(gfx::Image frame, std::string path) {
        if (!pool_) {
            Count(WriteFrame(frame, path, format_));
            return;
        }
        pool_->Submit([this, frame = std::move(frame), path = std::move(path)] { Count(WriteFrame(frame, path, format_)); });
    }

    SeriesReport Finish() {
        if (pool_) pool_->WaitUntilDone(drainEvents_);
        return {written_.load(), failed_.load()};
    }

private:
    void Count(bool written) { ++(written ? written_ : failed_); }

    const OutputFormat format_;
    const std::function<void()>& drainEvents_;
    std::atomic<std::int64_t> written_{0};
    std::atomic<std::int64_t> failed_{0};
    std::optional<EncoderPool> pool_;  // last: its threads stop before the counters go
};

}  // namespace

int EncoderThreadsForThisMachine() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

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
