#pragma once
// A dialog window built from a layout (ui/dialog/layout_document.h).
//
// Elements and what they become:
//   window     the top-level window: `text` is its title; `flags` "center_parent" or
//              "center_screen" centres it, otherwise it goes to the given position
//   vbox, hbox children top to bottom, or side by side
//   multibox   children share one place; it is as large as the largest, hidden or not
//   container  a plain box; `height` is its least height in pixels, `invisible` "yes" hides it
//   singlebox  one child; `expand` "no" keeps the child at its natural size, placed by
//              `align` ("left", "center", "right")
//   image      a picture, given later with SetImage
//   text       a line of text; `flags` "center" centres it
//   hyperlink  a clickable text; `flags` "underline" underlines it
//   editor     a text box; `flags` "readonly" and "wordwrap"
//   button     a push button with `text`; `flags` "toggle" and "default"
// `flags` hold words separated by blanks. Controls are found by their `name` attribute;
// when two share a name the first in document order counts. Unknown elements make the
// layout unusable.
//
// Values the program sets (state, text, image) raise no event. Handlers run on the GUI
// thread from the event loop. Destroying the Dialog frees it: the bindings end at once,
// the window's waiting events are dropped, the window goes (deleted from the event loop,
// so a handler may free the dialog that called it) and the parent becomes active.

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog/layout_document.h"

namespace ui::dialog {

class DialogWindow;

class Dialog {
public:
    // Builds and shows the `window` element named `windowName`. Its inner size is at least
    // `innerSize` and at least what the content needs. With a parent the window belongs to
    // it and stays in front of it. Nothing (nullptr) when there is no such window or the
    // layout holds an unknown element.
    static std::unique_ptr<Dialog> Open(const LayoutElement& layout, std::string_view windowName,
                                        QPoint position, QSize innerSize, QWidget* parent);

    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    ~Dialog();

    // False once the window is gone (also when Qt destroyed it with its parent).
    bool Exists() const { return !window_.isNull(); }
    QWidget* Window() const;

    // The control built from the element with this `name`; nullptr when the layout has none
    // or it no longer lives.
    QWidget* Control(std::string_view name) const;
    bool HasControl(std::string_view name) const { return Control(name) != nullptr; }

    // Each gives false when the control does not exist or is of the wrong kind.
    bool SetVisible(std::string_view name, bool visible);
    bool SetImage(std::string_view name, const QImage& image);     // image
    bool SetState(std::string_view name, int state);               // toggle button: 1 pressed, 0 released
    int State(std::string_view name) const;                        // toggle button: 1 pressed, else 0
    bool SetText(std::string_view name, const QString& text);      // editor: the whole content

    // Calls `handler` on every click of a button or hyperlink.
    bool BindControl(std::string_view name, std::function<void()> handler);
    // Calls `handler` when the windowing system asks the window to close.
    void BindClose(std::function<void()> handler);

    // Lays the content out again and enlarges the window where it now needs more room;
    // never shrinks it and keeps its position.
    void RefreshLayout();
    void Activate();

private:
    Dialog() = default;

    QPointer<DialogWindow> window_;
    QPointer<QWidget> parent_;
    std::map<std::string, QPointer<QWidget>, std::less<>> controls_;
    std::vector<QMetaObject::Connection> bindings_;
};

}  // namespace ui::dialog
