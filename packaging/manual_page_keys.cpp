// Writes the manual page: the template CMake filled in, with the line that marks the
// settings file's keys replaced by one entry per key, read from the table of settings
// fields, so that the page says what --help and the README say.
//
// Usage: manual_page_keys TEMPLATE OUTPUT. Exit status 1 when a file cannot be read or
// written or the template has no marker line.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/look/settings_fields.h"

namespace {

constexpr std::string_view kMarker = ".\\\" KEYS OF THE SETTINGS FILE";

// `text` as roff prints it: backslashes and minus signs escaped, a leading dot or quote
// kept from reading as a request.
std::string Roff(std::string_view text) {
    std::string out;
    if (!text.empty() && (text.front() == '.' || text.front() == '\'')) out += "\\&";
    for (const char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: manual_page_keys TEMPLATE OUTPUT\n";
        return 1;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream page;
    bool marked = false;
    for (std::string line; std::getline(in, line);) {
        if (line != kMarker) {
            page << line << '\n';
            continue;
        }
        marked = true;
        for (const core::SettingsField& field : core::SettingsFields())
            page << ".TP\n.B " << field.key << '\n' << Roff(core::KeyHelp(field)) << '\n';
    }
    if (!marked) {
        std::cerr << argv[1] << " has no line " << kMarker << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page.str();
    out.close();
    if (!out) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
