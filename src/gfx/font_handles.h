/*
 * Pairs each FreeType, HarfBuzz and fontconfig handle type with a stateless deleter and names the
 * resulting std::unique_ptr. A holder then frees its handle when it goes out of scope. Since
 * unique_ptr cannot be copied, a holder can pass its handle on only by std::move. The deleters
 * carry no state, so each wrapper stores just the raw handle.
 */
#pragma once
// Owning wrappers for the FreeType, HarfBuzz and fontconfig handles the text code holds.
// Each releases its handle with the library's own destroy call; null handles are allowed.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include <hb.h>

#include <memory>

namespace gfx::handles {

// FT_Done_FreeType also frees every face and size still open in the library. A FreeTypeFace or
// FreeTypeSize must therefore be released before the FreeTypeLibrary it came from.
struct FreeTypeLibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FreeTypeFaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct FreeTypeSizeDeleter {
    void operator()(FT_Size size) const { FT_Done_Size(size); }
};
// HarfBuzz objects are reference-counted: destroy drops only this wrapper's reference, and the
// object lives on while others still hold one.
struct HarfBuzzFaceDeleter {
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
struct HarfBuzzFontDeleter {
    void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};
struct HarfBuzzBufferDeleter {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};
struct FontconfigConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct FontconfigPatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontconfigObjectSetDeleter {
    void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
};
struct FontconfigFontSetDeleter {
    void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};

// FT_Library, FT_Face and FT_Size are themselves pointer types.
using FreeTypeLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, FreeTypeLibraryDeleter>;
using FreeTypeFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FreeTypeFaceDeleter>;
using FreeTypeSize = std::unique_ptr<std::remove_pointer_t<FT_Size>, FreeTypeSizeDeleter>;
using HarfBuzzFace = std::unique_ptr<hb_face_t, HarfBuzzFaceDeleter>;
using HarfBuzzFont = std::unique_ptr<hb_font_t, HarfBuzzFontDeleter>;
using HarfBuzzBuffer = std::unique_ptr<hb_buffer_t, HarfBuzzBufferDeleter>;
using FontconfigConfig = std::unique_ptr<FcConfig, FontconfigConfigDeleter>;
using FontconfigPattern = std::unique_ptr<FcPattern, FontconfigPatternDeleter>;
using FontconfigObjectSet = std::unique_ptr<FcObjectSet, FontconfigObjectSetDeleter>;
using FontconfigFontSet = std::unique_ptr<FcFontSet, FontconfigFontSetDeleter>;

}  // namespace gfx::handles
