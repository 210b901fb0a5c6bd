#pragma once
// The layout text of the About dialog, composed anew from the parameters at each opening.
//
//   window About (title; centred on the parent, or on the screen)
//     vbox
//       multibox
//         container conGeneral, at least 150 high
//           vbox: [imgLogo] [txtProgram] [txtVersion] [txtComment] [txtCopyright] [lnkwebsite]
//         container conCredits, invisible: editor editCredits (read-only, word-wrapped)
//         container conLicense, invisible: editor editLicense (read-only, word-wrapped)
//       hbox: button credit (toggle), button license (toggle), button okay (default)
// A bracketed line is present only when its parameter is set. Parameter values are
// escaped for XML attributes, so any text gives a well-formed layout.

#include <string>

#include "about/about_params.h"

namespace about {

std::string ComposeAboutLayout(const AboutParams& params, bool centredOnParent);

}  // namespace about
