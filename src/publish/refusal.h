#pragma once
// Reasons of our own for not writing a file, where the system has no fitting error
// number. They travel as std::error_code like the system's, with their own words.

#include <system_error>

namespace publish {

enum class Refusal {
    // The name is a symbolic link that leads to no file: following it would make a new
    // file somewhere else than the user looks.
    DanglingLink = 1,
    // The name is a symbolic link in a folder anyone may write to (sticky, like the
    // system's temporary folder), owned neither by the user nor by the folder's owner:
    // the kernel does not follow such a link for the user, and neither do we.
    ForeignLinkInSharedFolder,
    // Without consent to replace, a file of the name appeared while ours was written
    // (another run, another program): it is kept and ours is not written.
    AppearedMeanwhile,
};

const std::error_category& RefusalCategory();
std::error_code make_error_code(Refusal refusal);

}  // namespace publish

template <>
struct std::is_error_code_enum<publish::Refusal> : std::true_type {};
