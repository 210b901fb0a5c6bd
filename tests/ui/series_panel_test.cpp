/*
 * Drives the main window's series panel through whole series runs. openForSeries opens a 64 × 36
 * picture and sets the range. It also connects to the SeriesThread's progressed signal, which
 * records the status text and button text of each frame and runs an optional atFrame hook, and to
 * frameReady, which counts the frames shown. Several tests put their own writer into writeSeries,
 * one that holds back a frame, fails or fills the disk. The tests then check the files left, the
 * status line kept in the label's tooltip, and the questions and errors the scripted messages
 * recorded. StopTest gives each stopping input while the third frame's drawing is held back.
 */
#include "ui/series_panel.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "codec/decode_picture.h"
#include "core/series/output_names.h"
#include "core/series/series_course.h"
#include "core/series/series_plan.h"
#include "core/series/series_size.h"
#include "core/words/message_words.h"
#include "mouse_presses.h"
#include "support/temp_folder.h"
#include "ui/series_thread.h"
#include "window_fixture.h"

namespace {

// What the window showed when the series told of one frame.
struct FrameSeen {
    QString status;
    QString button;
};

class SeriesPanelTest : public uitest::WindowFixture {
protected:
    // Opens a 64 × 36 window for the series 1 … stop (+ "End"), and starts watching frames.
    void openForSeries(std::int64_t stop) {
        // RangeStop `stop` plus the "End" file gives stop + 1 frames; stop 3, for example, shows
        // "Writing 1 of 4" through "Writing 4 of 4".
        open(64, 36);
        studio.settings.RangeStop = stop;
        studio.settings.FontSize = 8;  // every label whole on the picture: no word about them
        window->redraw();
        window->show();
        auto* thread = window->findChild<ui::SeriesThread*>();
        ASSERT_NE(thread, nullptr);
        // With the window as context, the lambda is tied to the window's life. It reads the status
        // and button texts at the moment the series reports a frame.
        QObject::connect(thread, &ui::SeriesThread::progressed, window.get(), [this] {
            frames.push_back({status()->text(), createButton()->text()});
            if (atFrame) atFrame(static_cast<int>(frames.size()));
        });
        QObject::connect(thread, &ui::SeriesThread::frameReady, window.get(), [this] { ++framesShown; });
    }

    QPushButton* createButton() const { return control<QPushButton>("CreateButton"); }
    QLabel* status() const { return control<QLabel>("SeriesStatusLabel"); }
    // The whole status line (the label itself may shorten a long folder).
    QString statusLine() const { return status()->toolTip(); }
    QString folderPath() const { return QDir(folder.path()).absolutePath(); }

    QStringList writtenIn(const QString& path) const {
        // AllEntries also counts folders named picture.*, not only files.
        return QDir(path).entryList({"picture.*"}, QDir::AllEntries, QDir::Name);
    }
    QStringList written() const { return writtenIn(folder.path()); }

    std::vector<FrameSeen> frames;
    int framesShown = 0;
    // Empty by default. A test sets it to act while a given frame is being reported.
    std::function<void(int frame)> atFrame;  // runs when the series tells of frame n (1-based)
};

TEST_F(SeriesPanelTest, WhileTheSeriesRunsItShowsProgressAndTheFrames) {
    openForSeries(3);
    createSeries();

    ASSERT_EQ(frames.size(), 4u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].status, QString("Writing %1 of 4").arg(i + 1));
        EXPECT_EQ(frames[i].button, "Stop");
    }
    EXPECT_GE(framesShown, 1) << "the canvas shows the frames as they are drawn";
    // Afterwards: the button back, and a line that says what was written.
    EXPECT_EQ(createButton()->text(), "Create");
    // Ends with the size of the largest file, so only the fixed start of the line is compared.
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

// What arrives while the third frame of a series is being drawn.
enum class Input { Escape, CtrlReturn, CtrlEnter, StopPressed, SecondPressOfTheStart, CloseRequest };

struct StopCase {
    const char* name;
    Input input;
    bool stops;
};

