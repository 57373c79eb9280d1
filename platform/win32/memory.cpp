// Memory the module's sound routines hold sound data in: a movable global block, locked
// for as long as it is held.
#include <windows.h>

#include "platform/platform.h"

extern "C" void* platform_memory_alloc(size_t bytes) {
    if (bytes == 0) return nullptr;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (handle == nullptr) return nullptr;
    void* block = GlobalLock(handle);
    if (block == nullptr) GlobalFree(handle);
    return block;
}

extern "C" void platform_memory_free(void* block) {
    if (block == nullptr) return;
    HGLOBAL handle = GlobalHandle(block);
    if (handle == nullptr) return;
    GlobalUnlock(handle);
    GlobalFree(handle);
}
