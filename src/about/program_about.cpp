/*
 * Loads the logo, credits and licence from compiled-in Qt resources into a ProgramAboutAssets,
 * then stores them with the program's fixed texts into AboutParams. The logo and the two texts
 * reach the parameters as pointers into the assets, so the assets must outlive every opening of
 * the dialog.
 */
#include "about/program_about.h"

#include <QFile>

#include <span>
#include <utility>

#include "about/date_mask.h"
#include "base/program_identity.h"
#include "codec/decode_picture.h"

// Resources of a static library must be registered by hand; the macro cannot stand in
// a namespace.
static void RegisterAboutResources() { Q_INIT_RESOURCE(about); }

namespace about {
namespace {

// A resource that cannot be opened reads as an empty array, so its text becomes an empty string.
QByteArray Resource(const char* path) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

}  // namespace

ProgramAboutAssets LoadProgramAboutAssets() {
    // A function-local static runs the registration on the first call only.
    static const bool registered = (RegisterAboutResources(), true);
    (void)registered;
    ProgramAboutAssets assets;
    const QByteArray logo = Resource(":/about/logo.png");
    codec::Decoded decodedLogo = codec::DecodePicture(
        std::span(reinterpret_cast<const std::uint8_t*>(logo.constData()), static_cast<std::size_t>(logo.size())));
    if (decodedLogo) assets.logo = std::move(decodedLogo).value();
    assets.credits = Resource(":/about/credits.txt").toStdString();
    assets.license = Resource(":/about/license.txt").toStdString();
    return assets;
}

void SetProgramAboutValues(AboutParams& params, const ProgramAboutAssets& assets) {
    SetAboutParam(params, "title", "About ...");
    // A logo that could not be decoded is passed as nullptr, meaning none.
    SetAboutParam(params, "logo", "", assets.logo.empty() ? nullptr : &assets.logo);
    SetAboutParam(params, "program", base::ProgramName);
    SetAboutParam(params, "version", base::ProgramBuild);
    SetAboutParam(params, "comment", FormatTimeWithMask(BuildTime, "%dd.%mm.%yyyy"));
    SetAboutParam(params, "website", ProgramWebsite);
    SetAboutParam(params, "website_name", ProgramWebsiteName);
    SetAboutParam(params, "copyright", "by Quennel");
    // These pointers stay valid only while the assets' strings are neither changed nor destroyed.
    SetAboutParam(params, "license_mem", "", assets.license.c_str());
    SetAboutParam(params, "credits_mem", "", assets.credits.c_str());
}

}  // namespace about
