// The built program, run as a script on a machine without a display runs it: DISPLAY,
// WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set, so building any Qt window or
// application object would end the program with an abort before it writes a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/program_identity.h"
#include "series_files.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using clitest::FilesStartingWith;
using clitest::NamesOf;
using testing_support::ReadText;
using testing_support::TempFolder;
using Names = std::vector<std::string>;

constexpr const char* kProgram = STAMPELLO_PROGRAM;

bool NamesADisplay(const char* variable) {
    for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}) {
        if (std::strncmp(variable, name, std::strlen(name)) == 0) return true;
    }
    return false;
}

// The program started in a folder of its own, its standard output and error caught in
// files of another.
class Started {
public:
    // With closedErrorOutput, standard error is a pipe whose reading end is closed, as
    // when a shell's "| head -1" has gone. `environment` ("NAME=value") is added to the
    // test's own environment.
    Started(const std::vector<std::string>& args, const fs::path& workingFolder, bool closedErrorOutput = false,
            const std::vector<std::string>& environment = {}) {
        std::vector<char*> argv = {const_cast<char*>(kProgram)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (!NamesADisplay(*variable)) envp.push_back(*variable);
        }
        for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
        envp.push_back(nullptr);
        const std::string out = capture_ / "out", err = capture_ / "err";

        int closedPipe[2] = {-1, -1};
        if (closedErrorOutput && pipe(closedPipe) == 0) close(closedPipe[0]);
        pid_ = fork();
        if (pid_ == 0) {
            const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int errFile = closedErrorOutput ? closedPipe[1] : open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (outFile < 0 || errFile < 0 || dup2(outFile, STDOUT_FILENO) < 0 || dup2(errFile, STDERR_FILENO) < 0 ||
                chdir(workingFolder.c_str()) != 0) {
                _exit(127);
            }
            execve(kProgram, argv.data(), envp.data());
            _exit(127);
        }
        if (closedPipe[1] >= 0) close(closedPipe[1]);
    }
    ~Started() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            Wait();
        }
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    void Signal(int signal) const { kill(pid_, signal); }

    // The raw wait status.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return status;
    }

    std::string Out() const { return ReadText(capture_ / "out"); }
    std::string Err() const { return ReadText(capture_ / "err"); }

private:
    TempFolder capture_;
    pid_t pid_ = -1;
    bool waited_ = false;
};

// The error stream less the largest file's size, which the fonts decide (tested on its
// own, with the command line's summary, in series_runner_test).
std::string LessSizes(std::string text) {
    for (std::size_t at; (at = text.find("; the largest file is ")) != std::string::npos;) {
        const std::size_t end = text.find_first_of(".\n", text.find(' ', at + 22));
        text.erase(at, end - at);
    }
    return text;
}

class ProgramTest : public ::testing::Test {
protected:
    // A label small enough to lie whole on the small picture, unless a test writes its own
    // default settings file.
    ProgramTest() {
        clitest::WriteRampPicture(folder / "pic.png", 64, 36);
        folder.Write("Stampello.ini", "FontSize = 8\r\n");
    }

    TempFolder folder;
};

TEST_F(ProgramTest, WritesWithoutADisplayAndReadsTheDefaultSettingsFileOfItsFolder) {
    const std::string settings = "Format = 1\r\nRangeStop = 2\r\nLastText = Fin\r\nFontSize = 8\r\n";
    folder.Write("Stampello.ini", settings);
    Started program({"--create", "pic.png"}, folder.path());
    const int status = program.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << program.Err();
    EXPECT_EQ(WEXITSTATUS(status), 0) << program.Err();
    EXPECT_EQ(LessSizes(program.Err()), "[1/1] pic.png: 3 files written\n");
    EXPECT_EQ(program.Out(), "");
    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "")),
              (Names{"Stampello.ini", "pic.00001.jpg", "pic.00002.jpg", "pic.Fin.jpg", "pic.png"}));
    EXPECT_EQ(ReadText(folder / "Stampello.ini"), settings);
}

TEST_F(ProgramTest, ShortHelpIsHelp) {
    Started help({"--help"}, folder.path());
    Started shortHelp({"-h"}, folder.path());
    ASSERT_EQ(help.Wait(), 0);
    ASSERT_EQ(shortHelp.Wait(), 0);
    EXPECT_TRUE(help.Out().starts_with("Usage: stampello")) << help.Out();
    EXPECT_EQ(shortHelp.Out(), help.Out());
}

