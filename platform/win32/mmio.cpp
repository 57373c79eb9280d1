// The multimedia file functions over a RIFF file in memory. The file remembers its size so
// that reads and chunks that would pass its end fail as platform.h says, where the system
// would read short or enter a chunk that is not all there.
#include <windows.h>

#include <mmsystem.h>

#include "platform/platform.h"

struct PLATFORM_MMIO {
    HMMIO handle;
    uint32_t size;
};

namespace {

static_assert(sizeof(PLATFORM_CHUNK_INFO) == sizeof(MMCKINFO), "passed to the system as is");
static_assert(offsetof(PLATFORM_CHUNK_INFO, id) == offsetof(MMCKINFO, ckid));
static_assert(offsetof(PLATFORM_CHUNK_INFO, size) == offsetof(MMCKINFO, cksize));
static_assert(offsetof(PLATFORM_CHUNK_INFO, form_type) == offsetof(MMCKINFO, fccType));
static_assert(offsetof(PLATFORM_CHUNK_INFO, data_offset) == offsetof(MMCKINFO, dwDataOffset));
static_assert(offsetof(PLATFORM_CHUNK_INFO, flags) == offsetof(MMCKINFO, dwFlags));
static_assert(PLATFORM_MMIO_FIND_CHUNK == MMIO_FINDCHUNK &&
              PLATFORM_MMIO_FIND_RIFF == MMIO_FINDRIFF && PLATFORM_MMIO_FIND_LIST == MMIO_FINDLIST);

constexpr uint32_t find_flags = MMIO_FINDCHUNK | MMIO_FINDRIFF | MMIO_FINDLIST;

MMCKINFO* system_chunk(PLATFORM_CHUNK_INFO* chunk) { return reinterpret_cast<MMCKINFO*>(chunk); }
const MMCKINFO* system_chunk(const PLATFORM_CHUNK_INFO* chunk) {
    return reinterpret_cast<const MMCKINFO*>(chunk);
}

int32_t result_of(MMRESULT result) {
    switch (result) {
        case MMSYSERR_NOERROR: return PLATFORM_MMIO_OK;
        case MMIOERR_CHUNKNOTFOUND: return PLATFORM_MMIO_ERROR_CHUNK_NOT_FOUND;
        case MMIOERR_CANNOTREAD: return PLATFORM_MMIO_ERROR_CANNOT_READ;
        case MMIOERR_CANNOTSEEK: return PLATFORM_MMIO_ERROR_CANNOT_SEEK;
        default: return PLATFORM_MMIO_ERROR_INVALID;
    }
}

// The file's own record, from the process heap: no C++ allocation (and no exception) in
// code the module calls.
PLATFORM_MMIO* new_file(uint32_t size) {
    auto* file = static_cast<PLATFORM_MMIO*>(HeapAlloc(GetProcessHeap(), 0, sizeof(PLATFORM_MMIO)));
    if (file != nullptr) *file = PLATFORM_MMIO{nullptr, size};
    return file;
}

void delete_file(PLATFORM_MMIO* file) { HeapFree(GetProcessHeap(), 0, file); }

// The current position, or -1.
int64_t position_of(const PLATFORM_MMIO& file) { return mmioSeek(file.handle, 0, SEEK_CUR); }

}  // namespace

extern "C" PLATFORM_MMIO* platform_mmio_open_memory(const void* bytes, uint32_t size) {
    if (bytes == nullptr || size == 0 || size > static_cast<uint32_t>(LONG_MAX)) return nullptr;
    PLATFORM_MMIO* file = new_file(size);
    if (file == nullptr) return nullptr;
    // A memory file over the caller's bytes, opened for reading and writing with a buffer of
    // its own. Nothing is ever written, so the bytes (read-only resource memory) stay as
    // they are.
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = static_cast<HPSTR>(const_cast<void*>(bytes));
    info.cchBuffer = static_cast<LONG>(size);
    file->handle = mmioOpenA(nullptr, &info, MMIO_READWRITE | MMIO_ALLOCBUF);
    if (file->handle == nullptr) {
        delete_file(file);
        return nullptr;
    }
    return file;  // platform_mmio_close gives it back
}

extern "C" int32_t platform_mmio_descend(PLATFORM_MMIO* file, PLATFORM_CHUNK_INFO* chunk,
                                         const PLATFORM_CHUNK_INFO* parent, uint32_t flags) {
    if (file == nullptr || chunk == nullptr || (flags & ~find_flags) != 0) {
        return PLATFORM_MMIO_ERROR_INVALID;
    }
    const int32_t result =
        result_of(mmioDescend(file->handle, system_chunk(chunk), system_chunk(parent), flags));
    if (result != PLATFORM_MMIO_OK) return result;
    // The system enters a chunk whose header claims more than the file holds; we do not.
    if (uint64_t{chunk->data_offset} + chunk->size > file->size) {
        return PLATFORM_MMIO_ERROR_CHUNK_NOT_FOUND;
    }
    return PLATFORM_MMIO_OK;
}

extern "C" int32_t platform_mmio_ascend(PLATFORM_MMIO* file, const PLATFORM_CHUNK_INFO* chunk) {
    if (file == nullptr || chunk == nullptr) return PLATFORM_MMIO_ERROR_INVALID;
    // The system writes the size back into a chunk it created; ours are only read.
    MMCKINFO copy = *system_chunk(chunk);
    copy.dwFlags = 0;
    return result_of(mmioAscend(file->handle, &copy, 0));
}

extern "C" int32_t platform_mmio_read(PLATFORM_MMIO* file, void* buffer, int32_t size) {
    if (file == nullptr || size < 0 || (buffer == nullptr && size != 0)) return -1;
    const int64_t at = position_of(*file);
    if (at < 0 || at > file->size || size > int64_t{file->size} - at) return -1;
    if (size == 0) return 0;
    const LONG read = mmioRead(file->handle, static_cast<HPSTR>(buffer), size);
    return read == size ? size : -1;
}

extern "C" int32_t platform_mmio_close(PLATFORM_MMIO* file) {
    if (file == nullptr) return PLATFORM_MMIO_ERROR_INVALID;
    const MMRESULT closed = mmioClose(file->handle, 0);
    delete_file(file);
    return closed == MMSYSERR_NOERROR ? PLATFORM_MMIO_OK : PLATFORM_MMIO_ERROR_INVALID;
}
