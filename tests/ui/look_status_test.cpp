// The window's checks of the look: the status line while the look is made, the offer to
// scale the label to a new picture, and labels that would draw nothing asked about before
// a series.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/series/label_question.h"
#include "core/series/output_format.h"
#include "window_fixture.h"

namespace {

class LookStatusTest : public uitest::WindowFixture {
protected:
    // A 640 × 360 window for the series 1 … 3 (+ "End") at 20 points, the label centred.
    void openSmallSeries() {
        open(640, 360);
        studio.settings.FontSize = 20;
        studio.settings.RangeStop = 3;
        window->showSettings();
        window->redraw();
    }

    QPushButton* createButton() const { return control<QPushButton>("CreateButton"); }
    QLabel* status() const { return control<QLabel>("SeriesStatusLabel"); }
    QStringList written() const { return QDir(folder.path()).entryList({"picture.*"}, QDir::Files, QDir::Name); }

    // A blank picture file of width × height in the fixture's folder.
    std::string pictureFile(const char* name, int width, int height) const {
        const std::string path = pathIn(name);
        EXPECT_FALSE(core::WriteFrame(gfx::Image(width, height, 3), path, *core::OutputFormatFor(0)));
        return path;
    }
};

const QStringList SeriesFiles = {"picture.00001.png", "picture.00002.png", "picture.00003.png", "picture.End.png"};

TEST_F(LookStatusTest, LabelsThatWouldDrawNothingAreAskedAboutAndNotWrittenByDefault) {
    openSmallSeries();
    studio.settings.xText = 1650;
    studio.settings.yText = 900;
    window->redraw();
    EXPECT_EQ(status()->text(), "The label lies outside the picture");

    createSeries();  // the script answers with the default: do not write
    ASSERT_EQ(messages.questions.size(), 1u);
    EXPECT_TRUE(messages.questions[0].question.starts_with(
        "4 frames of this series would carry no label: the label lies outside the picture (anchor at 1650, 900; "
        "picture 640 × 360). \"Move It Inside\" puts the anchor at "))
        << messages.questions[0].question;
    EXPECT_TRUE(messages.questions[0].question.ends_with(", where every label is whole. Write them anyway?"));
    EXPECT_EQ(messages.questions[0].cancel, core::CancelChoice);
    EXPECT_TRUE(written().isEmpty());

    messages.answers = {true};
    createSeries();
    EXPECT_EQ(messages.questions.size(), 2u);
    EXPECT_EQ(written(), SeriesFiles);
}

// A label an edge cuts is asked about before anything is written, at each edge and when
// only the last text or only the prefix is cut: Cancel (the default) writes nothing,
// "Move It Inside" moves the anchor as one step of the look and writes whole labels,
// "Write Anyway" writes and the end line repeats it.
TEST_F(LookStatusTest, CutLabelsAreAskedAboutBeforeWriting) {
    struct Case {
        const char* name;
        void (*change)(core::Settings&);
        const char* firstCut;  // as the question names it
    };
    const Case cases[] = {
        {"left", [](core::Settings& s) { s.xText = 5; }, "\"001\", at the left edge"},
        {"right", [](core::Settings& s) { s.xText = 635; }, "\"001\", at the right edge"},
        {"top", [](core::Settings& s) { s.yText = 3; }, "\"001\", at the top edge"},
        {"bottom", [](core::Settings& s) { s.yText = 357; }, "\"001\", at the bottom edge"},
        {"last text only",
         [](core::Settings& s) {
             s.LastText = "The End of the Series";
             s.Anchor = 3;
             s.xText = 560;
         },
         "\"The End of the Series\" at the right edge"},
        {"prefix only",
         [](core::Settings& s) {
             s.PreText = "Episode ";
             s.Anchor = 5;
             s.xText = 60;
         },
         "\"Episode 001\", at the left edge"},
    };
    openSmallSeries();
    const core::Settings whole = studio.settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        studio.settings = whole;
        c.change(studio.settings);
        window->showSettings();
        window->redraw();
        const core::Settings cut = studio.settings;

        messages.questions.clear();
        createSeries();  // the script takes the default: Cancel
        ASSERT_EQ(messages.questions.size(), 1u);
        EXPECT_NE(messages.questions[0].question.find(c.firstCut), std::string::npos) << messages.questions[0].question;
        EXPECT_EQ(messages.questions[0].choices,
                  (std::vector<std::string>{core::WriteAnywayChoice, core::MoveInsideChoice, core::CancelChoice}));
        EXPECT_TRUE(written().isEmpty());
        EXPECT_EQ(studio.settings, cut);

        messages.choices = {1};  // Move It Inside
        createSeries();
        EXPECT_EQ(messages.questions.size(), 2u) << "whole labels are not asked about again";
        EXPECT_EQ(written().size(), 4);
        EXPECT_NE(studio.settings, cut);
        EXPECT_TRUE(status()->toolTip().startsWith("4 files written to ")) << status()->toolTip().toStdString();
        EXPECT_FALSE(status()->toolTip().contains("cut by an edge")) << "every label is whole";
        // The files are those of the moved look: written again from it, asking nothing,
        // they come out the same.
        const auto contents = [this] {
            std::vector<QByteArray> all;
            for (const QString& name : written()) {
                QFile file(folder.path() + "/" + name);
                EXPECT_TRUE(file.open(QIODevice::ReadOnly));
                all.push_back(file.readAll());
            }
            return all;
        };
        const std::vector<QByteArray> moved = contents();
        for (const QString& name : written()) QFile::remove(folder.path() + "/" + name);
        createSeries();
        EXPECT_EQ(messages.questions.size(), 2u);
        const std::vector<QByteArray> again = contents();
        EXPECT_TRUE(again == moved) << "the series after the move drew the moved label";
        for (const QString& name : written()) QFile::remove(folder.path() + "/" + name);

        studio.settings = cut;
        messages.choices = {0};  // Write Anyway
        createSeries();
        EXPECT_EQ(written().size(), 4);
        EXPECT_TRUE(status()->toolTip().endsWith(" cut by an edge.")) << status()->toolTip().toStdString();
        for (const QString& name : written()) QFile::remove(folder.path() + "/" + name);
    }
}

