// Files dropped on the main window, as synthesised drag and drop events.
#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "window_fixture.h"

namespace {

// A 32 × 20 PNG among the test fixtures. STAMPELLO_FIXTURES is a string literal joined to the rest
// of the path.
const std::string Picture32x20 = std::string(STAMPELLO_FIXTURES) + "/ui/picture_32x20.png";

class PictureDropTest : public uitest::WindowFixture {
protected:
    void SetUp() override {
        open(64, 36);
        // The window is shown before any drag and drop events are sent to it.
        window->show();
    }

    // Drags `data` into the window and drops it there; whether the drop was taken.
    bool dropOnWindow(QMimeData& data) {
        // (300, 20) is in the window's own coordinates, and both events are sent to the window
        // itself.
        const QPoint inside(300, 20);
        QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QDropEvent drop(QPointF(inside), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        // Both the enter and the drop must be accepted. In the refused cases below the window
        // still accepts the drop and gives its reason in the status line.
        return enter.isAccepted() && drop.isAccepted();
    }

    static void setFiles(QMimeData& data, const std::vector<std::string>& paths) {
        QList<QUrl> urls;
        // Each path becomes a local file URL, the form file managers put into drag data.
        for (const std::string& path : paths) urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
        data.setUrls(urls);
    }

    // The tooltip holds the whole status line, which the label itself may shorten.
    QString status() const { return control<QLabel>("SeriesStatusLabel")->toolTip(); }

    // Nothing of the picture, the window or the files changed.
    void expectUnchanged(const core::BasePicture& before) {
        EXPECT_EQ(studio.picture.path, before.path);
        EXPECT_EQ(studio.picture.identity, before.identity);
        // This fixed size is the one the window is expected to have after SetUp's 64 × 36 picture.
        // A loaded 32 × 20 picture changes it to 312 × 760.
        EXPECT_EQ(window->size(), QSize(344, 760));
        EXPECT_TRUE(messages.errors.empty());
        EXPECT_TRUE(files.requests.empty());
        // `finishes` stays 0, whereas a window close counts one.
        EXPECT_EQ(finishes, 0);
    }
};

TEST_F(PictureDropTest, APictureFileLoadsAsLoadImageDoes) {
    QMimeData data;
    setFiles(data, {Picture32x20});
    EXPECT_TRUE(dropOnWindow(data));
    EXPECT_EQ(studio.picture.path, Picture32x20);
    // After one load the identity is 2. The refused drops compare it with the value copied before
    // the drop.
    EXPECT_EQ(studio.picture.identity, 2u);
    EXPECT_EQ(studio.picture.width(), 32);
    EXPECT_EQ(window->size(), QSize(312, 760));
    EXPECT_EQ(studio.renderer.mainCanvas().width(), 32);
    EXPECT_TRUE(messages.errors.empty());
    EXPECT_TRUE(files.requests.empty());
    // No word about the drop: the status line shows the look on the new picture.
    EXPECT_EQ(status(), "\"001\" is cut at the left edge");
}

// A file dropped on a text field is the window's; text dropped there stays the field's.
TEST_F(PictureDropTest, AFileDroppedOnATextFieldIsTheWindows) {
    auto* field = control<QLineEdit>("PreTextField");
    // (5, 5) is in the field's coordinates, and both events are sent to the field rather than to
    // the window.
    const QPoint inside(5, 5);
    QMimeData file;
    setFiles(file, {Picture32x20});
    // File managers offer the file's address as text as well.
    file.setText(QUrl::fromLocalFile(QString::fromStdString(Picture32x20)).toString());
    QDragEnterEvent enter(inside, Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    // The picture is loaded from the URL, while the URL's text reaches neither the field nor the
    // PreText setting.
    EXPECT_EQ(studio.picture.path, Picture32x20);
    EXPECT_EQ(field->text().toStdString(), "");
    EXPECT_EQ(studio.settings.PreText, "");
}

// One refused drop. `label` names the case, and `status` is the whole status line expected
// afterwards.
struct RefusedDrop {
    const char* label;
    std::vector<std::string> files;  // with FOLDER for the test's folder
    const char* text;                // when no files: plain text dropped
    const char* status;
};

class RefusedDropTest : public PictureDropTest, public ::testing::WithParamInterface<RefusedDrop> {};

TEST_P(RefusedDropTest, ChangesNothingAndSaysWhy) {
    // Written so that the dropped text file really exists in the test's folder.
    std::ofstream(pathIn("notes.txt"), std::ios::binary) << "not a picture";
    const RefusedDrop& c = GetParam();
    QMimeData data;
    std::vector<std::string> paths;
    // "FOLDER" is six characters long, and replace swaps them for the test folder's path, so
    // "FOLDER/notes.txt" becomes the notes.txt written above.
    for (std::string path : c.files) paths.push_back(path.replace(0, 6, folder.path().toStdString()));
    if (!paths.empty()) setFiles(data, paths);
    if (c.text != nullptr) data.setText(QString::fromUtf8(c.text));
    // A copy taken before the drop, for expectUnchanged to compare against.
    const core::BasePicture before = studio.picture;

    EXPECT_TRUE(dropOnWindow(data));
    expectUnchanged(before);
    EXPECT_EQ(status().toStdString(), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedDropTest,
    ::testing::Values(
        RefusedDrop{"a_text_file", {"FOLDER/notes.txt"}, nullptr,
                    "\"notes.txt\" is not a picture this program reads. It reads ICO, BMP, PNG, JPEG, WebP, GIF, TIFF, TGA and AVIF pictures."},
        RefusedDrop{"two_files", {Picture32x20, "FOLDER/notes.txt"}, nullptr,
                    "Drop one picture at a time: 2 files were dropped."},
        RefusedDrop{"two_pictures", {Picture32x20, Picture32x20}, nullptr,
                    "Drop one picture at a time: 2 files were dropped."},
        RefusedDrop{"plain_text", {}, "a label", "Only a picture file can be dropped here."}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PictureDropTest, AWebAddressIsNoFile) {
    QMimeData data;
    // An https URL is not a local file, so it gets the same answer as plain text.
    data.setUrls({QUrl(QStringLiteral("https://example.org/picture.png"))});
    const core::BasePicture before = studio.picture;
    EXPECT_TRUE(dropOnWindow(data));
    expectUnchanged(before);
    EXPECT_EQ(status(), "Only a picture file can be dropped here.");
}

// A picture file that cannot be read gets the message "Load Image" gives, in a dialog.
TEST_F(PictureDropTest, ADamagedPictureIsSaidAsLoadImageSaysIt) {
    // Sixteen bytes are written. The explicit length keeps the zero bytes inside the literal,
    // which would otherwise end the string at the first one.
    std::ofstream(pathIn("cut.png"), std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    QMimeData data;
    setFiles(data, {pathIn("cut.png")});
    const core::BasePicture before = studio.picture;
    EXPECT_TRUE(dropOnWindow(data));
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(messages.errors[0], "\"" + pathIn("cut.png") +
                                      "\" looks like a PNG picture but cannot be read: it is damaged (PNG chunk IHDR).");
    EXPECT_EQ(studio.picture.identity, before.identity);
    EXPECT_EQ(window->size(), QSize(344, 760));
}

}  // namespace
