#pragma once
// The rules of the recovery file: while a window runs, a copy of its look is kept in a
// file of its own in the recovery folder, so that a crash costs at most the last second.
// The copy is removed at a clean end; one that is left belongs to a window that ended
// without closing.
//
// Names. Each window writes "<owner>-<process>.ini" and, while it runs, holds
// "<owner>-<process>.lock" locked; <owner> is 16 lowercase hex digits of a 64-bit FNV-1a
// hash of the absolute path of the settings file the look belongs to (a path holds any
// bytes and may be far longer than a name can be), <process> the window's process id in
// decimal. Two windows at once therefore never share a file, and a file says, with its
// name, whose it is.
//
// The offer. At a window's start, among the files that belong to its settings file and
// whose window no longer runs (its lock is free), the newest is offered when it is newer
// than the settings file (or there is no settings file); every other such file is stale
// and goes without a question: it was written before the look that the settings file
// holds now. Files of windows that still run, and files of other settings files, are
// left alone.
//
// Qt-free; nothing here touches the disk (io/recovery_file.h does).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// A file's last change, in nanoseconds since the epoch.
using FileTime = std::int64_t;

// "<owner>-<process>.ini" for the look that belongs to the settings file `settingsPath`
// (absolute), written by process `processId`.
std::string RecoveryFileName(std::string_view settingsPath, std::int64_t processId);

// The lock beside a recovery file: its name with ".lock" in the place of ".ini".
std::string RecoveryLockName(std::string_view recoveryFileName);

// Whether `name` is a recovery file (not its lock) of the settings file `settingsPath`.
bool IsRecoveryFileOf(std::string_view name, std::string_view settingsPath);

// One file of the recovery folder.
struct RecoveryCandidate {
    std::string name;
    FileTime changed = 0;
    bool windowRunning = false;  // its lock is held: the window that writes it still runs
};

struct RecoveryPlan {
    std::optional<std::string> offer;  // the name of the file to offer, if any
    std::vector<std::string> stale;    // names to remove without a question
};

// What to do at a window's start with the files of its settings file `settingsPath`,
// last changed at `settingsChanged` (nothing when it does not exist). Only names
// IsRecoveryFileOf that settings file are ever offered or called stale.
RecoveryPlan PlanRecovery(std::string_view settingsPath, std::optional<FileTime> settingsChanged,
                          const std::vector<RecoveryCandidate>& folder);

// The question that offers the look kept for the settings file `settingsPath`, and its
// answers: "Restore" is the default (Return and Escape), since declining removes the file.
std::string RecoveryQuestion(std::string_view settingsPath);
inline constexpr char RecoveryDiscardChoice[] = "&Discard";
inline constexpr char RecoveryRestoreChoice[] = "&Restore";

}  // namespace core
