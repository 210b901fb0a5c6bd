// Runs a Qt test program inside one QApplication on Qt's offscreen platform, so that its
// tests need no display. Setting the platform here (before the application exists) also covers the
// test listing that CTest runs at build time. A program built with STAMPELLO_OFFSCREEN_SCREENS
// gets the screens that file describes instead of the platform's one small screen, also when
// QT_QPA_PLATFORM=offscreen is exported; a platform exported otherwise is used as it is, and
// the program says which tests it cannot serve.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

#ifdef STAMPELLO_OFFSCREEN_SCREENS
void UseOffscreenScreens() {
    const QByteArray exported = qgetenv("QT_QPA_PLATFORM");
    const QByteArray screens = "configfile=" STAMPELLO_OFFSCREEN_SCREENS;
    if (exported.isEmpty() || exported == "offscreen") {
        qputenv("QT_QPA_PLATFORM", "offscreen:" + screens);
    } else if (exported.startsWith("offscreen:") && !exported.contains("configfile=")) {
        qputenv("QT_QPA_PLATFORM", exported + ":" + screens);
    } else {
        std::fprintf(stderr,
                     "QT_QPA_PLATFORM=%s is used as exported: the tests that place the window on the screens "
                     "of %s fail without them. Unset QT_QPA_PLATFORM, or export plain offscreen.\n",
                     exported.constData(), STAMPELLO_OFFSCREEN_SCREENS);
    }
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef STAMPELLO_OFFSCREEN_SCREENS
    UseOffscreenScreens();
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
