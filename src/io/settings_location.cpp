/*
 * Chooses where the settings file lives and makes its folder. That is the user's configuration
 * folder under stampello when it is asked for and one can be found, else the working folder.
 */
#include "io/settings_location.h"

#include <sys/stat.h>

#include <cerrno>
#include <string_view>

#include "base/result.h"
#include "io/settings_file.h"

namespace io {
namespace {

constexpr std::string_view kConfigFolderName = "stampello";

// A variable that is set to a non-empty value.
const char* Set(const base::EnvironmentLookup& environment, const char* name) {
    const char* value = environment(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

std::filesystem::path UserConfigFolder(const base::EnvironmentLookup& environment) {
    if (const char* config = Set(environment, "XDG_CONFIG_HOME")) {
        const std::filesystem::path folder(config);
        // A relative XDG_CONFIG_HOME is ignored as if unset.
        if (folder.is_absolute()) return folder;
    }
    if (const char* home = Set(environment, "HOME")) return std::filesystem::path(home) / ".config";
    return {};
}

}  // namespace

std::string DefaultSettingsPath(SettingsPlace place, const std::filesystem::path& workingFolder,
                                const base::EnvironmentLookup& environment) {
    if (place == SettingsPlace::UserConfig) {
        const std::filesystem::path config = UserConfigFolder(environment);
        // For example, HOME=/home/u with XDG_CONFIG_HOME unset gives
        // /home/u/.config/stampello/Stampello.ini.
        if (!config.empty()) return (config / kConfigFolderName / DefaultSettingsFile).string();
    }
    return (workingFolder / DefaultSettingsFile).string();
}

std::error_code MakeSettingsFolder(const std::string& settingsPath) {
    const std::filesystem::path folder = std::filesystem::path(settingsPath).parent_path();
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        // Each prefix is made in turn, starting at / for an absolute path. Folders that already
        // exist are accepted and keep their mode; new ones get 0700.
        if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return base::ErrnoCode(errno);
    }
    return {};
}

}  // namespace io
