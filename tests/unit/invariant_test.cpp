// Invariants are checked in the sanitizer build and cost nothing in the release build.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "host/core/cockpit/invariant.h"
#include "host/core/module_file/bounded_bytes.h"

namespace orvex {
namespace {

#ifndef NDEBUG
TEST(InvariantDeathTest, ABrokenOneStopsTheSanitizerBuildSayingWhereAndWhat) {
    EXPECT_DEATH(ORVEX_ASSERT(1 + 1 == 3, "arithmetic"),
                 "invariant_test.cpp:[0-9]+: invariant broken: arithmetic \\(1 \\+ 1 == 3\\)");
    // A reader's offset that skipped its check.
    const std::array<std::byte, 4> bytes{};
    const BoundedBytes in(bytes, "four bytes");
    EXPECT_DEATH((void)in.at(5), "an offset checked with need\\(\\)");
}
#else
TEST(Invariant, CompiledOutOfTheReleaseBuild) {
    int evaluated = 0;
    ORVEX_ASSERT(++evaluated == 1, "not evaluated");
    EXPECT_EQ(evaluated, 0);
}
#endif

}  // namespace
}  // namespace orvex
