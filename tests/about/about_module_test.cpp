/*
 * Drives AboutModule through real Qt widgets. A shown main window acts as the parent, and the
 * module's address opener is a lambda that records each address in opened_. Helpers open the
 * dialog, fetch controls by name, read editor text and report which one of the three pages shows.
 * The tests check the opening page and its parent, page switching by the toggle buttons, and
 * credit and license texts taken from memory or from files. They also check reuse of an open
 * dialog, the ways it closes and the deferred deletion after that, and how an address gets its
 * scheme.
 */
#include "about/about_module.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace about {
namespace {

// Delivers pending DeferredDelete events, so a closed dialog's window is really destroyed before a
// QPointer is checked.
void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class AboutModuleTest : public testing::Test {
protected:
    AboutModuleTest()
        : module_([this](const QUrl& address) { opened_.push_back(address.toString().toStdString()); }) {
        // Shown, so that parenting and the last-window-closed count behave as they would with a
        // real window.
        main_.setGeometry(50, 50, 700, 500);
        main_.show();
        params().program = "Stampello";
        params().website = "https://stampello.example.org";
        // The CRLF line ends here are expected back as plain newlines in the editor.
        params().credits_mem = "Icon:\r\nThe Stampello developers\r\n";
        params().license_mem = "Component: zlib \xC3\xA9";
    }

    AboutParams& params() { return module_.params(); }
    ui::dialog::Dialog& Open() {
        module_.OpenAboutDialog(&main_);
        EXPECT_NE(module_.dialog(), nullptr);
        return *module_.dialog();
    }
    QAbstractButton* Button(const char* name) {
        return qobject_cast<QAbstractButton*>(module_.dialog()->Control(name));
    }
    QString EditorText(const char* name) {
        return qobject_cast<QPlainTextEdit*>(module_.dialog()->Control(name))->toPlainText();
    }
    // The one page that shows, or "" when it is not exactly one.
    std::string VisiblePage() {
        std::string shown;
        int count = 0;
        for (const char* page : {"conGeneral", "conCredits", "conLicense"}) {
            // Counts every visible page, so two pages shown at once fail the comparison instead of
            // matching.
            if (!module_.dialog()->Control(page)->isHidden()) shown = page, ++count;
        }
        return count == 1 ? shown : "";
    }

    QWidget main_;
    std::vector<std::string> opened_;
    // Declared after main_ and opened_, so it is destroyed before them; its dialog never outlives
    // its parent, and the recording vector stays alive as long as the module.
    AboutModule module_;
    testing_support::TempFolder folder_;
};

TEST_F(AboutModuleTest, OpensOnTheGeneralPageOwnedByTheMainWindow) {
    ui::dialog::Dialog& dialog = Open();
    EXPECT_EQ(dialog.Window()->parentWidget(), &main_);
    EXPECT_EQ(dialog.Window()->windowTitle(), "About ...");
    EXPECT_EQ(VisiblePage(), "conGeneral");
    EXPECT_EQ(dialog.State("credit"), 0);
    EXPECT_EQ(dialog.State("license"), 0);
    EXPECT_EQ(EditorText("editCredits"), "Icon:\nThe Stampello developers\n");
    EXPECT_EQ(EditorText("editLicense"), QString::fromUtf8("Component: zlib \xC3\xA9"));
    // 150 is the layout's height, so only a lower bound on the widget's height is checked.
    EXPECT_GE(dialog.Control("conGeneral")->height(), 150);
}

TEST_F(AboutModuleTest, TogglesKeepOnePageAndAtMostOnePressedButton) {
    Open();
    const struct {
        const char* click;
        const char* page;
        int credit, license;
    } steps[] = {
        {"credit", "conCredits", 1, 0},  {"license", "conLicense", 0, 1}, {"credit", "conCredits", 1, 0},
        {"credit", "conGeneral", 0, 0},  {"license", "conLicense", 0, 1}, {"license", "conGeneral", 0, 0},
    };
    // Traced: credit shows credits; license switches to license and releases credit; a second
    // credit press on a shown credits page returns to the general page with both released.
    for (const auto& step : steps) {
        Button(step.click)->click();
        EXPECT_EQ(VisiblePage(), step.page) << "after " << step.click;
        EXPECT_EQ(module_.dialog()->State("credit"), step.credit) << "after " << step.click;
        EXPECT_EQ(module_.dialog()->State("license"), step.license) << "after " << step.click;
    }
}

TEST_F(AboutModuleTest, OnlyOkayRemainsWithoutCreditsAndLicence) {
    params().credits_mem = nullptr;
    params().license_mem = nullptr;
    Open();
    EXPECT_TRUE(Button("credit")->isHidden());
    EXPECT_TRUE(Button("license")->isHidden());
    EXPECT_FALSE(Button("okay")->isHidden());
}

TEST_F(AboutModuleTest, PageFilesAreReadWholeUpToAZeroByteWithTheirMark) {
    params().credits_mem = nullptr;
    params().license_mem = nullptr;
    // The explicit length 24 keeps the zero byte and the text after it in the file. The editor
    // must stop at the zero and keep the leading mark as one character.
    params().credits_file = folder_.Write("credits.txt", std::string("\xEF\xBB\xBFThanks\r\nto all\0hidden", 24));
    params().license_file = folder_.Write("license.txt", "");
    Open();
    EXPECT_EQ(EditorText("editCredits"), QChar(0xFEFF) + QString("Thanks\nto all"));
    EXPECT_EQ(EditorText("editLicense"), "");
    EXPECT_FALSE(Button("credit")->isHidden()) << "a file keeps its button";
    EXPECT_FALSE(Button("license")->isHidden()) << "an empty file keeps its button";
}

TEST_F(AboutModuleTest, TextInMemoryWinsOverTheFileAndAMissingFileGivesAnEmptyPage) {
    params().credits_file = folder_.Write("credits.txt", "from the file");
    params().license_mem = nullptr;
    // A path that cannot be opened still keeps the license button and gives an empty page.
    params().license_file = "/nonexistent/stampello/license.txt";
    Open();
    EXPECT_EQ(EditorText("editCredits"), "Icon:\nThe Stampello developers\n");
    EXPECT_EQ(EditorText("editLicense"), "");
    EXPECT_FALSE(Button("license")->isHidden());
}

TEST_F(AboutModuleTest, SecondOpenActivatesTheOpenDialogAndKeepsItsPage) {
    ui::dialog::Dialog& first = Open();
    Button("license")->click();
    module_.OpenAboutDialog(&main_);
    // The same Dialog object comes back, with its license page and pressed state unchanged.
    EXPECT_EQ(module_.dialog(), &first);
    EXPECT_EQ(VisiblePage(), "conLicense");
    EXPECT_EQ(first.State("license"), 1);
}

TEST_F(AboutModuleTest, OkayThenOpenGivesAFreshDialogOnTheGeneralPage) {
    Open();
    Button("credit")->click();
    QPointer<QWidget> oldWindow = module_.dialog()->Window();
    Button("okay")->click();
    // dialog() is null right after Okay, though the window itself only goes with the deferred
    // deletes.
    EXPECT_EQ(module_.dialog(), nullptr);
    RunDeferredDeletes();
    EXPECT_TRUE(oldWindow.isNull());

    Open();
    EXPECT_EQ(VisiblePage(), "conGeneral");
    EXPECT_EQ(module_.dialog()->State("credit"), 0);
}

TEST_F(AboutModuleTest, CloseRequestClosesOnlyTheDialog) {
    int lastWindowClosed = 0;
    int quitting = 0;
    QObject watcher;
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &watcher, [&] { ++lastWindowClosed; });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &watcher, [&] { ++quitting; });
    Open();
    QPointer<QWidget> window = module_.dialog()->Window();
    window->close();  // what the windowing system's close request does
    EXPECT_EQ(module_.dialog(), nullptr);
    RunDeferredDeletes();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(main_.isVisible());
    // Both counters staying zero shows that closing the dialog does not end the application.
    EXPECT_EQ(lastWindowClosed, 0);
    EXPECT_EQ(quitting, 0);
}

