// Bounded texts: whatever goes in, the buffer holds at most size - 1 characters and its
// terminator, and nothing past it is touched.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gauges/common/bounded_text.h"

namespace {

// A buffer of 8 inside guard bytes that must survive every write.
struct Guarded {
    // Two guard bytes, the 8 of the buffer at indexes 2 to 9, then two more guard bytes.
    char bytes[12];
    Guarded() { std::memset(bytes, '#', sizeof bytes); }
    char* buffer() { return bytes + 2; }
    static constexpr size_t size = 8;
    bool guards_intact() const {
        return bytes[0] == '#' && bytes[1] == '#' && bytes[10] == '#' && bytes[11] == '#';
    }
};

// Each case copies first and then appends, in a fresh buffer. Seven characters fit beside the
// terminator: after "abcde" two places are left, so "fghij" adds just "fg".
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

// The 8 bytes hold no terminator, so the append must not search past the given size for one. The
// text comes out as seven characters, the last byte having become the terminator.
TEST(BoundedText, AppendTakesAnUnterminatedBufferAsFull) {
    Guarded g;
    std::memset(g.buffer(), 'x', Guarded::size);
    bounded_append(g.buffer(), Guarded::size, "abc");
    EXPECT_EQ(std::string(g.buffer()), "xxxxxxx");
    EXPECT_TRUE(g.guards_intact());
}

// 1e300 has 301 digits before the point, of which the first seven remain. The second call reuses
// the same buffer and shows that a cut text is fully replaced.
TEST(BoundedText, FormatCutsANumberThatDoesNotFit) {
    Guarded g;
    bounded_format(g.buffer(), Guarded::size, "%.1f", 1e300);
    EXPECT_EQ(std::string(g.buffer()), "1000000");
    EXPECT_TRUE(g.guards_intact());
    bounded_format(g.buffer(), Guarded::size, "%.1f", 23.46);
    EXPECT_EQ(std::string(g.buffer()), "23.5");
}

// With size 0 there is no room even for a terminator, so the '#' set by the constructor must still
// be there.
TEST(BoundedText, AZeroSizedBufferIsLeftAlone) {
    Guarded g;
    bounded_copy(g.buffer(), 0, "abc");
    bounded_append(g.buffer(), 0, "abc");
    bounded_format(g.buffer(), 0, "%d", 12);
    EXPECT_EQ(g.buffer()[0], '#');
}

}  // namespace
