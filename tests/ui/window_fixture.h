#pragma once
// A main window around a blank picture of a chosen size, with scripted choosers and
// messages and a count of the frames the renderer draws on the main canvas. The picture's path lies in a
// fresh temporary folder, which also holds the default settings file.

#include <QAbstractButton>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/series/series_course.h"
#include "scripted_choosers.h"
#include "support/scripted_messages.h"
#include "ui/main_window.h"
#include "ui/studio.h"

namespace uitest {

class WindowFixture : public ::testing::Test {
protected:
    std::string pathIn(const char* name) const { return (folder.path() + "/" + name).toStdString(); }

    // Builds the window as start-up does, for a W × H picture whose centre holds the anchor.
    void open(int width, int height) {
        studio.picture.image = gfx::Image(width, height, 3);
        studio.picture.identity = 1;
        studio.picture.path = pathIn("picture.png");
        studio.settings.xText = width / 2;
        studio.settings.yText = height / 2;
        window = std::make_unique<ui::MainWindow>(studio, files, colours, messages, writeSeries);
        window->fillLists({"Arial", "Courier", "Liberation Sans"});
        window->RefitWindow();
        window->showSettings();
        window->redraw();
        QObject::connect(window.get(), &ui::MainWindow::mainCanvasRedrawn, [this] { ++redraws; });
        QObject::connect(window.get(), &ui::MainWindow::finished, [this] { ++finishes; });
    }

    // Waits until the series the window writes, if any, has ended and said so.
    void waitForSeriesEnd() {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->busy(); }, 60000)) << "the series never ended";
    }

    // Clicks "Create" and waits for the series it starts.
    void createSeries() {
        control<QAbstractButton>("CreateButton")->click();
        waitForSeriesEnd();
    }

    template <typename Control>
    Control* control(const char* name) const {
        auto* found = window->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QTemporaryDir folder;
    ui::Studio studio{pathIn("Stampello.ini")};
    ScriptedFileChooser files;
    ScriptedColourChooser colours;
    testing_support::ScriptedMessages messages;
    core::SeriesWriter writeSeries = core::WriteSeriesToFiles;  // set before open() to stand in for it
    std::unique_ptr<ui::MainWindow> window;
    int redraws = 0;
    int finishes = 0;
};

}  // namespace uitest
