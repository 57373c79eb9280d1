// Chunk search, entry, exit and sequential reads over a RIFF file in memory. Every offset
// is checked against the file's size in 64 bits before a byte is touched.
#include "platform/posix/riff_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace orvex::platform {

namespace {

constexpr uint32_t search_flags =
    PLATFORM_MMIO_FIND_CHUNK | PLATFORM_MMIO_FIND_RIFF | PLATFORM_MMIO_FIND_LIST;

bool is_container(uint32_t id) { return id == riff_chunk_id || id == list_chunk_id; }

}  // namespace

uint32_t MemoryRiffFile::word_at(uint64_t offset) const {
    // RIFF words are little-endian whatever the machine.
    const uint8_t* p = bytes_.data() + offset;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

int32_t MemoryRiffFile::descend(PLATFORM_CHUNK_INFO& chunk, const PLATFORM_CHUNK_INFO* parent,
                                uint32_t flags) {
    const uint32_t mode = flags & search_flags;
    if (!std::has_single_bit(mode) && mode != 0) return PLATFORM_MMIO_ERROR_INVALID;

    // A chunk is searched for, and must lie, inside its parent and inside the file.
    uint64_t limit = bytes_.size();
    if (parent != nullptr) {
        limit = std::min(limit, uint64_t{parent->data_offset} + parent->size);
    }
    const int32_t not_there =
        mode == 0 ? PLATFORM_MMIO_ERROR_CANNOT_READ : PLATFORM_MMIO_ERROR_CHUNK_NOT_FOUND;

    for (uint64_t at = position_;;) {
        if (at > limit || limit - at < chunk_header_bytes) return not_there;
        const uint32_t id = word_at(at);
        const uint32_t size = word_at(at + 4);
        const uint64_t data = at + chunk_header_bytes;
        const uint64_t end = data + size;
        const bool container = is_container(id);
        const bool has_form =
            container && size >= form_type_bytes && limit - data >= form_type_bytes;
        const uint32_t form = has_form ? word_at(data) : 0;

        bool wanted = false;
        switch (mode) {
            case 0: wanted = true; break;
            case PLATFORM_MMIO_FIND_CHUNK: wanted = id == chunk.id; break;
            case PLATFORM_MMIO_FIND_RIFF:
                wanted = id == riff_chunk_id && has_form && form == chunk.form_type;
                break;
            case PLATFORM_MMIO_FIND_LIST:
                wanted = id == list_chunk_id && has_form && form == chunk.form_type;
                break;
            default: break;
        }
        if (wanted) {
            // A chunk that claims more bytes than are there is not entered.
            if (end > limit || (container && !has_form)) return PLATFORM_MMIO_ERROR_CANNOT_READ;
            chunk.id = id;
            chunk.size = size;
            chunk.form_type = container ? form : 0;
            chunk.data_offset = static_cast<uint32_t>(data);  // data <= limit <= 2^32 - 1
            chunk.flags = 0;
            position_ = container ? data + form_type_bytes : data;
            return PLATFORM_MMIO_OK;
        }
        // Chunks are word-aligned: an odd size is followed by one pad byte.
        const uint64_t next = end + (size & 1u);
        if (next > limit) return not_there;
        at = next;
    }
}

int32_t MemoryRiffFile::ascend(const PLATFORM_CHUNK_INFO& chunk) {
    const uint64_t end = uint64_t{chunk.data_offset} + chunk.size;
    if (end > bytes_.size()) return PLATFORM_MMIO_ERROR_CANNOT_SEEK;
    // A pad byte missing at the very end of the file is forgiven.
    position_ = std::min<uint64_t>(end + (chunk.size & 1u), bytes_.size());
    return PLATFORM_MMIO_OK;
}

int32_t MemoryRiffFile::read(std::span<uint8_t> into) {
    const uint64_t wanted = into.size();
    if (wanted > INT32_MAX) return -1;
    if (position_ > bytes_.size() || bytes_.size() - position_ < wanted) return -1;
    if (wanted > 0) std::memcpy(into.data(), bytes_.data() + position_, wanted);
    position_ += wanted;
    return static_cast<int32_t>(wanted);
}

}  // namespace orvex::platform
