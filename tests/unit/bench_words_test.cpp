// How the bench splits its lines into words.
#include <gtest/gtest.h>

#include "host/front/bench/bench.h"

namespace orvex {
namespace {

TEST(BenchWords, BlanksQuotesAndComments) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(split_words("set 61 250"), (Words{"set", "61", "250"}));
    EXPECT_EQ(split_words("  set\t61  250  "), (Words{"set", "61", "250"}));
    EXPECT_EQ(split_words("set-a \"EXIT OPEN:1\" 85"), (Words{"set-a", "EXIT OPEN:1", "85"}));
    EXPECT_EQ(split_words("place Registration \"\""), (Words{"place", "Registration", ""}));
    EXPECT_EQ(split_words("# only a comment"), Words{});
    EXPECT_EQ(split_words("update 3 # then look"), (Words{"update", "3"}));
    // A '#' inside a word names a second instance; inside quotes it is text.
    EXPECT_EQ(split_words("element Airspeed#2 1"), (Words{"element", "Airspeed#2", "1"}));
    EXPECT_EQ(split_words("place X \"a # b\""), (Words{"place", "X", "a # b"}));
    EXPECT_EQ(split_words("set 61 250\r"), (Words{"set", "61", "250"}));
}

}  // namespace
}  // namespace orvex
