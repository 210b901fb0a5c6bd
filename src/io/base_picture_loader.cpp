/*
 * Loads a picture file into a BasePicture. LoadBasePicture asks the chooser for a path and passes
 * any non-empty answer to LoadBasePictureFile. That function reads the whole file, gives up if it
 * changed during the read, decodes it, and only then replaces the picture's pixels, path and
 * identity. Each failure returns a PictureLoad naming its cause and leaves the picture untouched;
 * PictureLoadFailureText words such a result for the user.
 */
#include "io/base_picture_loader.h"

#include <new>
#include <utility>

#include "core/words/message_words.h"
#include "core/words/picture_refusal_words.h"
#include "core/words/printable_name.h"
#include "io/read_file.h"

namespace io {

PictureLoad LoadBasePicture(core::BasePicture& picture, FileChooser& chooser, const PictureReadWatch& watch) {
    std::string chosen = chooser.chooseOpenFile(PictureChooserTitle, picture.path, PictureChooserFilters);
    // A default PictureLoad has result Cancelled and an empty path.
    if (chosen.empty()) return {};
    return LoadBasePictureFile(picture, std::move(chosen), watch);
}

PictureLoad LoadBasePictureFile(core::BasePicture& picture, std::string path, const PictureReadWatch& watch) {
    PictureLoad load;
    load.path = std::move(path);
    std::function<void(std::uint64_t)> beforeBlock;
    // The lambda refers to `load`, which outlives the read; with no watch, beforeBlock stays an
    // empty function.
    if (watch) beforeBlock = [&](std::uint64_t bytesRead) { watch(load.path, bytesRead); };
    const base::Result<FileBytes> file = ReadFileBytes(load.path, DefaultReadLimit, beforeBlock);
    if (!file) {
        load.result = PictureLoad::Result::CannotOpen;
        load.error = file.error();
        return load;
    }
    // Half a picture decodes into a wrong one as readily as into a refusal.
    if (file.value().change() != FileBytes::Change::None) {
        load.result = PictureLoad::Result::ChangedWhileRead;
        load.change = file.value().change();
        return load;
    }
    const std::span<const std::uint8_t> bytes = file.value().bytes();
    try {
        codec::Decoded decoded = codec::DecodePicture(bytes);
        if (!decoded) {
            load.result = PictureLoad::Result::Refused;
            load.format = codec::RecognisePicture(bytes);
            load.refusal = decoded.error();
            return load;
        }
        // The picture is changed only here, after decoding succeeded, so a refusal or a bad_alloc
        // during decoding leaves it as it was.
        picture.image = std::move(decoded).value();
    } catch (const std::bad_alloc&) {
        load.result = PictureLoad::Result::CannotOpen;
        load.error = std::make_error_code(std::errc::not_enough_memory);
        return load;
    }
    // Path and identity change only once the new pixels are in place; for example, identity 7
    // becomes 8.
    picture.path = load.path;
    ++picture.identity;
    load.result = PictureLoad::Result::Loaded;
    return load;
}

std::string PictureLoadFailureText(const PictureLoad& load) {
    const std::string file = core::Quoted(load.path);
    switch (load.result) {
        case PictureLoad::Result::CannotOpen: return "Cannot open " + file + ": " + core::FileReason(load.error) + ".";
        case PictureLoad::Result::ChangedWhileRead:
            return "Cannot read " + file +
                   (load.change == FileBytes::Change::CutShort
                        ? ": it was cut short while it was read (another program changed it)."
                        : ": it changed while it was read (another program wrote to it).");
        case PictureLoad::Result::Refused: return core::PictureRefusalText(file, load.format, load.refusal);
        case PictureLoad::Result::Cancelled:
        // Cancelled and Loaded are not failures, so both end with an empty string.
        case PictureLoad::Result::Loaded: break;
    }
    return {};
}

}  // namespace io
