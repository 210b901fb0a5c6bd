/*
 * Builds a Qt window from a parsed layout tree and wraps it in a Dialog that reaches its controls
 * by name. Open finds the named window element and lets a WidgetBuilder turn each element,
 * recursively, into a widget. The builder records the first widget per name in the Dialog's map of
 * guarded pointers; Open then fixes the window's size and places it. The other methods look a
 * control up in that map and act on it only while it lives and has the expected Qt type. Handlers
 * are attached through recorded connections, which the destructor cuts before it hides the window
 * and schedules its deletion.
 */
#include "ui/dialog/dialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <sstream>

#include "ui/dialog/dialog_window.h"
#include "ui/dialog/hyperlink_label.h"

namespace ui::dialog {
namespace {

bool HasFlag(const LayoutElement& element, std::string_view flag) {
    // The flags are split on whitespace and compared as whole words, so "center" does not match
    // "center_parent"; an empty attribute matches nothing.
    std::istringstream words{std::string(element.Attribute("flags"))};
    std::string word;
    while (words >> word) {
        if (word == flag) return true;
    }
    return false;
}

QString TextOf(const LayoutElement& element) {
    const std::string_view text = element.Attribute("text");
    // A string_view need not end in a null character, so its size is passed explicitly.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A box's children share the box's widget; inner boxes add no margins of their own.
template <typename Layout>
Layout* PlainLayout(QWidget* box) {
    auto* layout = new Layout(box);
    // No margins, so nested boxes add no spacing of their own; only the window's outer layout
    // keeps Qt's default margins.
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Turns layout elements into widgets and remembers the named ones.
class WidgetBuilder {
public:
    // Holds a reference to the Dialog's map, so the builder must not outlive it.
    explicit WidgetBuilder(std::map<std::string, QPointer<QWidget>, std::less<>>& controls) : controls_(controls) {}

    // Adds the widgets of `children` to `layout`, each made a child of `owner`.
    bool AddChildren(const LayoutElement& element, QWidget* owner, QBoxLayout* layout) {
        for (const LayoutElement& child : element.children) {
            QWidget* widget = Build(child, owner);
            // One child that fails aborts the whole build; the widgets already made stay children
            // of `owner` and are deleted with it.
            if (!widget) return false;
            layout->addWidget(widget);
        }
        return true;
    }

private:
    QWidget* Build(const LayoutElement& element, QWidget* owner) {
        QWidget* widget = Make(element, owner);
        if (!widget) return nullptr;
        const std::string_view name = element.Attribute("name");
        // Only the first element with a given name is recorded and receives the objectName; later
        // elements with that name stay unnamed.
        if (!name.empty() && controls_.find(name) == controls_.end()) {
            controls_.emplace(std::string(name), widget);
            widget->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        }
        return widget;
    }

    QWidget* Make(const LayoutElement& element, QWidget* owner) {
        const std::string& tag = element.tag;
        if (tag == "vbox" || tag == "hbox" || tag == "container") {
            auto* box = new QWidget(owner);
            // An hbox lays its children out side by side; vbox and container lay them out top to
            // bottom.
            QBoxLayout* layout = tag == "hbox" ? static_cast<QBoxLayout*>(PlainLayout<QHBoxLayout>(box))
                                               : static_cast<QBoxLayout*>(PlainLayout<QVBoxLayout>(box));
            if (tag == "container") {
                const std::string_view height = element.Attribute("height");
                bool ok = false;
                // The height is parsed as a decimal integer. A value that is not a number sets no
                // minimum, and a number is clamped to 0..QWIDGETSIZE_MAX, so −5 gives 0.
                const int least = QString::fromUtf8(height.data(), static_cast<qsizetype>(height.size())).toInt(&ok);
                if (ok) box->setMinimumHeight(std::clamp(least, 0, QWIDGETSIZE_MAX));
                // Only the exact value "yes" hides the container.
                if (element.Attribute("invisible") == "yes") box->setVisible(false);
            }
            return AddChildren(element, box, layout) ? box : nullptr;
        }
        if (tag == "multibox") {
            // Every child in the one grid cell: they overlap, and the cell is as large as
            // the largest child because hidden children keep their size.
            auto* box = new QWidget(owner);
            auto* grid = PlainLayout<QGridLayout>(box);
            for (const LayoutElement& child : element.children) {
                QWidget* widget = Build(child, box);
                if (!widget) return nullptr;
                QSizePolicy policy = widget->sizePolicy();
                // Hidden children keep their size in the layout, so the shared cell does not
                // shrink when the larger child is hidden.
                policy.setRetainSizeWhenHidden(true);
                widget->setSizePolicy(policy);
                grid->addWidget(widget, 0, 0);
            }
            return box;
        }
        if (tag == "singlebox") {
            auto* box = new QWidget(owner);
            auto* layout = PlainLayout<QVBoxLayout>(box);
            // Every value other than "no" lets the child take the full width, so alignment is only
            // read when expand is "no".
            const bool expand = element.Attribute("expand") != "no";
            // Centred unless the value is exactly "left" or "right".
            Qt::Alignment alignment = Qt::AlignHCenter;
            if (element.Attribute("align") == "left") alignment = Qt::AlignLeft;
            if (element.Attribute("align") == "right") alignment = Qt::AlignRight;
            for (const LayoutElement& child : element.children) {
                QWidget* widget = Build(child, box);
                if (!widget) return nullptr;
                if (expand) {
                    layout->addWidget(widget);
                } else {
                    layout->addWidget(widget, 0, alignment);
                }
            }
            return box;
        }
        if (tag == "image") {
            auto* label = new QLabel(owner);
            // Starts empty; SetImage gives it its picture later.
            label->setAlignment(Qt::AlignCenter);
            return label;
        }
        if (tag == "text") {
            auto* label = new QLabel(owner);
            // Plain text, so markup in the attribute is shown as written rather than interpreted.
            label->setTextFormat(Qt::PlainText);
            label->setText(TextOf(element));
            if (HasFlag(element, "center")) label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            return label;
        }
        if (tag == "hyperlink") {
            auto* link = new HyperlinkLabel(TextOf(element), HasFlag(element, "underline"), owner);
            return link;
        }
        if (tag == "editor") {
            auto* editor = new QPlainTextEdit(owner);
            editor->setReadOnly(HasFlag(element, "readonly"));
            editor->setLineWrapMode(HasFlag(element, "wordwrap") ? QPlainTextEdit::WidgetWidth
                                                                 : QPlainTextEdit::NoWrap);
            editor->setMinimumSize(400, 240);  // room for a licence text to be read
            return editor;
        }
        if (tag == "button") {
            auto* button = new QPushButton(TextOf(element), owner);
            button->setCheckable(HasFlag(element, "toggle"));
            button->setAutoDefault(false);
            button->setDefault(HasFlag(element, "default"));
            return button;
        }
        // An unknown tag gives nullptr, which makes the whole build fail.
        return nullptr;
    }

    std::map<std::string, QPointer<QWidget>, std::less<>>& controls_;
};

const LayoutElement* FindWindow(const LayoutElement& layout, std::string_view name) {
    return layout.FindNamed("window", name);
}

}  // namespace

std::unique_ptr<Dialog> Dialog::Open(const LayoutElement& layout, std::string_view windowName, QPoint position,
                                     QSize innerSize, QWidget* parent) {
    const LayoutElement* windowElement = FindWindow(layout, windowName);
    if (!windowElement) return nullptr;

    // The constructor is private, so make_unique cannot reach it and `new` is used instead.
    std::unique_ptr<Dialog> dialog(new Dialog);
    auto window = std::make_unique<DialogWindow>(parent);
    window->setWindowTitle(TextOf(*windowElement));
    auto* layoutOfWindow = new QVBoxLayout(window.get());
    WidgetBuilder builder(dialog->controls_);
    // An early return destroys the unique_ptr, and the window is deleted with every widget built
    // so far.
    if (!builder.AddChildren(*windowElement, window.get(), layoutOfWindow)) return nullptr;

    // Runs the layout now so that the size hints below are current.
    layoutOfWindow->activate();
    // Takes the larger of the hint, the minimum hint and innerSize in each dimension: a hint of
    // 300×200 with innerSize 400×150 gives 400×200. The window is then fixed at that size.
    const QSize size = window->sizeHint().expandedTo(window->minimumSizeHint()).expandedTo(innerSize);
    window->setFixedSize(size);

    // "center_parent" centres the window on the frame of the parent's top-level window. Without a
    // parent, it falls through to centring on the screen.
    if (HasFlag(*windowElement, "center_parent") && parent) {
        const QRect frame = parent->window()->frameGeometry();
        window->move(frame.center() - QPoint(size.width() / 2, size.height() / 2));
    } else if (HasFlag(*windowElement, "center_screen") || HasFlag(*windowElement, "center_parent")) {
        const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        // Uses the parent's screen, else the primary screen; with no screen the window stays where
        // Qt placed it.
        if (screen) window->move(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    } else {
        window->move(position);
    }
    window->show();
    // From here the window is freed either by the destructor's deleteLater or together with its
    // parent; the QPointer notices either one.
    dialog->window_ = window.release();
    dialog->parent_ = parent;
    return dialog;
}

Dialog::~Dialog() {
    // Connections are cut first, so no handler runs during teardown.
    for (const auto& binding : bindings_) QObject::disconnect(binding);
    if (window_) {
        // The close handler is cleared, so a close request during teardown calls nothing.
        window_->SetCloseRequestHandler({});
        // Drop what is still queued for the window before it goes, so nothing stale runs.
        QCoreApplication::removePostedEvents(window_);
        // Posted events are queued per object, so every child's events are dropped as well as the
        // window's.
        for (QObject* child : window_->findChildren<QObject*>()) QCoreApplication::removePostedEvents(child);
        window_->hide();
        // Deleted from the event loop rather than here, so a handler running inside the window can
        // free its own Dialog.
        window_->deleteLater();
    }
    // Activation goes back to the parent's window if the parent still lives.
    if (parent_) parent_->window()->activateWindow();
}

QWidget* Dialog::Window() const { return window_.data(); }

QWidget* Dialog::Control(std::string_view name) const {
    const auto found = controls_.find(name);
    // data() is null once the widget has been deleted, so a control that is gone reads as missing.
    return found == controls_.end() ? nullptr : found->second.data();
}

bool Dialog::SetVisible(std::string_view name, bool visible) {
    QWidget* control = Control(name);
    if (!control) return false;
    control->setVisible(visible);
    return true;
}

bool Dialog::SetImage(std::string_view name, const QImage& image) {
    auto* label = qobject_cast<QLabel*>(Control(name));
    // A hyperlink also casts to QLabel but is not an image element, so it is refused.
    if (!label || qobject_cast<HyperlinkLabel*>(label)) return false;
    label->setPixmap(QPixmap::fromImage(image));
    return true;
}

bool Dialog::SetState(std::string_view name, int state) {
    auto* button = qobject_cast<QAbstractButton*>(Control(name));
    if (!button || !button->isCheckable()) return false;
    // The button's signals are blocked while the state is set, so setting it raises no event.
    const QSignalBlocker quiet(button);
    // Any nonzero state presses the button.
    button->setChecked(state != 0);
    return true;
}

int Dialog::State(std::string_view name) const {
    const auto* button = qobject_cast<const QAbstractButton*>(Control(name));
    // A missing control, a control that is not a button, and an unchecked button all give 0.
    return button && button->isChecked() ? 1 : 0;
}

bool Dialog::SetText(std::string_view name, const QString& text) {
    auto* editor = qobject_cast<QPlainTextEdit*>(Control(name));
    if (!editor) return false;
    const QSignalBlocker quiet(editor);
    editor->setPlainText(text);
    return true;
}

bool Dialog::BindControl(std::string_view name, std::function<void()> handler) {
    QWidget* control = Control(name);
    // An empty std::function is refused.
    if (!control || !handler) return false;
    // The handler is copied into the connection, so it survives the dialog being freed
    // while it runs.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // The button is the connection's context, so the connection ends when the button is
        // deleted.
        bindings_.push_back(QObject::connect(button, &QAbstractButton::clicked, button, [handler] { handler(); }));
        return true;
    }
    if (auto* link = qobject_cast<HyperlinkLabel*>(control)) {
        bindings_.push_back(QObject::connect(link, &HyperlinkLabel::clicked, link, [handler] { handler(); }));
        return true;
    }
    return false;
}

void Dialog::BindClose(std::function<void()> handler) {
    if (window_) window_->SetCloseRequestHandler(std::move(handler));
}

void Dialog::RefreshLayout() {
    if (!window_ || !window_->layout()) return;
    // Cached size hints are discarded, so content shown, hidden or changed since is measured
    // again.
    window_->layout()->invalidate();
    window_->layout()->activate();
    const QSize needed = window_->sizeHint().expandedTo(window_->minimumSizeHint());
    // Each dimension only grows: the current size is kept wherever it already suffices.
    const QSize grown = window_->size().expandedTo(needed);
    if (grown != window_->size()) {
        const QPoint topLeft = window_->pos();
        window_->setFixedSize(grown);
        // The top-left corner is put back where it was after the fixed size changes.
        window_->move(topLeft);
    }
}

void Dialog::Activate() {
    if (!window_) return;
    // Show, raise and activate, in that order, bring the window back whether it was hidden or
    // behind other windows.
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace ui::dialog
