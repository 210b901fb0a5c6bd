/*
 * Checks that ReasonOfException turns a stored exception into an error code. bad_alloc and
 * length_error both map to not_enough_memory, and a system_error gives back its own code. Anything
 * else, even a thrown int, maps to state_not_recoverable.
 */
#include "core/series/exception_reason.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace core {
namespace {

TEST(ReasonOfException, NamesTheSystemsReasonOrSaysNoneFits) {
    struct Case {
        const char* label;
        std::exception_ptr thrown;
        std::errc reason;
    } const cases[] = {
        {"out of memory", std::make_exception_ptr(std::bad_alloc()), std::errc::not_enough_memory},
        {"a buffer too large", std::make_exception_ptr(std::length_error("vector")), std::errc::not_enough_memory},
        {"a system error", std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::permission_denied))),
         std::errc::permission_denied},
        {"anything else", std::make_exception_ptr(std::runtime_error("?")), std::errc::state_not_recoverable},
        {"not even an exception", std::make_exception_ptr(42), std::errc::state_not_recoverable},
    };
    // The comparison is against make_error_code, so the category must match too, not just the
    // number.
    for (const Case& c : cases) EXPECT_EQ(ReasonOfException(c.thrown), std::make_error_code(c.reason)) << c.label;
}

}  // namespace
}  // namespace core
