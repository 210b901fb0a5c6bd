// Runs a Qt test program inside one QApplication on Qt's offscreen platform, so that its
// tests need no display. Setting the platform here (before the application exists) also covers the
// test listing that CTest runs at build time. A program built with STAMPELLO_OFFSCREEN_SCREENS
// gets the screens that file describes instead of the platform's one small screen.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
#ifdef STAMPELLO_OFFSCREEN_SCREENS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" STAMPELLO_OFFSCREEN_SCREENS);
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
