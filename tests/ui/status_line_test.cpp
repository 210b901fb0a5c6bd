// The status line above "Create": a message keeps its end, wrapping to a second line or
// shortening a long name in its middle, and stands right above the button.

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>

#include "window_fixture.h"

namespace {

struct StatusCase {
    const char* name;
    std::string text;
    bool whole;  // shown in full
};

class StatusLineTest : public uitest::WindowFixture {};

TEST_F(StatusLineTest, AMessageKeepsItsEndAndStandsAboveCreate) {
    const std::string folder = "/home/someone/videos/a very long folder name/" + std::string(120, 'x');
    const StatusCase cases[] = {
        {"one line", "3 files written.", true},
        {"two lines", "25 files written to /clips/episodes; PNG files are large, JPEG is far smaller.", true},
        {"a long folder", "25 files written to " + folder + " (PNG files are large; JPEG is far smaller).", false},
    };
    open(64, 36);
    auto* status = control<QLabel>("SeriesStatusLabel");
    auto* create = control<QPushButton>("CreateButton");
    const int twoLines = 2 * QFontMetrics(status->font()).lineSpacing();
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        window->showStatus(c.text);
        const QString shown = status->text();
        EXPECT_EQ(shown == QString::fromStdString(c.text), c.whole) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QString::fromStdString(c.text.substr(c.text.size() - 12)))) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(QString::fromStdString(c.text.substr(0, 12)))) << shown.toStdString();
        EXPECT_LE(status->heightForWidth(status->width()), twoLines);
        // Right above the "Write into" row, which stands 10 pixels above "Create".
        EXPECT_EQ(status->geometry().bottom() + 1, create->y() - 30);
        EXPECT_GE(status->height(), status->heightForWidth(status->width()));
    }
}

}  // namespace