class StopTest : public SeriesPanelTest, public ::testing::WithParamInterface<StopCase> {
protected:
    // The starting press is placed on the input events' clock. The other presses in `give` are
    // timed from it, so whether they count as part of a double-click depends only on their
    // distance from it.
    static constexpr quint64 StartPress = 1'000'000;

    void give(Input input) {
        switch (input) {
            case Input::Escape: QTest::keyClick(window.get(), Qt::Key_Escape); break;
            case Input::CtrlReturn: QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+Return"))); break;
            // KeypadModifier makes this the keypad Enter key rather than Return.
            case Input::CtrlEnter: QTest::keyClick(window.get(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier); break;
            case Input::StopPressed: {
                // One millisecond past the platform's double-click interval, so the press counts
                // as a new click on Stop. With a 400 ms interval, for example, it lands at
                // 1,000,401.
                const auto interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
                uitest::Click(createButton(), StartPress + interval + 1);
                break;
            }
            // This press comes 120 ms after the start, inside the interval, so it is the second
            // half of a double-click and must not stop the series.
            case Input::SecondPressOfTheStart: uitest::SecondPress(createButton(), StartPress); break;
            case Input::CloseRequest: window->close(); break;
        }
    }
};

TEST_P(StopTest, StopsBetweenFramesLeavingOnlyWholeFiles) {
    const StopCase& c = GetParam();
    // The writer of every series, whose third frame waits until the input has been given.
    std::atomic<int> drawn = 0;
    std::atomic<bool> given = false;
    writeSeries = [&](const core::Settings& settings, std::string_view outputBase, const core::RenderForOutput& render,
                      const core::SeriesHooks& hooks, int threads) {
        const core::RenderForOutput waiting = [&](const std::optional<std::string>& text, bool raw) -> const gfx::Image& {
            // The third render waits, in 1 ms sleeps, until atFrame has given the input. The input
            // therefore always arrives while frame 3 is being drawn, not before it or after the
            // series has ended.
            if (++drawn == 3)
                while (!given) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return render(text, raw);
        };
        return core::WriteSeriesToFiles(settings, outputBase, waiting, hooks, threads);
    };
    openForSeries(50);
    window->activateWindow();
    // The key inputs are given only once the window has become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    atFrame = [&](int frame) {
        if (frame != 3) return;
        give(c.input);
        // The stop is said at once, while the frame is still being drawn.
        EXPECT_EQ(status()->text(), c.stops ? QString::fromUtf8(core::StoppingLine) : "Writing 3 of 51");
        given = true;
    };
    // The press that starts the series, at StartPress.
    uitest::Click(createButton(), StartPress);
    waitForSeriesEnd();

