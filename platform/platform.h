/* The operating-system services the gauge module needs, named after what it needs.
 * platform/posix/ implements them on Linux; the Windows build puts the real APIs behind
 * the same names. */
#ifndef ORVEX_PLATFORM_H
#define ORVEX_PLATFORM_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define PLATFORM_API
#else
#define PLATFORM_API __attribute__((visibility("default")))
#endif

/* Full path of the running executable into buffer (always terminated when size > 0).
 * Returns the path's length, or 0 when it cannot be had or does not fit. */
PLATFORM_API size_t platform_executable_path(char* buffer, size_t size);

/* The top-level window registered under class_name, or null. */
PLATFORM_API void* platform_find_top_level_window(const char* class_name);

/* The host's side of the window registry: a window becomes findable by its class until
 * it is unregistered. Registering a class again replaces its window. */
PLATFORM_API void platform_register_top_level_window(const char* class_name, void* window);
PLATFORM_API void platform_unregister_top_level_window(const char* class_name);

/* ---- the module's own resources --------------------------------------------------------
 * module is the module's instance handle (on Linux the host's dlopen handle of it). A found
 * resource names the entry; loading gives the handle that is locked for the bytes and freed
 * when done. Type names compare without regard to case, as resource type names do. */
typedef struct PLATFORM_FOUND_RESOURCE PLATFORM_FOUND_RESOURCE;
typedef struct PLATFORM_LOADED_RESOURCE PLATFORM_LOADED_RESOURCE;

PLATFORM_API const PLATFORM_FOUND_RESOURCE* platform_find_resource(void* module,
                                                                   const char* type_name,
                                                                   uint32_t id);
PLATFORM_API const PLATFORM_LOADED_RESOURCE* platform_load_resource(
    void* module, const PLATFORM_FOUND_RESOURCE* resource);
PLATFORM_API const void* platform_lock_resource(const PLATFORM_LOADED_RESOURCE* loaded);
PLATFORM_API uint32_t platform_resource_size(void* module, const PLATFORM_FOUND_RESOURCE* resource);
PLATFORM_API void platform_free_resource(const PLATFORM_LOADED_RESOURCE* loaded);

/* Memory the sound routines hold sound data in. Null when it cannot be had (or for 0 bytes). */
PLATFORM_API void* platform_memory_alloc(size_t bytes);
PLATFORM_API void platform_memory_free(void* block);

/* ---- the multimedia file reader over memory ----------------------------------------------
 * A RIFF file held in memory, read sequentially from a current position. Chunk identifiers
 * are four characters, first character in the lowest byte. */
#define PLATFORM_FOURCC(a, b, c, d)                                                            \
    ((uint32_t)(uint8_t)(a) | ((uint32_t)(uint8_t)(b) << 8) | ((uint32_t)(uint8_t)(c) << 16) | \
     ((uint32_t)(uint8_t)(d) << 24))

/* Laid out as the classic chunk-information record, so the Windows build passes it on as is.
 * For "RIFF" and "LIST" chunks the data starts with the form type, which size counts. */
typedef struct PLATFORM_CHUNK_INFO {
    uint32_t id;
    uint32_t size;        /* bytes of data, without the 8-byte header and the pad byte */
    uint32_t form_type;   /* "RIFF" and "LIST" only */
    uint32_t data_offset; /* offset of the data from the start of the file */
    uint32_t flags;
} PLATFORM_CHUNK_INFO;

/* What platform_mmio_descend looks for: without a flag, the chunk at the current position. */
#define PLATFORM_MMIO_FIND_CHUNK 0x10u /* a chunk whose id is chunk->id */
#define PLATFORM_MMIO_FIND_RIFF 0x20u  /* a "RIFF" chunk whose form is chunk->form_type */
#define PLATFORM_MMIO_FIND_LIST 0x40u  /* a "LIST" chunk whose form is chunk->form_type */

/* Results: 0 is success. */
#define PLATFORM_MMIO_OK 0
#define PLATFORM_MMIO_ERROR_CHUNK_NOT_FOUND 1
#define PLATFORM_MMIO_ERROR_CANNOT_READ 2
#define PLATFORM_MMIO_ERROR_CANNOT_SEEK 3
#define PLATFORM_MMIO_ERROR_INVALID 4

