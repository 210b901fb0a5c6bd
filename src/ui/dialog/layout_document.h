#pragma once
// A dialog layout: an XML text whose elements name the window, its boxes and its
// controls, parsed with expat into a plain tree. Qt-free.
//
// Only elements and their attributes count; character data between tags is ignored.
// A text that is not well-formed XML, that holds a document type declaration, or whose
// elements nest deeper than MaxLayoutDepth, gives no document.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui::dialog {

inline constexpr int MaxLayoutDepth = 64;

struct LayoutElement {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attributes;  // in document order
    std::vector<LayoutElement> children;                          // in document order

    // The value of the attribute `name`, or empty when it is not given.
    std::string_view Attribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const;
    // The first element of this subtree (this one included, depth first) with the given
    // tag and `name` attribute; nullptr when there is none.
    const LayoutElement* FindNamed(std::string_view tag, std::string_view name) const;
};

// The root element of `text`, or nothing when the text does not parse.
std::optional<LayoutElement> ParseLayout(std::string_view text);

}  // namespace ui::dialog
