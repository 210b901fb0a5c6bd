/*
 * Reads two compiled-in pictures, decodes them and hands both to the renderer in one call: the
 * watched label first, the duration badge second.
 */
#include "app/overlay_pictures.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <span>
#include <utility>

#include "codec/decode_picture.h"

namespace app {
namespace {

// An unopenable resource and a failed decode both give a default-constructed gfx::Image.
gfx::Image DecodeResource(const char* name) {
    QFile file(QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    codec::Decoded decoded = codec::DecodePicture(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
    return decoded ? std::move(decoded).value() : gfx::Image();
}

}  // namespace

void LoadOverlayPictures(core::FrameRenderer& renderer) {
    renderer.setOverlayPictures(DecodeResource(":/overlay/watched_label.png"),
                                DecodeResource(":/overlay/duration_badge.png"));
}

}  // namespace app
