#pragma once
// The extension of a path as text without its dot, empty when there is none.
// Scanning back from the end: the first "." ends the scan and the extension is what
// follows it; a blank, "/" or "\" met before any "." means there is no extension; a "."
// that starts the path or follows "/" or "\" directly starts none.
//   clip.jpg → jpg    clip. → ""    /clips/.hidden, /clips.old/ep, ep.final cut → none

#include <string>
#include <string_view>

namespace core {

std::string PathExtension(std::string_view path);

}  // namespace core