// With --desktop the default settings file is the configuration folder's, not the one
// of the working folder.
TEST_F(ProgramTest, DesktopSeriesReadTheSettingsOfTheConfigurationFolder) {
    folder.Write("Stampello.ini", "RangeStop = 1\r\nLastText = Shell\r\n");
    TempFolder config;
    fs::create_directory(config.path() / "stampello");
    config.Write("stampello/Stampello.ini", "RangeStop = 2\r\nLastText = Menu\r\nFontSize = 8\r\n");
    Started program({"--create", "--desktop", "pic.png"}, folder.path(), false,
                    {"XDG_CONFIG_HOME=" + config.path().string()});
    ASSERT_EQ(program.Wait(), 0) << program.Err();
    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "pic.")),
              (Names{"pic.00001.png", "pic.00002.png", "pic.Menu.png", "pic.png"}));
}

struct StatusCase {
    const char* label;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string errStart;

    friend void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.label; }
};

// The label fits the 64 × 36 picture: no warning about it.
class ProgramStatusTest : public ProgramTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ProgramStatusTest, Exits) {
    const StatusCase& c = GetParam();
    Started program(c.args, folder.path());
    const int status = program.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << program.Err();
    EXPECT_EQ(WEXITSTATUS(status), c.status) << program.Err();
    EXPECT_EQ(program.Out(), c.out);
    EXPECT_TRUE(LessSizes(program.Err()).starts_with(c.errStart)) << program.Err();
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramStatusTest,
    ::testing::Values(
        StatusCase{"every_file_written", {"--create", "pic.png", "--range", "1-1"}, 0, "", "[1/1] pic.png: 2 files written\n"},
        StatusCase{"a_picture_failed", {"--create", "pic.png", "gone.png", "--range", "1-1"}, 1, "",
                   "[1/2] pic.png: 2 files written\n[2/2] Cannot open \"gone.png\": No such file or directory.\n"},
        StatusCase{"usage_error", {"--create", "pic.png", "--format", "gif"}, 2, "", "stampello: --format \"gif\""},
        StatusCase{"no_picture", {"--create"}, 2, "", "stampello: --create needs at least one PICTURE"},
        StatusCase{"version", {"--version"}, 0, std::string(base::ProgramName) + " (" + base::ProgramBuild + ")" + "\n", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// Calls that would open the window, or have a mistake, end at once with status 2 and their
// reason on standard error: no abort, no window, nothing written.
struct RefusedCase {
    const char* label;
    std::vector<std::string> args;
    std::string err;

    friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.label; }
};

class ProgramRefusesTest : public ProgramTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ProgramRefusesTest, WithStatusTwo) {
    const RefusedCase& c = GetParam();
    Started program(c.args, folder.path());
    const int status = program.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                   << program.Err();
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(program.Err(), c.err);
    EXPECT_EQ(program.Out(), "");
    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "pic")), (Names{"pic.png"}));
}

const std::string kNoDisplay =
    "stampello: no display found (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set), so the window "
    "cannot open; --create writes series without one.\n";

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramRefusesTest,
    ::testing::Values(RefusedCase{"mistyped_create", {"--creat", "pic.png"},
                                  "stampello: unknown option '--creat'\nTry 'stampello --help' for more.\n"},
                      RefusedCase{"unknown_short_option", {"-x"},
                                  "stampello: unknown option '-x'\nTry 'stampello --help' for more.\n"},
                      RefusedCase{"window_without_picture", {}, kNoDisplay},
                      RefusedCase{"window_on_a_picture", {"pic.png"}, kNoDisplay},
                      RefusedCase{"window_with_qt_options", {"-style", "fusion", "--desktop", "pic.png"}, kNoDisplay}),
    [](const auto& info) { return std::string(info.param.label); });

