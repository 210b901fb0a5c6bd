#include "ui/series_panel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "codec/decode_picture.h"
#include "core/output_names.h"
#include "core/series_course.h"
#include "core/series_plan.h"
#include "core/series_size.h"
#include "support/temp_folder.h"
#include "window_fixture.h"

namespace {

// What the window showed while one frame of a series was on the canvas.
struct FrameSeen {
    QString status;
    QString button;
    QStringList enabled;  // the window's controls that took input (captions by their text)
};

class SeriesPanelTest : public uitest::WindowFixture {
protected:
    // Opens a 64 × 36 window for the series 1 … stop (+ "End"), and starts watching frames.
    void openForSeries(std::int64_t stop) {
        open(64, 36);
        studio.settings.RangeStop = stop;
        studio.settings.FontSize = 8;  // every label whole on the picture: no word about them
        window->redraw();
        window->show();
        QObject::connect(window.get(), &ui::MainWindow::mainCanvasRedrawn, [this] {
            lastRedrawWhileBusy = window->busy();
            if (!lastRedrawWhileBusy) return;
            frames.push_back({status()->text(), createButton()->text(), enabledControls()});
            if (atFrame) atFrame(static_cast<int>(frames.size()));
        });
    }

    QPushButton* createButton() const { return control<QPushButton>("CreateButton"); }
    QLabel* status() const { return control<QLabel>("SeriesStatusLabel"); }
    // The whole status line (the label itself may shorten a long folder).
    QString statusLine() const { return status()->toolTip(); }
    QString folderPath() const { return QDir(folder.path()).absolutePath(); }

    QStringList enabledControls() const {
        QStringList names;
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow() || !child->isEnabled()) continue;
            const auto* label = qobject_cast<QLabel*>(child);
            names << (child->objectName().isEmpty() && label != nullptr ? label->text() : child->objectName());
        }
        return names;
    }
    int controlCount() const {
        int count = 0;
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) count += child->isWindow() ? 0 : 1;
        return count;
    }

    QStringList writtenIn(const QString& path) const {
        return QDir(path).entryList({"picture.*"}, QDir::AllEntries, QDir::Name);
    }
    QStringList written() const { return writtenIn(folder.path()); }

    std::vector<FrameSeen> frames;
    bool lastRedrawWhileBusy = false;
    std::function<void(int frame)> atFrame;  // runs while frame n (1-based) is on the canvas
};

TEST_F(SeriesPanelTest, WhileTheSeriesRunsItShowsProgressAndTakesOnlyStop) {
    openForSeries(3);
    createButton()->click();

    ASSERT_EQ(frames.size(), 4u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].status, QString("Writing %1 of 4").arg(i + 1));
        EXPECT_EQ(frames[i].button, "Stop");
        EXPECT_EQ(frames[i].enabled, (QStringList{"CreateButton", "SeriesStatusLabel"}));
    }
    // Afterwards: every control back, the example frame on the canvas, and a line that says
    // what was written.
    EXPECT_EQ(enabledControls().size(), controlCount());
    EXPECT_EQ(createButton()->text(), "Create");
    EXPECT_FALSE(lastRedrawWhileBusy);
    EXPECT_TRUE(statusLine().startsWith("4 files written to " + folderPath() + "; the largest file is ")) << statusLine().toStdString();
    EXPECT_FALSE(status()->text().isEmpty());
    EXPECT_EQ(written(), (QStringList{"picture.00001.png", "picture.00002.png", "picture.00003.png", "picture.End.png"}));
    EXPECT_TRUE(messages.errors.empty());
    EXPECT_TRUE(messages.questions.empty());

    // The line goes at the next action, which itself takes effect.
    QTest::mouseClick(control<QCheckBox>("HudCheckBox"), Qt::LeftButton);
    EXPECT_TRUE(status()->text().isEmpty());
    EXPECT_EQ(studio.settings.Hud, 1);
}

TEST_F(SeriesPanelTest, InputWaitingDuringTheSeriesTakesNoEffectAndCloseIsIgnored) {
    openForSeries(3);
    auto* hud = control<QCheckBox>("HudCheckBox");
    atFrame = [&](int frame) {
        if (frame != 1) return;
        QMetaObject::invokeMethod(hud, &QCheckBox::click, Qt::QueuedConnection);
        QCoreApplication::postEvent(window.get(), new QCloseEvent);
    };
    createButton()->click();

    EXPECT_EQ(frames.size(), 4u);
    EXPECT_EQ(finishes, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(hud->isChecked()) << "a disabled control does not move";
    EXPECT_EQ(studio.settings.Hud, 0);
    EXPECT_FALSE(std::filesystem::exists(studio.defaultSettingsPath));
}

class StopTest : public SeriesPanelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StopTest, StopEndsTheSeriesLeavingOnlyWholeFiles) {
    const bool byEscape = GetParam();
    openForSeries(50);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    atFrame = [&](int frame) {
        if (frame != 3) return;
        // Arrives through the event drain after this frame, as a user's would.
        QMetaObject::invokeMethod(window.get(), [&] {
            if (byEscape)
                QTest::keyClick(window.get(), Qt::Key_Escape);
            else
                QTest::mouseClick(createButton(), Qt::LeftButton);
        }, Qt::QueuedConnection);
    };
    createButton()->click();

