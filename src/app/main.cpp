// Stampello's main procedure: start-up, the one event loop, and the end of the program.
// Every way out of the window ends with exit code 0, but for an ending signal (SIGTERM,
// SIGHUP, SIGINT), by which the program ends once the look is saved. The arguments are
// read before any Qt object exists: a series, --help, --version, wrong arguments and a
// window call without a display are the command line's, which needs no display. The
// window receives only a picture to open (or none), where its default settings file
// lives, and Qt's own options.

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "about/about_module.h"
#include "about/program_about.h"
#include "app/overlay_pictures.h"
#include "base/environment.h"
#include "cli/command_line.h"
#include "cli/command_line_main.h"
#include "cli/series_runner.h"
#include "cli/window_display.h"
#include "core/session/ending_signals.h"
#include "io/recovery_file.h"
#include "io/settings_location.h"
#include "ui/look_recovery.h"
#include "ui/main_window.h"
#include "ui/qt_choosers.h"
#include "ui/qt_user_messages.h"
#include "ui/signal_watch.h"
#include "ui/start_up.h"
#include "ui/studio.h"
#include "ui/window_ending.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argc > 0 ? argv + 1 : argv, argv + argc);
    const cli::CommandLine call = cli::ParseCommandLine(args);
    const auto* request = std::get_if<cli::WindowRequest>(&call);
    if (request == nullptr || !cli::DisplayNamed(*request, base::ProcessEnvironment)) return cli::CommandLineMain(call);
    // Qt aborts on a display it cannot reach; the program says so as it says a missing one.
    if (const std::optional<std::string> unreachable =
            cli::UnreachableDisplayText(*request, base::ProcessEnvironment, cli::SystemDisplayProbe())) {
        std::cerr << *unreachable << std::flush;
        return cli::ExitUsage;
    }

    // Qt sees its own options only, so that no picture is ever taken for one of them. It
    // keeps the argument vector for its whole life.
    std::vector<std::string> qtArgs = {argc > 0 ? argv[0] : "stampello"};
    qtArgs.insert(qtArgs.end(), request->qtOptions.begin(), request->qtOptions.end());
    std::vector<char*> qtArgv;
    for (std::string& arg : qtArgs) qtArgv.push_back(arg.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtArgs.size());
    QApplication app(qtArgc, qtArgv.data());
    // Lets the desktop match the window to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(STAMPELLO_APP_ID));
    // The program ends only through the main window's own shut-down, never because some
    // other window (the About dialog, a chooser) happened to close last.
    QApplication::setQuitOnLastWindowClosed(false);

    // Resolved now: nothing the user does later may move the default settings file or
    // the picture named.
    std::error_code noFolder;
    const std::filesystem::path startFolder = std::filesystem::current_path(noFolder);
    ui::Studio studio(io::DefaultSettingsPath(
        request->desktopSettings ? io::SettingsPlace::UserConfig : io::SettingsPlace::WorkingFolder, startFolder,
        base::ProcessEnvironment));
    std::optional<std::string> firstPicture;
    if (request->picture) firstPicture = (startFolder / *request->picture).string();

    about::AboutModule about;
    const about::ProgramAboutAssets aboutAssets = about::LoadProgramAboutAssets();
    about::SetProgramAboutValues(about.params(), aboutAssets);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/about/icon.png")));

    app::LoadOverlayPictures(studio.renderer);

    ui::QtFileChooser files;
    ui::QtColourChooser colours;
    ui::QtUserMessages messages;
    const std::unique_ptr<ui::MainWindow> window = ui::OpenMainWindow(studio, files, colours, messages, firstPicture);
    if (!window) return 0;

    files.setParent(window.get());
    colours.setParent(window.get());
    messages.setParent(window.get());
    window->setAboutAction([&about, &window] { about.OpenAboutDialog(window.get()); });
    ui::LookRecovery recovery(*window, studio, messages, io::RecoveryFolder(base::ProcessEnvironment), ::getpid());
    ui::WindowEnding ending(*window, studio, recovery);
    ui::SignalWatch desktopSignals;
    QObject::connect(&desktopSignals, &ui::SignalWatch::arrived, &ending, &ui::WindowEnding::endBySignal);
    int endingSignal = 0;
    QObject::connect(&ending, &ui::WindowEnding::ended, &app, [&endingSignal](int signal) {
        endingSignal = signal;
        QCoreApplication::exit(0);
    });
    window->show();
    // Once the window shows its picture, a look kept by a window that did not close is offered.
    QTimer::singleShot(0, &recovery, [&recovery] { recovery.offerRestore(); });
    QApplication::exec();
    // Whoever sent an ending signal sees the program end by it, once the look is saved.
    core::EndBySignal(endingSignal);
    return 0;
}
