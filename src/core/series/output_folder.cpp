/*
 * Places a series' files in a folder the user chose, and checks that folder with stat and access
 * before writing, turning each failure into a sentence.
 */
#include "core/series/output_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/words/printable_name.h"

namespace core {

std::string OutputBaseIn(std::string_view folder, std::string_view pictureBase) {
    if (folder.empty()) return std::string(pictureBase);
    const std::filesystem::path base{std::string(pictureBase)};
    // Only the base's file name is kept, so base /clips/ep. in folder /out becomes /out/ep.; the
    // picture's own folder is dropped.
    return (std::filesystem::path(std::string(folder)) / base.filename()).string();
}

std::optional<std::string> WhyFolderRefuses(std::string_view folder) {
    const std::string path(folder);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return "The folder " + Quoted(path) + " no longer exists.";
        return "The folder " + Quoted(path) + " cannot be read.";
    }
    if (!S_ISDIR(status.st_mode)) return Quoted(path) + " is not a folder.";
    // access() asks with the real user's rights, which are this program's.
    if (::access(path.c_str(), W_OK | X_OK) != 0)
        return "No files may be made in the folder " + Quoted(path) +
               (errno == EROFS ? " (a read-only file system)." : " (no permission).");
    return std::nullopt;
}

}  // namespace core