    EXPECT_EQ(frames.size(), 3u) << "no frame is drawn after the stop";
    const QStringList files = written();
    EXPECT_FALSE(files.contains("picture.End.png"));
    EXPECT_LE(files.size(), 3);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(QRegularExpression("^picture\\.0000[123]\\.png$").match(name).hasMatch());
        const auto bytes = testing_support::ReadBytes(folder.filePath(name).toStdString());
        const codec::Decoded decoded = codec::DecodePicture(bytes);
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(decoded.value().width(), 64);
        EXPECT_EQ(decoded.value().height(), 36);
    }
    // Nothing else is left in the folder: no half-written file under another name.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), files);
    const QString stopped =
        QString("Stopped: %1 %2 written to %3").arg(files.size()).arg(files.size() == 1 ? "file" : "files").arg(folderPath());
    std::uintmax_t largest = 0;
    for (const QString& name : files) largest = std::max(largest, std::filesystem::file_size(folder.filePath(name).toStdString()));
    const QString largestWords = QString::fromStdString("; the largest file is " + core::SizeWords(static_cast<std::int64_t>(largest)));
    EXPECT_EQ(statusLine(), files.isEmpty() ? stopped : stopped + largestWords);
    EXPECT_EQ(createButton()->text(), "Create");
    EXPECT_EQ(enabledControls().size(), controlCount());
    EXPECT_FALSE(lastRedrawWhileBusy) << "the window is back on the example frame";
    EXPECT_TRUE(messages.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(ByButtonOrEscape, StopTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Escape" : "StopButton"); });

TEST_F(SeriesPanelTest, ExistingFilesAreReplacedOnlyAfterAskingOnce) {
    openForSeries(3);
    for (const char* name : {"picture.00003.png", "picture.00001.png"})
        std::ofstream(pathIn(name), std::ios::binary) << "old";

    createButton()->click();  // the script cancels
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].question, "2 files of this series already exist in " + folderPath().toStdString() +
                                                  " (first: picture.00001.png). Replace them?");
    EXPECT_EQ(messages.questions[0].accept, "&Replace");
    EXPECT_EQ(messages.questions[0].cancel, "Cancel");
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(written(), (QStringList{"picture.00001.png", "picture.00003.png"}));
    EXPECT_EQ(testing_support::ReadText(pathIn("picture.00001.png")), "old");
    EXPECT_EQ(createButton()->text(), "Create");

    messages.answers = {true};
    createButton()->click();
    EXPECT_EQ(messages.questions.size(), 2u);
    EXPECT_EQ(written(), (QStringList{"picture.00001.png", "picture.00002.png", "picture.00003.png", "picture.End.png"}));
    EXPECT_EQ(testing_support::ReadText(pathIn("picture.00001.png")).substr(1, 3), "PNG");
    EXPECT_TRUE(statusLine().startsWith("4 files written to " + folderPath() + "; the largest file is ")) << statusLine().toStdString();
}

TEST_F(SeriesPanelTest, FilesThatFailAreNamedWithTheReason) {
    openForSeries(3);
    QDir(folder.path()).mkdir("picture.00002.png");
    createButton()->click();

    EXPECT_EQ(frames.size(), 4u) << "the series goes on past a failed file";
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(messages.errors[0], "1 file could not be written to " + folderPath().toStdString() +
                                      " (3 written):\n\npicture.00002.png: Is a directory");
    EXPECT_TRUE(messages.questions.empty()) << "a folder in the way is not offered for replacing";
    EXPECT_TRUE(statusLine().isEmpty());
    EXPECT_EQ(enabledControls().size(), controlCount());
}

TEST_F(SeriesPanelTest, AFullDiskEndsTheSeriesWithAMessage) {
    // Stands in for the writer on a disk that fills up at the third file.
    writeSeries = [](const core::Settings&, std::string_view outputBase, const core::RenderForOutput& render,
                     const core::SeriesHooks& hooks, int) {
        core::SeriesReport report;
        for (int n = 1; !report.abortError; ++n) {
            hooks.progress(n, 51);
            render(std::to_string(n), false);
            const std::error_code error = n == 3 ? std::make_error_code(std::errc::no_space_on_device) : std::error_code();
            hooks.fileDone({std::string(outputBase) + core::FileNumber(n) + ".png", error});
            ++(!error ? report.written : report.failed);
            if (error) report.abortError = error;
            hooks.drainEvents();
        }
        return report;
    };
    openForSeries(50);
    createButton()->click();

    EXPECT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames.back().status, "Writing 3 of 51");
    // A full disk offers another folder; the script closes the message.
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].choices, (std::vector<std::string>{core::AnotherFolderChoice, "Close"}));
    EXPECT_EQ(messages.questions[0].question, "The disk is full (No space left on device), so the series stopped.\n"
                                  "1 file could not be written to " + folderPath().toStdString() +
                                      " (2 written):\n\npicture.00003.png: No space left on device");
    EXPECT_TRUE(statusLine().isEmpty());
    EXPECT_FALSE(window->busy());
    EXPECT_FALSE(lastRedrawWhileBusy);
    EXPECT_EQ(enabledControls().size(), controlCount());
}

