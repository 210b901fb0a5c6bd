// Feeds arbitrary bytes to the dialog layout parser. Any crash, hang, leak or sanitizer
// report is a fault, and so is a tree that breaks the parser's promises: no deeper than
// MaxLayoutDepth, every element found again by its tag and name, and the tree written
// back as XML parsing to the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ui/dialog/layout_document.h"

namespace {

using ui::dialog::LayoutElement;

void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

// An attribute value in apostrophes that reads back as `value`: markup characters and the
// white space that attribute normalisation would turn into spaces go as references.
void AppendQuoted(std::string& out, std::string_view value) {
    out += '\'';
    for (const char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '\'': out += "&apos;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    out += '\'';
}

void AppendXml(std::string& out, const LayoutElement& element) {
    out += '<' + element.tag;
    for (const auto& [name, value] : element.attributes) {
        out += ' ' + name + '=';
        AppendQuoted(out, value);
    }
    out += '>';
    for (const LayoutElement& child : element.children) AppendXml(out, child);
    out += "</" + element.tag + '>';
}

bool Same(const LayoutElement& a, const LayoutElement& b) {
    if (a.tag != b.tag || a.attributes != b.attributes || a.children.size() != b.children.size()) return false;
    for (std::size_t i = 0; i < a.children.size(); ++i) {
        if (!Same(a.children[i], b.children[i])) return false;
    }
    return true;
}

// Checks every element of the subtree at `depth` (the root is at 1).
void CheckElement(const LayoutElement& root, const LayoutElement& element, int depth) {
    Require(depth <= ui::dialog::MaxLayoutDepth, "no element lies deeper than MaxLayoutDepth");
    Require(!element.tag.empty(), "every element has a tag");
    const LayoutElement* found = root.FindNamed(element.tag, element.Attribute("name"));
    Require(found != nullptr && found->tag == element.tag && found->Attribute("name") == element.Attribute("name"),
            "an element is found by its tag and name");
    Require(element.HasAttribute("name") || element.Attribute("name").empty(),
            "an attribute not given reads as empty");
    for (const LayoutElement& child : element.children) CheckElement(root, child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<LayoutElement> layout = ui::dialog::ParseLayout(text);
    if (!layout) return 0;
    CheckElement(*layout, *layout, 1);

    std::string written;
    AppendXml(written, *layout);
    const std::optional<LayoutElement> again = ui::dialog::ParseLayout(written);
    Require(again.has_value(), "a parsed layout written back parses");
    Require(Same(*layout, *again), "a parsed layout written back parses to the same tree");
    return 0;
}
