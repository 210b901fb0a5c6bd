/*
 * Tests for Dialog, which ParseLayout and Dialog::Open build from a layout text naming window "W",
 * asked at (10, 20) with 300 × 100. They check the window's flags and fixed size, lookup of
 * controls by name and kind, and that values set by the program raise no bound event. They also
 * check that RefreshLayout only grows the window, that multibox pages share one place, and that a
 * close request reaches its handler. Freeing a Dialog ends its bindings at once, while its widgets
 * are only deleted by the event loop.
 */
#include "ui/dialog/dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

#include <string>

namespace ui::dialog {
namespace {

// Runs the DeferredDelete events posted by deleteLater, so a QPointer to a freed window reads null
// afterwards.
void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A text that does not parse gives null here before Open is reached, so both failures look alike
// to the caller: an empty pointer.
std::unique_ptr<Dialog> OpenLayout(const std::string& text, QWidget* parent = nullptr) {
    const auto layout = ParseLayout(text);
    if (!layout) return nullptr;
    return Dialog::Open(*layout, "W", QPoint(10, 20), QSize(300, 100), parent);
}

// Shared layout: a multibox whose page 'small' is shown at least 40 high and page 'large' starts
// hidden with a read-only editor, then a row with a toggle, a default button and a hyperlink.
const char kPages[] =
    "<window name='W' text='Pages'><vbox>"
    "  <multibox>"
    "    <container name='small' height='40'><text name='line' text='x'/></container>"
    "    <container name='large' invisible='yes'><editor name='edit' flags='readonly wordwrap'/></container>"
    "  </multibox>"
    "  <hbox><button name='toggle' text='T' flags='toggle'/><button name='ok' text='Ok' flags='default'/>"
    "        <hyperlink name='link' text='site' flags='underline'/></hbox>"
    "</vbox></window>";

TEST(Dialog, WindowHasATitleBarOnlyAndAFixedSizeOfAtLeastTheRequest) {
    QWidget parent;
    parent.setGeometry(100, 100, 800, 600);
    parent.show();
    auto dialog = OpenLayout("<window name='W' text='Hello' flags='center_parent'><vbox/></window>", &parent);
    ASSERT_TRUE(dialog);
    QWidget* window = dialog->Window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Hello");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), &parent);
    // Only the title bar is asked for: none of close, minimise, maximise or system menu.
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
    // Equal minimum and maximum is what makes the size fixed.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_GE(window->width(), 300);
    EXPECT_GE(window->height(), 100);
    // center_parent puts the window's centre on the parent frame's centre, within 2 pixels for
    // rounding.
    EXPECT_LE((window->geometry().center() - parent.frameGeometry().center()).manhattanLength(), 2);
}

// OpenLayout returns null whether parsing or Open fails, so these cases only show that no Dialog
// results.
TEST(Dialog, LayoutsThatBuildNoDialog) {
    EXPECT_FALSE(OpenLayout("<window name='Other'/>")) << "no window of that name";
    EXPECT_FALSE(OpenLayout("<window name='W'><vbox><slider/></vbox></window>")) << "unknown element";
}

TEST(Dialog, FindsControlsByNameAndKind) {
    auto dialog = OpenLayout(kPages);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->HasControl("toggle"));
    EXPECT_FALSE(dialog->HasControl("nothing"));
    EXPECT_EQ(dialog->Control("nothing"), nullptr);
    // 30000 characters checks that the editor takes a long text whole.
    EXPECT_TRUE(dialog->SetText("edit", QString(30000, QLatin1Char('a'))));
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(dialog->Control("edit"))->toPlainText().size(), 30000);
    EXPECT_FALSE(dialog->SetText("line", "no editor"));
    EXPECT_FALSE(dialog->SetState("ok", 1)) << "not a toggle";
    // BindControl refuses a control that raises no event and reports it with false.
    EXPECT_FALSE(dialog->BindControl("line", [] {})) << "a text raises no event";
    EXPECT_TRUE(dialog->Control("large")->isHidden());
    EXPECT_GE(dialog->Control("small")->minimumHeight(), 40);
}

