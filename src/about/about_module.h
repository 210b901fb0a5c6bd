#pragma once
// The About dialog: its parameters and the one dialog that may be open.
//
// The app creates one AboutModule, fills params() at start-up (SetAboutParam, or
// SetProgramAboutValues) and calls OpenAboutDialog from the "?" button. The dialog is not
// modal: OpenAboutDialog returns once it is shown, and its buttons are served by the
// event loop. Its pages are chosen with two toggles, "Credits" and "License"; at most one
// is pressed and exactly one page shows. "Okay" and the window's close request close the
// dialog only: never the program, and no settings are written.

#include <QUrl>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "about/about_params.h"
#include "ui/dialog/dialog.h"

class QWidget;

namespace about {

// Hands an address to the system to open; the result is ignored.
using AddressOpener = std::function<void(const QUrl&)>;

// The address the link opens: `website` as stored, with "http://" in front when it holds
// no "://" anywhere.
std::string WebAddressToOpen(std::string_view website);

class AboutModule {
public:
    // `opener` defaults to the desktop's opener (QDesktopServices::openUrl).
    explicit AboutModule(AddressOpener opener = {});
    ~AboutModule();
    AboutModule(const AboutModule&) = delete;
    AboutModule& operator=(const AboutModule&) = delete;

    AboutParams& params() { return params_; }
    const AboutParams& params() const { return params_; }

    // Shows the dialog on its general page, owned by and centred on `parent` (or on the
    // screen without one). When the dialog is already open it only becomes the active
    // window and keeps its page. Without a message, nothing opens when the layout cannot
    // be built.
    void OpenAboutDialog(QWidget* parent);

    // The open dialog, or nullptr.
    ui::dialog::Dialog* dialog() const { return dialog_.get(); }

private:
    void LoadPageText(const char* memText, const std::string& file, std::string_view editor, std::string_view button);
    void OnToggle(std::string_view pressedButton, std::string_view otherButton, std::string_view page);
    void OnLink();
    void OnClose();

    AboutParams params_;
    AddressOpener opener_;
    std::unique_ptr<ui::dialog::Dialog> dialog_;
};

}  // namespace about