TEST_F(SeriesPanelTest, SettingsThatWriteNothingSaySoWithoutDrawing) {
    openForSeries(3);
    studio.settings.Format = 7;  // only a settings file can hold it
    createButton()->click();
    EXPECT_TRUE(frames.empty());
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(messages.errors[0], "Nothing to write: the format (number 7) has no writer. Choose one in the Format list.");
    EXPECT_TRUE(written().isEmpty());
}

const QStringList SeriesFiles = {"picture.00001.png", "picture.00002.png", "picture.00003.png", "picture.End.png"};

TEST_F(SeriesPanelTest, AFolderThatRefusesOffersAnotherFromTheFailureMessage) {
    // Stands in for a read-only folder: every file there fails; elsewhere files are written.
    const std::string refusing = QDir(folder.path()).absolutePath().toStdString();
    writeSeries = [refusing](const core::Settings& settings, std::string_view outputBase, const core::RenderForOutput& render,
                             const core::SeriesHooks& hooks, int threads) {
        if (!outputBase.starts_with(refusing + "/")) return core::WriteSeriesToFiles(settings, outputBase, render, hooks, threads);
        core::SeriesReport report;
        for (const std::string& path : core::SeriesFilePaths(settings, outputBase)) {
            hooks.fileDone({path, std::make_error_code(std::errc::read_only_file_system)});
            ++report.failed;
        }
        return report;
    };
    testing_support::TempFolder other;
    openForSeries(3);
    messages.choices = {0};  // "Write to Another Folder…"
    files.answers = {other.path().string()};
    createButton()->click();

    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].choices, (std::vector<std::string>{core::AnotherFolderChoice, "Close"}));
    EXPECT_NE(messages.questions[0].question.find("picture.00001.png: Read-only file system"), std::string::npos);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_TRUE(files.requests[0].folder);
    EXPECT_EQ(files.requests[0].preset, refusing);
    EXPECT_EQ(writtenIn(QString::fromStdString(other.path().string())), SeriesFiles);
    EXPECT_TRUE(written().isEmpty());
    EXPECT_TRUE(statusLine().startsWith(QString::fromStdString("4 files written to " + other.path().string())));
}

TEST_F(SeriesPanelTest, TheOverwriteQuestionOffersAnotherFolder) {
    testing_support::TempFolder other;
    openForSeries(3);
    std::ofstream(pathIn("picture.00002.png"), std::ios::binary) << "old";
    messages.choices = {1};
    files.answers = {other.path().string()};
    createButton()->click();

    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].choices,
              (std::vector<std::string>{"&Replace", core::AnotherFolderChoice, "Cancel"}));
    EXPECT_EQ(writtenIn(QString::fromStdString(other.path().string())), SeriesFiles);
    EXPECT_EQ(testing_support::ReadText(pathIn("picture.00002.png")), "old");
    EXPECT_EQ(written(), QStringList{"picture.00002.png"});

    // A cancelled folder chooser writes nothing.
    std::filesystem::remove_all(other.path() / "picture.00001.png");
    messages.choices = {1};
    createButton()->click();
    EXPECT_EQ(written(), QStringList{"picture.00002.png"});
}

TEST_F(SeriesPanelTest, ALastTextWithoutAFileIsSaidAtTheEnd) {
    openForSeries(3);
    studio.settings.LastText = "00002";
    createButton()->click();
    EXPECT_EQ(written(), (QStringList{"picture.00001.png", "picture.00002.png", "picture.00003.png"}));
    // The sentence itself is the series' own (see core/series_plan.h).
    const std::string why = *core::WhyLastTextIsNotWritten(studio.settings);
    EXPECT_TRUE(statusLine().endsWith(QString::fromStdString(why + "."))) << statusLine().toStdString();
}

TEST_F(SeriesPanelTest, ALongSeriesAsksFirst) {
    openForSeries(3);
    studio.settings.RangeStart = 0;
    studio.settings.RangeStop = 99999;
    createButton()->click();  // the script cancels
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_TRUE(messages.questions[0].question.starts_with("This series writes 100,001 files, about "))
        << messages.questions[0].question;
    EXPECT_TRUE(messages.questions[0].question.ends_with(". Write them?"));
    EXPECT_TRUE(written().isEmpty());
}

}  // namespace