typedef struct PLATFORM_MMIO PLATFORM_MMIO;

/* Opens size bytes at bytes as a file (read and write, with a buffer of its own on Windows;
 * read-only on Linux). The bytes must outlive the file. Null on failure. */
PLATFORM_API PLATFORM_MMIO* platform_mmio_open_memory(const void* bytes, uint32_t size);
/* Finds the chunk flags ask for, searching chunk after chunk from the current position up
 * to the end of parent (or of the file), and enters it: the position is then the start of
 * its data (after the form type for "RIFF" and "LIST"). Fails when no such chunk lies
 * wholly inside the file. */
PLATFORM_API int32_t platform_mmio_descend(PLATFORM_MMIO* file, PLATFORM_CHUNK_INFO* chunk,
                                           const PLATFORM_CHUNK_INFO* parent, uint32_t flags);
/* Leaves a chunk entered by descend: the position is then just past it and its pad byte. */
PLATFORM_API int32_t platform_mmio_ascend(PLATFORM_MMIO* file, const PLATFORM_CHUNK_INFO* chunk);
/* Reads size bytes from the current position, whatever chunk they belong to. Returns size,
 * or -1 (nothing read) when they would pass the end of the file. */
PLATFORM_API int32_t platform_mmio_read(PLATFORM_MMIO* file, void* buffer, int32_t size);
PLATFORM_API int32_t platform_mmio_close(PLATFORM_MMIO* file);

/* ---- the sound device ---------------------------------------------------------------------
 * Results: 0 is success, negative is failure. */
#define PLATFORM_SOUND_OK 0
#define PLATFORM_SOUND_ERROR_GENERIC (-1)
#define PLATFORM_SOUND_ERROR_INVALID_PARAM (-2)
#define PLATFORM_SOUND_ERROR_BAD_FORMAT (-3)
#define PLATFORM_SOUND_ERROR_NO_DRIVER (-4)
#define PLATFORM_SOUND_ERROR_OUT_OF_MEMORY (-5)

#define PLATFORM_SOUND_COOPERATIVE_NORMAL 1u
#define PLATFORM_SOUND_PLAY_LOOPING 1u

/* Wave format tags. */
#define PLATFORM_WAVE_FORMAT_PCM 1u
#define PLATFORM_WAVE_FORMAT_MS_ADPCM 2u

/* The 18 leading bytes of a "fmt " chunk, as they lie in the file. */
#pragma pack(push, 1)
typedef struct PLATFORM_WAVE_FORMAT {
    uint16_t format_tag;
    uint16_t channels;
    uint32_t samples_per_second;
    uint32_t average_bytes_per_second;
    uint16_t block_align;
    uint16_t bits_per_sample;
    uint16_t extra_size; /* bytes of format that follow these 18; not passed on */
} PLATFORM_WAVE_FORMAT;
#pragma pack(pop)

/* The 32-bit sound-buffer description; size says which revision the caller speaks. */
#define PLATFORM_SOUND_BUFFER_DESCRIPTION_SIZE 36u
#define PLATFORM_SOUND_BUFFER_CONTROL_FREQUENCY 0x20u
#define PLATFORM_SOUND_BUFFER_CONTROL_PAN 0x40u
#define PLATFORM_SOUND_BUFFER_CONTROL_VOLUME 0x80u
#define PLATFORM_SOUND_BUFFER_GLOBAL_FOCUS 0x8000u

typedef struct PLATFORM_SOUND_BUFFER_DESCRIPTION {
    uint32_t size; /* PLATFORM_SOUND_BUFFER_DESCRIPTION_SIZE */
    uint32_t flags;
    uint32_t buffer_bytes;
    uint32_t reserved;
    const PLATFORM_WAVE_FORMAT* format;
    uint8_t algorithm_3d[16];
} PLATFORM_SOUND_BUFFER_DESCRIPTION;

typedef struct PLATFORM_SOUND_DEVICE PLATFORM_SOUND_DEVICE;
typedef struct PLATFORM_SOUND_BUFFER PLATFORM_SOUND_BUFFER;

