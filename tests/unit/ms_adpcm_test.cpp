// The MS-ADPCM decoder against blocks worked out by hand, and which formats each kind of
// output accepts.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/posix/wave_format.h"
#include "tests/unit/riff_builder.h"

namespace {

using orvex::platform::decode_ms_adpcm;
using orvex::test::Bytes;
using orvex::test::put_16;

// A block header: per channel predictor, then steps, latest samples, older samples.
Bytes header(std::vector<int> predictors, std::vector<int> steps, std::vector<int> latest,
             std::vector<int> older) {
    // The header is packed as the decoder reads it, field by field and not channel by channel: all
    // predictor bytes, then a 16-bit value per channel for each later field. One channel takes 1 +
    // 2 + 2 + 2 = 7 bytes, two take 14.
    Bytes out;
    for (const int p : predictors) out.push_back(static_cast<uint8_t>(p));
    // The order of this list is the byte order of the block. Swapping latest and older would
    // change which sample is emitted first and which one the predictor weighs first.
    for (const auto* field : {&steps, &latest, &older}) {
        // The cast through uint16_t comes first so that a negative sample keeps only its low 16
        // bits: -100 becomes 0xFF9C, where a direct cast to uint32_t would give 0xFFFFFF9C.
        for (const int v : *field) put_16(out, static_cast<uint32_t>(static_cast<uint16_t>(v)));
    }
    return out;
}

// The high nibble of a byte is decoded before the low one, and a nibble from 8 to 15 counts as -8
// to -1, so 0x1F is +1 and then -1. After a small code the step would shrink below 16, but it is
// held at 16.
TEST(MsAdpcm, MonoBlockDecodesStepByStep) {
    // Predictor 0 (256, 0) repeats the latest sample; the step adapts after every code.
    Bytes block = header({0}, {16}, {100}, {50});
    block.push_back(0x1F);  // +1 -> 116 (step 16), then -1 -> 100 (step 16)
    block.push_back(0x70);  // +7 -> 212 (step 38), then 0 -> 212 (step 34)
    // The block size equals the data size, so the 9 bytes are exactly one block.
    const auto samples = decode_ms_adpcm(block, 1, static_cast<uint32_t>(block.size()));
    ASSERT_TRUE(samples);
    // The header supplies the first two samples, the older one before the latest, and the four
    // codes follow: 2 + 4 = 6.
    EXPECT_EQ(*samples, (std::vector<int16_t>{50, 100, 116, 100, 212, 212}));
}

TEST(MsAdpcm, StereoBlockTakesHighNibbleLeftAndLowRight) {
    // Left: predictor 1 (512, -256), step 16; right: predictor 0, step 20.
    Bytes block = header({1, 0}, {16, 20}, {100, -100}, {50, -50});
    // The left prediction of 150 is (100 * 512 - 50 * 256) / 256. The right step grows to 47
    // because 20 * 614 / 256 is cut to a whole number.
    block.push_back(0x27);  // left +2: 150 + 32 = 182; right +7: -100 + 140 = 40 (step 47)
    // By now 182 is the left channel's latest sample and 100 its older one, so its prediction is 2
    // * 182 - 100 = 264. Each channel keeps its own history and step.
    block.push_back(0x88);  // left -8: 264 - 128 = 136; right -8: 40 - 376 = -336
    const auto samples = decode_ms_adpcm(block, 2, static_cast<uint32_t>(block.size()));
    ASSERT_TRUE(samples);
    // The output is interleaved, left then right, beginning with the older pair from the header.
    EXPECT_EQ(*samples, (std::vector<int16_t>{50, -50, 100, -100, 182, 40, 136, -336}));
}

TEST(MsAdpcm, PredictionTruncatesTowardZeroAndSamplesClamp) {
    // Predictor 3 (192, 64): (-3 * 192) / 256 = -2.25 -> -2, plus code 0.
    Bytes toward_zero = header({3}, {16}, {-3}, {0});
    toward_zero.push_back(0x00);
    const auto small = decode_ms_adpcm(toward_zero, 1, static_cast<uint32_t>(toward_zero.size()));
    ASSERT_TRUE(small);
    // Indexes 0 and 1 are the header's samples, so 2 is the first decoded one. Rounding down, as
    // an arithmetic right shift does, would give -3 here.
    EXPECT_EQ((*small)[2], -2);

    Bytes loud = header({0}, {20000}, {32000}, {32000});
    loud.push_back(0x79);  // +7 steps far past the top, then -7 from the clamped top
    const auto clamped = decode_ms_adpcm(loud, 1, static_cast<uint32_t>(loud.size()));
    ASSERT_TRUE(clamped);
    // The unclamped sum is 32000 + 7 * 20000 = 172000, far above the 16-bit range.
    EXPECT_EQ((*clamped)[2], 32767);
    EXPECT_EQ((*clamped)[3], -32768);  // 32767 - 7 * 47968 (step 20000 * 614 / 256)
}

TEST(MsAdpcm, BlocksFollowOneAnotherAndAShortTailDecodesOrDrops) {
    // Seven header bytes and two code bytes make a 9-byte block, which decodes to 2 + 4 = 6
    // samples.
    const Bytes block = orvex::test::concat({header({0}, {16}, {1}, {2}), Bytes{0x00, 0x00}});
    // Two whole blocks, then a tail with a header and one byte: 6 + 6 + 4 samples.
    const Bytes data =
        orvex::test::concat({block, block, header({0}, {16}, {5}, {6}), Bytes{0x10}});
    // The block size stays 9 although the data is 26 bytes long; the decoder starts a new header,
    // with fresh predictor state, at each multiple of 9.
    const auto samples = decode_ms_adpcm(data, 1, 9);
    ASSERT_TRUE(samples);
    ASSERT_EQ(samples->size(), 16u);
    // The two whole blocks fill indexes 0 to 11, so 12 is the older sample in the tail's own
    // header.
    EXPECT_EQ((*samples)[12], 6);
    EXPECT_EQ((*samples)[14], 21);  // 5 + 1 * 16

    // A tail shorter than a header carries no sample.
    const Bytes torn = orvex::test::concat({block, Bytes{0, 16, 0}});
    // Three bytes are fewer than the 7 of a mono header. The tail is dropped without failing the
    // call, and the 6 samples of the first block remain.
    EXPECT_EQ(decode_ms_adpcm(torn, 1, 9)->size(), 6u);
}

TEST(MsAdpcm, APredictorOutsideTheStandardSetIsRefused) {
    Bytes block = header({7}, {16}, {0}, {0});
    block.push_back(0x11);
    EXPECT_FALSE(decode_ms_adpcm(block, 1, static_cast<uint32_t>(block.size())));
    // The size of 21 is three channel headers of 7 bytes.
    EXPECT_FALSE(decode_ms_adpcm(block, 3, 21));  // three channels have no layout
    EXPECT_FALSE(decode_ms_adpcm(block, 1, 6));   // a block smaller than its header
}

TEST(MsAdpcm, FramesPerBlockAndPlayPositionsFollowTheBlockSize) {
    // After the 14 header bytes, 1010 bytes hold two codes each, one per channel, which makes 1010
    // frames; the header adds 2.
    EXPECT_EQ(orvex::platform::ms_adpcm_frames_per_block(1024, 2), 1012u);
    // In mono both codes of a byte are frames of their own: (256 - 7) * 2 + 2 = 500.
    EXPECT_EQ(orvex::platform::ms_adpcm_frames_per_block(256, 1), 500u);
    // One byte short of the 14-byte stereo header, so not even the header's two frames count.
    EXPECT_EQ(orvex::platform::ms_adpcm_frames_per_block(13, 2), 0u);
    EXPECT_EQ(orvex::platform::ms_adpcm_frames_per_block(1024, 0), 0u);

    // The byte rate agrees with the block: 22050 * 1024 / 1012 is 22311 when cut to a whole
    // number.
    PLATFORM_WAVE_FORMAT adpcm{PLATFORM_WAVE_FORMAT_MS_ADPCM, 2, 22050, 22311, 1024, 4, 32};
    EXPECT_EQ(orvex::platform::pcm_offset_of(adpcm, 0), 0u);
    // A position inside a block counts as that block's start, so the offset moves only in whole
    // blocks of decoded output.
    EXPECT_EQ(orvex::platform::pcm_offset_of(adpcm, 1023), 0u);
    EXPECT_EQ(orvex::platform::pcm_offset_of(adpcm, 2048), 2u * 1012 * 2 * 2);
    PLATFORM_WAVE_FORMAT pcm{PLATFORM_WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 8, 0};
    EXPECT_EQ(orvex::platform::pcm_offset_of(pcm, 77), 77u);
}

// One row gives a format and the answer expected from each of the three acceptance levels. A
// malformed format is refused at all three: two 8-bit channels need a block align of 2, so 3
// fails, and a stereo ADPCM block of 13 is below its 14-byte header. A tag that is neither PCM nor
// MS-ADPCM passes only under any, and even there not with zero channels.
struct AcceptanceCase {
    const char* name;
    PLATFORM_WAVE_FORMAT format;
    bool pcm_only;
    bool pcm_and_ms_adpcm;
    bool any;
};

// GoogleTest finds this by the argument's type and prints the row's name on failure instead of the
// raw bytes of the struct.
void PrintTo(const AcceptanceCase& c, std::ostream* os) { *os << c.name; }

class FormatAcceptance : public testing::TestWithParam<AcceptanceCase> {};

// Inside this body the using-declaration makes FormatAcceptance mean the platform's type;
// everywhere else in the file that name is the fixture class.
TEST_P(FormatAcceptance, EachOutputTakesWhatItCanPlay) {
    using orvex::platform::FormatAcceptance;
    const AcceptanceCase& c = GetParam();
    EXPECT_EQ(orvex::platform::accepts(FormatAcceptance::pcm_only, c.format), c.pcm_only);
    EXPECT_EQ(orvex::platform::accepts(FormatAcceptance::pcm_and_ms_adpcm, c.format),
              c.pcm_and_ms_adpcm);
    EXPECT_EQ(orvex::platform::accepts(FormatAcceptance::any, c.format), c.any);
}

// The extension size of a PCM format is whatever the file's next bytes were: ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatAcceptance,
    testing::Values(
        AcceptanceCase{"pcm_8_bit_mono", {1, 1, 22050, 22050, 1, 8, 0x6164}, true, true, true},
        AcceptanceCase{"pcm_16_bit_stereo", {1, 2, 44100, 176400, 4, 16, 0}, true, true, true},
        AcceptanceCase{"ms_adpcm_stereo", {2, 2, 22050, 22311, 1024, 4, 32}, false, true, true},
        AcceptanceCase{"zero_channels", {1, 0, 22050, 22050, 1, 8, 0}, false, false, false},
        AcceptanceCase{"zero_block_align", {1, 1, 22050, 22050, 0, 8, 0}, false, false, false},
        AcceptanceCase{"adpcm_zero_block_align", {2, 2, 22050, 0, 0, 4, 32}, false, false, false},
        AcceptanceCase{
            "adpcm_block_below_header", {2, 2, 22050, 0, 13, 4, 32}, false, false, false},
        AcceptanceCase{"pcm_block_align_wrong", {1, 2, 22050, 44100, 3, 8, 0}, false, false, false},
        AcceptanceCase{"pcm_24_bit", {1, 1, 22050, 66150, 3, 24, 0}, false, false, false},
        AcceptanceCase{"rate_too_low", {1, 1, 99, 99, 1, 8, 0}, false, false, false},
        AcceptanceCase{"rate_too_high", {1, 1, 200001, 200001, 1, 8, 0}, false, false, false},
        AcceptanceCase{"other_tag", {0x55, 2, 44100, 16000, 1, 0, 12}, false, false, true},
        AcceptanceCase{
            "other_tag_zero_channels", {0x55, 0, 44100, 16000, 1, 0, 12}, false, false, false}),
    [](const testing::TestParamInfo<AcceptanceCase>& param_info) { return param_info.param.name; });

}  // namespace
