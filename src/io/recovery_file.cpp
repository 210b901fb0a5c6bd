/*
 * Keeps one window's settings in a recovery file under a per-user state folder, and finds what
 * such files earlier runs left. RecoveryKeeper takes an exclusive flock on a lock file beside its
 * recovery file at its first successful Write and holds it until Discard. FindRecoveryOffer probes
 * each candidate's lock with a shared, non-blocking flock to tell a running window from one that
 * has ended. Naming, matching and choosing among the files are left to core's recovery rules.
 */
#include "io/recovery_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <utility>

#include "base/result.h"
#include "io/settings_file.h"
#include "io/settings_location.h"

namespace io {
namespace {

constexpr char kFolderName[] = "stampello";

// An empty value counts as unset, so XDG_STATE_HOME= falls through to HOME.
const char* Set(const base::EnvironmentLookup& environment, const char* name) {
    const char* value = environment(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// Nanoseconds since the epoch; a time beyond what 64 bits of them hold is taken as the
// farthest they do.
core::FileTime NanosecondsOf(const timespec& time) {
    constexpr std::int64_t kPerSecond = 1'000'000'000;
    // This is 9223372035 seconds, one below INT64_MAX / 1e9. So seconds * kPerSecond plus up to
    // 999999999 nanoseconds is at most 9223372035999999999, below INT64_MAX, at either end of the
    // range.
    constexpr std::int64_t kFarthest = std::numeric_limits<std::int64_t>::max() / kPerSecond - 1;
    const std::int64_t seconds = std::clamp<std::int64_t>(time.tv_sec, -kFarthest, kFarthest);
    return seconds * kPerSecond + time.tv_nsec;
}

// Whether the window that writes `recoveryFile` still runs: it holds the lock beside it.
bool WindowRunning(const std::filesystem::path& recoveryFile) {
    const std::filesystem::path lock = recoveryFile.parent_path() / core::RecoveryLockName(recoveryFile.filename().string());
    const publish::FileDescriptor fd(::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.open()) return false;
    // A shared lock refused with EWOULDBLOCK means another descriptor holds the exclusive lock
    // that Write takes. A lock file that is missing, is a symbolic link (O_NOFOLLOW), or can be
    // locked counts as no window.
    return ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

}  // namespace

std::filesystem::path RecoveryFolder(const base::EnvironmentLookup& environment) {
    if (const char* state = Set(environment, "XDG_STATE_HOME")) {
        const std::filesystem::path folder(state);
        // A relative XDG_STATE_HOME is ignored as if unset, and HOME is tried instead.
        if (folder.is_absolute()) return folder / kFolderName;
    }
    if (const char* home = Set(environment, "HOME")) return std::filesystem::path(home) / ".local/state" / kFolderName;
    return {};
}

RecoveryKeeper::RecoveryKeeper(std::filesystem::path folder, std::string settingsPath, std::int64_t processId)
    : folder_(std::move(folder)) {
    // Without a folder, path_ stays empty, which is what makes Write fail and Discard do nothing.
    if (folder_.empty()) return;
    path_ = folder_ / core::RecoveryFileName(settingsPath, processId);
    lockPath_ = folder_ / core::RecoveryLockName(path_.filename().string());
}

std::error_code RecoveryKeeper::Write(const core::Settings& settings) {
    if (path_.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
    // The lock is taken once and kept in lock_ from then on. If it cannot be taken, nothing is
    // stored and the next Write tries again. Since the lock comes before the first save, this
    // keeper never writes the file without holding its lock.
    if (!lock_.open()) {
        if (const std::error_code folder = MakeSettingsFolder(path_.string())) return folder;
        publish::FileDescriptor lock(
            ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
        if (!lock.open() || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) return base::ErrnoCode(errno);
        lock_ = std::move(lock);
    }
    return base::ErrorOf(SaveSettings(path_.string(), settings));
}

void RecoveryKeeper::Discard() {
    if (path_.empty()) return;
    ::unlink(path_.c_str());
    ::unlink(lockPath_.c_str());
    lock_.Close();
}

std::optional<RecoveryOffer> FindRecoveryOffer(const std::filesystem::path& folder, const std::string& settingsPath) {
    if (folder.empty()) return std::nullopt;
    // Saves into the folder that a kill cut short leave temporary files.
    RemoveSaveLeftovers((folder / "any.ini").string());  // any name in the folder finds them
    std::vector<core::RecoveryCandidate> candidates;
    std::error_code unreadable;
    for (const auto& entry : std::filesystem::directory_iterator(folder, unreadable)) {
        const std::string name = entry.path().filename().string();
        struct stat info {};
        // lstat with S_ISREG skips symbolic links as well as folders and devices.
        if (!core::IsRecoveryFileOf(name, settingsPath) || ::lstat(entry.path().c_str(), &info) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        candidates.push_back({name, NanosecondsOf(info.st_mtim), WindowRunning(entry.path())});
    }
    std::optional<core::FileTime> settingsChanged;
    // A settings file that cannot be stat'ed leaves settingsChanged empty for the plan.
    if (struct stat info {}; ::stat(settingsPath.c_str(), &info) == 0) settingsChanged = NanosecondsOf(info.st_mtim);
    const core::RecoveryPlan plan = core::PlanRecovery(settingsPath, settingsChanged, candidates);
    for (const std::string& stale : plan.stale) RemoveRecoveryFile(folder / stale);
    if (!plan.offer) return std::nullopt;
    return RecoveryOffer{folder / *plan.offer};
}

void RemoveRecoveryFile(const std::filesystem::path& recoveryFile) {
    ::unlink(recoveryFile.c_str());
    ::unlink((recoveryFile.parent_path() / core::RecoveryLockName(recoveryFile.filename().string())).c_str());
}

}  // namespace io
