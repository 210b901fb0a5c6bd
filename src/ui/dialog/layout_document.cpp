#include "ui/dialog/layout_document.h"

#include <expat.h>

#include <climits>
#include <memory>

namespace ui::dialog {
namespace {

struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<XML_ParserStruct, ParserDeleter>;

// What the callbacks build: the root and the path of open elements down to the current one.
struct TreeBuilder {
    XML_Parser parser = nullptr;
    std::optional<LayoutElement> root;
    std::vector<LayoutElement*> open;
    bool failed = false;

    void Fail() {
        failed = true;
        XML_StopParser(parser, XML_FALSE);
    }
};

void AddElement(TreeBuilder& builder, const XML_Char* tag, const XML_Char** attributes) {
    LayoutElement element;
    element.tag = tag;
    for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) element.attributes.emplace_back(a[0], a[1]);
    // Pointers into `children` stay valid: a parent's vector only grows while that
    // parent is the innermost open element, and then no pointer to its children is held.
    if (builder.open.empty()) {
        builder.root = std::move(element);
        builder.open.push_back(&*builder.root);
    } else {
        auto& siblings = builder.open.back()->children;
        siblings.push_back(std::move(element));
        builder.open.push_back(&siblings.back());
    }
}

// Called from inside the XML library, which must not be unwound: a layout too large to
// hold in memory stops the parse instead.
void XMLCALL OnStart(void* data, const XML_Char* tag, const XML_Char** attributes) {
    auto& builder = *static_cast<TreeBuilder*>(data);
    if (static_cast<int>(builder.open.size()) >= MaxLayoutDepth) return builder.Fail();
    try {
        AddElement(builder, tag, attributes);
    } catch (...) {
        builder.Fail();
    }
}

void XMLCALL OnEnd(void* data, const XML_Char*) {
    auto& builder = *static_cast<TreeBuilder*>(data);
    if (!builder.open.empty()) builder.open.pop_back();
}

// Layouts have no use for a DTD; refusing one shuts out entity expansion tricks.
void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<TreeBuilder*>(data)->Fail();
}

}  // namespace

std::string_view LayoutElement::Attribute(std::string_view name) const {
    for (const auto& [key, value] : attributes) {
        if (key == name) return value;
    }
    return {};
}

bool LayoutElement::HasAttribute(std::string_view name) const {
    for (const auto& attribute : attributes) {
        if (attribute.first == name) return true;
    }
    return false;
}

const LayoutElement* LayoutElement::FindNamed(std::string_view wantedTag, std::string_view name) const {
    if (tag == wantedTag && Attribute("name") == name) return this;
    for (const LayoutElement& child : children) {
        if (const LayoutElement* found = child.FindNamed(wantedTag, name)) return found;
    }
    return nullptr;
}

std::optional<LayoutElement> ParseLayout(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    Parser parser(XML_ParserCreate("UTF-8"));
    if (!parser) return std::nullopt;
    TreeBuilder builder;
    builder.parser = parser.get();
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), &OnStart, &OnEnd);
    XML_SetStartDoctypeDeclHandler(parser.get(), &OnDoctype);
    const XML_Status status = XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE);
    if (status != XML_STATUS_OK || builder.failed || !builder.root) return std::nullopt;
    return std::move(builder.root);
}

}  // namespace ui::dialog
