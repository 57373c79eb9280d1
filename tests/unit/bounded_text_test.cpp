// Bounded texts: whatever goes in, the buffer holds at most size - 1 characters and its
// terminator, and nothing past it is touched.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gauges/common/bounded_text.h"

namespace {

// A buffer of 8 inside guard bytes that must survive every write.
struct Guarded {
    // Two guard bytes, the eight of the buffer at indices 2 to 9, and two more guards at 10 and
    // 11.
    char bytes[12];
    Guarded() { std::memset(bytes, '#', sizeof bytes); }
    char* buffer() { return bytes + 2; }
    static constexpr size_t size = 8;
    bool guards_intact() const {
        return bytes[0] == '#' && bytes[1] == '#' && bytes[10] == '#' && bytes[11] == '#';
    }
};

// Each case copies and then appends into the same buffer, so the append has to find the end that
// the copy left. With size 8 seven characters survive: "abcde" and "fghij" give "abcdefg".
TEST(BoundedText, CopyAndAppendCutToTheBuffer) {
    struct Case {
        const char* what;
        const char* first;
        const char* then;
        const char* expected;
    };
    const Case cases[] = {
        {"both fit", "abc", "de", "abcde"},
        {"the copy exactly fills it", "abcdefg", "", "abcdefg"},
        {"the copy is cut", "abcdefghijkl", "", "abcdefg"},
        {"the append is cut", "abcde", "fghij", "abcdefg"},
        {"nothing fits after a full copy", "abcdefgh", "xyz", "abcdefg"},
        {"an empty copy", "", "xyz", "xyz"},
    };
    for (const Case& c : cases) {
        Guarded g;
        bounded_copy(g.buffer(), Guarded::size, c.first);
        bounded_append(g.buffer(), Guarded::size, c.then);
        EXPECT_EQ(std::string(g.buffer()), c.expected) << c.what;
        EXPECT_TRUE(g.guards_intact()) << c.what;
    }
}

TEST(BoundedText, AppendTakesAnUnterminatedBufferAsFull) {
    Guarded g;
    // All eight bytes become 'x', so there is no terminator to find. The append has to stop at the
    // size it was given and end the text at the last byte, which leaves seven of the eight.
    std::memset(g.buffer(), 'x', Guarded::size);
    bounded_append(g.buffer(), Guarded::size, "abc");
    EXPECT_EQ(std::string(g.buffer()), "xxxxxxx");
    EXPECT_TRUE(g.guards_intact());
}

// The numbers read as printf writes them in the "C" locale (the tests run in it), ties and
// all, and are cut to the buffer like any other text.
TEST(BoundedText, NumbersAsPrintfWritesThemInTheCLocale) {
    struct Case {
        double value;
        int width;
        int decimals;
    };
    // 0.125, 0.375, 2.5 and 3.5 are exact in binary, so they are real ties and go to the even
    // digit: 0.12, 0.38, 2 and 4. 1.005 is stored slightly below its decimal value and gives 1.00,
    // and -0.04 keeps its sign as -0.0.
    const Case cases[] = {
        {118.025, 7, 3}, {100.0, 7, 3},   {0.125, 0, 2},   {0.375, 0, 2},  {2.5, 5, 0},
        {3.5, 5, 0},     {1.005, 0, 2},   {-0.04, 0, 1},   {-12.75, 6, 1}, {410.0, 4, 1},
        {1799.95, 4, 1}, {99999.0, 5, 0}, {-9999.0, 5, 0}, {1e300, 0, 1},  {1e-7, 3, 0},
    };
    for (const Case& c : cases) {
        // 1e300 with one decimal takes 303 characters, so 400 leave room for every case uncut.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%*.*f", c.width, c.decimals, c.value);
        char text[400] = "";
        bounded_append_fixed(text, sizeof text, c.value, c.width, c.decimals);
        EXPECT_STREQ(text, expected) << c.value << " %" << c.width << "." << c.decimals << "f";
    }
    for (const long long n : {0LL, 7LL, -359LL, 9223372036854775807LL}) {
        char text[32] = "";
        bounded_append_integer(text, sizeof text, n);
        EXPECT_EQ(std::string(text), std::to_string(n));
    }
}

TEST(BoundedText, NumbersAreCutToTheBuffer) {
    Guarded g;
    bounded_copy(g.buffer(), Guarded::size, "0");
    // The "0" already there leaves room for six characters, which are the first six of the 301
    // digits before the point.
    bounded_append_fixed(g.buffer(), Guarded::size, 1e300, 0, 1);
    EXPECT_EQ(std::string(g.buffer()), "0100000");
    EXPECT_TRUE(g.guards_intact());
    bounded_copy(g.buffer(), Guarded::size, "");
    bounded_append_fixed(g.buffer(), Guarded::size, 23.46, 6, 1);
    EXPECT_EQ(std::string(g.buffer()), "  23.5");
    bounded_copy(g.buffer(), Guarded::size, "n=");
    // After "n=" five characters are left, and the minus sign takes one of them: "-1234".
    bounded_append_integer(g.buffer(), Guarded::size, -1234567890123LL);
    EXPECT_EQ(std::string(g.buffer()), "n=-1234");
    EXPECT_TRUE(g.guards_intact());
}

// With size 0 there is no room even for a terminator, so none of the four functions may write one
// at the first byte.
TEST(BoundedText, AZeroSizedBufferIsLeftAlone) {
    Guarded g;
    bounded_copy(g.buffer(), 0, "abc");
    bounded_append(g.buffer(), 0, "abc");
    bounded_append_fixed(g.buffer(), 0, 1.5, 4, 1);
    bounded_append_integer(g.buffer(), 0, 12);
    EXPECT_EQ(g.buffer()[0], '#');
}

}  // namespace