    const QStringList files = written();
    EXPECT_EQ(createButton()->text(), "Create");
    EXPECT_TRUE(messages.errors.empty());
    if (!c.stops) {
        EXPECT_EQ(files.size(), 51);
        EXPECT_TRUE(files.contains("picture.End.png"));
        return;
    }
    // `drawn` counts renders, so a value of 3 means the writer began no frame after the held one.
    EXPECT_EQ(drawn, 3) << "no frame is drawn after the stop";
    EXPECT_FALSE(files.contains("picture.End.png"));
    EXPECT_LE(files.size(), 3);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        // Only the numbered files 00001 to 00003 may be left, and each must decode as a whole 64 ×
        // 36 picture.
        EXPECT_TRUE(QRegularExpression("^picture\\.0000[123]\\.png$").match(name).hasMatch());
        const auto bytes = testing_support::ReadBytes(folder.filePath(name).toStdString());
        const codec::Decoded decoded = codec::DecodePicture(bytes);
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(decoded.value().width(), 64);
        EXPECT_EQ(decoded.value().height(), 36);
    }
    // Nothing else is left in the folder: no half-written file under another name.
    QStringList left = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.removeAll("Stampello.ini");
    EXPECT_EQ(left, files);
    // For two files, for example, the line is "Stopped: 2 files written to" the folder, followed
    // by the largest size. With no files the size clause is left off.
    const QString stopped =
        QString("Stopped: %1 %2 written to %3").arg(files.size()).arg(files.size() == 1 ? "file" : "files").arg(folderPath());
    std::uintmax_t largest = 0;
    for (const QString& name : files) largest = std::max(largest, std::filesystem::file_size(folder.filePath(name).toStdString()));
    const QString largestWords = QString::fromStdString("; the largest file is " + core::SizeWords(static_cast<std::int64_t>(largest)));
    EXPECT_EQ(statusLine(), files.isEmpty() ? stopped : stopped + largestWords);

    // A close request closes the window as a close does, once the series has stopped.
    const bool closes = c.input == Input::CloseRequest;
    // Only a close request finishes the window and leaves the default settings file behind, and
    // only after the series has stopped.
    EXPECT_EQ(finishes, closes ? 1 : 0);
    EXPECT_EQ(window->isVisible(), !closes);
    EXPECT_EQ(std::filesystem::exists(studio.defaultSettingsPath), closes);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, StopTest,
    ::testing::Values(StopCase{"Escape", Input::Escape, true}, StopCase{"CtrlReturn", Input::CtrlReturn, true},
                      StopCase{"CtrlEnter", Input::CtrlEnter, true},
                      StopCase{"StopPressedOnPurpose", Input::StopPressed, true},
                      StopCase{"SecondPressOfTheStartingDoubleClick", Input::SecondPressOfTheStart, false},
                      StopCase{"CloseRequest", Input::CloseRequest, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Escape during a 3840 × 2160 series, PNG and then JPEG: the frames being encoded are
// abandoned, the files whole by then stay from the first on, nothing else is left, and the
// line counts them. The time from Escape to the window's notice of the end is recorded
// (stop_to_end_ms_png, _jpeg), not judged: bench/cli_bench measures it.
TEST_F(SeriesPanelTest, EscapeDuringALargeSeriesLeavesOnlyWholeFiles) {
    open(3840, 2160);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* thread = window->findChild<ui::SeriesThread*>();
    auto* panel = window->findChild<ui::SeriesPanel*>();
    ASSERT_NE(thread, nullptr);
    ASSERT_NE(panel, nullptr);
    const struct {
        std::int64_t format;
        const char* extension;
    } cases[] = {{0, "png"}, {3, "jpg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        studio.settings.Format = c.format;
        QElapsedTimer clock;
        qint64 escapeAt = -1;
        qint64 endAt = -1;
        int progress = 0;
        // Each case connects its own handlers and disconnects them after its series, so progress
        // and the clock start fresh for the JPEG run.
        const QMetaObject::Connection atThird = QObject::connect(thread, &ui::SeriesThread::progressed, window.get(), [&] {
            if (++progress != 3) return;
            clock.start();
            // Zero marks that Escape was given, and the clock measures from this point.
            escapeAt = 0;
            QTest::keyClick(window.get(), Qt::Key_Escape);
        });
        const QMetaObject::Connection atEnd =
            QObject::connect(panel, &ui::SeriesPanel::seriesEnded, window.get(), [&] { endAt = clock.isValid() ? clock.elapsed() : -1; });
        createSeries();
        QObject::disconnect(atThird);
        QObject::disconnect(atEnd);
        ASSERT_EQ(escapeAt, 0) << "Escape was pressed";
        // Stores the time as a property in the test report, without checking it.
        RecordProperty(std::string("stop_to_end_ms_") + (c.format == 0 ? "png" : "jpeg"), static_cast<int>(endAt));

        const QStringList files = QDir(folder.path()).entryList({QString("picture.*.") + c.extension}, QDir::Files, QDir::Name);
        for (int i = 0; i < files.size(); ++i) {
            // File i must be number i + 1 padded to five digits, so i = 0 must be
            // "picture.00001.png". A gap before any kept file fails the test.
            EXPECT_EQ(files[i], QString("picture.%1.%2").arg(i + 1, 5, 10, QChar('0')).arg(c.extension)) << "from the first on";
            const codec::Decoded decoded =
                codec::DecodePicture(testing_support::ReadBytes(folder.filePath(files[i]).toStdString()));
            ASSERT_TRUE(decoded.ok()) << files[i].toStdString();
            EXPECT_EQ(decoded.value().width(), 3840);
        }
        EXPECT_LT(files.size(), 51);
        QStringList left = QDir(folder.path()).entryList({QString("*")}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // The negative lookahead keeps only names that are neither a numbered picture nor
        // Stampello.ini; anything kept is a stray file.
        left = left.filter(QRegularExpression(QString("^(?!picture\\.\\d{5}\\.(png|jpg)$|Stampello\\.ini$)")));
        EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
        EXPECT_TRUE(statusLine().startsWith(QString("Stopped: %1 %2 written to ")
                                                .arg(files.size())
                                                .arg(files.size() == 1 ? "file" : "files")))
            << statusLine().toStdString();
        EXPECT_TRUE(messages.errors.empty());
    }
}

TEST_F(SeriesPanelTest, ExistingFilesAreReplacedOnlyAfterAskingOnce) {
    openForSeries(3);
    // picture.00003.png is made first, yet the question names picture.00001.png as the first file,
    // which shows the question goes by file name and not by creation order.
    for (const char* name : {"picture.00003.png", "picture.00001.png"})
        std::ofstream(pathIn(name), std::ios::binary) << "old";

    createSeries();  // the script cancels
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].question, "2 files of this series already exist in " + folderPath().toStdString() +
                                                  " (first: picture.00001.png). Replace them?");
    EXPECT_EQ(messages.questions[0].accept, "&Replace");
    EXPECT_EQ(messages.questions[0].cancel, "Cancel");
    // Cancelling draws no frame and leaves the old files untouched.
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(written(), (QStringList{"picture.00001.png", "picture.00003.png"}));
    EXPECT_EQ(testing_support::ReadText(pathIn("picture.00001.png")), "old");
    EXPECT_EQ(createButton()->text(), "Create");

    messages.answers = {true};
    createSeries();
    EXPECT_EQ(messages.questions.size(), 2u);
    EXPECT_EQ(written(), (QStringList{"picture.00001.png", "picture.00002.png", "picture.00003.png", "picture.End.png"}));
    // The old text "old" has been replaced by a newly written PNG.
    EXPECT_EQ(testing_support::ReadText(pathIn("picture.00001.png")).substr(1, 3), "PNG");
    EXPECT_TRUE(statusLine().startsWith("4 files written to " + folderPath() + "; the largest file is ")) << statusLine().toStdString();
}

TEST_F(SeriesPanelTest, FilesThatFailAreNamedWithTheReason) {
    openForSeries(3);
    // A folder with a frame's file name makes that one file fail, while the other three are
    // written.
    QDir(folder.path()).mkdir("picture.00002.png");
    createSeries();

    EXPECT_EQ(frames.size(), 4u) << "the series goes on past a failed file";
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(messages.errors[0], "1 file could not be written to " + folderPath().toStdString() +
                                      " (3 written):\n\npicture.00002.png: Is a directory");
    EXPECT_TRUE(messages.questions.empty()) << "a folder in the way is not offered for replacing";
    EXPECT_TRUE(statusLine().isEmpty());
}

TEST_F(SeriesPanelTest, AFullDiskEndsTheSeriesWithAMessage) {
    // Stands in for the writer on a disk that fills up at the third file.
    writeSeries = [](const core::Settings&, std::string_view outputBase, const core::RenderForOutput& render,
                     const core::SeriesHooks& hooks, int) {
        core::SeriesReport report;
        // The loop runs until the error at file 3 stops it. Progress is reported as n of 51,
        // matching a stop of 50, and files 1 and 2 count as written while file 3 counts as failed.
        // This gives the "(2 written)" in the message.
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
    createSeries();

    // The writer reported only three frames before the full disk stopped it.
    EXPECT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames.back().status, "Writing 3 of 51");
    // A full disk offers another folder; the script closes the message.
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].choices, (std::vector<std::string>{core::AnotherFolderChoice, "Close"}));
    EXPECT_EQ(messages.questions[0].question, "The disk is full (No space left on device), so the series stopped.\n"
                                  "1 file could not be written to " + folderPath().toStdString() +
                                      " (2 written):\n\npicture.00003.png: No space left on device");
    EXPECT_TRUE(statusLine().isEmpty());
    // The window is no longer busy after the message.
    EXPECT_FALSE(window->busy());
}