TEST_F(AboutModuleTest, LinkOpensTheStoredAddressAndTheDialogStays) {
    params().website = "stampello.example.org/page";
    params().website_name = "shown text";
    Open();
    QMetaObject::invokeMethod(module_.dialog()->Control("lnkwebsite"), "clicked");
    EXPECT_EQ(opened_, std::vector<std::string>{"http://stampello.example.org/page"});
    EXPECT_NE(module_.dialog(), nullptr);
}

TEST_F(AboutModuleTest, NoWebsiteGivesNoLink) {
    params().website.clear();
    params().website_name = "shown text";
    Open();
    EXPECT_FALSE(module_.dialog()->HasControl("lnkwebsite"));
}

TEST_F(AboutModuleTest, DialogWithoutAParentIsItsOwnWindow) {
    module_.OpenAboutDialog(nullptr);
    ASSERT_NE(module_.dialog(), nullptr);
    // With no parent, the dialog is a top-level window, and Okay still clears it.
    EXPECT_EQ(module_.dialog()->Window()->parentWidget(), nullptr);
    Button("okay")->click();
    EXPECT_EQ(module_.dialog(), nullptr);
    RunDeferredDeletes();
}

TEST(WebAddressToOpen, PutsHttpInFrontOnlyWithoutASchemeMark) {
    const struct {
        const char* website;
        const char* expected;
    } cases[] = {
        {"stampello.example.org", "http://stampello.example.org"},
        {"https://stampello.example.org", "https://stampello.example.org"},
        {"ftp://host/file", "ftp://host/file"},
        {"host/redirect?to=https://x", "host/redirect?to=https://x"},
        {"HTTP:/host", "http://HTTP:/host"},
        {"", "http://"},
    };
    // An address already containing "://" is left alone, even when that sits in the query.
    // "HTTP:/host" lacks it and gets the prefix, and so does the empty string.
    for (const auto& c : cases) EXPECT_EQ(WebAddressToOpen(c.website), c.expected) << c.website;
}

}  // namespace
}  // namespace about
