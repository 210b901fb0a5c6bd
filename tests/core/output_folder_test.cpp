// Where a series goes: its names moved into a chosen folder, and why a folder cannot take it.
#include "core/series/output_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace core {
namespace {

// An empty folder keeps the base beside the picture. Otherwise only the base's last component
// moves into the folder, with no doubled slash after a trailing one or after the root.
TEST(OutputFolder, TheSameNamesInTheChosenFolder) {
    EXPECT_EQ(OutputBaseIn("", "/clips/ep."), "/clips/ep.") << "beside the picture";
    EXPECT_EQ(OutputBaseIn("/thumbs", "/clips/ep."), "/thumbs/ep.");
    EXPECT_EQ(OutputBaseIn("/thumbs/", "/clips/ep."), "/thumbs/ep.");
    EXPECT_EQ(OutputBaseIn("/thumbs", "/clips/ep"), "/thumbs/ep");
    EXPECT_EQ(OutputBaseIn("/", "ep."), "/ep.");
}

TEST(OutputFolder, AFolderThatCannotTakeTheSeriesSaysWhy) {
    testing_support::TempFolder folder;
    // A usable folder gives no message, and each refusal quotes the path it names.
    EXPECT_EQ(WhyFolderRefuses(folder.path().string()), std::nullopt);
    const std::string gone = folder / "gone";
    EXPECT_EQ(WhyFolderRefuses(gone), "The folder \"" + gone + "\" no longer exists.");
    const std::string file = folder.Write("file", "x");
    EXPECT_EQ(WhyFolderRefuses(file), "\"" + file + "\" is not a folder.");
    // A path that runs through a regular file is reported as no longer existing, not as not being
    // a folder.
    EXPECT_EQ(WhyFolderRefuses(file + "/below"), "The folder \"" + file + "/below\" no longer exists.");
    if (::geteuid() == 0) return;  // the superuser may write into any folder
    // Leaving only owner read and search permission makes creating files in the folder fail.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(WhyFolderRefuses(folder.path().string()),
              "No files may be made in the folder \"" + folder.path().string() + "\" (no permission).");
}

}  // namespace
}  // namespace core
