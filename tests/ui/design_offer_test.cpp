// The offer to scale the label comes from the size the look was made on, whatever brought
// the picture (Load Image, a drop, the picture named at start) or the look (Load, undo),
// and scaling through several sizes does not drift.
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/look/look_design.h"
#include "core/series/output_format.h"
#include "support/temp_folder.h"
#include "ui/start_up.h"
#include "window_fixture.h"

namespace {

const std::string Picture64x36 = std::string(STAMPELLO_FIXTURES) + "/ui/picture_64x36.png";

class DesignOfferTest : public uitest::WindowFixture {
protected:
    // A look made on 1920 × 1080: a label of 80 points near the bottom right.
    void openFullHd() {
        open(1920, 1080);
        studio.settings.xText = 1650;
        studio.settings.yText = 900;
        studio.settings.FontSize = 80;
        window->showSettings();
        window->redraw();
    }

    // A blank picture file of width × height in the fixture's folder.
    std::string pictureFile(const std::string& name, int width, int height) const {
        const std::string path = pathIn(name.c_str());
        EXPECT_FALSE(core::WriteFrame(gfx::Image(width, height, 3), path, *core::OutputFormatFor(0)));
        return path;
    }

    void loadImage(const std::string& path) {
        files.answers = {path};
        control<QPushButton>("LoadImageButton")->click();
    }

    void loadSettings(const std::string& path) {
        files.answers = {path};
        control<QPushButton>("SettingsLoadButton")->click();
    }

    QString offered() const {
        const QString text = control<QLabel>("SeriesStatusLabel")->text();
        return text.contains("Scale the label") ? text : QString();
    }
    bool offers(const char* size) const { return offered().contains(QString("Scale the label to ") + size); }
    void takeOffer() { emit control<QLabel>("SeriesStatusLabel")->linkActivated(QStringLiteral("offer")); }

    void pressKeys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), key, modifiers);
    }
};

TEST_F(DesignOfferTest, LoadImageOffersAndScalingThroughSizesDoesNotDrift) {
    openFullHd();
    EXPECT_TRUE(offered().isEmpty());
    loadImage(pictureFile("hd.png", 1280, 720));
    EXPECT_TRUE(offers("1280 × 720")) << offered().toStdString();
    takeOffer();
    EXPECT_EQ(studio.settings.FontSize, 53);
    EXPECT_TRUE(offered().isEmpty()) << "the look fits now";

    loadImage(pictureFile("uhd.png", 3840, 2160));
    EXPECT_TRUE(offers("3840 × 2160")) << offered().toStdString();
    takeOffer();
    EXPECT_EQ(studio.settings.FontSize, 160) << "as 1080 to 2160 gives, not 53 × 3";
    EXPECT_EQ(studio.settings.xText, 3300);
    EXPECT_EQ(studio.settings.yText, 1800);
}

TEST_F(DesignOfferTest, ADroppedPictureOffersAndTheNextLoadScalesFromTheLooksOwnSize) {
    openFullHd();
    window->show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(pictureFile("small.png", 640, 360)))});
    const QPoint inside(300, 20);
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    ASSERT_EQ(studio.picture.width(), 640);
    EXPECT_TRUE(offers("640 × 360")) << offered().toStdString();

    // Not taken: the look is still the 1080 one, so the next picture is offered from there.
    loadImage(pictureFile("hd.png", 1280, 720));
    EXPECT_TRUE(offers("1280 × 720"));
    takeOffer();
    EXPECT_EQ(studio.settings.FontSize, 53);
    EXPECT_EQ(studio.settings.xText, 1100);
}

