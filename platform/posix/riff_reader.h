// A RIFF file over memory, read sequentially: the reader behind the platform's
// multimedia file functions, kept free of other state so the fuzzer can drive it alone.
#pragma once

#include <cstdint>
#include <span>

#include "platform/platform.h"

namespace orvex::platform {

inline constexpr uint32_t riff_chunk_id = PLATFORM_FOURCC('R', 'I', 'F', 'F');
inline constexpr uint32_t list_chunk_id = PLATFORM_FOURCC('L', 'I', 'S', 'T');
inline constexpr uint64_t chunk_header_bytes = 8;
inline constexpr uint64_t form_type_bytes = 4;

class MemoryRiffFile {
public:
    explicit MemoryRiffFile(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // The calls of the same names in platform.h, with their results.
    int32_t descend(PLATFORM_CHUNK_INFO& chunk, const PLATFORM_CHUNK_INFO* parent, uint32_t flags);
    int32_t ascend(const PLATFORM_CHUNK_INFO& chunk);
    int32_t read(std::span<uint8_t> into);

    [[nodiscard]] uint64_t position() const { return position_; }
    [[nodiscard]] uint64_t size() const { return bytes_.size(); }

private:
    [[nodiscard]] uint32_t word_at(uint64_t offset) const;

    std::span<const uint8_t> bytes_;
    uint64_t position_ = 0;  // 64 bits: offset plus size never wraps
};

}  // namespace orvex::platform
