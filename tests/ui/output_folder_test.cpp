// The "Write into" row: the series goes beside the picture until another folder is chosen,
// then there for the rest of the session; a chosen folder that has gone or refuses is said
// before anything is written; the questions' "another folder" changes the row too.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/series/series_course.h"
#include "support/temp_folder.h"
#include "window_fixture.h"

namespace {

// With RangeStop at 2, each series here is three files: picture.00001.png, picture.00002.png and
// picture.End.png, as the `series` list below spells out.
class OutputFolderTest : public uitest::WindowFixture {
protected:
    void SetUp() override {
        open(64, 36);
        studio.settings.RangeStop = 2;
        studio.settings.FontSize = 8;  // every label whole: no question about them
        window->redraw();
    }

    QLineEdit* field() const { return control<QLineEdit>("OutputFolderField"); }
    // Takes the item of the row's menu whose text starts with `text` (without its "&").
    void takeMenuItem(const char* text) {
        auto* menu = control<QMenu>("OutputFolderMenu");
        for (QAction* action : menu->actions()) {
            // Menu texts carry "&" for their access keys, so it is removed before comparing. The
            // match is by prefix, so any text after the given words, such as an ellipsis, need not
            // be spelled out.
            if (action->text().remove(QLatin1Char('&')).startsWith(QString::fromUtf8(text))) {
                action->trigger();
                return;
            }
        }
        // ADD_FAILURE fails the test but does not stop it, so the checks that rely on the item
        // being chosen also fail after it.
        ADD_FAILURE() << "no menu item " << text;
    }
    static QStringList writtenIn(const std::string& path) {
        // Lists only files named picture.*, sorted by name. Digits sort before letters, so
        // "picture.00002.png" comes before "picture.End.png", which is the order of `series`.
        return QDir(QString::fromStdString(path)).entryList({"picture.*"}, QDir::Files, QDir::Name);
    }
    QStringList besideThePicture() const { return writtenIn(folder.path().toStdString()); }

    const QStringList series{"picture.00001.png", "picture.00002.png", "picture.End.png"};
};

TEST_F(OutputFolderTest, BesideThePictureByDefault) {
    EXPECT_EQ(field()->text(), "Beside the picture");
    createSeries();
    EXPECT_EQ(besideThePicture(), series);
}

TEST_F(OutputFolderTest, AChosenFolderTakesTheSeriesForTheSessionAndTheWayBack) {
    testing_support::TempFolder other;
    // The chooser answers with the temporary folder. files.requests records that a folder, rather
    // than a file, was asked for.
    files.answers = {other.path().string()};
    takeMenuItem("Another Folder");
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_TRUE(files.requests[0].folder);
    EXPECT_EQ(field()->text(), QString::fromStdString(other.path().string())) << "the whole path, for keyboard and reader";

    createSeries();
    EXPECT_EQ(writtenIn(other.path().string()), series);
    EXPECT_TRUE(besideThePicture().isEmpty());
    EXPECT_TRUE(messages.questions.empty());

    // Another picture keeps the folder: it is the session's, not the picture's.
    studio.picture.path = pathIn("second.png");
    createSeries();
    // With RangeStop at 2, the second picture's series is also three files, and all of them go
    // into the chosen folder.
    EXPECT_EQ(QDir(QString::fromStdString(other.path().string())).entryList({"second.*"}, QDir::Files).size(), 3);
    // Sets the path back, so the last series is named picture.* again and can be compared with
    // `series`.
    studio.picture.path = pathIn("picture.png");

    takeMenuItem("Beside the Picture");
    EXPECT_EQ(field()->text(), "Beside the picture");
    createSeries();
    EXPECT_EQ(besideThePicture(), series);
}

TEST_F(OutputFolderTest, TheFolderIsNotKeptInTheSettingsFile) {
    testing_support::TempFolder other;
    files.answers = {other.path().string()};
    takeMenuItem("Another Folder");
    // Closing the window writes the settings file. It must not be empty, which shows it was
    // written, and it must not contain the chosen folder's own name in any form of the path.
    window->close();
    std::ifstream saved(pathIn("Stampello.ini"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find(other.path().filename().string()), std::string::npos);
}

TEST_F(OutputFolderTest, ACancelledChooserKeepsTheFolder) {
    testing_support::TempFolder other;
    // The second answer is empty, which is a cancel, so the second use of the menu item leaves the
    // first folder in the row.
    files.answers = {other.path().string(), ""};
    takeMenuItem("Another Folder");
    takeMenuItem("Another Folder");
    EXPECT_EQ(field()->text(), QString::fromStdString(other.path().string()));
    EXPECT_EQ(files.requests[1].preset, other.path().string()) << "the chooser opens in the folder chosen";
}

TEST_F(OutputFolderTest, AFolderThatHasGoneIsSaidBeforeWritingAndAnotherMayBeChosen) {
    std::string gone;
    {
        // `chosen` is destroyed at the end of this block and its folder goes with it, so the row
        // is left naming a folder that no longer exists.
        testing_support::TempFolder chosen;
        gone = chosen.path().string();
        files.answers = {gone};
        takeMenuItem("Another Folder");
    }
    testing_support::TempFolder other;
    // Index 0 picks the first choice of the question, core::AnotherFolderChoice. The chooser then
    // answers with `other`, and the series is written there.
    messages.choices = {0};  // "Write to Another Folder…"
    files.answers = {other.path().string()};
    createSeries();

    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].question, "The folder \"" + gone + "\" no longer exists. Nothing was written.");
    EXPECT_EQ(messages.questions[0].choices, (std::vector<std::string>{core::AnotherFolderChoice, "Cancel"}));
    // The chooser is opened at the folder that has gone.
    EXPECT_EQ(files.requests.back().preset, gone);
    EXPECT_EQ(field()->text(), QString::fromStdString(other.path().string())) << "the answer shows in the row";
    EXPECT_EQ(writtenIn(other.path().string()), series);
    EXPECT_TRUE(besideThePicture().isEmpty());
}