TEST_F(LookStatusTest, MovingALabelInsideIsOneStepOfTheLook) {
    openSmallSeries();
    studio.settings.xText = 635;
    window->redraw();
    messages.choices = {1};
    createSeries();
    EXPECT_EQ(written(), SeriesFiles);
    EXPECT_LT(studio.settings.xText, 635);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(studio.settings.xText, 635);
}

TEST_F(LookStatusTest, TheStatusLineFollowsTheLookAsItIsMade) {
    openSmallSeries();
    EXPECT_EQ(status()->text(), "");
    studio.settings.LastText = "The End";
    studio.settings.FontSize = 96;
    studio.settings.Anchor = 3;  // left middle: the label grows to the right
    studio.settings.xText = 300;
    window->redraw();
    EXPECT_EQ(status()->text(), "\"The End\" is cut at the right edge");
    studio.settings.xText = 10;
    window->redraw();
    EXPECT_EQ(status()->text(), "");
    studio.settings.FontSize = -5;
    window->redraw();
    EXPECT_EQ(status()->text(), "The font size is -5 points");
}

TEST_F(LookStatusTest, ASmallerPictureOffersToScaleTheLabelAndIgnoredChangesNothing) {
    open(1920, 1080);
    studio.settings.xText = 1650;
    studio.settings.yText = 900;
    studio.settings.FontSize = 96;
    studio.settings.Border = 4;
    window->showSettings();
    window->redraw();
    EXPECT_FALSE(status()->text().contains("Scale"));

    files.answers = {pictureFile("small.png", 640, 360)};
    control<QPushButton>("LoadImageButton")->click();
    ASSERT_EQ(studio.picture.width(), 640);
    EXPECT_TRUE(status()->text().contains("Scale the label to 640 × 360")) << status()->text().toStdString();
    EXPECT_EQ(status()->toolTip(), "The label lies outside the picture");
    // Ignored, the offer changes nothing.
    EXPECT_EQ(studio.settings.xText, 1650);
    EXPECT_EQ(studio.settings.FontSize, 96);

    emit status()->linkActivated(QStringLiteral("offer"));
    EXPECT_EQ(studio.settings.xText, 550);
    EXPECT_EQ(studio.settings.yText, 300);
    EXPECT_EQ(studio.settings.FontSize, 32);
    EXPECT_EQ(studio.settings.Border, 1);
    EXPECT_EQ(control<QLabel>("FontSizeLabel")->text(), "32");
    EXPECT_EQ(status()->text(), "") << "the label is whole on the picture, and the offer is taken";

    // Taken, the offer is one step of the look's history.
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(studio.settings.xText, 1650);
    EXPECT_EQ(studio.settings.FontSize, 96);
    EXPECT_EQ(control<QLabel>("FontSizeLabel")->text(), "96");

    // Undone, the look is the one made on 1920 × 1080 again: another picture of the same
    // size is offered the same.
    files.answers = {pictureFile("same.png", 640, 360)};
    control<QPushButton>("LoadImageButton")->click();
    EXPECT_TRUE(status()->text().contains("Scale the label to 640 × 360"));
}

}  // namespace