// A display that is named but cannot be reached is said in one line, before Qt could
// abort, as a missing one is.
TEST(ProgramDisplayTest, AnUnreachableDisplayIsSaidInOneLine) {
    struct Case {
        std::vector<std::string> environment;
        std::string said;
    };
    const TempFolder folder;
    const std::string tail = ", so the window cannot open; --create writes series without one.\n";
    for (const Case& c : {Case{{"DISPLAY=:8471"}, "stampello: cannot reach the X display \":8471\"" + tail},
                          Case{{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=/nonexistent/stampello-wayland"},
                               "stampello: cannot reach the Wayland display \"/nonexistent/stampello-wayland\"" + tail}}) {
        SCOPED_TRACE(c.said);
        Started program({"pic.png"}, folder.path(), false, c.environment);
        const int status = program.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_EQ(program.Err(), c.said);
        EXPECT_EQ(program.Out(), "");
    }
}

// A PNG file that was written to its end.
bool EndsWithIend(const std::vector<unsigned char>& png) {
    static const unsigned char kIend[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    return png.size() >= sizeof kIend && std::equal(std::begin(kIend), std::end(kIend), png.end() - sizeof kIend);
}

// No temporary file of ours anywhere in the folder.
bool NoTemporaryFile(const fs::path& folder) {
    return FilesStartingWith(folder, ".~stampello-").empty();
}

// An interrupt, a termination request and a hang-up (the terminal closed) all stop the
// series between frames: every file that stands is whole, no temporary file is left,
// and the program ends by the signal that came.
class ProgramSignalTest : public ProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProgramSignalTest, StopsBetweenFramesAndEndsTheProgramByTheSignal) {
#ifdef STAMPELLO_CAUGHT_SIGNAL_FAULT
    GTEST_SKIP() << STAMPELLO_CAUGHT_SIGNAL_FAULT;
#endif
    const int signal = GetParam();
    Started program({"--create", "pic.png", "--range", "0-99999"}, folder.path());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(folder / "pic.00010.png") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(fs::exists(folder / "pic.00010.png")) << program.Err();
    program.Signal(signal);
    const int status = program.Wait();

    ASSERT_TRUE(WIFSIGNALED(status)) << program.Err();
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_TRUE(NoTemporaryFile(folder.path()));
    EXPECT_NE(LessSizes(program.Err()).find(" written. The series was stopped.\n"), std::string::npos) << program.Err();
    auto files = FilesStartingWith(folder.path(), "");
    files.erase("pic.png");
    files.erase("Stampello.ini");
    EXPECT_LT(files.size(), 100000u);
    EXPECT_FALSE(files.contains("pic.End.png"));
    for (const auto& [name, bytes] : files) {
        EXPECT_TRUE(name.size() == 13 && name.starts_with("pic.") && name.ends_with(".png")) << name;
        EXPECT_TRUE(EndsWithIend(bytes)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramSignalTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// When whatever reads the messages has gone, the messages are lost but every series is
// written whole, and the exit status still tells whether every file was: 0, or 1 when a
// folder stood in the way of one file.
TEST_F(ProgramTest, AClosedErrorOutputCostsTheMessagesNotTheSeries) {
    clitest::WriteRampPicture(folder / "second.png", 64, 36);
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "one file blocked" : "every file written");
        if (blocked) {
            fs::remove(folder / "second.00002.png");
            fs::create_directory(folder / "second.00002.png");
        }
        Started program({"--create", "pic.png", "second.png", "--range", "1-3", "--force"}, folder.path(), true);
        const int status = program.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), blocked ? 1 : 0);
        EXPECT_EQ(NamesOf(FilesStartingWith(folder.path(), "second.")),
                  (Names{"second.00001.png", "second.00002.png", "second.00003.png", "second.End.png", "second.png"}));
        for (const char* name : {"pic.End.png", "second.End.png"})
            EXPECT_TRUE(EndsWithIend(testing_support::ReadBytes(folder / name))) << name;
        EXPECT_TRUE(NoTemporaryFile(folder.path()));
    }
}

// Two runs writing into one folder at once, each clearing leftovers before each of its
// pictures, lose none of each other's files and report no failure.
TEST_F(ProgramTest, TwoRunsIntoOneFolderLoseNothing) {
    constexpr int kPicturesEach = 150;
    fs::create_directory(folder / "in");
    fs::create_directory(folder / "out");
    std::vector<std::string> args[2];
    Names expected;
    for (int run = 0; run < 2; ++run) {
        // 16 × 9 pictures cut any label: written anyway.
        args[run] = {"--create", "--range", "1-2", "--force", "--allow-cut", "--output-dir", folder / "out"};
        for (int i = 0; i < kPicturesEach; ++i) {
            const std::string name = std::string(1, static_cast<char>('a' + run)) + std::to_string(i);
            clitest::WriteRampPicture(folder / ("in/" + name + ".png"), 16, 9);
            args[run].push_back(folder / ("in/" + name + ".png"));
            for (const char* file : {".00001.png", ".00002.png", ".End.png"}) expected.push_back(name + file);
        }
    }
    std::sort(expected.begin(), expected.end());

    Started first(args[0], folder.path());
    Started second(args[1], folder.path());
    for (Started* program : {&first, &second}) {
        const int status = program->Wait();
        ASSERT_TRUE(WIFEXITED(status)) << program->Err();
        EXPECT_EQ(WEXITSTATUS(status), 0) << program->Err();
        EXPECT_EQ(program->Err().find("failed"), std::string::npos) << program->Err();
    }
    EXPECT_EQ(NamesOf(FilesStartingWith(folder.path() / "out", "")), expected);
}

}  // namespace
