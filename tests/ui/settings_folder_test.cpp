// A default settings file in a folder that does not exist yet (the configuration folder
// of a desktop start): closing the window makes the folder, then writes the file.
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scripted_choosers.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"
#include "ui/main_window.h"
#include "ui/studio.h"

namespace {

class SettingsFolderTest : public ::testing::Test {
protected:
    // Opens a window whose default settings file is `relative` inside the test's folder,
    // and closes it.
    void openAndClose(const std::string& relative) {
        ui::Studio studio((folder.path() / relative).string());
        studio.picture.image = gfx::Image(64, 36, 3);
        studio.picture.identity = 1;
        ui::MainWindow window(studio, files, colours, messages);
        window.show();
        EXPECT_TRUE(window.close());
    }

    testing_support::TempFolder folder;
    uitest::ScriptedFileChooser files;
    uitest::ScriptedColourChooser colours;
    testing_support::ScriptedMessages messages;
};

TEST_F(SettingsFolderTest, ClosingMakesTheConfigurationFolderForTheOwnerOnly) {
    openAndClose("config/stampello/Stampello.ini");
    EXPECT_TRUE(messages.errors.empty());
    const std::string stored = testing_support::ReadText(folder / "config/stampello/Stampello.ini");
    EXPECT_TRUE(stored.starts_with("\xEF\xBB\xBF\r\nxText = ")) << stored;
    struct stat status {};
    ASSERT_EQ(stat((folder / "config/stampello").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(SettingsFolderTest, AFolderThatCannotBeMadeIsSaid) {
    folder.Write("config", "a file where the folder should be");
    messages.choices = {1};  // Close Without Saving
    openAndClose("config/stampello/Stampello.ini");
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_TRUE(messages.questions[0].question.starts_with(
        "The settings could not be saved to \"" + (folder / "config/stampello/Stampello.ini") + "\": Not a directory."))
        << messages.questions[0].question;
}

}  // namespace
