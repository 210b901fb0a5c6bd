#include "io/base_picture_loader.h"

#include <utility>

#include "core/message_words.h"
#include "io/read_file.h"

namespace io {
namespace {

const char* FormatName(codec::PictureFormat format) {
    switch (format) {
        case codec::PictureFormat::Ico: return "ICO";
        case codec::PictureFormat::Bmp: return "BMP";
        case codec::PictureFormat::Png: return "PNG";
        case codec::PictureFormat::Jpeg: return "JPEG";
        case codec::PictureFormat::Unknown: break;
    }
    return "unknown";
}

}  // namespace

PictureLoad LoadBasePicture(core::BasePicture& picture, FileChooser& chooser) {
    std::string chosen = chooser.chooseOpenFile(PictureChooserTitle, picture.path, PictureChooserFilters);
    if (chosen.empty()) return {};
    return LoadBasePictureFile(picture, std::move(chosen));
}

PictureLoad LoadBasePictureFile(core::BasePicture& picture, std::string path) {
    PictureLoad load;
    load.path = std::move(path);
    WholeFile file = ReadWholeFileOrError(load.path);
    if (file.error != 0) {
        load.result = PictureLoad::Result::CannotOpen;
        load.error = file.error;
        return load;
    }
    gfx::Image image = codec::DecodePicture(file.bytes);
    if (image.empty()) {
        load.format = codec::RecognisePicture(file.bytes);
        load.result = load.format == codec::PictureFormat::Unknown ? PictureLoad::Result::NotAPicture
                                                                   : PictureLoad::Result::Damaged;
        return load;
    }
    picture.path = load.path;
    picture.image = std::move(image);
    ++picture.identity;
    load.result = PictureLoad::Result::Loaded;
    return load;
}

std::string PictureLoadFailureText(const PictureLoad& load) {
    const std::string file = "\"" + load.path + "\"";
    switch (load.result) {
        case PictureLoad::Result::CannotOpen:
            return "Cannot open " + file + ": " + core::SystemReason(load.error) + ".";
        case PictureLoad::Result::NotAPicture:
            return file + " is not a picture this program reads. It reads ICO, BMP, PNG and JPEG pictures.";
        case PictureLoad::Result::Damaged:
            return file + " looks like a " + FormatName(load.format) +
                   " picture but cannot be read: it is damaged, or too large.";
        case PictureLoad::Result::Cancelled:
        case PictureLoad::Result::Loaded: break;
    }
    return {};
}

}  // namespace io