// A look read from a file brings its own size: one that fits the picture is offered nothing,
// also where an offer stood before; one made elsewhere is offered; undo brings back the
// offer of the look it restores.
TEST_F(DesignOfferTest, ALoadedLookAndAnUndoneOneBringTheirOwnOffer) {
    openFullHd();
    loadImage(pictureFile("hd.png", 1280, 720));
    ASSERT_TRUE(offers("1280 × 720"));

    const std::string fits = pathIn("fits.ini");
    std::ofstream(fits, std::ios::binary) << "FontSize = 53\r\nDesignWidth = 1280\r\nDesignHeight = 720\r\n";
    loadSettings(fits);
    EXPECT_EQ(studio.settings.FontSize, 53);
    EXPECT_TRUE(offered().isEmpty()) << offered().toStdString();

    const std::string other = pathIn("other.ini");
    std::ofstream(other, std::ios::binary) << "FontSize = 40\r\nDesignWidth = 640\r\nDesignHeight = 360\r\n";
    loadSettings(other);
    EXPECT_TRUE(offers("1280 × 720"));
    takeOffer();
    EXPECT_EQ(studio.settings.FontSize, 80);

    // A file that does not say is taken as made on the picture shown, as before.
    const std::string old = pathIn("old.ini");
    std::ofstream(old, std::ios::binary) << "FontSize = 30\r\n";
    loadSettings(old);
    EXPECT_TRUE(offered().isEmpty());

    pressKeys(Qt::Key_Z, Qt::ControlModifier);  // back to the scaled look: it fits
    EXPECT_EQ(studio.settings.FontSize, 80);
    EXPECT_TRUE(offered().isEmpty());
    pressKeys(Qt::Key_Z, Qt::ControlModifier);  // back to the look made on 640 × 360
    EXPECT_EQ(studio.settings.FontSize, 40);
    EXPECT_TRUE(offers("1280 × 720"));
}

// The window saves the size with the look; a change of the label's place or size makes
// the picture shown the look's, so the offer goes.
TEST_F(DesignOfferTest, TheSavedLookCarriesTheSizeOfThePictureItWasMadeOn) {
    openFullHd();
    loadImage(pictureFile("hd.png", 1280, 720));
    ASSERT_TRUE(offers("1280 × 720"));
    const std::string saved = pathIn("saved.ini");
    files.answers = {saved};
    control<QPushButton>("SettingsSaveButton")->click();
    EXPECT_TRUE(testing_support::ReadText(saved).ends_with("DesignWidth = 1920\r\nDesignHeight = 1080\r\n"));

    const core::LookAction wheel{core::LookActionKind::Wheel, 99, 0};
    window->changeLook(wheel, [this] { studio.settings.cText = 255; });
    EXPECT_TRUE(offers("1280 × 720")) << "a colour keeps the look's size";
    window->changeLook(wheel, [this] {
        studio.settings.FontSize = 62;
        window->redraw();
    });
    EXPECT_TRUE(offered().isEmpty());
    files.answers = {saved};
    control<QPushButton>("SettingsSaveButton")->click();
    EXPECT_TRUE(testing_support::ReadText(saved).ends_with("DesignWidth = 1280\r\nDesignHeight = 720\r\n"));
}

TEST(DesignOfferAtStart, APictureNamedAtStartIsOfferedFromTheDefaultFile) {
    struct Case {
        const char* recorded;
        bool offered;
    };
    for (const Case c : {Case{"DesignWidth = 1920\r\nDesignHeight = 1080\r\n", true},
                         Case{"DesignWidth = 64\r\nDesignHeight = 36\r\n", false}, Case{"", false}}) {
        testing_support::TempFolder folder;
        ui::Studio studio{folder / "Stampello.ini"};
        std::ofstream(folder / "Stampello.ini", std::ios::binary) << std::string("FontSize = 20\r\n") + c.recorded;
        uitest::ScriptedFileChooser files;
        uitest::ScriptedColourChooser colours;
        testing_support::ScriptedMessages messages;
        const auto window = ui::OpenMainWindow(studio, files, colours, messages, Picture64x36);
        ASSERT_NE(window, nullptr);
        const QString status = window->findChild<QLabel*>("SeriesStatusLabel")->text();
        EXPECT_EQ(status.contains("Scale the label to 64 × 36"), c.offered) << c.recorded << status.toStdString();
    }
}

}  // namespace
