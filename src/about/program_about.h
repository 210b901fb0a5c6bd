#pragma once
// This program's own About values and the assets they come from.
//
// Start-up keeps one ProgramAboutAssets for the whole run (the parameters point into it)
// and calls SetProgramAboutValues once, before the main window opens:
//
//   about::AboutModule about;
//   const about::ProgramAboutAssets assets = about::LoadProgramAboutAssets();
//   about::SetProgramAboutValues(about.params(), assets);
//
// The window icon is the resource ":/about/icon.png".

#include <cstdint>
#include <string>

#include "about/about_params.h"
#include "gfx/image.h"

namespace about {

// The fixed build time, in seconds since 1970-01-01 00:00:00 UTC; shown as the build date.
inline constexpr std::int64_t BuildTime = 1471896949;
inline constexpr char ProgramWebsite[] = "https://stampello.example.org";
inline constexpr char ProgramWebsiteName[] = "stampello.example.org";

struct ProgramAboutAssets {
    gfx::Image logo;      // 128 × 128 RGBA; empty when it could not be decoded
    std::string credits;  // UTF-8, CR LF
    std::string license;  // UTF-8, CR LF
};

// Reads the logo (decoded with our own decoder), the credits and the licence text from
// the compiled-in resources under ":/about/". The first call also makes those resources
// (":/about/icon.png" among them) available to the rest of the program.
ProgramAboutAssets LoadProgramAboutAssets();

// Sets, in this order: title, logo, program, version, comment (the build date as
// dd.mm.yyyy), website, website name, copyright, licence text, credits text. `assets`
// must outlive every opening of the dialog. An empty logo is left out.
void SetProgramAboutValues(AboutParams& params, const ProgramAboutAssets& assets);

}  // namespace about
