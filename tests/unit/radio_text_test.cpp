// The radios' arithmetic that needs no host: the ADF's digit rewriting for its set-frequency
// event, and readout texts bounded to the element's buffer.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "gauges/common/bounded_text.h"
#include "gauges/radios/adf_radio.h"
#include "gauges/radios/radio_set.h"

namespace {

TEST(RebaseDigits, RewritesDecimalDigitsAsHexadecimal) {
    struct Case {
        uint32_t n, from, to, expected;
    };
    for (const Case c : {Case{4100, 10, 16, 0x4100}, Case{8500, 10, 16, 0x8500}, Case{0, 10, 16, 0},
                         Case{7, 10, 16, 7}, Case{17500, 10, 16, 0x17500},
                         Case{0x4100, 16, 10, 4100}, Case{5, 10, 2, 5}}) {
        EXPECT_EQ(rebase_digits(c.n, c.from, c.to), c.expected) << c.n << " " << c.from;
    }
}

// A readout's room is max_chars and the terminator; the bytes after it are the host's.
TEST(RadioReadout, TextIsCutToTheBuffer) {
    struct Case {
        uint16_t max_chars;
        double value;
        const char* expected;
    };
    for (const Case c : {Case{7, 118.025, "118.025"}, Case{7, 16777310.0, "1677731"},
                         Case{6, 1677721665.0, "167772"}, Case{0, 5.0, ""}}) {
        std::array<char, 16> memory;
        memory.fill('#');
        ELEMENT_STRING_REC readout{};
        readout.string = memory.data();
        readout.max_chars = c.max_chars;
        bounded_copy(readout.string, radio_set_text_room(&readout), "");
        bounded_append_fixed(readout.string, radio_set_text_room(&readout), c.value, 7, 3);
        EXPECT_STREQ(memory.data(), c.expected) << c.value;
        const size_t used = static_cast<size_t>(c.max_chars) + 1;
        EXPECT_EQ(std::string(memory.data() + used, memory.size() - used),
                  std::string(memory.size() - used, '#'))
            << "written past the buffer for " << c.value;
    }
}

}  // namespace
