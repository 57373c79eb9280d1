/* The resource directory a Linux gauge module exports as ResourceDirectory: its embedded
 * bitmaps, sounds and version block, which the Windows build carries as real resources.
 * The host reads bitmaps from it; the platform layer finds the module's sounds in it.
 * Plain C: any module written to the same records can export one. */
#ifndef ORVEX_PLATFORM_POSIX_RESOURCE_DIRECTORY_H
#define ORVEX_PLATFORM_POSIX_RESOURCE_DIRECTORY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Types: 2 = bitmap, 16 = version block, or a name such as "WAVE". */
typedef struct MODULE_RESOURCE {
    uint32_t type_id; /* numeric type, or 0 when type_name is set */
    const char* type_name;
    uint32_t id;
    uint32_t language;
    const unsigned char* bytes;
    uint32_t size;
} MODULE_RESOURCE;

typedef struct MODULE_RESOURCE_DIRECTORY {
    uint32_t count;
    const MODULE_RESOURCE* entries;
} MODULE_RESOURCE_DIRECTORY;

#define RESOURCE_TYPE_BITMAP 2u
#define RESOURCE_TYPE_VERSION 16u
#define RESOURCE_LANGUAGE_FRENCH 1036u

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif
