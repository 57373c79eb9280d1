// The multimedia file functions of platform.h over a RIFF file in memory.
#include <memory>
#include <new>

#include "platform/platform.h"
#include "platform/posix/riff_reader.h"

// Holds only the reader and its position. The reader views the sound bytes through a span, so the
// caller must keep them in place until platform_mmio_close.
struct PLATFORM_MMIO {
    orvex::platform::MemoryRiffFile file;
};

extern "C" PLATFORM_MMIO* platform_mmio_open_memory(const void* bytes, uint32_t size) {
    // Null with size 0 is let through and opens as an empty file, in which no descend finds room
    // for a chunk header.
    if (bytes == nullptr && size != 0) return nullptr;
    const std::span<const uint8_t> view(static_cast<const uint8_t*>(bytes), size);
    try {
        // Handed out as the opaque handle; platform_mmio_close takes ownership back.
        return std::make_unique<PLATFORM_MMIO>(PLATFORM_MMIO{orvex::platform::MemoryRiffFile(view)})
            .release();
    } catch (const std::bad_alloc&) {
        return nullptr;  // the caller sees a file that cannot be opened
    }
}

extern "C" int32_t platform_mmio_descend(PLATFORM_MMIO* file, PLATFORM_CHUNK_INFO* chunk,
                                         const PLATFORM_CHUNK_INFO* parent, uint32_t flags) {
    if (file == nullptr || chunk == nullptr) return PLATFORM_MMIO_ERROR_INVALID;
    return file->file.descend(*chunk, parent, flags);
}

extern "C" int32_t platform_mmio_ascend(PLATFORM_MMIO* file, const PLATFORM_CHUNK_INFO* chunk) {
    if (file == nullptr || chunk == nullptr) return PLATFORM_MMIO_ERROR_INVALID;
    return file->file.ascend(*chunk);
}

extern "C" int32_t platform_mmio_read(PLATFORM_MMIO* file, void* buffer, int32_t size) {
    // A negative size has to be refused before the cast to size_t, which would turn -1 into a huge
    // length. Reads are all or nothing: asking for 10 bytes with 6 left gives -1 and leaves the
    // position where it was.
    if (file == nullptr || size < 0 || (buffer == nullptr && size != 0)) return -1;
    return file->file.read(
        std::span<uint8_t>(static_cast<uint8_t*>(buffer), static_cast<size_t>(size)));
}

extern "C" int32_t platform_mmio_close(PLATFORM_MMIO* file) {
    if (file == nullptr) return PLATFORM_MMIO_ERROR_INVALID;
    std::unique_ptr<PLATFORM_MMIO> owned(file);
    return PLATFORM_MMIO_OK;
}
