#pragma once
// The About parameters: what the About dialog shows. Filled once at start-up with
// SetAboutParam, read each time the dialog opens.

#include <string>
#include <string_view>

#include "gfx/image.h"

namespace about {

struct AboutParams {
    std::string title = "About ...";  // window title
    std::string program;              // each empty line is left out of the general page
    std::string version;
    std::string comment;
    std::string website;       // address the link opens; empty gives no link
    std::string website_name;  // link text; empty shows the address itself
    std::string copyright;
    std::string credits_file;  // read when credits_mem is none; empty and none hide "Credits"
    // Not owned: a zero-terminated UTF-8 text that outlives every opening of the dialog.
    const char* credits_mem = nullptr;
    std::string license_file;
    const char* license_mem = nullptr;
    // Not owned: shown at the top of the general page; must outlive every opening.
    const gfx::Image* logo = nullptr;
};

// Stores one parameter. `key` is one of the twelve field names above, compared without
// regard to letter case. Text fields copy `text` and ignore `value`; `credits_mem` and
// `license_mem` take `value` as a `const char*` (zero-terminated UTF-8) and `logo` as a
// `const gfx::Image*` (nullptr for none), ignoring `text`. Another key changes nothing
// and gives false.
bool SetAboutParam(AboutParams& params, std::string_view key, std::string_view text, const void* value = nullptr);

}  // namespace about
