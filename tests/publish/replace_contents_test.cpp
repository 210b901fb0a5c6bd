// Which symbolic links a file the user keeps (the settings file) is written through: only
// those the kernel itself would follow for the user, and only to a file that exists.

#include "publish/replace_contents.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "publish/refusal.h"
#include "support/temp_folder.h"

namespace publish {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::TempFolder;

// Views the text's characters as bytes without copying, so the returned span points into the
// caller's string and is valid only while that string lives.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Another user than the one running the test, to own links and folders.
uid_t OtherUser() {
    if (const passwd* nobody = ::getpwnam("nobody")) return nobody->pw_uid;
    return 65534;
}

enum class Owner { Me, Other };

// One row of the table: the folder's permission bits, who owns the folder and who owns the link,
// and whether the write is expected to go through the link (followed) or to be refused.
struct SharedFolderCase {
    const char* label;
    mode_t folderMode;
    Owner folderOwner;
    Owner linkOwner;
    bool followed;
};

class LinkInSharedFolder : public testing::TestWithParam<SharedFolderCase> {};

TEST_P(LinkInSharedFolder, FollowedOnlyWhereTheKernelWould) {
    const SharedFolderCase& c = GetParam();
    TempFolder top;
    const std::string target = top.Write("target.ini", "old");
    const fs::path shared = top.path() / "shared";
    fs::create_directory(shared);
    const std::string link = (shared / "Stampello.ini").string();
    // The link sits in the shared folder but points at target in the top folder, so a write that
    // went through the link shows only in target's contents.
    fs::create_symlink(target, link);
    const auto uidOf = [](Owner owner) { return owner == Owner::Me ? ::geteuid() : OtherUser(); };
    // lchown changes the link itself, not its target, and a group of -1 leaves the group alone;
    // giving a file to another user needs privilege, so a failure of either call skips the test
    // rather than failing it.
    if (::lchown(link.c_str(), uidOf(c.linkOwner), static_cast<gid_t>(-1)) != 0 ||
        ::chown(shared.c_str(), uidOf(c.folderOwner), static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "owners cannot be changed here (the test needs to run as the superuser)";
    // The table's mode, sticky bit included, is set only after the owners, once the folder holds
    // the link.
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);

    const std::error_code error = ReplaceFileContents(link, Bytes("new"));

    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays";
    if (c.followed) {
        EXPECT_FALSE(error) << error.message();
        EXPECT_EQ(ReadText(target), "new");
    } else {
        // The refusal is compared as an error_code, so both its category and its value must match.
        EXPECT_EQ(error, std::error_code(Refusal::ForeignLinkInSharedFolder));
        EXPECT_EQ(ReadText(target), "old");
    }
    // Whether the write went ahead or was refused, the shared folder must hold nothing but the
    // link afterwards.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(shared)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Stampello.ini"}) << "no temporary file remains";
}

constexpr mode_t kStickyShared = 01777;  // as the system's temporary folder
constexpr mode_t kSharedNotSticky = 0777;
constexpr mode_t kStickyOwnerOnly = 01755;

// Only the second row expects a refusal: a sticky folder that everyone may write, owned by the
// runner, holding another user's link. A link owned by the folder's owner, a folder without the
// sticky bit, and a sticky folder only its owner may write are all followed.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkInSharedFolder,
    testing::Values(
        SharedFolderCase{"my_link_in_sticky_shared_folder", kStickyShared, Owner::Me, Owner::Me, true},
        SharedFolderCase{"other_users_link_in_sticky_shared_folder", kStickyShared, Owner::Me, Owner::Other, false},
        SharedFolderCase{"link_by_the_folders_owner", kStickyShared, Owner::Other, Owner::Other, true},
        SharedFolderCase{"other_users_link_in_folder_not_sticky", kSharedNotSticky, Owner::Me, Owner::Other, true},
        SharedFolderCase{"other_users_link_in_sticky_folder_only_its_owner_writes", kStickyOwnerOnly, Owner::Me,
                         Owner::Other, true}),
    [](const testing::TestParamInfo<SharedFolderCase>& info) { return std::string(info.param.label); });

// A link that leads to no file is not made into a new file somewhere else: refused, and
// nothing appears at the place it points to.
TEST(ReplaceFileContents, RefusesADanglingLink) {
    TempFolder folder;
    fs::create_directory(folder.path() / "sub");
    // The link paths are absolute; leadsTo is relative to the link's folder in the first and third
    // rows; wouldBeMade is where following the link would create the file.
    const struct {
        const char* label;
        std::string link;
        std::string leadsTo;
        std::string wouldBeMade;
    } cases[] = {
        {"to a missing file", folder / "a.ini", "sub/made.ini", folder / "sub/made.ini"},
        {"into a missing folder", folder / "b.ini", folder / "none/made.ini", folder / "none/made.ini"},
        {"through another link", folder / "c.ini", "a.ini", folder / "sub/made.ini"},
    };
    // Every link is made before any is tried, so c.ini's chain through a.ini already exists when
    // c.ini comes up.
    for (const auto& c : cases) fs::create_symlink(c.leadsTo, c.link);
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceFileContents(c.link, Bytes("new")), std::error_code(Refusal::DanglingLink)) << c.label;
        EXPECT_FALSE(fs::exists(c.wouldBeMade)) << c.label;
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.label;
    }
    // Names lists only direct entries, sorted: the three links and the untouched sub folder, with
    // nothing new beside them.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.ini", "b.ini", "c.ini", "sub"}));
    EXPECT_EQ(std::error_code(Refusal::DanglingLink).message(), "Symbolic link to a file that does not exist");
}

}  // namespace
}  // namespace publish
