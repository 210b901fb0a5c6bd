/*
 * Checks ParseLayout, which turns a layout text into a tree of LayoutElement nodes or gives an
 * empty result when the text is refused. The first test walks a parsed tree by tag, attribute and
 * child, and looks nodes up by tag and name. The second feeds texts that must be refused,
 * including nesting one level past MaxLayoutDepth. It also checks that nesting exactly
 * MaxLayoutDepth deep still parses.
 */
#include "ui/dialog/layout_document.h"

#include <gtest/gtest.h>

#include <string>

namespace ui::dialog {
namespace {

TEST(ParseLayout, BuildsTheTreeInDocumentOrder) {
    const auto layout = ParseLayout(
        "<window name='About' text='A &amp; B'>"
        "  <vbox><text name='one' text='1'/><button name='two' flags='toggle'></button></vbox>"
        "  <hbox/>"
        "</window>");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->tag, "window");
    EXPECT_EQ(layout->Attribute("text"), "A & B");
    // An absent attribute reads as an empty string, so HasAttribute is what tells absence apart.
    EXPECT_EQ(layout->Attribute("missing"), "");
    EXPECT_FALSE(layout->HasAttribute("missing"));
    ASSERT_EQ(layout->children.size(), 2u);
    const LayoutElement& vbox = layout->children[0];
    ASSERT_EQ(vbox.children.size(), 2u);
    EXPECT_EQ(vbox.children[0].Attribute("name"), "one");
    EXPECT_EQ(vbox.children[1].tag, "button");
    // FindNamed must match both tag and name: the same name under another tag gives null, as the
    // next line checks.
    EXPECT_EQ(layout->FindNamed("button", "two"), &vbox.children[1]);
    EXPECT_EQ(layout->FindNamed("text", "two"), nullptr);
}

TEST(ParseLayout, RefusesTextsThatAreNoUsableLayout) {
    std::string tooDeep;
    // The loops run MaxLayoutDepth + 1 times, one level past the limit. The deepEnough loops below
    // stop exactly at it, so the boundary is pinned from both sides.
    for (int i = 0; i <= MaxLayoutDepth; ++i) tooDeep += "<vbox>";
    for (int i = 0; i <= MaxLayoutDepth; ++i) tooDeep += "</vbox>";
    std::string deepEnough;
    for (int i = 0; i < MaxLayoutDepth; ++i) deepEnough += "<vbox>";
    for (int i = 0; i < MaxLayoutDepth; ++i) deepEnough += "</vbox>";

    const struct {
        const char* label;
        std::string text;
    } refused[] = {
        {"empty", ""},
        {"unclosed element", "<window name='About'><vbox></window>"},
        {"unquoted attribute", "<window name=About></window>"},
        {"apostrophe inside an attribute", "<window text='Bob's'></window>"},
        {"two roots", "<window/><window/>"},
        {"text only", "About"},
        {"entity declaration", "<!DOCTYPE w [<!ENTITY a 'aaaa'>]><window text='&a;'/>"},
        {"too deep", tooDeep},
    };
    for (const auto& c : refused) EXPECT_FALSE(ParseLayout(c.text)) << c.label;
    EXPECT_TRUE(ParseLayout(deepEnough));
}

}  // namespace
}  // namespace ui::dialog
