// The one write loop: every byte goes, in order; an interruption is retried; a write
// that takes nothing is an error instead of a reason to spin.

#include "publish/write_all.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace publish {
namespace {

// What one call of the step does: take up to `take` bytes (−1 for all), or fail with
// `error` when take is 0 and error is set.
struct Step {
    long take;
    int error = 0;
};

struct LoopCase {
    const char* label;
    std::vector<Step> steps;  // the last one repeats
    std::error_code expected;
    std::string delivered;
};

class WriteLoop : public testing::TestWithParam<LoopCase> {};

TEST_P(WriteLoop, DeliversEveryByteOrSaysWhy) {
    const LoopCase& c = GetParam();
    const std::string text = "0123456789";
    std::string delivered;
    std::size_t call = 0;
    int calls = 0;
    const std::error_code error = WriteAllBy(
        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, [&](std::span<const std::uint8_t> rest) {
            ++calls;
            const Step& step = c.steps[std::min(call++, c.steps.size() - 1)];
            if (step.take == 0 && step.error != 0) {
                errno = step.error;
                return ssize_t{-1};
            }
            const std::size_t taken = step.take < 0 ? rest.size() : std::min<std::size_t>(rest.size(), step.take);
            delivered.append(reinterpret_cast<const char*>(rest.data()), taken);
            return static_cast<ssize_t>(taken);
        });
    EXPECT_EQ(error, c.expected) << error.message();
    EXPECT_EQ(delivered, c.delivered);
    EXPECT_LT(calls, 20) << "the loop gave up in time";
}

INSTANTIATE_TEST_SUITE_P(
    Table, WriteLoop,
    testing::Values(LoopCase{"all_at_once", {{-1}}, {}, "0123456789"},
                    LoopCase{"short_writes", {{3}, {1}, {4}, {-1}}, {}, "0123456789"},
                    LoopCase{"interrupted_then_written", {{0, EINTR}, {5}, {0, EINTR}, {-1}}, {}, "0123456789"},
                    LoopCase{"nothing_taken_is_an_error", {{4}, {0}}, std::make_error_code(std::errc::io_error), "0123"},
                    LoopCase{"system_failure_is_passed_on",
                             {{2}, {0, ENOSPC}},
                             std::make_error_code(std::errc::no_space_on_device),
                             "01"}),
    [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.label); });

// The positioned loop writes at its offset and leaves the rest of the file alone.
TEST(WriteAllAt, WritesAtItsOffset) {
    testing_support::TempFolder folder;
    const std::string path = folder.Write("file", "abcdefgh");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(WriteAllAt(fd, {reinterpret_cast<const std::uint8_t*>("XYZ"), 3}, 2));
    ::close(fd);
    EXPECT_EQ(testing_support::ReadText(path), "abXYZfgh");
}

}  // namespace
}  // namespace publish
