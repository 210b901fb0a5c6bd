// What a settings file holds that is not used as written is said in the status line, with
// the whole list one click away; the values are still read.
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "window_fixture.h"

namespace {

class SettingsNotesTest : public uitest::WindowFixture {
protected:
    QLabel* status() const { return control<QLabel>("SeriesStatusLabel"); }
};

TEST_F(SettingsNotesTest, LoadSaysTheMistakesAndShowsThemOnRequest) {
    open(640, 360);
    const std::string path = pathIn("look.ini");
    std::ofstream(path, std::ios::binary) << "Fontsise = 120\r\nBorder = 50\r\nAlpha = 9\r\n";
    files.answers = {path};
    control<QPushButton>("SettingsLoadButton")->click();
    EXPECT_EQ(studio.settings.Border, 50) << "kept as read";
    EXPECT_EQ(studio.settings.Alpha, 9);
    EXPECT_TRUE(status()->text().contains("Settings read with 2 mistakes")) << status()->text().toStdString();
    EXPECT_TRUE(status()->text().contains("Details…"));
    EXPECT_TRUE(messages.errors.empty()) << "nothing pops up by itself";

    emit status()->linkActivated(QStringLiteral("details"));
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(messages.errors[0], "In the settings file \"" + path +
                                      "\":\n\n\"Fontsise\" (line 1) is not a key of the settings file, so it is not "
                                      "read; did you mean \"FontSize\"?\nBorder 50 is outside 0 … 10: 10 is drawn.");

    // A file without mistakes says nothing.
    std::ofstream(pathIn("good.ini"), std::ios::binary) << "Alpha = 9\r\n";
    files.answers = {pathIn("good.ini")};
    control<QPushButton>("SettingsLoadButton")->click();
    EXPECT_FALSE(status()->text().contains("mistake")) << status()->text().toStdString();
}

}  // namespace
