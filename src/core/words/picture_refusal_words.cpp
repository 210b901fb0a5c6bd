/*
 * Builds the single sentence that says why a picture was refused. The kind in the decode error
 * chooses the sentence. FormatName and LimitWords supply the format and limit words, and the file
 * text is used exactly as the caller passed it. NotAPicture leaves the switch and gets the
 * sentence listing every format the program reads.
 */
#include "core/words/picture_refusal_words.h"

#include "codec/pixel_limits.h"

namespace core {
namespace {

const char* FormatName(codec::PictureFormat format) {
    switch (format) {
        case codec::PictureFormat::Ico: return "ICO";
        case codec::PictureFormat::Bmp: return "BMP";
        case codec::PictureFormat::Png: return "PNG";
        case codec::PictureFormat::Jpeg: return "JPEG";
        case codec::PictureFormat::Webp: return "WebP";
        case codec::PictureFormat::Gif: return "GIF";
        case codec::PictureFormat::Tiff: return "TIFF";
        case codec::PictureFormat::Avif: return "AVIF";
        case codec::PictureFormat::Tga: return "TGA";
        case codec::PictureFormat::Unknown: break;
    }
    // Reached by Unknown and by any value outside the listed cases.
    return "unknown";
}

std::string LimitWords(codec::DecodeError::Limit limit) {
    // Any limit other than Side is reported as the limit on the total pixel count.
    if (limit == codec::DecodeError::Limit::Side) return std::to_string(codec::MaxSide) + " pixels a side";
    return std::to_string(codec::MaxPixels) + " pixels in all";
}

}  // namespace

std::string PictureRefusalText(std::string_view file, codec::PictureFormat format, const codec::DecodeError& error) {
    using Kind = codec::DecodeError::Kind;
    const std::string shown(file);
    // Of these format names only ICO and AVIF are said with a leading vowel sound, so only they
    // take "an".
    const bool vowel = format == codec::PictureFormat::Ico || format == codec::PictureFormat::Avif;
    const std::string cannotBeRead =
        shown + " looks like " + (vowel ? "an " : "a ") + FormatName(format) + " picture but cannot be read: ";
    switch (error.kind) {
        case Kind::NotAPicture: break;
        case Kind::Damaged: return cannotBeRead + "it is damaged (" + error.where + ").";
        case Kind::TooLarge:
            return shown + " is too large: " + std::to_string(error.width) + " \u00d7 " + std::to_string(error.height) +
                   " pixels; the limit is " + LimitWords(error.limit) + ".";
        case Kind::Unsupported: return cannotBeRead + "this program does not read " + error.where + ".";
    }
    // Reached only for NotAPicture, which breaks out of the switch.
    return shown + " is not a picture this program reads. It reads " + std::string(ReadFormatsText) + " pictures.";
}

}  // namespace core
