#include "ui/series_panel.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "core/output_names.h"
#include "core/output_render.h"
#include "core/label_check.h"
#include "core/series_size.h"

namespace ui {
namespace {

// The status line spans the row of "Create" and "?" and stands right above it.
constexpr int StatusWidth = 250;
constexpr int StatusHeight = 20;

bool IsUserAction(const QEvent& event) {
    const QEvent::Type type = event.type();
    return type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel;
}

}  // namespace

SeriesPanel::SeriesPanel(QWidget& window, QPushButton& button, Studio& studio, core::UserMessages& messages,
                         io::FileChooser& files, core::SeriesWriter writeSeries)
    : QObject(&window),
      window_(window),
      button_(button),
      studio_(studio),
      files_(files),
      course_(messages, std::move(writeSeries)) {
    status_ = new QLabel(&window_);
    status_->setObjectName(QStringLiteral("SeriesStatusLabel"));
    status_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(status_, &QLabel::linkActivated, this, [this](const QString& link) {
        if (course_.running()) return;
        if (link == QLatin1String("details")) {
            if (details_) details_();
        } else {
            emit offerTaken();
        }
    });
    status_->resize(StatusWidth, StatusHeight);
    placeStatusLine();

    stopKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), &window_);
    stopKey_->setEnabled(false);
    connect(stopKey_, &QShortcut::activated, this, [this] { course_.RequestStop(); });
    connect(&button_, &QPushButton::clicked, this, &SeriesPanel::buttonClicked);
    course_.setProgressListener([this](const std::string& progress) { status_->setText(QString::fromStdString(progress)); });
}

void SeriesPanel::buttonClicked() {
    // A click while the series runs reaches here through the event drain: it means "Stop".
    if (course_.running()) {
        course_.RequestStop();
        return;
    }
    writeSeries();
}

void SeriesPanel::writeSeries() {
    showStatus({});
    const core::Settings& settings = studio_.settings;
    core::FrameRenderer& renderer = studio_.renderer;
    const core::RenderForOutput render = core::RenderForOutputWith(renderer);
    const core::LabelMeasure measure = [&renderer](std::string_view label) { return renderer.measureLabel(label); };
    const auto judgeLabels = [&] {
        return core::JudgeLabels(core::MeasureSeriesLabels(settings, measure), settings, studio_.picture.width(),
                                 studio_.picture.height());
    };
    core::LabelReport labels = judgeLabels();
    std::string outputBase = core::OutputBase(studio_.picture.path);
    std::string done;
    for (;;) {
        const core::SeriesGo go =
            course_.Confirm(settings, outputBase, labels, [&] { return core::EstimateSeries(settings, render); });
        if (go == core::SeriesGo::Cancel) break;
        if (go == core::SeriesGo::MoveInside) {
            if (!moveLabel_ || !labels.wholeAt) break;
            moveLabel_(*labels.wholeAt);
            labels = judgeLabels();
            continue;
        }
        if (go == core::SeriesGo::Write) {
            showRunning(true);
            // The window repaints between frames; the one input that gets through is "Stop".
            const core::SeriesEnd end = course_.Write(settings, outputBase, render,
                                                      [] { QCoreApplication::processEvents(); },
                                                      core::EncoderThreadsForThisMachine());
            showRunning(false);
            done = end.line;
            if (!end.anotherFolder) break;
        }
        if (!chooseAnotherFolder(outputBase)) break;
    }
    // The example frame again: the series, or the estimate, drew frames for output.
    renderer.RenderFrame(std::nullopt, false, false);
    showStatus(done);
}

void SeriesPanel::setMoveLabel(std::function<void(core::AnchorPoint)> moveLabel) { moveLabel_ = std::move(moveLabel); }

bool SeriesPanel::chooseAnotherFolder(std::string& outputBase) {
    const std::filesystem::path base(outputBase);
    const std::string folder = files_.chooseFolder(core::AnotherFolderChoice, base.parent_path().string());
    if (folder.empty()) return false;
    outputBase = (std::filesystem::path(folder) / base.filename()).string();
    return true;
}

void SeriesPanel::showRunning(bool running) {
    button_.setText(running ? QStringLiteral("Stop") : QStringLiteral("Create"));
    stopKey_->setEnabled(running);
    if (running) {
        for (QWidget* control : window_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control == &button_ || control == status_ || control->isWindow() || !control->isEnabled()) continue;
            control->setEnabled(false);
            locked_.emplace_back(control);
        }
    } else {
        for (const QPointer<QWidget>& control : locked_)
            if (control) control->setEnabled(true);
        locked_.clear();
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
        return;
    }
    const QString full = QString::fromStdString(endLineShown_ ? text : lookProblem_);
    status_->setTextFormat(Qt::PlainText);
    // A long folder keeps its beginning and its end; the whole line is the tool tip.
    status_->setText(QFontMetrics(status_->font()).elidedText(full, Qt::ElideMiddle, status_->width()));
    status_->setToolTip(full);
}

void SeriesPanel::clearStatusAtNextAction(bool clear) {
    // Only while there is a line to clear does the panel look at the application's events.
    if (clear)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void SeriesPanel::placeStatusLine() { status_->move(button_.x(), button_.y() - StatusHeight); }

bool SeriesPanel::eventFilter(QObject* watched, QEvent* event) {
    // A click on the line's own link must reach the link.
    if (watched == status_) return false;
    if (IsUserAction(*event) && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &window_)
        showStatus({});
    return false;
}

}  // namespace ui
