// Faces by name: which names the font box offers for the installed faces, and which face a
// name draws.
#include "gfx/font_faces.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gfx/font_families.h"
#include "gfx/text.h"

namespace gfx {
namespace {

using Names = std::vector<std::string>;

// Builds one face at index 0 of its file; most faces here are scalable and not variable, which the
// defaults give.
InstalledFace Face(Names families, Names styles, const char* file, bool scalable = true, bool variable = false) {
    InstalledFace face;
    face.families = std::move(families);
    face.styles = std::move(styles);
    face.location = {file, 0};
    face.scalable = scalable;
    face.variable = variable;
    return face;
}

// A family as fontconfig lists DejaVu Sans: second family names on the condensed and the light
// faces, with their styles paired by position.
std::vector<InstalledFace> DejaVuLike() {
    // The light face pairs one style with two family names, so "DejaVu Sans Light" has no style of
    // its own and is offered only as a family.
    return {
        Face({"DejaVu Sans"}, {"Bold"}, "bold.ttf"),
        Face({"DejaVu Sans", "DejaVu Sans Condensed"}, {"Condensed Bold Oblique", "Bold Oblique"}, "cbo.ttf"),
        Face({"DejaVu Sans"}, {"Book"}, "book.ttf"),
        Face({"DejaVu Sans", "DejaVu Sans Condensed"}, {"Condensed", "Book"}, "c.ttf"),
        Face({"DejaVu Sans", "DejaVu Sans Light"}, {"ExtraLight"}, "light.ttf"),
    };
}

// Answers the family match the way a name lookup would: the two families of several faces draw
// their regular files, and any other name finds nothing.
std::optional<FaceLocation> DejaVuDrawn(const std::string& family) {
    if (family == "DejaVu Sans") return FaceLocation{"book.ttf", 0};
    if (family == "DejaVu Sans Condensed") return FaceLocation{"c.ttf", 0};
    return std::nullopt;
}

TEST(OfferedFaceNames, EveryFamilyNameAndEveryOtherFaceOnce) {
    std::vector<std::string> asked;
    const Names found = OfferedFaceNames(DejaVuLike(), [&](const std::string& family) {
        asked.push_back(family);
        return DejaVuDrawn(family);
    });
    // The regular faces named by style (Book, Condensed Book) are left out because their family
    // names already draw them; the condensed bold oblique face gives the same name through either
    // pairing and appears once.
    EXPECT_EQ(BuildFontList(found),
              (Names{"DejaVu Sans", "DejaVu Sans Bold", "DejaVu Sans Condensed", "DejaVu Sans Condensed Bold Oblique",
                     "DejaVu Sans ExtraLight", "DejaVu Sans Light"}));
    // A family of one face draws it; only families of several are matched, once each.
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()),
              (std::set<std::string>{"DejaVu Sans", "DejaVu Sans Condensed"}));
    // Two calls for two families shows no family is matched twice.
    EXPECT_EQ(asked.size(), 2u);
}

TEST(OfferedFaceNames, FacesThatCannotBeDrawnByNameGiveTheirFamilyOnly) {
    const std::vector<InstalledFace> faces = {
        Face({"Pixel Font"}, {"Bold"}, "pixel.pcf", /*scalable=*/false),
        Face({"Flex Sans"}, {"Regular"}, "flex.ttf", true, /*variable=*/true),
        Face({"Flex Sans"}, {"Black"}, "flex-black.ttf"),
        Face({"Plain"}, {}, "plain.ttf"),
    };
    const Names found = OfferedFaceNames(faces, [](const std::string&) { return std::nullopt; });
    // The bitmap face, the family holding a variable face and the face without styles each yield
    // their family name alone, with the match finding nothing.
    EXPECT_EQ(BuildFontList(found), (Names{"Flex Sans", "Pixel Font", "Plain"}));
}

TEST(OfferedFaceNames, AFamilyNameThatDrawsAnotherFamilyLeavesEveryFaceListed) {
    const std::vector<InstalledFace> faces = {
        Face({"Twin"}, {"Regular"}, "twin.ttf"),
        Face({"Twin"}, {"Bold"}, "twin-bold.ttf"),
    };
    // Every name draws a file outside Twin's faces, so the family name draws neither face and both
    // styled names are offered.
    const Names found = OfferedFaceNames(faces, [](const std::string&) { return FaceLocation{"elsewhere.ttf", 0}; });
    EXPECT_EQ(BuildFontList(found), (Names{"Twin", "Twin Bold", "Twin Regular"}));
}

struct ExactCase {
    const char* label;
    const char* name;
    // label names the instantiated test; name is what is typed.
    const char* file;  // nullptr: the name stands for no single face
};

class ExactFace : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactFace, FoundByItsStyledName) {
    const ExactCase& c = GetParam();
    // exactFace returns the face a full styled name stands for, or nullptr so that the name keeps
    // going through the family match.
    const FaceCatalogue catalogue(DejaVuLike());
    const InstalledFace* face = catalogue.exactFace(c.name);
    if (c.file == nullptr) {
        EXPECT_EQ(face, nullptr);
    } else {
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->location.file, c.file);
    }
}

