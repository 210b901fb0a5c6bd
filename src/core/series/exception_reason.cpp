/*
 * Rethrows the exception so the catch clauses match it in order; the empty catch-all falls
 * through, so every type not named reaches the final state_not_recoverable return.
 */
#include "core/series/exception_reason.h"

#include <new>
#include <stdexcept>

namespace core {

std::error_code ReasonOfException(std::exception_ptr thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    } catch (const std::length_error&) {
        return std::make_error_code(std::errc::not_enough_memory);
    } catch (const std::system_error& error) {
        return error.code();
    } catch (...) {
    }
    return std::make_error_code(std::errc::state_not_recoverable);
}

}  // namespace core
