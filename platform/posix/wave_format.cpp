// Format checks and the MS-ADPCM decoder. Sizes come from untrusted format bytes, so
// every count is computed in 64 bits and checked before use.
#include "platform/posix/wave_format.h"

#include <algorithm>
#include <climits>

namespace orvex::platform {

namespace {

// Both limits are valid rates: 100 and 200000 pass, 99 and 200001 do not.
bool rate_in_range(const PLATFORM_WAVE_FORMAT& format) {
    const uint32_t rate = format.samples_per_second;
    return rate >= minimum_sample_rate_hz && rate <= maximum_sample_rate_hz;
}

// Builds the value from single bytes, so p needs no alignment and the host's byte order does not
// matter. Bytes 0x00 0xff give 0xff00, which is -256.
int16_t load_int16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

// One channel's decoder state between codes.
struct AdpcmChannel {
    int32_t coefficient_1 = 0;
    int32_t coefficient_2 = 0;
    int32_t step = 0;
    int32_t sample_1 = 0;  // latest
    int32_t sample_2 = 0;  // the one before

    // The code must be 0 to 15, since it indexes the adaptation table. With coefficients 256 and
    // 0, sample_1 at 100 and a step of 16, code 15 means -1: the result is 100 - 16 = 84, and the
    // step would fall to 230 * 16 / 256 = 14 but is held at 16.
    int16_t decode(uint8_t code) {
        // The coefficients are scaled by 256. The division rounds toward zero, so a right shift is
        // no substitute: -300 / 256 is -1, but shifting gives -2.
        const int32_t predicted = (sample_1 * coefficient_1 + sample_2 * coefficient_2) / 256;
        const int32_t signed_code = code >= 8 ? code - 16 : code;
        const int32_t sample =
            std::clamp(predicted + signed_code * step, int32_t{INT16_MIN}, int32_t{INT16_MAX});
        // The older sample must be saved before sample_1 is overwritten. The clamped value is what
        // is kept, so later predictions build on the samples that were really output.
        sample_2 = sample_1;
        sample_1 = sample;
        // A corrupt block may push the step up without end; hold it where products fit.
        step = std::clamp(ms_adpcm_adaptation[code] * step / 256, ms_adpcm_minimum_step,
                          INT32_MAX / 768);
        return static_cast<int16_t>(sample);
    }
};

// Decodes one block of block.size() bytes (at least the header) onto out.
bool decode_block(std::span<const uint8_t> block, uint32_t channels, std::vector<int16_t>& out) {
    // Room for two channels, so the caller must have limited channels to 1 or 2; decode_ms_adpcm
    // does.
    std::array<AdpcmChannel, 2> state{};
    const uint8_t* p = block.data();
    for (uint32_t c = 0; c < channels; ++c) {
        const uint8_t predictor = p[c];
        // The byte comes from the data and indexes a table of seven pairs, so 7 and above must be
        // refused. This happens before the first push_back, so a refused block adds nothing to
        // out.
        if (predictor >= ms_adpcm_coefficients.size()) return false;
        state[c].coefficient_1 = ms_adpcm_coefficients[predictor][0];
        state[c].coefficient_2 = ms_adpcm_coefficients[predictor][1];
    }
    // The header groups its fields by kind, not by channel. In stereo the predictors are bytes
    // 0-1, the steps 2-5, the newer samples 6-9 and the older ones 10-13, which leaves p on the
    // first code byte, 14.
    p += channels;
    for (uint32_t c = 0; c < channels; ++c, p += 2) state[c].step = load_int16(p);
    for (uint32_t c = 0; c < channels; ++c, p += 2) state[c].sample_1 = load_int16(p);
    for (uint32_t c = 0; c < channels; ++c, p += 2) state[c].sample_2 = load_int16(p);
    // The header's two samples come first, the older one leading.
    for (uint32_t c = 0; c < channels; ++c) out.push_back(static_cast<int16_t>(state[c].sample_2));
    for (uint32_t c = 0; c < channels; ++c) out.push_back(static_cast<int16_t>(state[c].sample_1));
    // Then one code per nibble, high nibble first; in stereo high is left, low is right.
    const uint8_t* end = block.data() + block.size();
    for (; p < end; ++p) {
        out.push_back(state[0].decode(static_cast<uint8_t>(*p >> 4)));
        // In mono channels - 1 is 0, so both nibbles go through the same state as two successive
        // samples; in stereo each byte makes one left and right pair.
        out.push_back(state[channels - 1].decode(static_cast<uint8_t>(*p & 0x0f)));
    }
    return true;
}

}  // namespace

// The block size must match exactly, for example 4 for 16-bit stereo. A format that passes
// therefore has a nonzero block_align, which to_pcm relies on when it divides by it.
bool is_playable_pcm(const PLATFORM_WAVE_FORMAT& format) {
    const uint32_t channels = format.channels;
    const uint32_t bits = format.bits_per_sample;
    return format.format_tag == PLATFORM_WAVE_FORMAT_PCM && (channels == 1 || channels == 2) &&
           (bits == 8 || bits == 16) && format.block_align == channels * bits / 8 &&
           rate_in_range(format);
}

// The smallest block is a bare header, 7 bytes in mono or 14 in stereo, which still holds two
// frames. Passing also means block_align is nonzero, as the division in pcm_offset_of needs.
bool is_decodable_ms_adpcm(const PLATFORM_WAVE_FORMAT& format) {
    const uint32_t channels = format.channels;
    return format.format_tag == PLATFORM_WAVE_FORMAT_MS_ADPCM && (channels == 1 || channels == 2) &&
           format.bits_per_sample == 4 &&
           format.block_align >= ms_adpcm_header_bytes_per_channel * channels &&
           rate_in_range(format);
}

bool accepts(FormatAcceptance acceptance, const PLATFORM_WAVE_FORMAT& format) {
    switch (acceptance) {
        case FormatAcceptance::pcm_only: return is_playable_pcm(format);
        case FormatAcceptance::pcm_and_ms_adpcm:
            return is_playable_pcm(format) || is_decodable_ms_adpcm(format);
        case FormatAcceptance::any:
            // The two tags that to_pcm can convert keep their strict checks even here. Any other
            // tag needs only channels, a block size and a valid rate, and to_pcm returns nullopt
            // for it.
            if (format.format_tag == PLATFORM_WAVE_FORMAT_PCM) return is_playable_pcm(format);
            if (format.format_tag == PLATFORM_WAVE_FORMAT_MS_ADPCM) {
                return is_decodable_ms_adpcm(format);
            }
            return format.channels != 0 && format.block_align != 0 && rate_in_range(format);
    }
    return false;
}

// Two frames come from the header, and each byte after it holds two codes shared among the
// channels. A mono block of 256 bytes gives 2 + 249 * 2 = 500 frames; a stereo block of 512 gives
// 2 + 498 * 2 / 2 = 500. Zero means an impossible layout.
uint32_t ms_adpcm_frames_per_block(uint32_t block_align, uint32_t channels) {
    const uint64_t header = uint64_t{ms_adpcm_header_bytes_per_channel} * channels;
    if (channels == 0 || block_align < header) return 0;
    return static_cast<uint32_t>(2 + (block_align - header) * 2 / channels);
}

std::optional<std::vector<int16_t>> decode_ms_adpcm(std::span<const uint8_t> data,
                                                    uint32_t channels, uint32_t block_align) {
    if (channels < 1 || channels > 2) return std::nullopt;
    const uint64_t header = uint64_t{ms_adpcm_header_bytes_per_channel} * channels;
    // Also keeps block_align from being zero in the division below.
    if (block_align < header) return std::nullopt;

    std::vector<int16_t> samples;
    // An upper bound: every full block plus one more for a short tail. For 600 bytes of mono in
    // 256-byte blocks it reserves 1500 samples; the 88-byte tail yields 164, so 1164 are used.
    samples.reserve(data.size() / block_align * ms_adpcm_frames_per_block(block_align, channels) *
                        channels +
                    ms_adpcm_frames_per_block(block_align, channels) * channels);
    for (uint64_t at = 0; at < data.size();) {
        const uint64_t length = std::min<uint64_t>(block_align, data.size() - at);
        if (length < header) break;
        // One bad block discards the whole sound, including the blocks already decoded.
        if (!decode_block(data.subspan(at, length), channels, samples)) return std::nullopt;
        at += length;
    }
    return samples;
}

std::optional<PcmSound> to_pcm(const PLATFORM_WAVE_FORMAT& format, std::span<const uint8_t> data) {
    PcmSound sound;
    sound.channels = format.channels;
    sound.sample_rate_hz = format.samples_per_second;
    if (is_playable_pcm(format)) {
        sound.bits_per_sample = format.bits_per_sample;
        // Whole frames only: a torn last frame would swap the channels' bytes.
        const size_t whole = data.size() - data.size() % format.block_align;
        // With 4-byte frames, 10 bytes of data keep 8.
        sound.bytes.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(whole));
        return sound;
    }
    if (is_decodable_ms_adpcm(format)) {
        auto samples = decode_ms_adpcm(data, format.channels, format.block_align);
        if (!samples) return std::nullopt;
        // The format's own value is 4, the size of a code; the decoded samples are 16 bits wide.
        sound.bits_per_sample = 16;
        sound.bytes.reserve(samples->size() * 2);
        for (const int16_t s : *samples) {
            // Splitting the unsigned bit pattern gives little-endian bytes on any host: -2 becomes
            // 0xfffe, stored as fe ff.
            const auto u = static_cast<uint16_t>(s);
            sound.bytes.push_back(static_cast<uint8_t>(u & 0xff));
            sound.bytes.push_back(static_cast<uint8_t>(u >> 8));
        }
        return sound;
    }
    return std::nullopt;
}

uint64_t pcm_offset_of(const PLATFORM_WAVE_FORMAT& format, uint64_t buffer_offset) {
    // PCM is copied byte for byte by to_pcm, so its positions carry over unchanged.
    if (!is_decodable_ms_adpcm(format)) return buffer_offset;
    // A position inside a block starts that block.
    const uint64_t blocks = buffer_offset / format.block_align;
    // In stereo with 512-byte blocks, offset 1100 lies in the third block: 2 blocks * 500 frames *
    // 2 channels * 2 bytes = 4000. The result is not checked against the length of the sound.
    return blocks * ms_adpcm_frames_per_block(format.block_align, format.channels) *
           format.channels * 2;
}

}  // namespace orvex::platform
