/*
 * Checks that the about dialog's logo, credits and license text are built into the program, and
 * how SetProgramAboutValues fills an AboutParams from them. The filled params point into the
 * ProgramAboutAssets rather than copying their texts, so the assets must outlive the params.
 */
#include "about/program_about.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>
#include <ctime>
#include <string>

#include "base/program_identity.h"

namespace about {
namespace {

TEST(ProgramAbout, AssetsAreCompiledIn) {
    const ProgramAboutAssets assets = LoadProgramAboutAssets();
    EXPECT_EQ(assets.logo.width(), 128);
    EXPECT_EQ(assets.logo.height(), 128);
    // Four channels, the last read as alpha by the transparency checks below.
    EXPECT_EQ(assets.logo.channels(), 4);
    EXPECT_EQ(assets.logo.pixel(0, 0)[3], 0) << "the corners are transparent";
    EXPECT_EQ(assets.logo.pixel(64, 80)[3], 255);
    EXPECT_TRUE(QFile::exists(":/about/icon.png"));

    // rfind from position 0 can only match at the start, so it tests a prefix; sections are
    // separated by an empty line with CRLF breaks.
    EXPECT_EQ(assets.credits.rfind("Icon:\r\n", 0), 0u);
    EXPECT_NE(assets.credits.find("\r\n\r\nAbout Dialog:\r\n"), std::string::npos);
    EXPECT_NE(assets.credits.find("\r\n\r\nInspiration for this program:\r\n"), std::string::npos);

    EXPECT_EQ(assets.license.rfind(";", 0), 0u);
    EXPECT_NE(assets.license.find("\r\n\r\nThis program makes use of the following components:\r\n\r\n"),
              std::string::npos);
    for (const char* component : {"Qt 6", "zlib", "libpng", "libjpeg-turbo", "Expat", "FreeType", "HarfBuzz",
                                  "Fontconfig"}) {
        EXPECT_NE(assets.license.find(std::string("\r\nComponent: ") + component + "\r\n"), std::string::npos)
            << component;
    }
    // The first line feed comes right after the first carriage return, so the license's first line
    // ends in CRLF rather than a bare LF.
    EXPECT_EQ(assets.license.find('\n', 0), assets.license.find("\r\n", 0) + 1);
}

TEST(ProgramAbout, ValuesAsTheProgramShowsThem) {
    const ProgramAboutAssets assets = LoadProgramAboutAssets();
    // The zone is set only around the one call; the date must still come out as 22 August although
    // local time there is already 23 August, which shows it is taken in UTC.
    const char* zone = std::getenv("TZ");
    const std::string saved = zone ? zone : "";
    ::setenv("TZ", "Pacific/Kiritimati", 1);  // UTC+14: already 23 August there
    ::tzset();
    AboutParams params;
    SetProgramAboutValues(params, assets);
    zone ? ::setenv("TZ", saved.c_str(), 1) : ::unsetenv("TZ");
    ::tzset();

    EXPECT_EQ(params.title, "About ...");
    EXPECT_EQ(params.logo, &assets.logo);
    EXPECT_EQ(params.program, "Stampello");
    EXPECT_EQ(params.version, base::ProgramBuild);
    EXPECT_EQ(params.comment, "22.08.2016");
    EXPECT_NE(params.website.find("://"), std::string::npos);
    EXPECT_FALSE(params.website_name.empty());
    EXPECT_EQ(params.copyright, "by Quennel");
    // Both texts are pointers into the assets' strings, and the file fields stay empty since the
    // texts are given in memory.
    EXPECT_EQ(params.license_mem, assets.license.c_str());
    EXPECT_EQ(params.credits_mem, assets.credits.c_str());
    EXPECT_TRUE(params.credits_file.empty());
    EXPECT_TRUE(params.license_file.empty());
}

}  // namespace
}  // namespace about
