// Stampello's main procedure: start-up, the one event loop, and the end of the program.
// Every way out of the window ends with exit code 0. Arguments that ask for the command
// line run it instead, before any Qt object exists, so it needs no display.

#include <QApplication>
#include <QIcon>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "about/about_module.h"
#include "about/program_about.h"
#include "app/overlay_pictures.h"
#include "cli/command_line.h"
#include "cli/command_line_main.h"
#include "io/settings_file.h"
#include "ui/main_window.h"
#include "ui/qt_choosers.h"
#include "ui/qt_user_messages.h"
#include "ui/start_up.h"
#include "ui/studio.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argc > 0 ? argv + 1 : argv, argv + argc);
    if (cli::AsksForCommandLine(args)) return cli::CommandLineMain(args);

    QApplication app(argc, argv);
    // The program ends only through the main window's own shut-down, never because some
    // other window (the About dialog, a chooser) happened to close last.
    QApplication::setQuitOnLastWindowClosed(false);

    // Resolved now: nothing the user does later may move the default settings file.
    std::error_code noFolder;
    const std::filesystem::path startFolder = std::filesystem::current_path(noFolder);
    ui::Studio studio((startFolder / io::DefaultSettingsFile).string());

    about::AboutModule about;
    const about::ProgramAboutAssets aboutAssets = about::LoadProgramAboutAssets();
    about::SetProgramAboutValues(about.params(), aboutAssets);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/about/icon.png")));

    app::LoadOverlayPictures(studio.renderer);

    ui::QtFileChooser files;
    ui::QtColourChooser colours;
    ui::QtUserMessages messages;
    const std::unique_ptr<ui::MainWindow> window = ui::OpenMainWindow(studio, files, colours, messages);
    if (!window) return 0;

    files.setParent(window.get());
    colours.setParent(window.get());
    messages.setParent(window.get());
    window->setAboutAction([&about, &window] { about.OpenAboutDialog(window.get()); });
    about.setBusy([&window] { return window->busy(); });
    QObject::connect(window.get(), &ui::MainWindow::finished, &app, [] { QCoreApplication::exit(0); });
    window->show();
    QApplication::exec();
    return 0;
}
