/*
 * Tests the colour-choosing actions: ChooseTextColour, ChooseBoxBackdrop and ChooseOutlineBackdrop
 * each open a ColourChooser at the current colour and write its answer back into Settings.
 * ScriptedChooser returns a preset answer, or nullopt for a cancel, and records the start colour
 * it was handed. The backdrop table pins down how bText packs mode and colour. A box stores the
 * colour as is, an outline stores its bitwise complement, and only the low three bytes count as
 * the colour.
 */
#include "core/look/colour_choice.h"

#include <gtest/gtest.h>

#include "core/look/backdrop.h"

namespace core {
namespace {

// Answers with a fixed colour (or cancels) and remembers where it was opened.
class ScriptedChooser : public ColourChooser {
public:
    // A nullopt answer makes chooseColour report a cancel; any value is taken as the picked
    // colour.
    explicit ScriptedChooser(std::optional<std::int64_t> answer) : answer_(answer) {}
    std::optional<std::int64_t> chooseColour(std::int64_t start) override {
        openedAt = start;
        return answer_;
    }
    // Starts at -1 so a test can tell whether chooseColour was reached; every expected start
    // colour in these tests is non-negative.
    std::int64_t openedAt = -1;

private:
    std::optional<std::int64_t> answer_;
};

// The chooser must open at the current text colour both times, and only an accepted answer
// replaces cText.
TEST(ColourChoice, TextColourKeepsItsValueOnCancel) {
    Settings settings;
    settings.cText = 0x123456;
    ScriptedChooser cancel(std::nullopt);
    ChooseTextColour(settings, cancel);
    EXPECT_EQ(cancel.openedAt, 0x123456);
    EXPECT_EQ(settings.cText, 0x123456);
    ScriptedChooser accept(0xABCDEF);
    ChooseTextColour(settings, accept);
    EXPECT_EQ(settings.cText, 0xABCDEF);
}

// One row per backdrop choice: the bText before, which chooser runs (outline or box), the scripted
// answer, the colour the dialog should open at, and the bText after.
struct BackdropChoiceCase {
    const char* name;
    std::int64_t before;
    bool outlineOption;
    std::optional<std::int64_t> answer;
    std::int64_t openedAt;
    std::int64_t after;
};

class BackdropChoices : public testing::TestWithParam<BackdropChoiceCase> {};

// Whatever the old mode, the dialog opens at the decoded colour; the option picked sets the new
// mode, even on cancel.
TEST_P(BackdropChoices, OpenAtTheDecodedColourAndTakeTheOptionsMode) {
    const BackdropChoiceCase& c = GetParam();
    Settings settings;
    settings.bText = c.before;
    ScriptedChooser chooser(c.answer);
    if (c.outlineOption)
        ChooseOutlineBackdrop(settings, chooser);
    else
        ChooseBoxBackdrop(settings, chooser);
    EXPECT_EQ(chooser.openedAt, c.openedAt);
    EXPECT_EQ(settings.bText, c.after);
}

// Worked rows: 20000000 has bits above three bytes, and 20000000 − 16777216 = 3222784 is what
// remains. −20000001 is the complement of 20000000, so it decodes the same way. A white outline
// stores ~0xFFFFFF = −16777216. Cancelling a box from NoBackdrop stores black (0).
INSTANTIATE_TEST_SUITE_P(
    Table, BackdropChoices,
    testing::Values(
        BackdropChoiceCase{"box_from_none_opens_black", NoBackdrop, false, 0x00FF00, 0, 0x00FF00},
        BackdropChoiceCase{"box_from_outline_opens_its_colour", ~std::int64_t{0x112233}, false, 0x445566, 0x112233,
                           0x445566},
        BackdropChoiceCase{"cancel_box_from_none_is_black_box", NoBackdrop, false, std::nullopt, 0, 0},
        BackdropChoiceCase{"cancel_outline_from_box_keeps_colour", 0x0000FF, true, std::nullopt, 0x0000FF,
                           ~std::int64_t{0x0000FF}},
        BackdropChoiceCase{"white_outline", NoBackdrop, true, 0xFFFFFF, 0, -16777216},
        BackdropChoiceCase{"cancel_box_beyond_three_bytes_keeps_low_bytes", 20000000, false, std::nullopt, 3222784,
                           3222784},
        BackdropChoiceCase{"cancel_outline_beyond_three_bytes_keeps_low_bytes", -20000001, true, std::nullopt,
                           3222784, ~std::int64_t{3222784}}),
    [](const testing::TestParamInfo<BackdropChoiceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
