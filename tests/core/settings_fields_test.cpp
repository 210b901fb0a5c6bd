/*
 * Checks the settings table that SettingsFields returns, and the lookups and help built from it.
 * It covers each row's consistency, the exact order of keys, lookup by key and by control name,
 * and KeyHelp's text. The consistency test walks every row once, collecting keys and bound control
 * names in sets, so a repeat shows as a failed insert. A default Settings supplies the value that
 * each numeric row's range must hold.
 */
#include "core/look/settings_fields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using core::FieldControl;
using core::SettingsField;

// What a row must hold for the file, the window and the help to use it: a new row that
// misses one of these would bind nothing, read nothing or say nothing.
TEST(SettingsFieldsTest, EveryRowIsWhole) {
    std::set<std::string> keys;
    std::set<std::string> controls;
    const core::Settings defaults;
    for (const SettingsField& field : core::SettingsFields()) {
        SCOPED_TRACE(field.key);
        EXPECT_TRUE(keys.insert(field.key).second) << "key twice";
        // Equal nullness would mean both member pointers or neither are set; each row must point
        // at exactly one.
        EXPECT_NE(field.integer == nullptr, field.text == nullptr) << "one integer or one text";
        EXPECT_STRNE(field.title, "");
        EXPECT_STRNE(field.description, "");
        EXPECT_EQ(std::string(field.description).find_first_of("|\n"), std::string::npos);
        // None and Custom rows need no control name; every other kind must name one, and no two
        // rows may share it.
        const bool bound = field.control != FieldControl::None && field.control != FieldControl::Custom;
        if (bound) {
            ASSERT_NE(field.controlName, nullptr);
            EXPECT_TRUE(controls.insert(field.controlName).second) << "control twice";
        }
        EXPECT_EQ(field.valueLabelName != nullptr, field.control == FieldControl::Slider);
        const bool numeric = field.control == FieldControl::Slider || field.control == FieldControl::Spin ||
                             field.control == FieldControl::ItemList || field.control == FieldControl::CheckBox;
        // The four numeric kinds, and only they, carry an inclusive range; they read an integer
        // member, and the default Settings value must lie within that range.
        EXPECT_EQ(field.range.has_value(), numeric);
        if (numeric) {
            ASSERT_NE(field.integer, nullptr);
            EXPECT_LE(field.range->first, field.range->second);
            EXPECT_GE(defaults.*field.integer, field.range->first);
            EXPECT_LE(defaults.*field.integer, field.range->second);
        }
        if (field.control == FieldControl::ItemList) {
            // An item list offers one item per value in its range: a range of 0 to 3 needs four
            // items.
            EXPECT_EQ(static_cast<std::int64_t>(field.items.size()), field.range->second - field.range->first + 1);
        }
        if (field.control == FieldControl::FontList || field.control == FieldControl::TextField) {
            EXPECT_NE(field.text, nullptr);
        }
    }
}

TEST(SettingsFieldsTest, KeysStandInTheOrderTheFileWritesThem) {
    std::string keys;
    for (const SettingsField& field : core::SettingsFields()) keys += std::string(field.key) + " ";
    // The expected string ends in a space because each key is appended with one; adding, renaming
    // or moving a row changes it.
    EXPECT_EQ(keys,
              "xText yText cText bText FontName FontSize PreText SufText Border RangeStart RangeStop zero Anchor "
              "LastText Format Hud Alpha DesignWidth DesignHeight OutputWidth OutputHeight ");
}

struct LookupCase {
    const char* name;
    const char* key;  // the row found, nullptr for none
};

// A null key in the case means no row should be found; otherwise the assert stops the check before
// the result is dereferenced.
void ExpectRow(const SettingsField* found, const LookupCase& c) {
    if (c.key == nullptr) {
        EXPECT_EQ(found, nullptr) << c.name;
        return;
    }
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_STREQ(found->key, c.key);
}

TEST(SettingsFieldsTest, RowsAreFoundByExactKeyAndByControl) {
    // Key lookup is case-sensitive: "Zero" and the empty string find nothing.
    for (const LookupCase& c : {LookupCase{"zero", "zero"}, LookupCase{"Zero", nullptr}, LookupCase{"", nullptr}})
        ExpectRow(core::FieldByKey(c.name), c);
    // A slider's own name and its value label's name both lead to the same row.
    for (const LookupCase& c : {LookupCase{"BorderSlider", "Border"}, LookupCase{"BorderLabel", "Border"},
                                LookupCase{"FontCombo", "FontName"}, LookupCase{"CreateButton", nullptr}})
        ExpectRow(core::FieldByControl(c.name), c);
}

TEST(SettingsFieldsTest, HelpSaysTheRangeAndTheDefault) {
    struct Case {
        const char* key;
        const char* ends;
    };
    for (const Case& c : {Case{"Border", " (0 to 10 in the window; default 2)"},
                          Case{"xText", " (default the picture's centre)"},
                          Case{"PreText", " (default empty)"},
                          Case{"FontName", " (default Arial)"},
                          Case{"bText", " (default 268435455)"}}) {
        // Each help text starts with the row's description and ends with a tail giving the
        // default, and the range where the row has one, such as Border's 0 to 10 and 2.
        const std::string help = core::KeyHelp(*core::FieldByKey(c.key));
        EXPECT_TRUE(help.ends_with(c.ends)) << help;
        EXPECT_TRUE(help.starts_with(core::FieldByKey(c.key)->description)) << help;
    }
}

}  // namespace
