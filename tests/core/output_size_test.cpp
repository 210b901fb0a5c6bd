/*
 * Tests choosing the size frames are written at and carrying the look over to that size. A size is
 * parsed from typed text, stored in Settings and read back, and it is refused when its shape
 * differs from the picture's. SizedForOutput then resamples the picture and scales the look once,
 * from the size it was designed on. The window's size list is built by OutputSizeEntries and read
 * back by ReadOutputSizeChoice. SeriesCourse asks before writing files over the thumbnail limit,
 * and ThumbnailLimitSentence gives the same sentence for the command line.
 */
#include "core/series/output_size.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/series/output_format.h"
#include "core/series/series_course.h"
#include "core/series/thumbnail_limit.h"
#include "support/scripted_messages.h"

namespace core {
namespace {

using testing_support::ScriptedMessages;

// A look whose scaled fields are these.
Settings LookAt(std::int64_t x, std::int64_t y, std::int64_t fontSize, std::int64_t border) {
    // Sets only the four fields the scaling tests check and leaves every other setting at its
    // default.
    Settings look;
    look.xText = x;
    look.yText = y;
    look.FontSize = fontSize;
    look.Border = border;
    return look;
}

TEST(OutputSize, TheSizeChoices) {
    struct Case {
        const char* label;
        std::string typed;  // empty: the picture's own
        PictureSize picture;
        // nullopt stands for the picture's own size, both as parsed and as stored.
        std::optional<PictureSize> size;  // as read
        bool refused;
    };
    const Case cases[] = {
        {"own size", "", {1920, 1080}, std::nullopt, false},
        {"preset 720p of 1080p", "1280x720", {1920, 1080}, PictureSize{1280, 720}, false},
        {"preset 1080p of 4K", "1920x1080", {3840, 2160}, PictureSize{1920, 1080}, false},
        {"preset 1080p of 720p: larger", "1920x1080", {1280, 720}, PictureSize{1920, 1080}, false},
        {"typed with blanks and a times sign", " 640 × 360 ", {1920, 1080}, PictureSize{640, 360}, false},
        {"typed upper-case X", "960X540", {1920, 1080}, PictureSize{960, 540}, false},
        {"near shape: within a pixel", "1280x720", {1366, 768}, PictureSize{1280, 720}, false},
        {"another shape", "1280x720", {1920, 1088}, PictureSize{1280, 720}, true},
        {"square of a wide picture", "720x720", {1920, 1080}, PictureSize{720, 720}, true},
        {"one pixel", "1x1", {1, 1}, PictureSize{1, 1}, false},
    };
    // 1366 × 768 scaled to width 1280 has height 720.6, within a pixel of 720, so it is taken.
    // 1920 × 1088 gives 725.3 and is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<PictureSize> size = c.typed.empty() ? std::nullopt : ParseOutputSize(c.typed);
        EXPECT_EQ(size, c.size);
        Settings settings;
        // Storing a size and reading it back must give the same size, or nullopt for the own size.
        SetRequestedOutputSize(settings, size);
        EXPECT_EQ(RequestedOutputSize(settings), c.size);
        if (size) {
            EXPECT_EQ(WhyOutputSizeIsRefused(c.picture, *size).has_value(), c.refused);
        }
    }
    // Every preset's text parses back to that preset's own size.
    for (const OutputSizePreset& preset : OutputSizePresets)
        EXPECT_EQ(ParseOutputSize(OutputSizeText(preset.size)), preset.size) << preset.name;
}

TEST(OutputSize, TextsThatAreNoSize) {
    // A missing side, a zero or negative side, a side of 16385, stray characters, a third side and
    // a number too long for int64 are all refused.
    for (const char* text : {"", "1280", "x720", "1280x", "0x720", "1280x0", "-1x5", "16385x10", "12a0x720",
                             "1280x720x1", "99999999999999999999x1"}) {
        EXPECT_EQ(ParseOutputSize(text), std::nullopt) << text;
    }
    Settings hugeOnFile;
    // A stored size beyond what parsing accepts is read as the picture's own size instead of being
    // used.
    hugeOnFile.OutputWidth = std::numeric_limits<std::int64_t>::max();
    hugeOnFile.OutputHeight = 720;
    EXPECT_EQ(RequestedOutputSize(hugeOnFile), std::nullopt) << "a hand-edited size beyond the limit is the picture's own";
}

TEST(OutputSize, TheRefusalNamesTheSizesOfThePicturesShape) {
    // The offered sizes keep the asked width, 1280 × 1080 / 1920 = 720, or the asked height, 1024
    // × 1920 / 1080 = 1820.4, shown as 1820.
    EXPECT_EQ(WhyOutputSizeIsRefused({1920, 1080}, {1280, 1024}),
              "Frames of 1280 × 1024 would change the shape of the picture (1920 × 1080). A size of its shape is "
              "1280 × 720 or 1820 × 1024.");
}

TEST(OutputSize, AFrameAtAnotherSizeIsThePictureResampledWithTheLookCarriedOver) {
    gfx::Image picture(400, 200, 3);
    // Red rises by one every two columns, so after halving, column 100 comes from column 200 and
    // holds about 100.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) picture.pixel(x, y)[0] = static_cast<std::uint8_t>(x / 2);
    const Settings look = LookAt(300, 50, 40, 4);
    // Halving both sides halves each look field: 300 → 150, 50 → 25, 40 → 20 and 4 → 2.
    const SizedSeries sized = SizedForOutput(picture, look, {400, 200}, {200, 100});
    EXPECT_EQ(sized.picture.width(), 200);
    EXPECT_EQ(sized.picture.height(), 100);
    EXPECT_NEAR(sized.picture.pixel(100, 50)[0], 100, 1);
    EXPECT_EQ(sized.look.xText, 150);
    EXPECT_EQ(sized.look.yText, 25);
    EXPECT_EQ(sized.look.FontSize, 20);
    EXPECT_EQ(sized.look.Border, 2);

    // At the picture's own size, both the picture and the look come back unchanged.
    const SizedSeries own = SizedForOutput(picture, look, {400, 200}, {400, 200});
    EXPECT_EQ(own.picture, picture);
    EXPECT_EQ(own.look, look);
}

TEST(OutputSize, TheLookIsScaledInOneStepFromTheSizeItWasMadeOn) {
    // Made on 1280 × 720 and applied to a 1920 × 1080 picture written at 1280 × 720: the
    // look is used as it is, not scaled up and back down with two roundings.
    const gfx::Image picture(192, 108, 3);
    const Settings look = LookAt(7, 5, 53, 3);
    // The output equals the design size, so the look is kept as it is while the 192 × 108 picture
    // is resampled to 128 wide.
    const SizedSeries sized = SizedForOutput(picture, look, {128, 72}, {128, 72});
    EXPECT_EQ(sized.picture.width(), 128);
    EXPECT_EQ(sized.look, look);
    // Made on 4K, written at 720p from a 1080p picture: 2160 → 720 at once.
    const SizedSeries fromFourK = SizedForOutput(picture, look, {384, 216}, {128, 72});
    EXPECT_EQ(fromFourK.look.xText, 2);
    EXPECT_EQ(fromFourK.look.FontSize, 18);
}

TEST(OutputSize, TheWindowsSizeList) {
    // The own size comes first, marked (own), followed by the presets of the picture's shape other
    // than the own size.
    EXPECT_EQ(OutputSizeEntries({1920, 1080}),
              (std::vector<std::string>{"1920 × 1080 (own)", "1280 × 720"}));
    EXPECT_EQ(OutputSizeEntries({3840, 2160}),
              (std::vector<std::string>{"3840 × 2160 (own)", "1280 × 720", "1920 × 1080"}));
    EXPECT_EQ(OutputSizeEntry(PictureSize{1600, 900}, {1920, 1080}), "1600 × 900");
    EXPECT_EQ(OutputSizeEntry(PictureSize{1920, 1080}, {1920, 1080}), "1920 × 1080 (own)");
    EXPECT_EQ(OutputSizeEntry(std::nullopt, {640, 360}), "640 × 360 (own)");

    struct Case {
        const char* text;
        PictureSize own;
        std::optional<PictureSize> size;  // when taken
        const char* refusalStart;         // when refused
    };
    // An (own) entry left from an earlier picture is read as that size, and a preset equal to the
    // own size reads as nullopt. Unreadable text and sizes of another shape give an error that
    // starts with the expected words.
    const Case cases[] = {
        {"1920 × 1080 (own)", {1920, 1080}, std::nullopt, nullptr},
        {"1920 × 1080 (own)", {3840, 2160}, PictureSize{1920, 1080}, nullptr},  // the entry of the last picture
        {"1280 × 720", {1920, 1080}, PictureSize{1280, 720}, nullptr},
        {"1920 × 1080", {3840, 2160}, PictureSize{1920, 1080}, nullptr},
        {"1920 × 1080", {1920, 1080}, std::nullopt, nullptr},  // the preset that is the picture's own
        {"1600x900", {1920, 1080}, PictureSize{1600, 900}, nullptr},
        {"1280 × 720", {1024, 768}, std::nullopt, "Frames of 1280 × 720 would change the shape"},
        {"big", {1920, 1080}, std::nullopt, "\"big\" is no frame size"},
        {"0x0", {1920, 1080}, std::nullopt, "\"0x0\" is no frame size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = ReadOutputSizeChoice(c.text, c.own);
        // ok() must match whether a refusal is expected, before either branch reads value() or
        // error().
        ASSERT_EQ(read.ok(), c.refusalStart == nullptr);
        if (read.ok()) {
            EXPECT_EQ(read.value(), c.size);
        } else {
            EXPECT_TRUE(read.error().starts_with(c.refusalStart)) << read.error();
        }
    }
}

// The window's question before a series whose files pass the thumbnail limit.
TEST(ThumbnailLimit, TheWindowAsksBeforeWriting) {
    struct Case {
        const char* label;
        std::int64_t format;
        std::int64_t fileBytes;
        std::size_t answer;
        std::vector<std::string> offered;  // empty: nothing asked
        SeriesGo go;
        std::int64_t formatChosen;
    };
    // From PNG a smaller PNG is offered first. From the small PNG that entry is gone, and from
    // format 3 only Write Anyway and Cancel remain.
    const std::vector<std::string> fromPng = {"PNG, &Smaller", "&JPEG 90%", "&Write Anyway", "Cancel"};
    const std::vector<std::string> fromSmall = {"&JPEG 90%", "&Write Anyway", "Cancel"};
    const Case cases[] = {
        {"within the limit", 0, 2000000, 0, {}, SeriesGo::Write, 0},
        {"PNG: smaller PNG", 0, 2000001, 0, fromPng, SeriesGo::ChangeFormat, SmallPngFormat},
        {"PNG: JPEG 90", 0, 2600000, 1, fromPng, SeriesGo::ChangeFormat, 3},
        {"PNG: anyway", 0, 2600000, 2, fromPng, SeriesGo::Write, 0},
        {"PNG: cancel", 0, 2600000, 3, fromPng, SeriesGo::Cancel, 0},
        {"smaller PNG still large", SmallPngFormat, 2600000, 0, fromSmall, SeriesGo::ChangeFormat, 3},
        {"JPEG 90 itself", 3, 2600000, 0, {"&Write Anyway", "Cancel"}, SeriesGo::Write, 0},
    };
    // 2000000 bytes per file is within the limit and asks nothing, while 2000001 is over it.
    // answer is the index of the scripted choice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedMessages messages;
        messages.choices = {c.answer};
        SeriesCourse course(messages);
        Settings settings;
        settings.Format = c.format;
        settings.RangeStart = 1;
        settings.RangeStop = 2;
        // An estimate of three files of fileBytes each, handed to the course through a callback.
        const SeriesEstimate estimate{3, 3 * c.fileBytes, c.fileBytes};
        const SeriesGo go = course.Confirm(settings, "/nonexistent-folder-of-the-test/ep.", {}, [&] { return estimate; });
        EXPECT_EQ(go, c.go);
        if (c.offered.empty()) {
            EXPECT_TRUE(messages.questions.empty());
            continue;
        }
        ASSERT_EQ(messages.questions.size(), 1u);
        EXPECT_EQ(messages.questions[0].choices, c.offered);
        // The question opens with the thumbnail sentence, and both 2000001 and 2600000 bytes print
        // as 2-point-something MB.
        EXPECT_EQ(messages.questions[0].question.rfind("Each file will be about 2.", 0), 0u) << messages.questions[0].question;
        // formatChosen is checked only when the answer changes the format.
        if (go == SeriesGo::ChangeFormat) {
            EXPECT_EQ(course.formatChosen(), c.formatChosen);
        }
    }
}

TEST(ThumbnailLimit, TheSentenceIsTheSameForTheCommandLine) {
    // 2700000 bytes is shown as 2.7 MB. Exactly 2000000 bytes and an empty series give no
    // sentence.
    EXPECT_EQ(ThumbnailLimitSentence({51, 51 * 2700000, 2700000}),
              "Each file will be about 2.7 MB, more than the 2 MB video sites commonly take for a thumbnail.");
    EXPECT_EQ(ThumbnailLimitSentence({51, 51 * 2000000, 2000000}), std::nullopt);
    EXPECT_EQ(ThumbnailLimitSentence({0, 0, 0}), std::nullopt);
}

}  // namespace
}  // namespace core
