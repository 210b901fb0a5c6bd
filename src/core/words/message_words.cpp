/*
 * Turns error codes and counts into message words: FileReason swaps ENODEV for its own sentence,
 * every other code takes the system's text, and CountOf pluralises with a bare "s".
 */
#include "core/words/message_words.h"

#include <system_error>

namespace core {

std::string SystemReason(int error) { return std::generic_category().message(error); }

std::string SystemReason(const std::error_code& error) { return error.message(); }

std::string FileReason(const std::error_code& error) {
    return error == std::errc::no_such_device ? "Is not a regular file" : SystemReason(error);
}

std::string CountOf(std::int64_t count, std::string_view thing) {
    return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

}  // namespace core
