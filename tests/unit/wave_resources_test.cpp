// The three generated WAVE resources: their RIFF layout, formats and sizes as the module
// declares them, and sounds shaped like what they stand for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/posix/wave_format.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The id keeps all four characters, so the format chunk is "fmt " with its trailing space. The
// data leaves out the eight-byte chunk header and any pad byte.
struct Chunk {
    std::string id;
    Bytes data;
};

// Little-endian, at any byte offset. The at() calls throw on a chunk that is too short, which
// fails the test instead of reading past the end. The top byte is widened to unsigned before its
// shift, because a byte of 0x80 or more shifted by 24 would not fit in an int.
uint32_t word(const Bytes& b, size_t at) {
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
           static_cast<uint32_t>(b.at(at + 3)) << 24;
}
uint16_t half(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

// The top-level chunks of a RIFF "WAVE" file, in file order.
std::vector<Chunk> chunks_of(uint32_t id) {
    const auto path = std::filesystem::path(ORVEX_WAVE_DIR) / (std::to_string(id) + ".wav");
    std::ifstream in(path, std::ios::binary);
    const Bytes file(std::istreambuf_iterator<char>(in), {});
    EXPECT_GE(file.size(), 12u) << path;
    // The expectation above records a failure but does not stop, so this return guards the fixed
    // offsets and the size subtraction below. A file that cannot be opened reads as empty and ends
    // here too.
    if (file.size() < 12) return {};
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    // The RIFF size leaves out its own eight bytes, the tag and the size field.
    EXPECT_EQ(word(file, 4), file.size() - 8);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 12), "WAVE");
    std::vector<Chunk> chunks;
    for (size_t at = 12; at + 8 <= file.size();) {
        const uint32_t size = word(file, at + 4);
        if (at + 8 + size > file.size()) {
            ADD_FAILURE() << "chunk past the end in " << path;
            break;
        }
        chunks.push_back({std::string(file.begin() + static_cast<long>(at),
                                      file.begin() + static_cast<long>(at) + 4),
                          Bytes(file.begin() + static_cast<long>(at) + 8,
                                file.begin() + static_cast<long>(at + 8 + size))});
        // Chunks start on even offsets, and the pad byte is not counted in the size: a chunk of 5
        // bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1u);
    }
    return chunks;
}

std::vector<std::string> ids(const std::vector<Chunk>& chunks) {
    std::vector<std::string> out;
    for (const Chunk& c : chunks) out.push_back(c.id);
    return out;
}

// The reference points into the caller's vector, so the vector must outlive it; the tests keep
// theirs in a local. With duplicate ids the first chunk wins.
const Chunk& find(const std::vector<Chunk>& chunks, const std::string& id) {
    const auto found =
        std::find_if(chunks.begin(), chunks.end(), [&](const Chunk& c) { return c.id == id; });
    if (found == chunks.end()) throw std::runtime_error("no " + id + " chunk");
    return *found;
}

// How many times the sound rises out of quiet: each click is one rise.
int onsets(const std::vector<double>& samples, double threshold) {
    int count = 0;
    // Starts above the limit of 60, so that a sound already loud at its first sample counts as a
    // rise.
    size_t quiet_for = 1000;
    for (const double s : samples) {
        if (std::abs(s) >= threshold) {
            // Zero crossings inside a click give only short quiet runs, so they add no onset. At
            // 22050 Hz, 61 quiet samples are about 2.8 ms.
            if (quiet_for > 60) ++count;  // about 3 ms of quiet separate two clicks
            quiet_for = 0;
        } else {
            ++quiet_for;
        }
    }
    return count;
}

std::vector<double> unsigned_8_bit(const Bytes& data) {
    std::vector<double> out;
    // Silence is 128: byte 0 gives -1.0, 128 gives 0.0 and 255 about 0.992.
    for (const uint8_t b : data) out.push_back((b - 128) / 128.0);
    return out;
}

