#pragma once
// The program's one error vocabulary: a value, or the reason there is none.
//
// Failures from the system travel as std::error_code (std::errc values, or an errno in
// std::generic_category()); a layer with reasons of its own (a decoder refusing a picture)
// names them in its own error type and uses Result<T, ThatError>. A Result is never both:
// ok() tells which, value() is only read when ok(), error() only when not.
//
// Result<void> is an operation that gives nothing but may fail. Over std::error_code an
// empty code is success, so a call that reports through an error code passes it on as it is.

#include <cassert>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

namespace base {

template <class T, class E = std::error_code>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { assert(ok()); return std::get<0>(state_); }
    const T& value() const& { assert(ok()); return std::get<0>(state_); }
    T&& value() && { assert(ok()); return std::get<0>(std::move(state_)); }

    const E& error() const { assert(!ok()); return std::get<1>(state_); }

private:
    std::variant<T, E> state_;
};

template <class E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E error) {
        if constexpr (std::is_same_v<E, std::error_code>) {
            if (!error) return;
        }
        error_.emplace(std::move(error));
    }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }

    const E& error() const { assert(!ok()); return *error_; }

private:
    std::optional<E> error_;
};

// The reason a result failed, or an empty code for one that did not: for callers that
// pass a system reason on or compare it.
template <class T>
std::error_code ErrorOf(const Result<T>& result) {
    return result.ok() ? std::error_code() : result.error();
}

// An error_code for an errno value, in the category the standard library uses for them.
inline std::error_code ErrnoCode(int error) { return {error, std::generic_category()}; }

}  // namespace base
