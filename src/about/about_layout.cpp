/*
 * Builds the About dialog's layout as one XML string from its parameters. Escaped makes each
 * parameter value fit inside an attribute. AppendTextLine adds a centred text line only when its
 * value is non-empty. ComposeAboutLayout puts together, in a fixed order, the window, the general
 * page with its optional logo and website link, the two hidden pages and the three buttons. The
 * element names it writes are the ones the About module later looks up and binds to.
 */
#include "about/about_layout.h"

#include <string_view>

namespace about {
namespace {

// Both quote characters are escaped, so the result reads back unchanged inside either kind of
// attribute quote. Tab, newline and carriage return go as character references, so attribute
// normalisation cannot turn them into spaces; "a<b" becomes "a&lt;b".
std::string Escaped(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

// Appends a line of text to the general page, left out when the value is empty.
void AppendTextLine(std::string& layout, const char* name, const std::string& value) {
    if (value.empty()) return;
    layout += "<text name='";
    layout += name;
    layout += "' text='" + Escaped(value) + "' flags='center'></text>";
}

}  // namespace

std::string ComposeAboutLayout(const AboutParams& params, bool centredOnParent) {
    std::string layout;
    layout += "<window name='About' text='" + Escaped(params.title) + "' flags='";
    layout += centredOnParent ? "center_parent" : "center_screen";
    layout += "'><vbox><multibox>";

    layout += "<container name='conGeneral' height='150'><vbox>";
    if (params.logo) {
        layout += "<singlebox expand='no' align='center'><image name='imgLogo'></image></singlebox>";
    }
    AppendTextLine(layout, "txtProgram", params.program);
    AppendTextLine(layout, "txtVersion", params.version);
    AppendTextLine(layout, "txtComment", params.comment);
    AppendTextLine(layout, "txtCopyright", params.copyright);
    if (!params.website.empty()) {
        // website_name is only the label shown; when it is empty, the stored address itself is
        // shown.
        const std::string& shown = params.website_name.empty() ? params.website : params.website_name;
        layout += "<singlebox expand='no' align='center'><hyperlink name='lnkwebsite' text='" + Escaped(shown) +
                  "' flags='underline'></hyperlink></singlebox>";
    }
    layout += "</vbox></container>";

    // Both pages start invisible, so only the general page shows until a toggle is pressed.
    layout += "<container name='conCredits' invisible='yes'>"
              "<editor name='editCredits' flags='readonly wordwrap'></editor></container>";
    layout += "<container name='conLicense' invisible='yes'>"
              "<editor name='editLicense' flags='readonly wordwrap'></editor></container>";
    layout += "</multibox><hbox>";
    layout += "<button name='credit' text='Credits' flags='toggle'></button>";
    layout += "<button name='license' text='License' flags='toggle'></button>";
    layout += "<button name='okay' text='Okay' flags='default'></button>";
    layout += "</hbox></vbox></window>";
    return layout;
}

}  // namespace about
