// Memory the module's sound routines hold sound data in.
#include <cstdlib>

#include "platform/platform.h"

extern "C" void* platform_memory_alloc(size_t bytes) {
    return bytes == 0 ? nullptr : std::malloc(bytes);
}

extern "C" void platform_memory_free(void* block) { std::free(block); }
