#pragma once
// The recovery file of a running window on disk (the rules are core/session/recovery_rules.h).
//
// The recovery folder is $XDG_STATE_HOME/stampello/, or $HOME/.local/state/stampello/
// when XDG_STATE_HOME is unset, empty or not an absolute path; without a home folder
// either there is none, and nothing is kept. It is made, open to its owner only, at the
// first write.
//
// Failures are values: a keeper that cannot write says why and keeps trying at the next
// write; finding and removing files ignore what they cannot read or remove (a file that
// stays is offered again, or removed, at a later start).

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/environment.h"
#include "core/look/settings.h"
#include "core/session/recovery_rules.h"
#include "publish/file_descriptor.h"

namespace io {

// The recovery folder, or an empty path when there is none.
std::filesystem::path RecoveryFolder(const base::EnvironmentLookup& environment);

// Keeps the look of one window in its recovery file. Not copyable; one thread only.
class RecoveryKeeper {
public:
    // For the settings file `settingsPath` (absolute) of process `processId`. An empty
    // `folder` keeps nothing: every write fails with ENOENT.
    RecoveryKeeper(std::filesystem::path folder, std::string settingsPath, std::int64_t processId);
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;
    // Lets go of the lock and leaves the file: only Discard removes it.
    ~RecoveryKeeper() = default;

    // Writes `settings` as a settings file to the recovery file, published as the settings
    // file is (io/settings_file.h). The first write makes the folder and takes the lock.
    [[nodiscard]] std::error_code Write(const core::Settings& settings);

    // Removes the recovery file and its lock, at a clean end.
    void Discard();

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::filesystem::path lockPath_;
    publish::FileDescriptor lock_;
};

// A look a window that ended without closing kept for the settings file.
struct RecoveryOffer {
    std::filesystem::path path;
};

// Looks in `folder` for the files of the settings file `settingsPath`, removes the stale
// ones (with their locks) and returns the one to offer, if any.
std::optional<RecoveryOffer> FindRecoveryOffer(const std::filesystem::path& folder, const std::string& settingsPath);

// Removes an offered file and its lock, once it has been restored or declined.
void RemoveRecoveryFile(const std::filesystem::path& recoveryFile);

}  // namespace io
