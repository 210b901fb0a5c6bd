#pragma once
// The process's environment, read through a function so that tests can hand in their own.

#include <cstdlib>
#include <functional>

namespace base {

// The value of the environment variable `name`, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

inline const char* ProcessEnvironment(const char* name) { return std::getenv(name); }

}  // namespace base
