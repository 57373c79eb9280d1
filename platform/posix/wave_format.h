// Which wave formats an output accepts, and turning accepted data into PCM it can play:
// 8- and 16-bit PCM as they are, MS-ADPCM decoded with the standard coefficient set (the
// module hands over only 18 format bytes, so the coefficients in a file never arrive).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/platform.h"

namespace orvex::platform {

// The seven predictor pairs every MS-ADPCM encoder writes, scaled by 256.
inline constexpr std::array<std::array<int32_t, 2>, 7> ms_adpcm_coefficients = {{
    {256, 0},
    {512, -256},
    {0, 0},
    {192, 64},
    {240, 0},
    {460, -208},
    {392, -232},
}};
// How the step size adapts to each 4-bit code, scaled by 256.
inline constexpr std::array<int32_t, 16> ms_adpcm_adaptation = {
    230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230,
};
inline constexpr int32_t ms_adpcm_minimum_step = 16;
inline constexpr uint32_t ms_adpcm_header_bytes_per_channel = 7;

// The sample rates a buffer may have, as the Windows device allows.
inline constexpr uint32_t minimum_sample_rate_hz = 100;
inline constexpr uint32_t maximum_sample_rate_hz = 200000;

enum class FormatAcceptance {
    pcm_only,          // as the Windows device
    pcm_and_ms_adpcm,  // an output that decodes MS-ADPCM itself
    any,               // any coherent format; MS-ADPCM and PCM still decoded
};

[[nodiscard]] bool is_playable_pcm(const PLATFORM_WAVE_FORMAT& format);
[[nodiscard]] bool is_decodable_ms_adpcm(const PLATFORM_WAVE_FORMAT& format);
[[nodiscard]] bool accepts(FormatAcceptance acceptance, const PLATFORM_WAVE_FORMAT& format);

// Sample frames one full block holds, from its size alone (no extension to ask).
[[nodiscard]] uint32_t ms_adpcm_frames_per_block(uint32_t block_align, uint32_t channels);

// Interleaved 16-bit samples of every block, the last one possibly short (a tail shorter
// than a block header is dropped). Nullopt when a block names a predictor outside the
// standard set or the layout is impossible.
[[nodiscard]] std::optional<std::vector<int16_t>> decode_ms_adpcm(std::span<const uint8_t> data,
                                                                  uint32_t channels,
                                                                  uint32_t block_align);

// Sound ready for an output: interleaved little-endian samples of 8 (unsigned) or 16 bits.
struct PcmSound {
    uint16_t channels = 0;
    uint16_t bits_per_sample = 0;
    uint32_t sample_rate_hz = 0;
    std::vector<uint8_t> bytes;
};

// The buffer's bytes as PCM: copied for PCM, decoded for MS-ADPCM. Nullopt for another
// format or data that does not decode.
[[nodiscard]] std::optional<PcmSound> to_pcm(const PLATFORM_WAVE_FORMAT& format,
                                             std::span<const uint8_t> data);

// The PCM byte that a play position in the buffer's own bytes comes to.
[[nodiscard]] uint64_t pcm_offset_of(const PLATFORM_WAVE_FORMAT& format, uint64_t buffer_offset);

}  // namespace orvex::platform
