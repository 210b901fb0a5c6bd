// While the window writes a series, input of every kind arrives at every frame: clicks,
// wheel turns, keys, shortcuts, a dropped picture, menus, and the second press of the
// double-click that started the series. None of it reaches the window: the look, the
// picture and the choosers are untouched, and the files are the command line's, byte for
// byte, all of them.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ui/mouse_presses.h"
#include "ui/series_thread.h"
#include "window_series.h"

namespace {

namespace fs = std::filesystem;

void DropFile(QWidget* target, const std::string& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

void TurnWheel(QWidget* target, Qt::KeyboardModifiers modifiers) {
    const QPointF at = QRectF(target->rect()).center();
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

template <typename Control>
Control* Find(const ui::MainWindow& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST(SeriesGate, InputDuringTheSeriesChangesNothingAndTheFilesAreTheCommandLines) {
    testing_support::TempFolder folder;
    fs::create_directory(folder / "window");
    fs::create_directory(folder / "cli");
    const std::string picture = folder / "window/clip.png";
    const std::string otherPicture = folder / "other.png";
    clitest::WriteRampPicture(picture, 160, 90);
    clitest::WriteRampPicture(otherPicture, 40, 30);
    const std::string look = "FontSize = 12\r\nbText = -1\r\nBorder = 2\r\nRangeStart = 1\r\nRangeStop = 40\r\n";
    folder.Write("window/Stampello.ini", look);

    clitest::WindowOnPicture opened(folder / "window/Stampello.ini", picture);
    ui::MainWindow& window = *opened.window;
    // A step of the look before the series, so that an undo during it would show.
    QTest::keyClicks(Find<QLineEdit>(window, "SufTextField"), "!");
    const core::Settings before = opened.studio.settings;
    ASSERT_EQ(before.SufText, "!");
    opened.files.requests.clear();
    opened.files.answers = {otherPicture, otherPicture};

    // Another window of the program, as the About dialog is one.
    QPushButton otherWindow(QStringLiteral("Another window"));
    int otherClicks = 0;
    QObject::connect(&otherWindow, &QPushButton::clicked, [&] { ++otherClicks; });
    otherWindow.show();

    auto* canvas = Find<QWidget>(window, "MainCanvas");
    auto* create = opened.createButton();
    const std::vector<std::function<void()>> inputs = {
        [&] { QTest::mouseClick(Find<QCheckBox>(window, "HudCheckBox"), Qt::LeftButton); },
        [&] { QTest::mouseClick(Find<QWidget>(window, "LoadImageButton"), Qt::LeftButton); },
        [&] { QTest::mouseClick(Find<QWidget>(window, "SettingsSaveButton"), Qt::LeftButton); },
        [&] { QTest::mouseClick(Find<QComboBox>(window, "FormatCombo"), Qt::LeftButton); },
        [&] { QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); },
        [&] { QTest::mouseClick(canvas, Qt::RightButton, Qt::NoModifier, QPoint(9, 9)); },
        [&] { TurnWheel(canvas, Qt::NoModifier); },
        [&] { TurnWheel(canvas, Qt::AltModifier); },
        [&] { QTest::keyClicks(Find<QLineEdit>(window, "PreTextField"), "Ep "); },
        [&] { QTest::keyClick(canvas, Qt::Key_Left, Qt::ShiftModifier); },
        [&] { QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+Z"))); },
        [&] { QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+O"))); },
        [&] { QTest::keyClick(create, Qt::Key_Space); },
        [&] { DropFile(&window, otherPicture); },
        [&] { QTest::mouseClick(&otherWindow, Qt::LeftButton); },
    };
    std::size_t arrived = 0;
    auto* thread = window.findChild<ui::SeriesThread*>();
    ASSERT_NE(thread, nullptr);
    QObject::connect(thread, &ui::SeriesThread::progressed, &window, [&] {
        for (int each = 0; each < 2; ++each) inputs[arrived++ % inputs.size()]();
    });

    // The double-click that starts the series: its second press is not a "Stop".
    ASSERT_NO_FATAL_FAILURE(opened.writeSeries([&] {
        uitest::Click(create, 1'000'000);
        uitest::SecondPress(create, 1'000'000);
    }));

    EXPECT_GE(arrived, 2 * inputs.size()) << "every kind of input arrived during the series";
    EXPECT_EQ(opened.studio.settings, before);
    EXPECT_EQ(opened.studio.picture.path, picture);
    EXPECT_TRUE(opened.files.requests.empty());
    EXPECT_TRUE(opened.messages.errors.empty());
    EXPECT_TRUE(opened.messages.questions.empty());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no list or menu opened";
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(create->text(), "Create");

    ASSERT_NO_FATAL_FAILURE(clitest::CreateWithTheCommandLine(
        folder, picture, folder.Write("look.ini", look + "SufText = !\r\n")));
    clitest::ExpectTheSameFiles(folder, 41);

    // The gate is open again: the window takes input as before.
    QTest::mouseClick(Find<QCheckBox>(window, "HudCheckBox"), Qt::LeftButton);
    EXPECT_EQ(opened.studio.settings.Hud, 1);
    QTest::mouseClick(&otherWindow, Qt::LeftButton);
    EXPECT_EQ(otherClicks, 1);
}

}  // namespace
