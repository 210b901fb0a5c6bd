/*
 * Tests ComposeAboutLayout by parsing its output back with ParseLayout and comparing element
 * trees. Describe flattens a subtree into "tag:name" strings in document order. GeneralPage
 * narrows that to the first child of the conGeneral container, so each case compares a whole
 * structure as a plain vector. The cases cover the full tree with its fixed attributes, lines left
 * out for empty values, the link's shown text and the centring flag, and values that hold markup
 * characters.
 */
#include "about/about_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_identity.h"
#include "ui/dialog/layout_document.h"

namespace about {
namespace {

using ui::dialog::LayoutElement;
using ui::dialog::ParseLayout;

// "tag:name" of each element of a subtree in document order.
void Describe(const LayoutElement& element, std::vector<std::string>& out) {
    // An element without a name attribute gives a trailing colon, as in "vbox:".
    out.push_back(element.tag + ":" + std::string(element.Attribute("name")));
    for (const LayoutElement& child : element.children) Describe(child, out);
}

std::vector<std::string> GeneralPage(const AboutParams& params) {
    // Always composed with true here; LinkTextAndCentring shows that this picks center_parent.
    const auto layout = ParseLayout(ComposeAboutLayout(params, true));
    EXPECT_TRUE(layout);
    // EXPECT_TRUE does not stop the test, so this return keeps the code from reading through an
    // empty result.
    if (!layout) return {};
    const LayoutElement* page = layout->FindNamed("container", "conGeneral");
    EXPECT_TRUE(page);
    std::vector<std::string> names;
    if (page) Describe(page->children.at(0), names);
    return names;
}

// Sets every field that yields a line on the general page, so each case clears only the fields it
// tests.
AboutParams Everything(const gfx::Image& logo) {
    AboutParams p;
    p.logo = &logo;
    p.program = "Stampello";
    p.version = base::ProgramBuild;
    p.comment = "22.08.2016";
    p.copyright = "by Quennel";
    p.website = "https://stampello.example.org";
    p.website_name = "stampello.example.org";
    return p;
}

TEST(ComposeAboutLayout, WholeTreeInOrder) {
    // The logo's pixels are never checked; only whether p.logo is set changes the tree.
    const gfx::Image logo(1, 1, 4);
    const auto layout = ParseLayout(ComposeAboutLayout(Everything(logo), true));
    ASSERT_TRUE(layout);
    std::vector<std::string> names;
    Describe(*layout, names);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "window:About", "vbox:", "multibox:", "container:conGeneral", "vbox:", "singlebox:",
                         "image:imgLogo", "text:txtProgram", "text:txtVersion", "text:txtComment",
                         "text:txtCopyright", "singlebox:", "hyperlink:lnkwebsite", "container:conCredits",
                         "editor:editCredits", "container:conLicense", "editor:editLicense", "hbox:",
                         "button:credit", "button:license", "button:okay"}));
    EXPECT_EQ(layout->Attribute("text"), "About ...");
    EXPECT_EQ(layout->FindNamed("container", "conGeneral")->Attribute("height"), "150");
    EXPECT_EQ(layout->FindNamed("container", "conCredits")->Attribute("invisible"), "yes");
    EXPECT_EQ(layout->FindNamed("container", "conLicense")->Attribute("invisible"), "yes");
    EXPECT_EQ(layout->FindNamed("text", "txtComment")->Attribute("text"), "22.08.2016");
    EXPECT_EQ(layout->FindNamed("button", "credit")->Attribute("text"), "Credits");
    EXPECT_EQ(layout->FindNamed("button", "license")->Attribute("text"), "License");
    EXPECT_EQ(layout->FindNamed("button", "okay")->Attribute("text"), "Okay");
}

TEST(ComposeAboutLayout, EmptyValuesLeaveTheirLinesOut) {
    const gfx::Image logo(1, 1, 4);
    // Each case starts from Everything, applies one change and names itself in any failure
    // message.
    const struct {
        const char* label;
        void (*change)(AboutParams&);
        std::vector<std::string> expected;
    } cases[] = {
        {"no logo", [](AboutParams& p) { p.logo = nullptr; },
         {"vbox:", "text:txtProgram", "text:txtVersion", "text:txtComment", "text:txtCopyright", "singlebox:",
          "hyperlink:lnkwebsite"}},
        {"no program, no comment", [](AboutParams& p) { p.program.clear(), p.comment.clear(); },
         {"vbox:", "singlebox:", "image:imgLogo", "text:txtVersion", "text:txtCopyright", "singlebox:",
          "hyperlink:lnkwebsite"}},
        {"no version, no copyright", [](AboutParams& p) { p.version.clear(), p.copyright.clear(); },
         {"vbox:", "singlebox:", "image:imgLogo", "text:txtProgram", "text:txtComment", "singlebox:",
          "hyperlink:lnkwebsite"}},
        {"no website, name set", [](AboutParams& p) { p.website.clear(); },
         {"vbox:", "singlebox:", "image:imgLogo", "text:txtProgram", "text:txtVersion", "text:txtComment",
          "text:txtCopyright"}},
        {"nothing at all", [](AboutParams& p) { p = AboutParams{}; }, {"vbox:"}},
    };
    // In the expected lists, the first singlebox leaves with the logo and the second with the
    // link. A website_name without a website still drops the link.
    for (const auto& c : cases) {
        AboutParams params = Everything(logo);
        c.change(params);
        EXPECT_EQ(GeneralPage(params), c.expected) << c.label;
    }
}

TEST(ComposeAboutLayout, LinkTextAndCentring) {
    AboutParams params;
    params.website = "stampello.example.org/x";
    params.website_name = "Stampello";
    // false asks for centring on the screen; the link shows website_name whenever it is set.
    auto layout = ParseLayout(ComposeAboutLayout(params, false));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->FindNamed("hyperlink", "lnkwebsite")->Attribute("text"), "Stampello");
    EXPECT_EQ(layout->Attribute("flags"), "center_screen");

    params.website_name.clear();
    // With website_name cleared, the link falls back to the address exactly as given.
    layout = ParseLayout(ComposeAboutLayout(params, true));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->FindNamed("hyperlink", "lnkwebsite")->Attribute("text"), "stampello.example.org/x");
    EXPECT_EQ(layout->Attribute("flags"), "center_parent");
}

TEST(ComposeAboutLayout, ReservedCharactersInValuesStayText) {
    AboutParams params;
    // The composer must escape quotes, angle brackets and ampersands. Otherwise the program value
    // would end its text element early and add a button named okay.
    params.title = "Bob's <About> & \"more\"";
    params.program = "a'/><button name='okay";
    const auto layout = ParseLayout(ComposeAboutLayout(params, true));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->Attribute("text"), params.title);
    EXPECT_EQ(layout->FindNamed("text", "txtProgram")->Attribute("text"), params.program);
    // A single text line under vbox shows that the program value added no elements.
    EXPECT_EQ(GeneralPage(params), (std::vector<std::string>{"vbox:", "text:txtProgram"}));
}

}  // namespace
}  // namespace about
