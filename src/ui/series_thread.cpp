/*
 * Runs a series course on a worker thread and passes drawn frames back to the owning Qt thread at
 * a limited pace. start() copies the settings and output base into members that the worker reads.
 * Run then drives the renderer and calls handOverFrame for frames. finish() joins the worker and
 * gives the course's Finish either the report or the caught exception. Frames move through a
 * one-slot handshake: frameWanted_ lets the worker through, handedOver_ is filled under the mutex,
 * and a queued takeFrame swaps it into shown_ and sets the flag again after FramePause.
 */
#include "ui/series_thread.h"

#include <QTimer>

#include <utility>

#include "core/render/frame_renderer.h"
#include "core/series/output_render.h"

namespace ui {

SeriesThread::SeriesThread(QObject* parent) : QObject(parent) {}

SeriesThread::~SeriesThread() {
    if (!thread_.joinable()) return;
    // The worker is asked to stop before the join; without that, the destructor would wait for the
    // whole series to be written.
    course_->RequestStop();
    thread_.join();
}

void SeriesThread::start(core::SeriesCourse& course, const core::Settings& settings, const core::BasePicture& picture,
                         double dpi, const std::string& outputBase, int encoderThreads) {
    if (thread_.joinable()) return;
    course_ = &course;
    settings_ = settings;
    outputBase_ = outputBase;
    report_ = {};
    thrown_ = nullptr;
    frameWanted_ = true;
    course.setProgressListener([this](const std::string& text) { emit progressed(QString::fromStdString(text)); });
    thread_ = std::thread([this, &picture, dpi, encoderThreads] {
        try {
            core::FrameRenderer renderer(settings_, picture);
            renderer.setDpi(dpi);
            report_ = course_->Run(settings_, outputBase_, core::RenderForOutputWith(renderer),
                                   [this, &renderer] { handOverFrame(renderer.mainCanvas()); }, encoderThreads);
        } catch (...) {
            thrown_ = std::current_exception();
        }
        emit ended();
    });
}

core::SeriesEnd SeriesThread::finish() {
    if (!thread_.joinable()) return {};
    thread_.join();
    frameWanted_ = false;
    if (thrown_) {
        course_->Finish(std::exchange(thrown_, nullptr));
        return {};
    }
    return course_->Finish(report_, settings_, outputBase_);
}

void SeriesThread::handOverFrame(const gfx::Image& canvas) {
    // exchange reads and clears the flag in one step, so each request lets at most one frame be
    // copied. While no request is pending, the worker skips the copy entirely.
    if (!frameWanted_.exchange(false)) return;
    {
        const std::lock_guard lock(frameMutex_);
        handedOver_ = canvas;
    }
    QMetaObject::invokeMethod(this, &SeriesThread::takeFrame, Qt::QueuedConnection);
}

void SeriesThread::takeFrame() {
    {
        const std::lock_guard lock(frameMutex_);
        std::swap(shown_, handedOver_);
    }
    emit frameReady();
    QTimer::singleShot(FramePause, this, [this] {
        // After finish() has joined the thread, a timer that fires late leaves the flag cleared,
        // so no further frame is asked for.
        if (thread_.joinable()) frameWanted_ = true;
    });
}

}  // namespace ui