void expect_pcm_8_bit_mono(const Chunk& format) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(format.data.size(), 16u);
    EXPECT_EQ(half(format.data, 0), 1);  // PCM
    EXPECT_EQ(half(format.data, 2), 1);  // mono
    EXPECT_EQ(word(format.data, 4), 22050u);
    EXPECT_EQ(word(format.data, 8), 22050u);
    EXPECT_EQ(half(format.data, 12), 1);
    EXPECT_EQ(half(format.data, 14), 8);
}

TEST(WaveResources, SwitchClickIsOneShortClickIn1914Samples) {
    const auto chunks = chunks_of(10);
    EXPECT_EQ(ids(chunks), (std::vector<std::string>{"fmt ", "data", "LIST"}));
    expect_pcm_8_bit_mono(find(chunks, "fmt "));
    const auto samples = unsigned_8_bit(find(chunks, "data").data);
    ASSERT_EQ(samples.size(), 1914u);
    EXPECT_NEAR(samples.front(), 0.0, 0.01);
    EXPECT_NEAR(samples.back(), 0.0, 0.01);
    EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 0.5);
    EXPECT_LE(onsets(samples, 0.3), 2);  // the snap, perhaps its bounce
}

TEST(WaveResources, ParkingBrakeIsATrainOfClicksIn10304Samples) {
    const auto chunks = chunks_of(20);
    EXPECT_EQ(ids(chunks), (std::vector<std::string>{"LIST", "fmt ", "data"}));
    expect_pcm_8_bit_mono(find(chunks, "fmt "));
    const auto samples = unsigned_8_bit(find(chunks, "data").data);
    ASSERT_EQ(samples.size(), 10304u);
    EXPECT_GE(onsets(samples, 0.3), 8);
    EXPECT_NEAR(samples.back(), 0.0, 0.01);
}

TEST(WaveResources, RadioSelectorIsOneCompressedStereoBlockOf679Frames) {
    const auto chunks = chunks_of(30);
    EXPECT_EQ(ids(chunks), (std::vector<std::string>{"fmt ", "fact", "data", "LIST"}));
    const Bytes& format = find(chunks, "fmt ").data;
    // The 32 extra bytes are two 16-bit counts and seven coefficient pairs of 4 bytes: 4 + 28.
    ASSERT_EQ(format.size(), 18u + 32u);
    EXPECT_EQ(half(format, 0), 2);  // MS-ADPCM
    EXPECT_EQ(half(format, 2), 2);  // stereo
    EXPECT_EQ(word(format, 4), 22050u);
    EXPECT_EQ(half(format, 12), 1024);  // block
    EXPECT_EQ(half(format, 14), 4);     // bits
    EXPECT_EQ(half(format, 16), 32);    // extra format bytes
    // Each channel's 7-byte header holds two frames, and each remaining byte holds one stereo
    // frame: 1024 - 14 + 2 = 1012.
    EXPECT_EQ(half(format, 18), 1012);  // frames per block
    EXPECT_EQ(half(format, 20), 7);     // coefficient pairs
    for (size_t i = 0; i < orvex::platform::ms_adpcm_coefficients.size(); ++i) {
        EXPECT_EQ(static_cast<int16_t>(half(format, 22 + 4 * i)),
                  orvex::platform::ms_adpcm_coefficients[i][0]);
        EXPECT_EQ(static_cast<int16_t>(half(format, 24 + 4 * i)),
                  orvex::platform::ms_adpcm_coefficients[i][1]);
    }
    EXPECT_EQ(word(find(chunks, "fact").data, 0), 679u);

    const Bytes& data = find(chunks, "data").data;
    ASSERT_EQ(data.size(), 1024u);
    const auto decoded = orvex::platform::decode_ms_adpcm(data, 2, 1024);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 1012u * 2);
    double loudest = 0.0;
    double after = 0.0;
    for (size_t i = 0; i < decoded->size(); ++i) {
        const double s = std::abs((*decoded)[i] / 32768.0);
        // Samples are counted across both channels, so the sound ends at index 1358 and the rest
        // only fills the block.
        if (i < 679 * 2) {
            loudest = std::max(loudest, s);
        } else {
            after = std::max(after, s);
        }
    }
    EXPECT_GT(loudest, 0.4);
    EXPECT_LT(after, 0.01) << "the frames past 679 are silence";
}

}  // namespace
