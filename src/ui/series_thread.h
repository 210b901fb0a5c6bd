#pragma once
// Writes the window's series on a thread of its own, so that the window's thread stays free
// to repaint and to take "Stop" while the frames are drawn and encoded. The thread draws with
// a frame renderer of its own over a copy of the settings, at the window's DPI, and writes
// through core::SeriesCourse::Run — the same renderer and writer the command line uses, so
// the files are the command line's, byte for byte. The encoder threads work as they do there.
//
// What the thread has to say comes to the owning (window's) thread as queued signals:
// progressed with "Writing 12 of 51", frameReady when a drawn frame has been handed over for
// the canvas, ended once the writing is over. The window asks for frames at the pace it
// shows them: after a handover the next one comes no sooner than FramePause, so that
// showing frames takes next to nothing from the encoders.
//
// The course, the picture and the messages behind the course are not owned; they must
// outlive the writing (the destructor stops a running series and waits for it). The picture
// must not change while the series runs.

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "core/look/settings.h"
#include "core/render/base_picture.h"
#include "core/series/series_course.h"
#include "gfx/image.h"

namespace ui {

class SeriesThread : public QObject {
    Q_OBJECT

public:
    // The least time between two frames handed over for the canvas.
    static constexpr std::chrono::milliseconds FramePause{40};

    explicit SeriesThread(QObject* parent = nullptr);
    ~SeriesThread() override;
    SeriesThread(const SeriesThread&) = delete;
    SeriesThread& operator=(const SeriesThread&) = delete;

    // Starts writing the series of `settings` under `outputBase`; `course` has begun
    // (core::SeriesCourse::Begin). Nothing while a series is being written.
    void start(core::SeriesCourse& course, const core::Settings& settings, const core::BasePicture& picture,
               double dpi, const std::string& outputBase, int encoderThreads);

    // After ended: finishes the course on this thread with what the writing gave
    // (core::SeriesCourse::Finish) and says how it ended.
    core::SeriesEnd finish();

    // The last frame handed over, for the canvas; empty before the first. Valid until the
    // next frameReady.
    const gfx::Image& shownFrame() const { return shown_; }

signals:
    void progressed(const QString& text);
    void frameReady();
    void ended();

private:
    void handOverFrame(const gfx::Image& canvas);
    void takeFrame();

    std::thread thread_;
    core::SeriesCourse* course_ = nullptr;
    core::Settings settings_;
    std::string outputBase_;
    core::SeriesReport report_;
    std::exception_ptr thrown_;
    // The canvas wants a frame: set by the window's thread, cleared by the writing thread
    // when it hands one over.
    std::atomic<bool> frameWanted_ = false;
    std::mutex frameMutex_;
    gfx::Image handedOver_;  // under frameMutex_
    gfx::Image shown_;       // the window's thread's only
};

}  // namespace ui
