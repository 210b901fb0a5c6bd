/*
 * Scans back from the end for the last dot met before any blank or separator; the text after that
 * dot is the extension.
 */
#include "core/series/path_extension.h"

namespace core {

std::string PathExtension(std::string_view path) {
    for (std::size_t i = path.size(); i-- > 0;) {
        const char c = path[i];
        if (c == ' ' || c == '/' || c == '\\') return {};
        if (c == '.') {
            if (i == 0 || path[i - 1] == '/' || path[i - 1] == '\\') return {};
            return std::string(path.substr(i + 1));
        }
    }
    return {};
}

}  // namespace core