TEST_F(OutputFolderTest, SomethingThatIsNoFolderIsSaidAndCancelWritesNothing) {
    testing_support::TempFolder chosen;
    // A plain file, chosen as if it were a folder.
    const std::string notAFolder = chosen.Write("file", "x");
    files.answers = {notAFolder};
    takeMenuItem("Another Folder");
    createSeries();
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].question, "\"" + notAFolder + "\" is not a folder. Nothing was written.");
    EXPECT_TRUE(besideThePicture().isEmpty());
    // The chosen folder still lists "file" first, so creating the series left nothing there before
    // the message.
    EXPECT_EQ(std::filesystem::directory_iterator(chosen.path())->path().filename(), "file");
}

TEST_F(OutputFolderTest, AFolderThatMayNotBeWrittenToIsSaidBeforeWriting) {
    // Root ignores folder permissions, so the write would succeed and no question would come.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write into any folder";
    testing_support::TempFolder chosen;
    // The owner may enter and list the folder but not write to it, so making any file there fails.
    std::filesystem::permissions(chosen.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    files.answers = {chosen.path().string()};
    takeMenuItem("Another Folder");
    createSeries();
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(messages.questions[0].question,
              "No files may be made in the folder \"" + chosen.path().string() + "\" (no permission). Nothing was written.");
}

TEST_F(OutputFolderTest, TheOverwriteQuestionsFolderShowsInTheRow) {
    testing_support::TempFolder other;
    // An existing picture.00001.png brings up the overwrite question. Its choices are "&Replace",
    // core::AnotherFolderChoice and "Cancel", so index 1 chooses another folder.
    std::ofstream(pathIn("picture.00001.png"), std::ios::binary) << "old";
    messages.choices = {1};  // "Write to Another Folder…"
    files.answers = {other.path().string()};
    createSeries();
    EXPECT_EQ(field()->text(), QString::fromStdString(other.path().string()));
    EXPECT_EQ(writtenIn(other.path().string()), series);
}

TEST_F(OutputFolderTest, TheRowIsNamedAndReachedByItsKey) {
    const QLabel* writeInto = nullptr;
    // Only the window's direct children are searched, and the last label reading "Write into" is
    // the one kept.
    for (const QLabel* label : window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->text() == "Write into") writeInto = label;
    ASSERT_NE(writeInto, nullptr);
    EXPECT_EQ(writeInto->buddy(), field());
    EXPECT_EQ(field()->accessibleName(), "Write into");
    EXPECT_TRUE(field()->isReadOnly());
    // The focus policy is a set of flags. Masking it with TabFocus checks that Tab reaches the
    // field, whatever other focus flags it has.
    EXPECT_EQ(field()->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << "the keyboard reaches the whole path";
    auto* button = control<QPushButton>("OutputFolderButton");
    EXPECT_EQ(button->text(), "&Change");
    EXPECT_FALSE(button->accessibleName().isEmpty());
    EXPECT_FALSE(field()->toolTip().isEmpty());
    // The row stands between the status line and "Create".
    EXPECT_EQ(field()->y(), control<QWidget>("CreateButton")->y() - 30);
}

}  // namespace
