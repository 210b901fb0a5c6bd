#include "ui/series_panel.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "core/series/label_check.h"
#include "core/series/output_names.h"
#include "core/series/output_render.h"
#include "core/series/series_size.h"
#include "core/words/message_words.h"
#include "ui/canvas_widget.h"
#include "ui/output_folder_choice.h"
#include "ui/series_gate.h"
#include "ui/series_thread.h"

namespace ui {
namespace {

// The status line spans the row of "Create" and "?" and stands right above it.
constexpr int StatusWidth = 250;
constexpr int StatusHeight = 20;

// The height `text` takes wrapped at the status line's width.
int WrappedHeight(const QString& text, const QFontMetrics& metrics) {
    return metrics.boundingRect(QRect(0, 0, StatusWidth, 1 << 20), Qt::TextWordWrap, text).height();
}

// `text` as the status line shows it: whole where two wrapped lines hold it, else shortened
// in its middle (a long folder or name) so that its beginning and the sentence's end stay.
QString TwoLinesOf(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    const int room = 2 * metrics.lineSpacing();
    if (WrappedHeight(text, metrics) <= room) return text;
    QString shown;
    for (int width = 2 * StatusWidth; width > 0; width -= metrics.averageCharWidth()) {
        shown = metrics.elidedText(text, Qt::ElideMiddle, width);
        if (WrappedHeight(shown, metrics) <= room) break;
    }
    return shown;
}

bool IsUserAction(const QEvent& event) {
    const QEvent::Type type = event.type();
    return type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel;
}

}  // namespace

SeriesPanel::SeriesPanel(QWidget& window, QPushButton& button, CanvasWidget& canvas, Studio& studio,
                         core::UserMessages& messages, io::FileChooser& files, core::SeriesWriter writeSeries)
    : QObject(&window),
      window_(window),
      button_(button),
      canvas_(canvas),
      studio_(studio),
      files_(files),
      course_(messages, std::move(writeSeries)) {
    status_ = new QLabel(&window_);
    status_->setObjectName(QStringLiteral("SeriesStatusLabel"));
    status_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    status_->setAutoFillBackground(true);
    connect(status_, &QLabel::linkActivated, this, [this](const QString& link) {
        if (link == QLatin1String("details")) {
            if (details_) details_();
        } else {
            emit offerTaken();
        }
    });
    status_->resize(StatusWidth, StatusHeight);
    folder_ = new OutputFolderChoice(window_, files_, messages);
    placeStatusLine();

    gate_ = new SeriesGate(window_, button_);
    connect(gate_, &SeriesGate::stopAsked, this, &SeriesPanel::stop);
    connect(gate_, &SeriesGate::closeAsked, this, [this] {
        closeAsked_ = true;
        stop();
    });
    thread_ = new SeriesThread(this);
    connect(thread_, &SeriesThread::progressed, this, [this](const QString& progress) {
        // A count still on its way from the series' thread does not hide the stop.
        if (!stopping_) status_->setText(progress);
    });
    connect(thread_, &SeriesThread::frameReady, this, &SeriesPanel::showFrame);
    connect(thread_, &SeriesThread::ended, this, &SeriesPanel::seriesWritten);
    connect(&button_, &QPushButton::clicked, this, &SeriesPanel::buttonClicked);
}

SeriesPanel::~SeriesPanel() {
    // Before the course goes: the series' thread uses it to its end.
    delete thread_;
}

void SeriesPanel::buttonClicked() {
    // A click while the series runs has passed the gate: it means "Stop".
    if (course_.running()) {
        stop();
        return;
    }
    writeSeries();
}

void SeriesPanel::stop() {
    if (!course_.running()) return;
    course_.RequestStop();
    stopping_ = true;
    status_->setText(QString::fromUtf8(core::StoppingLine));
}

void SeriesPanel::writeSeries() {
    showStatus({});
    labels_ = judgeLabels();
    outputBase_ = folder_->outputBaseFor(core::OutputBase(studio_.picture.path));
    confirmAndStart();
}

core::LabelReport SeriesPanel::judgeLabels() const {
    const core::Settings& settings = studio_.settings;
    core::FrameRenderer& renderer = studio_.renderer;
    const core::LabelMeasure measure = [&renderer](std::string_view label) { return renderer.measureLabel(label); };
    return core::JudgeLabels(core::MeasureSeriesLabels(settings, measure), settings, studio_.picture.width(),
                             studio_.picture.height());
}

void SeriesPanel::confirmAndStart() {
    // The question before writing may choose another format for this series alone.
    std::optional<std::int64_t> formatChosen;
    const core::RenderForOutput render = core::RenderForOutputWith(studio_.renderer);
    for (;;) {
        // The look as it stands now: moving the label inside changes it.
        core::Settings settings = studio_.settings;
        if (formatChosen) settings.Format = *formatChosen;
        if (!folder_->confirmFolder(outputBase_)) break;
        const core::SeriesGo go =
            course_.Confirm(settings, outputBase_, labels_, [&] { return core::EstimateSeries(settings, render); });
        if (go == core::SeriesGo::Cancel) break;
        if (go == core::SeriesGo::MoveInside) {
            if (!moveLabel_ || !labels_.wholeAt) break;
            moveLabel_(*labels_.wholeAt);
            labels_ = judgeLabels();
            continue;
        }
        if (go == core::SeriesGo::ChangeFormat) {
            formatChosen = course_.formatChosen();
            continue;
        }
        if (go == core::SeriesGo::Write) {
            if (!course_.Begin()) break;
            stopping_ = false;
            showRunning(true);
            thread_->start(course_, settings, studio_.picture, studio_.renderer.dpi(), outputBase_,
                           core::EncoderThreadsForThisMachine());
            return;
        }
        if (!chooseAnotherFolder(outputBase_)) break;
    }
    endSeries({});
}

void SeriesPanel::seriesWritten() {
    // Open before the course says how it ended: its messages need the user's answer.
    showRunning(false);
    const core::SeriesEnd end = thread_->finish();
    if (end.anotherFolder && !closeAsked_ && chooseAnotherFolder(outputBase_)) {
        confirmAndStart();
        return;
    }
    endSeries(end.line);
}

void SeriesPanel::endSeries(const std::string& line) {
    // The example frame again: the series, or the estimate, drew frames for output.
    canvas_.setImage(&studio_.renderer.mainCanvas());
    canvas_.imageChanged();
    studio_.renderer.RenderFrame(std::nullopt, false, false);
    showStatus(line);
    emit seriesEnded();
    if (std::exchange(closeAsked_, false)) window_.close();
}

void SeriesPanel::showFrame() {
    canvas_.setImage(&thread_->shownFrame());
    canvas_.imageChanged();
}

void SeriesPanel::setMoveLabel(std::function<void(core::AnchorPoint)> moveLabel) { moveLabel_ = std::move(moveLabel); }

bool SeriesPanel::chooseAnotherFolder(std::string& outputBase) {
    if (!folder_->chooseAnother(std::filesystem::path(outputBase).parent_path().string())) return false;
    outputBase = folder_->outputBaseFor(outputBase);
    return true;
}

void SeriesPanel::showRunning(bool running) {
    button_.setText(running ? QStringLiteral("Stop") : QStringLiteral("Create"));
    if (running) {
        gate_->shut();
    } else {
        gate_->open();
        status_->clear();
    }
}

void SeriesPanel::showLook(const std::string& problem, const std::string& offer) {
    lookProblem_ = problem;
    lookOffer_ = offer;
    if (!course_.running() && !endLineShown_) showStatus({});
}

void SeriesPanel::showNotice(const std::string& text, std::function<void()> details) {
    showStatus(text);
    details_ = std::move(details);
    const QString full = QString::fromStdString(text);
    const QString link = QStringLiteral(" <a href=\"details\">Details…</a>");
    const int room = status_->width() - QFontMetrics(status_->font()).horizontalAdvance(QStringLiteral(" Details…"));
    status_->setTextFormat(Qt::RichText);
    status_->setText(QFontMetrics(status_->font()).elidedText(full, Qt::ElideMiddle, room).toHtmlEscaped() + link);
}

void SeriesPanel::showStatus(const std::string& text) {
    details_ = nullptr;
    endLineShown_ = !text.empty();
    clearStatusAtNextAction(endLineShown_);
    if (!endLineShown_ && !lookOffer_.empty()) {
        // The offer mends most problems a new picture brings; the problem is its tool tip.
        status_->setTextFormat(Qt::RichText);
        status_->setText(QStringLiteral("<a href=\"offer\">%1</a>").arg(QString::fromStdString(lookOffer_).toHtmlEscaped()));
        status_->setToolTip(QString::fromStdString(lookProblem_));
        placeStatusLine();
        return;
    }
    const QString full = QString::fromStdString(endLineShown_ ? text : lookProblem_);
    status_->setTextFormat(Qt::PlainText);
    status_->setText(TwoLinesOf(full, status_->font()));
    status_->setToolTip(full);
    placeStatusLine();
}

void SeriesPanel::clearStatusAtNextAction(bool clear) {
    // Only while there is a line to clear does the panel look at the application's events.
    if (clear)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void SeriesPanel::placeStatusLine() {
    // One line stands right above the "Write into" row, which stands above the button; a
    // second grows the line upward, over the preview's lower rim, until the user's next
    // action clears it.
    folder_->placeAbove(button_.y());
    const int height = std::max(StatusHeight, status_->heightForWidth(StatusWidth));
    status_->setGeometry(button_.x(), folder_->top() - height, StatusWidth, height);
    status_->raise();
}

bool SeriesPanel::eventFilter(QObject* watched, QEvent* event) {
    // A click on the line's own link must reach the link.
    if (watched == status_) return false;
    if (IsUserAction(*event) && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &window_)
        showStatus({});
    return false;
}

}  // namespace ui