// Case is ignored but blanks are not, and a family name alone, even a second one, finds no single
// face.
INSTANTIATE_TEST_SUITE_P(
    Table, ExactFace,
    testing::Values(ExactCase{"bold", "DejaVu Sans Bold", "bold.ttf"},
                    ExactCase{"case_ignored", "dejavu sans BOLD", "bold.ttf"},
                    ExactCase{"either_pairing", "DejaVu Sans Condensed Bold Oblique", "cbo.ttf"},
                    ExactCase{"regular_face_by_its_style", "DejaVu Sans Book", "book.ttf"},
                    // Family names keep drawing fontconfig's match.
                    ExactCase{"second_family_name", "DejaVu Sans Condensed", nullptr},
                    ExactCase{"family_without_blanks", "dejavusans", nullptr},
                    ExactCase{"unknown_style", "DejaVu Sans Heavy", nullptr},
                    ExactCase{"unknown_family", "Comic Nonexistent Bold", nullptr},
                    ExactCase{"blanks_count_in_faces", "DejaVu SansBold", nullptr}),
    [](const testing::TestParamInfo<ExactCase>& info) { return std::string(info.param.label); });

TEST(ExactFaceNames, ALongNameIsFoundByTheEntryTheListShows) {
    const std::string family(50, 'f');
    // The name is 50 letters plus 26 of style; a second face gives the family more than one face.
    const FaceCatalogue catalogue({Face({family}, {"Extra Condensed Semi Bold"}, "long.ttf"),
                                   Face({family}, {"Regular"}, "regular.ttf")});
    const std::string entry = TruncateFontName(family + " Extra Condensed Semi Bold");
    // The lookup is made with the entry as the list shows it, which fills MaxFontNameUnits.
    ASSERT_EQ(entry.size(), MaxFontNameUnits);
    const InstalledFace* face = catalogue.exactFace(entry);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->location.file, "long.ttf");
    // exactFaceName gives back the untruncated name for the truncated entry.
    EXPECT_EQ(catalogue.exactFaceName(entry), family + " Extra Condensed Semi Bold");
}

// The installed fonts: fonts-liberation2 and the DejaVu fonts.
class InstalledFaces : public testing::Test {
protected:
    // Total coverage of a label drawn in all-channels mode: how much ink the face puts down.
    std::int64_t Ink(const char* face, const char* text, int pixels = 40) {
        auto font = engine.makeFont(face, pixels);
        // −1 marks a face the engine could not make, so comparisons with a drawn label's ink fail.
        if (!font) return -1;
        const TextSize size = font->measure(text);
        // A 10-pixel margin on each side keeps the whole label inside the image; the transparent
        // background adds no alpha.
        Image image(static_cast<int>(size.width) + 20, static_cast<int>(size.height) + 20, 4);
        DrawTextAllChannels(image, *font, text, 10, 10, Rgba{255, 255, 255, 255}, Rgba{0, 0, 0, 0});
        std::int64_t sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) sum += image.pixel(x, y)[3];
        return sum;
    }
    // One engine serves every call of a test, so its fonts are made and drawn on the test's
    // thread.
    FontEngine engine;
};

TEST_F(InstalledFaces, ABoldEntryDrawsTheBoldFace) {
    for (const char* family : {"Liberation Sans", "DejaVu Sans", "DejaVu Serif Condensed"}) {
        const std::string bold = std::string(family) + " Bold";
        const std::int64_t regularInk = Ink(family, "Ep 12");
        const std::int64_t boldInk = Ink(bold.c_str(), "Ep 12");
        // Bold must lay down more than a quarter more ink than the regular face, and its name must
        // match itself, not fall back to the family.
        EXPECT_GT(boldInk, regularInk * 5 / 4) << bold;
        EXPECT_EQ(MatchedFontFamily(bold), bold);
    }
    // Typed in another case it is still the bold face.
    EXPECT_EQ(Ink("liberation sans bold", "Ep 12"), Ink("Liberation Sans Bold", "Ep 12"));
}

TEST_F(InstalledFaces, EachFaceOfAFamilyDrawsDifferently) {
    const char* faces[] = {"DejaVu Sans", "DejaVu Sans Bold", "DejaVu Sans Oblique", "DejaVu Sans Bold Oblique",
                           "DejaVu Sans Condensed", "DejaVu Sans Condensed Bold Oblique", "DejaVu Sans ExtraLight"};
    std::set<std::pair<std::int64_t, std::int64_t>> drawn;  // (width, ink)
    for (const char* face : faces) {
        auto font = engine.makeFont(face, 40);
        ASSERT_TRUE(font) << face;
        drawn.emplace(font->measure("Ep 12").width, Ink(face, "Ep 12"));
    }
    // One set entry per face means no two faces draw "Ep 12" with the same width and ink.
    EXPECT_EQ(drawn.size(), std::size(faces));
    EXPECT_LT(engine.makeFont("DejaVu Sans Condensed Bold Oblique", 40)->measure("Ep 12").width,
              engine.makeFont("DejaVu Sans Bold Oblique", 40)->measure("Ep 12").width);
}

TEST_F(InstalledFaces, AFamilyNameDrawsItsRegularFace) {
    // The family's own regular face, named by style, draws the very same label.
    EXPECT_EQ(Ink("DejaVu Sans", "Ep 12"), Ink("DejaVu Sans Book", "Ep 12"));
    EXPECT_EQ(Ink("Liberation Serif", "Ep 12"), Ink("Liberation Serif Regular", "Ep 12"));
    // A second family name draws that family's regular face, not its first family's.
    EXPECT_LT(engine.makeFont("DejaVu Sans Condensed", 40)->measure("Ep 12").width,
              engine.makeFont("DejaVu Sans", 40)->measure("Ep 12").width);
}

}  // namespace
}  // namespace gfx