TEST(Dialog, ValuesTheProgramSetsRaiseNoEvent) {
    auto dialog = OpenLayout(kPages);
    ASSERT_TRUE(dialog);
    int clicks = 0;
    int links = 0;
    ASSERT_TRUE(dialog->BindControl("toggle", [&] { ++clicks; }));
    ASSERT_TRUE(dialog->BindControl("link", [&] { ++links; }));

    // SetState changes the toggle silently: clicks stays 0 through both calls.
    EXPECT_TRUE(dialog->SetState("toggle", 1));
    EXPECT_EQ(dialog->State("toggle"), 1);
    EXPECT_TRUE(dialog->SetState("toggle", 0));
    EXPECT_EQ(clicks, 0);

    qobject_cast<QAbstractButton*>(dialog->Control("toggle"))->click();  // as the user does
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dialog->State("toggle"), 1);
    // The hyperlink has no click() to call, so its clicked signal is invoked by name.
    QMetaObject::invokeMethod(dialog->Control("link"), "clicked");
    EXPECT_EQ(links, 1);
}

TEST(Dialog, RefreshGrowsNeverShrinksAndKeepsThePosition) {
    auto dialog = OpenLayout(kPages);
    ASSERT_TRUE(dialog);
    QWidget* window = dialog->Window();
    const QPoint position = window->pos();
    const QSize before = window->size();

    auto* line = qobject_cast<QLabel*>(dialog->Control("line"));
    // 400 W's widen the label past the window, so RefreshLayout has to widen it.
    line->setText(QString(400, QLatin1Char('W')));
    dialog->RefreshLayout();
    const QSize grown = window->size();
    EXPECT_GT(grown.width(), before.width());
    EXPECT_EQ(window->pos(), position);

    line->setText("x");
    // Shorter text and a hidden button would let the window shrink; it keeps the grown size.
    dialog->SetVisible("toggle", false);
    dialog->RefreshLayout();
    EXPECT_EQ(window->size(), grown);
    EXPECT_EQ(window->pos(), position);
}

TEST(Dialog, SharedPlaceIsAsLargeAsItsLargestChildHiddenOrNot) {
    auto dialog = OpenLayout(kPages);
    ASSERT_TRUE(dialog);
    QWidget* small = dialog->Control("small");
    QWidget* large = dialog->Control("large");
    const QSize before = dialog->Window()->size();
    // The shown page already takes the hidden page's size hint, so switching pages needs no new
    // room.
    EXPECT_GE(small->height(), large->sizeHint().height());
    EXPECT_GE(small->width(), large->sizeHint().width());

    dialog->SetVisible("small", false);
    dialog->SetVisible("large", true);
    dialog->RefreshLayout();
    EXPECT_EQ(dialog->Window()->size(), before) << "switching pages moves nothing";
    EXPECT_EQ(large->geometry(), small->geometry());
}

TEST(Dialog, CloseRequestGoesToTheHandlerAndTheWindowStays) {
    auto dialog = OpenLayout(kPages);
    ASSERT_TRUE(dialog);
    int requests = 0;
    dialog->BindClose([&] { ++requests; });
    // close() returns false because the close is refused and passed to the handler.
    EXPECT_FALSE(dialog->Window()->close());
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(dialog->Window()->isVisible());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog->Window(), &escape);
    EXPECT_EQ(requests, 1) << "Escape is no close request";
    EXPECT_TRUE(dialog->Window()->isVisible());
}

TEST(Dialog, FreeingEndsBindingsAndActivatesTheParent) {
    QWidget parent;
    parent.show();
    auto dialog = OpenLayout(kPages, &parent);
    ASSERT_TRUE(dialog);
    int clicks = 0;
    dialog->BindControl("ok", [&] { ++clicks; });
    QPointer<QWidget> window = dialog->Window();
    auto* ok = qobject_cast<QAbstractButton*>(dialog->Control("ok"));

    // Freeing hides the window at once and cuts the binding, but deleting the widgets waits for
    // the event loop.
    dialog.reset();
    ok->click();  // the widget lives until the event loop deletes it; its binding does not
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(window->isVisible());
    RunDeferredDeletes();
    EXPECT_TRUE(window.isNull());
    // Activation of the parent arrives through events, so they are processed first.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &parent);
}

TEST(Dialog, AHandlerMayFreeItsOwnDialog) {
    std::unique_ptr<Dialog> dialog = OpenLayout(kPages);
    ASSERT_TRUE(dialog);
    QPointer<QWidget> window = dialog->Window();
    // The handler frees the Dialog whose button is running it; the click must return without using
    // the freed object.
    dialog->BindControl("ok", [&] { dialog.reset(); });
    qobject_cast<QAbstractButton*>(dialog->Control("ok"))->click();
    EXPECT_EQ(dialog, nullptr);
    RunDeferredDeletes();
    EXPECT_TRUE(window.isNull());
}

}  // namespace
}  // namespace ui::dialog
