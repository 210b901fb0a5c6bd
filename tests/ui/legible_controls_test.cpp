// Controls read in full within the layout's geometry: tick marks apart, captions and values
// inside their boxes, open lists as wide as their widest entry.
#include "ui/legible_controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <gtest/gtest.h>

#include <limits>

#include "window_fixture.h"

namespace {

// One row for ReadableTickInterval: the slider's range, its length in pixels and the interval
// expected back.
struct TickCase {
    const char* label;
    int minimum, maximum, length;
    int interval;
};

class TickSpacing : public testing::TestWithParam<TickCase> {};

TEST_P(TickSpacing, MarksStandApartAndAtBothEnds) {
    const TickCase& c = GetParam();
    EXPECT_EQ(ui::ReadableTickInterval(c.minimum, c.maximum, c.length), c.interval);
}

// With no length, the interval is the whole span (100). For the whole int range, the span 2^32 − 1
// does not fit in int, yet the expected interval is exact: (2^32 − 1) / 17.
INSTANTIATE_TEST_SUITE_P(
    Table, TickSpacing,
    testing::Values(TickCase{"alpha", 0, 255, 175, 15},  // 255 = 3 × 5 × 17; 15 marks ~10 px apart
                    TickCase{"border", 0, 10, 175, 1},
                    TickCase{"zero", 0, 5, 175, 1},
                    TickCase{"prime_range_has_only_its_ends", 0, 7, 20, 7},
                    TickCase{"empty_range", 3, 3, 100, 1},
                    TickCase{"no_length", 0, 100, 0, 100},
                    TickCase{"whole_int_range", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                             175, 252645135}),  // (2^32 − 1) / 17, the least divisor with room
    [](const testing::TestParamInfo<TickCase>& info) { return std::string(info.param.label); });

// Each room gives a caption a width and a height. The second caption has two lines and room for
// exactly two lines at 30 points, so only "Example" forces the font to shrink.
TEST(CaptionFont, ShrinksUntilEveryCaptionFits) {
    QFont font;
    font.setPointSizeF(30);
    const QFontMetrics large(font);
    const int wide = large.horizontalAdvance(QStringLiteral("Example"));
    // Half of "Example"'s width at 30 points leaves the font no choice but to shrink.
    const std::vector<ui::CaptionRoom> rooms = {{QStringLiteral("Example"), wide / 2, 100},
                                                {QStringLiteral("Fixed\nSize"), 1000, 2 * large.height()}};
    const QFont fitted = ui::FontFittingCaptions(font, rooms);
    EXPECT_LT(fitted.pointSizeF(), 30);
    EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(QStringLiteral("Example")), wide / 2);
    // Half a point more must overflow again, so the fitted size is within 0.5 point of the largest
    // that fits.
    QFont larger = fitted;
    larger.setPointSizeF(fitted.pointSizeF() + 0.5);
    EXPECT_GT(QFontMetrics(larger).horizontalAdvance(QStringLiteral("Example")), wide / 2) << "no smaller than needed";

    EXPECT_EQ(ui::FontFittingCaptions(font, {{QStringLiteral("x"), 1000, 1000}}).pointSizeF(), 30) << "fits already";
    // When nothing fits, the font stops at SmallestCaptionPoints instead of shrinking further.
    EXPECT_EQ(ui::FontFittingCaptions(font, {{QStringLiteral("Example"), 1, 1}}).pointSizeF(), ui::SmallestCaptionPoints);
}

class LegibleWindow : public uitest::WindowFixture {};

TEST_F(LegibleWindow, EveryCaptionValueAndEntryReadsInFull) {
    open(64, 36);
    // Each visible label must hold every line of its text within its width, each line measured on
    // its own.
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isHidden()) continue;
        const QFontMetrics metrics = label->fontMetrics();
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            EXPECT_LE(metrics.horizontalAdvance(line), label->width()) << line.toStdString();
    }
    const QLabel* alpha = control<QLabel>("AlphaLabel");
    // The alpha value label must hold its widest value, 255, with ValueLabelGap on each side.
    EXPECT_LE(alpha->fontMetrics().horizontalAdvance(QStringLiteral("255")), alpha->width() - 2 * ui::ValueLabelGap);
    EXPECT_EQ(control<QSlider>("AlphaSlider")->tickInterval(), 15);

    for (const char* name : {"FormatCombo", "SizeCombo", "AnchorCombo", "FontCombo"}) {
        QComboBox* combo = control<QComboBox>(name);
        const QFontMetrics metrics = combo->view()->fontMetrics();
        // The open list's minimum width must be strictly greater than the advance of each of its
        // entries.
        for (int i = 0; i < combo->count(); ++i)
            EXPECT_GT(combo->view()->minimumWidth(), metrics.horizontalAdvance(combo->itemText(i)))
                << name << " " << combo->itemText(i).toStdString();
    }
    const QComboBox* format = control<QComboBox>("FormatCombo");
    // The format list opens wider than its closed box.
    EXPECT_GT(format->view()->minimumWidth(), format->width()) << "wider than the box";
}

}  // namespace
