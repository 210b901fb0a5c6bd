#pragma once
// The window's series set beside the command line's: a window opened as start-up opens it,
// a series written there as a user starts one, the same job through the command line, and
// the comparison of what the two wrote. The window runs on Qt's offscreen platform, whose
// screen has the standard 96 DPI the command line assumes.

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line_main.h"
#include "series_files.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"
#include "ui/main_window.h"
#include "ui/scripted_choosers.h"
#include "ui/start_up.h"
#include "ui/studio.h"

namespace clitest {

// A window on `picture` with `windowSettings` as its default settings file, as start-up
// opens it, shown; its choosers and messages are scripted.
struct WindowOnPicture {
    WindowOnPicture(const std::string& windowSettings, const std::string& picture) : studio(windowSettings) {
        files.answers = {picture};
        window = ui::OpenMainWindow(studio, files, colours, messages);
        if (window == nullptr) return;
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QPushButton* createButton() const { return window->findChild<QPushButton*>(QStringLiteral("CreateButton")); }

    // Runs `start`, which starts a series as a user would, and waits until it has ended.
    void writeSeries(const std::function<void()>& start) {
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96.0);
        start();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->busy(); }, 120000)) << "the series never ended";
    }

    ui::Studio studio;
    uitest::ScriptedFileChooser files;
    uitest::ScriptedColourChooser colours;
    testing_support::ScriptedMessages messages;
    std::unique_ptr<ui::MainWindow> window;
};

// Opens the window on `picture` with `windowSettings` as its default settings file and
// clicks "Create", as a user would, answering its questions from `messages`; the window's
// messages are handed back.
inline void CreateInTheWindow(const std::string& windowSettings, const std::string& picture,
                              testing_support::ScriptedMessages& messages) {
    WindowOnPicture opened(windowSettings, picture);
    opened.messages = messages;  // the caller's answers to the window's questions
    ASSERT_NO_FATAL_FAILURE(opened.writeSeries([&] { opened.createButton()->click(); }));
    messages = opened.messages;
}

// The command line's series of `picture` with `settingsFile`, into `folder`/cli.
inline void CreateWithTheCommandLine(const testing_support::TempFolder& folder, const std::string& picture,
                                     const std::string& settingsFile, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"--create", picture, "--settings", settingsFile, "--output-dir", folder / "cli"};
    args.insert(args.end(), more.begin(), more.end());
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunCommandLine(args, out, err, {}), cli::ExitSuccess) << err.str();
}

// The files "clip." + … the window wrote in `folder`/window and the command line in
// `folder`/cli: as many as `expected`, the same names and the same bytes.
inline void ExpectTheSameFiles(const testing_support::TempFolder& folder, std::size_t expected) {
    auto byWindow = FilesStartingWith(folder.path() / "window", "clip.");
    byWindow.erase("clip.png");
    const auto byCommandLine = FilesStartingWith(folder.path() / "cli", "clip.");
    EXPECT_EQ(byWindow.size(), expected);
    ASSERT_EQ(NamesOf(byCommandLine), NamesOf(byWindow));
    for (const auto& [name, bytes] : byWindow) EXPECT_TRUE(byCommandLine.at(name) == bytes) << name;
}

}  // namespace clitest
