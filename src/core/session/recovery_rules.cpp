/*
 * Names and sorts recovery files for one settings path. Each name is an owner tag hashed from the
 * path, a dash, a process id and ".ini", with a ".lock" name beside it. PlanRecovery picks the
 * newest file of this owner in a folder to offer and marks the rest stale.
 */
#include "core/session/recovery_rules.h"

#include <algorithm>
#include <cstdio>

#include "core/words/printable_name.h"

namespace core {
namespace {

constexpr std::string_view kFileEnding = ".ini";
constexpr std::string_view kLockEnding = ".lock";
constexpr std::size_t kOwnerDigits = 16;

// Each byte is xored into the hash, which is then multiplied, so equal paths always give the same
// 16 lowercase hex digits.
std::string OwnerOf(std::string_view settingsPath) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : settingsPath) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    char digits[kOwnerDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(digits, kOwnerDigits);
}

bool AllDecimal(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string RecoveryFileName(std::string_view settingsPath, std::int64_t processId) {
    return OwnerOf(settingsPath) + "-" + std::to_string(processId) + std::string(kFileEnding);
}

std::string RecoveryLockName(std::string_view recoveryFileName) {
    std::string_view stem = recoveryFileName;
    // "tag-42.ini" becomes "tag-42.lock"; a name without ".ini" simply gets ".lock" appended.
    if (stem.ends_with(kFileEnding)) stem.remove_suffix(kFileEnding.size());
    return std::string(stem) + std::string(kLockEnding);
}

bool IsRecoveryFileOf(std::string_view name, std::string_view settingsPath) {
    const std::string owner = OwnerOf(settingsPath);
    if (!name.starts_with(owner) || !name.ends_with(kFileEnding)) return false;
    name.remove_prefix(owner.size());
    name.remove_suffix(std::min(name.size(), kFileEnding.size()));
    // "tag-42.ini" matches, but "tag-.ini" and "tag-4x.ini" do not, since the part after the dash
    // must be nonempty digits.
    return name.starts_with('-') && AllDecimal(name.substr(1));
}

RecoveryPlan PlanRecovery(std::string_view settingsPath, std::optional<FileTime> settingsChanged,
                          const std::vector<RecoveryCandidate>& folder) {
    RecoveryPlan plan;
    const RecoveryCandidate* newest = nullptr;
    for (const RecoveryCandidate& candidate : folder) {
        // Files of a running window are neither offered nor marked stale. On a time tie the first
        // file seen stays newest and the later one is marked stale.
        if (candidate.windowRunning || !IsRecoveryFileOf(candidate.name, settingsPath)) continue;
        if (newest == nullptr || candidate.changed > newest->changed) {
            if (newest != nullptr) plan.stale.push_back(newest->name);
            newest = &candidate;
        } else {
            plan.stale.push_back(candidate.name);
        }
    }
    if (newest == nullptr) return plan;
    // With no settings time known, the newest file is always offered. Otherwise it is offered only
    // when strictly newer than the settings, and else it is stale too.
    if (!settingsChanged || newest->changed > *settingsChanged)
        plan.offer = newest->name;
    else
        plan.stale.push_back(newest->name);
    return plan;
}

std::string RecoveryQuestion(std::string_view settingsPath) {
    return "Stampello ended without closing properly, and the look it kept then is newer than the settings file \"" +
           PrintableName(settingsPath) + "\". Restore that look?";
}

}  // namespace core
