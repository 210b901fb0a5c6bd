// Saving the settings file honours the file's own permission, as an ordinary user sees
// it. The superuser passes every permission check, so when the tests run as root each
// case runs in a child process that has become the unprivileged user "nobody".
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io/settings_file.h"
#include "support/temp_folder.h"

namespace io {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadText;

// What the program does with its settings file from start to end, seen from outside.
struct Outcome {
    int loadError = 0;
    int saveError = 0;
};

struct Unprivileged {
    uid_t uid;
    gid_t gid;
};

// Who runs the cases: this process when it is not the superuser, else "nobody" (or the
// customary uid 65534 where no such name is known).
Unprivileged CaseRunner() {
    if (::geteuid() != 0) return {::geteuid(), ::getegid()};
    if (const passwd* nobody = ::getpwnam("nobody")) return {nobody->pw_uid, nobody->pw_gid};
    return {65534, 65534};
}

// Runs `run` as `user` and gives back what it returned; nothing when the privileges
// cannot be dropped. As root it runs in a child process, which drops them for good.
std::optional<Outcome> RunAs(const Unprivileged& user, const std::function<Outcome()>& run) {
    if (::geteuid() != 0) return run();
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0 &&
                             ::geteuid() == user.uid;
        if (dropped) {
            const Outcome outcome = run();
            [[maybe_unused]] const ssize_t sent = ::write(channel[1], &outcome, sizeof outcome);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    Outcome outcome;
    const bool received = child > 0 && ::read(channel[0], &outcome, sizeof outcome) == sizeof outcome;
    ::close(channel[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return received ? std::optional<Outcome>(outcome) : std::nullopt;
}

const std::string kOldContents = "Alpha = 9\r\nLastText = mine\r\n";

struct PermissionCase {
    const char* label;
    fs::perms folderMode;
    std::optional<fs::perms> fileMode;  // none: no settings file yet
    bool secondLink;
    int loadError;  // 0: read
    int saveError;  // 0: saved
};

class SettingsPermissions : public testing::TestWithParam<PermissionCase> {};

TEST_P(SettingsPermissions, SaveHonoursTheFilesOwnPermission) {
    const PermissionCase& c = GetParam();
    const Unprivileged user = CaseRunner();
    testing_support::TempFolder top;
    const fs::path folder = top.path() / "work";
    fs::create_directory(folder);
    const std::string path = (folder / "Stampello.ini").string();
    const std::string otherName = (folder / "linked.ini").string();
    if (c.fileMode) {
        top.Write("work/Stampello.ini", kOldContents);
        if (c.secondLink) fs::create_hard_link(path, otherName);
        ASSERT_EQ(::chown(path.c_str(), user.uid, user.gid), 0);
        fs::permissions(path, *c.fileMode);
    }
    struct stat before {};
    const bool existed = ::stat(path.c_str(), &before) == 0;
    // The user reaches the folder through the test's temporary folder and owns it.
    ASSERT_EQ(::chown(top.path().c_str(), user.uid, user.gid), 0);
    ASSERT_EQ(::chown(folder.c_str(), user.uid, user.gid), 0);
    fs::permissions(folder, c.folderMode);

    const std::optional<Outcome> outcome = RunAs(user, [&path] {
        core::Settings settings;
        Outcome seen;
        seen.loadError = base::ErrorOf(LoadSettings(path, settings)).value();
        seen.saveError = base::ErrorOf(SaveSettings(path, settings)).value();
        return seen;
    });
    if (!outcome) GTEST_SKIP() << "no unprivileged user can be had to run this case";
    if (outcome->loadError != 0 && c.loadError == 0)
        GTEST_SKIP() << "the unprivileged user cannot reach " << top.path();

    EXPECT_EQ(outcome->loadError, c.loadError) << std::generic_category().message(outcome->loadError);
    EXPECT_EQ(outcome->saveError, c.saveError) << std::generic_category().message(outcome->saveError);
    fs::permissions(folder, fs::perms::owner_all);
    if (!c.fileMode) {
        EXPECT_FALSE(fs::exists(path));
    } else if (c.saveError != 0) {
        fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
        EXPECT_EQ(ReadText(path), kOldContents) << "the user's values are kept";
    } else {
        core::Settings saved;
        saved.Alpha = 9;
        saved.LastText = "mine";
        const std::string savedPath = top / "expected.ini";
        ASSERT_TRUE(SaveSettings(savedPath, saved));
        EXPECT_EQ(ReadText(path), ReadText(savedPath));
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_TRUE(existed && after.st_ino == before.st_ino) << "written in place";
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        if (c.secondLink) {
            EXPECT_EQ(ReadText(otherName), ReadText(savedPath)) << "the other name shows the same file";
        }
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    for (const std::string& name : names) EXPECT_FALSE(name.starts_with(".~stampello-")) << "left behind: " << name;
}

constexpr fs::perms kOpenFolder = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;  // 0755
constexpr fs::perms kClosedFolder = kOpenFolder & ~fs::perms::owner_write;           // 0555
constexpr fs::perms kWritableFile = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::others_read;                          // 0644
constexpr fs::perms kReadOnlyFile = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;  // 0444

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsPermissions,
    testing::Values(
        PermissionCase{"read_only_file_is_not_replaced", kOpenFolder, kReadOnlyFile, false, 0, EACCES},
        PermissionCase{"unreadable_file_is_neither_read_nor_replaced", kOpenFolder, fs::perms::none, false, EACCES,
                       EACCES},
        PermissionCase{"writable_file_in_closed_folder_is_written_in_place", kClosedFolder, kWritableFile, false,
                       0, 0},
        PermissionCase{"hard_linked_file_is_written_in_place", kOpenFolder, kWritableFile, true, 0, 0},
        PermissionCase{"closed_folder_gets_no_new_file", kClosedFolder, std::nullopt, false, ENOENT, EACCES}),
    [](const testing::TestParamInfo<PermissionCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace io