TEST_F(SeriesPanelTest, SettingsThatWriteNothingSaySoWithoutDrawing) {
    openForSeries(3);
    studio.settings.Format = 7;  // only a settings file can hold it
    createSeries();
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
        // Writers aimed anywhere outside the refusing folder are passed to the real one. Inside
        // it, every planned path fails as read-only, and no frame is drawn.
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
    createSeries();

    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].choices, (std::vector<std::string>{core::AnotherFolderChoice, "Close"}));
    EXPECT_NE(messages.questions[0].question.find("picture.00001.png: Read-only file system"), std::string::npos);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_TRUE(files.requests[0].folder);
    // The chooser opens at the folder that refused.
    EXPECT_EQ(files.requests[0].preset, refusing);
    EXPECT_EQ(writtenIn(QString::fromStdString(other.path().string())), SeriesFiles);
    EXPECT_TRUE(written().isEmpty());
    EXPECT_TRUE(statusLine().startsWith(QString::fromStdString("4 files written to " + other.path().string())));
}

TEST_F(SeriesPanelTest, TheOverwriteQuestionOffersAnotherFolder) {
    testing_support::TempFolder other;
    openForSeries(3);
    std::ofstream(pathIn("picture.00002.png"), std::ios::binary) << "old";
    // Index 1 is core::AnotherFolderChoice among "&Replace", core::AnotherFolderChoice and
    // "Cancel".
    messages.choices = {1};
    files.answers = {other.path().string()};
    createSeries();

    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].choices,
              (std::vector<std::string>{"&Replace", core::AnotherFolderChoice, "Cancel"}));
    EXPECT_EQ(writtenIn(QString::fromStdString(other.path().string())), SeriesFiles);
    EXPECT_EQ(testing_support::ReadText(pathIn("picture.00002.png")), "old");
    EXPECT_EQ(written(), QStringList{"picture.00002.png"});

    // A cancelled folder chooser writes nothing.
    std::filesystem::remove_all(other.path() / "picture.00001.png");
    messages.choices = {1};
    // The chooser's answers have run out, so it returns a cancel, and nothing is written in either
    // folder.
    createSeries();
    EXPECT_EQ(written(), QStringList{"picture.00002.png"});
}

TEST_F(SeriesPanelTest, ALastTextWithoutAFileIsSaidAtTheEnd) {
    openForSeries(3);
    studio.settings.LastText = "00002";
    createSeries();
    // With LastText set, the series writes no End file.
    EXPECT_EQ(written(), (QStringList{"picture.00001.png", "picture.00002.png", "picture.00003.png"}));
    // The sentence itself is the series' own (see core/series/series_plan.h).
    const std::string why = *core::WhyLastTextIsNotWritten(studio.settings);
    EXPECT_TRUE(statusLine().endsWith(QString::fromStdString(why + "."))) << statusLine().toStdString();
}

TEST_F(SeriesPanelTest, ALongSeriesAsksFirst) {
    openForSeries(3);
    studio.settings.RangeStart = 0;
    // Numbers 0 to 99,999 make 100,000 files, and End adds one more, giving the 100,001 in the
    // question.
    studio.settings.RangeStop = 99999;
    createSeries();  // the script cancels
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_TRUE(messages.questions[0].question.starts_with("This series writes 100,001 files, about "))
        << messages.questions[0].question;
    EXPECT_TRUE(messages.questions[0].question.ends_with(". Write them?"));
    EXPECT_TRUE(written().isEmpty());
}

}  // namespace