/* A device on the default output. Fails when the output cannot be had. */
PLATFORM_API int32_t platform_sound_create_device(PLATFORM_SOUND_DEVICE** device);
/* Fails for a null window, as the Windows device does. */
PLATFORM_API int32_t platform_sound_set_cooperative_level(PLATFORM_SOUND_DEVICE* device,
                                                          void* window, uint32_t level);
/* A buffer of description->buffer_bytes bytes (4 to 0x0FFFFFFF) in description->format;
 * fails for a format the device's output does not accept. */
PLATFORM_API int32_t platform_sound_create_buffer(
    PLATFORM_SOUND_DEVICE* device, const PLATFORM_SOUND_BUFFER_DESCRIPTION* description,
    PLATFORM_SOUND_BUFFER** buffer);
/* Gives bytes bytes from offset on, flags 0. The buffer is a ring: region 1 runs from offset
 * towards the end, region 2 (null when not needed) holds what wraps round to the start. */
PLATFORM_API int32_t platform_sound_buffer_lock(PLATFORM_SOUND_BUFFER* buffer, uint32_t offset,
                                                uint32_t bytes, void** region_1,
                                                uint32_t* region_1_bytes, void** region_2,
                                                uint32_t* region_2_bytes, uint32_t flags);
/* Hands written regions back to the device; an output that decodes does so here. */
PLATFORM_API int32_t platform_sound_buffer_unlock(PLATFORM_SOUND_BUFFER* buffer, void* region_1,
                                                  uint32_t region_1_bytes, void* region_2,
                                                  uint32_t region_2_bytes);
PLATFORM_API int32_t platform_sound_buffer_set_position(PLATFORM_SOUND_BUFFER* buffer,
                                                        uint32_t position);
/* Starts playing from the play position; a buffer already playing plays on. */
PLATFORM_API int32_t platform_sound_buffer_play(PLATFORM_SOUND_BUFFER* buffer, uint32_t priority,
                                                uint32_t flags);
/* Release a buffer and a device in either order: a buffer outlives its device's release. */
PLATFORM_API void platform_sound_buffer_release(PLATFORM_SOUND_BUFFER* buffer);
PLATFORM_API void platform_sound_device_release(PLATFORM_SOUND_DEVICE* device);

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(PLATFORM_CHUNK_INFO) == 20, "five words, as the file functions expect");
static_assert(sizeof(PLATFORM_WAVE_FORMAT) == 18, "the 18 format bytes, unpadded");
static_assert(sizeof(void*) != 4 || sizeof(PLATFORM_SOUND_BUFFER_DESCRIPTION) ==
                                        PLATFORM_SOUND_BUFFER_DESCRIPTION_SIZE,
              "the description is 36 bytes on 32-bit builds");

/* The x87 unit's precision held at double's 53 bits over a calculation, whatever the
 * calling process set, for the module's arithmetic and the host's model alike. The 32-bit
 * Windows build does its own arithmetic in SSE2, but the C library's pow, exp and log run
 * on the x87 unit, whose precision control belongs to the thread: a graphics library
 * commonly leaves it at 24 bits, which moves a result in its seventh digit. Elsewhere
 * (x86-64, where the library is SSE2 too) this does nothing. */
struct X87_DOUBLE_PRECISION {
#if defined(__i386__)
    // Precision control, bits 8 and 9 of the control word: 10 is 53 bits.
    static constexpr uint16_t precision_mask = 0x0300;
    static constexpr uint16_t double_precision = 0x0200;
    uint16_t saved;
    // The "memory" clobbers keep the library's calls between the two: they write errno
    // (the module is built with it), so they are never moved across.
    X87_DOUBLE_PRECISION() : saved(0) {
        __asm__ volatile("fnstcw %0" : "=m"(saved) : : "memory");
        const uint16_t wanted = static_cast<uint16_t>((saved & ~precision_mask) | double_precision);
        __asm__ volatile("fldcw %0" : : "m"(wanted) : "memory");
    }
    ~X87_DOUBLE_PRECISION() { __asm__ volatile("fldcw %0" : : "m"(saved) : "memory"); }
#else
    X87_DOUBLE_PRECISION() = default;
#endif
    X87_DOUBLE_PRECISION(const X87_DOUBLE_PRECISION&) = delete;
    X87_DOUBLE_PRECISION& operator=(const X87_DOUBLE_PRECISION&) = delete;
};
#endif

#endif
