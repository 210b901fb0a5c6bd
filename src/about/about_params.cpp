/*
 * Sets one About parameter, named by a key, in an AboutParams record. The key is compared,
 * ignoring ASCII case, with nine text fields through a table of member pointers, and then with
 * three pointer keys. It returns false for an unknown key and leaves the record unchanged.
 */
#include "about/about_params.h"

namespace about {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded, so "Title" matches "title", but every other byte must match
        // exactly.
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

bool SetAboutParam(AboutParams& params, std::string_view key, std::string_view text, const void* value) {
    const struct {
        const char* name;
        std::string AboutParams::*field;
    } texts[] = {
        {"title", &AboutParams::title},
        {"program", &AboutParams::program},
        {"version", &AboutParams::version},
        {"comment", &AboutParams::comment},
        {"website", &AboutParams::website},
        {"website_name", &AboutParams::website_name},
        {"copyright", &AboutParams::copyright},
        {"credits_file", &AboutParams::credits_file},
        {"license_file", &AboutParams::license_file},
    };
    for (const auto& entry : texts) {
        if (EqualIgnoringCase(key, entry.name)) {
            // Text keys ignore `value` and keep a copy of `text`.
            params.*entry.field = std::string(text);
            return true;
        }
    }
    if (EqualIgnoringCase(key, "credits_mem")) {
        // Pointer keys ignore `text` and store only the pointer, so the caller must keep what it
        // points to alive while the params are in use.
        params.credits_mem = static_cast<const char*>(value);
        return true;
    }
    if (EqualIgnoringCase(key, "license_mem")) {
        params.license_mem = static_cast<const char*>(value);
        return true;
    }
    if (EqualIgnoringCase(key, "logo")) {
        params.logo = static_cast<const gfx::Image*>(value);
        return true;
    }
    return false;
}

}  // namespace about
