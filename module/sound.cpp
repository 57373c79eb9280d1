// The five sound routines, g_sound_enabled (one failure anywhere silences the module) and
// the sound part of a sound gauge's callback.
#include "module/sound.h"

#include <string.h>

#include "module/host_services.h"

int32_t g_sound_enabled = 1;

namespace {

constexpr uint32_t sound_buffer_flags =
    PLATFORM_SOUND_BUFFER_CONTROL_FREQUENCY | PLATFORM_SOUND_BUFFER_CONTROL_PAN |
    PLATFORM_SOUND_BUFFER_CONTROL_VOLUME | PLATFORM_SOUND_BUFFER_GLOBAL_FOCUS;
static_assert(sound_buffer_flags == 0x80E0u, "frequency, pan, volume, global focus");

// The format is read as its first 18 bytes, whatever the chunk's own size: a 16-byte
// "fmt " chunk lends the last two from what follows it.
constexpr int32_t wave_format_bytes = 18;
static_assert(sizeof(PLATFORM_WAVE_FORMAT) == wave_format_bytes, "18 format bytes");

bool read_wave_file(PLATFORM_MMIO* file, PLATFORM_WAVE_FORMAT* format, void** data,
                    uint32_t* data_bytes);
bool read_wave_resource(void* module_instance, uint32_t resource_id, PLATFORM_WAVE_FORMAT* format,
                        void** data, uint32_t* data_bytes);
bool fill_sound_buffer(PLATFORM_SOUND_BUFFER* buffer, const void* data, uint32_t data_bytes);

}  // namespace

int32_t sound_open_device(void* window, PLATFORM_SOUND_DEVICE** device_slot) {
    if (g_sound_enabled == 0) return 0;
    // Copies of a gauge share their slots: a device an earlier copy made is given back
    // rather than dropped when this one replaces it.
    sound_release_device(device_slot);
    PLATFORM_SOUND_DEVICE* device = nullptr;
    if (platform_sound_create_device(&device) != PLATFORM_SOUND_OK) {
        g_sound_enabled = 0;
        return 0;
    }
    if (platform_sound_set_cooperative_level(device, window, PLATFORM_SOUND_COOPERATIVE_NORMAL) !=
        PLATFORM_SOUND_OK) {
        platform_sound_device_release(device);
        g_sound_enabled = 0;
        return 0;
    }
    *device_slot = device;
    return 1;
}

uint32_t sound_load_wave_resource(void* window, PLATFORM_SOUND_DEVICE** device_slot,
                                  PLATFORM_SOUND_BUFFER** buffer_slot, uint32_t resource_id,
                                  void* module_instance) {
    static_cast<void>(window);
    if (g_sound_enabled == 0) return 0;
    sound_release_buffer(buffer_slot);  // as the device above: replaced, not dropped

    PLATFORM_WAVE_FORMAT format;
    void* data = nullptr;
    uint32_t data_bytes = 0;
    if (!read_wave_resource(module_instance, resource_id, &format, &data, &data_bytes)) {
        g_sound_enabled = 0;
        return 0;
    }

    PLATFORM_SOUND_BUFFER_DESCRIPTION description;
    memset(&description, 0, sizeof description);
    description.size = PLATFORM_SOUND_BUFFER_DESCRIPTION_SIZE;
    description.flags = sound_buffer_flags;
    description.buffer_bytes = data_bytes;
    description.format = &format;  // the 18 bytes as read; extra format bytes never follow
    PLATFORM_SOUND_BUFFER* buffer = nullptr;
    if (platform_sound_create_buffer(*device_slot, &description, &buffer) != PLATFORM_SOUND_OK) {
        platform_memory_free(data);
        g_sound_enabled = 0;
        return 0;
    }
    const bool filled = fill_sound_buffer(buffer, data, data_bytes);
    // The buffer holds its own copy now.
    platform_memory_free(data);
    if (!filled) {
        platform_sound_buffer_release(buffer);
        g_sound_enabled = 0;
        return 0;
    }
    *buffer_slot = buffer;
    return data_bytes;
}

int32_t sound_play(PLATFORM_SOUND_BUFFER** buffer_slot, uint32_t play_flags) {
    if (g_sound_enabled == 0 || *buffer_slot == nullptr) return 0;
    if (platform_sound_buffer_play(*buffer_slot, 0, play_flags) != PLATFORM_SOUND_OK) {
        platform_sound_buffer_release(*buffer_slot);
        *buffer_slot = nullptr;
        g_sound_enabled = 0;
        return 0;
    }
    return 1;
}

// Released whatever g_sound_enabled says: a silenced module still gives back what it made.
void sound_release_buffer(PLATFORM_SOUND_BUFFER** buffer_slot) {
    if (*buffer_slot == nullptr) return;
    platform_sound_buffer_release(*buffer_slot);
    *buffer_slot = nullptr;
}

void sound_release_device(PLATFORM_SOUND_DEVICE** device_slot) {
    if (*device_slot == nullptr) return;
    platform_sound_device_release(*device_slot);
    *device_slot = nullptr;
}

void sound_gauge_service(const SOUND_SLOTS& slots, int32_t service_id, uintptr_t extra_data,
                         uint32_t wave_id) {
    if (service_id == PANEL_SERVICE_PRE_INSTALL) {
        *slots.resource_module = reinterpret_cast<void*>(extra_data);
        *slots.host_window = find_host_window();
        // Loading runs even when opening failed; it then returns at once.
        sound_open_device(*slots.host_window, slots.sound_device);
        sound_load_wave_resource(*slots.host_window, slots.sound_device, slots.sound_buffer,
                                 wave_id, *slots.resource_module);
    } else if (service_id == PANEL_SERVICE_PRE_KILL) {
        sound_release_buffer(slots.sound_buffer);
        sound_release_device(slots.sound_device);
    }
}

namespace {

// Finds the RIFF form "WAVE", reads the format from "fmt " and the whole "data" chunk into
// memory the caller frees. The file is left open.
bool read_wave_file(PLATFORM_MMIO* file, PLATFORM_WAVE_FORMAT* format, void** data,
                    uint32_t* data_bytes) {
    PLATFORM_CHUNK_INFO riff;
    memset(&riff, 0, sizeof riff);
    riff.form_type = PLATFORM_FOURCC('W', 'A', 'V', 'E');
    if (platform_mmio_descend(file, &riff, nullptr, PLATFORM_MMIO_FIND_RIFF) != PLATFORM_MMIO_OK) {
        return false;
    }
    PLATFORM_CHUNK_INFO chunk;
    memset(&chunk, 0, sizeof chunk);
    chunk.id = PLATFORM_FOURCC('f', 'm', 't', ' ');
    if (platform_mmio_descend(file, &chunk, &riff, PLATFORM_MMIO_FIND_CHUNK) != PLATFORM_MMIO_OK) {
        return false;
    }
    if (platform_mmio_read(file, format, wave_format_bytes) != wave_format_bytes) return false;
    if (platform_mmio_ascend(file, &chunk) != PLATFORM_MMIO_OK) return false;

    memset(&chunk, 0, sizeof chunk);
    chunk.id = PLATFORM_FOURCC('d', 'a', 't', 'a');
    if (platform_mmio_descend(file, &chunk, &riff, PLATFORM_MMIO_FIND_CHUNK) != PLATFORM_MMIO_OK) {
        return false;
    }
    if (chunk.size > static_cast<uint32_t>(INT32_MAX)) return false;  // more than one read takes
    *data = platform_memory_alloc(chunk.size);
    if (*data == nullptr) return false;
    if (platform_mmio_read(file, *data, static_cast<int32_t>(chunk.size)) !=
        static_cast<int32_t>(chunk.size)) {
        platform_memory_free(*data);
        *data = nullptr;
        return false;
    }
    *data_bytes = chunk.size;
    return true;
}

// The resource's bytes parsed as a WAVE file; the resource is released either way.
bool read_wave_resource(void* module_instance, uint32_t resource_id, PLATFORM_WAVE_FORMAT* format,
                        void** data, uint32_t* data_bytes) {
    const PLATFORM_FOUND_RESOURCE* found =
        platform_find_resource(module_instance, "WAVE", resource_id);
    if (found == nullptr) return false;
    const PLATFORM_LOADED_RESOURCE* loaded = platform_load_resource(module_instance, found);
    if (loaded == nullptr) return false;
    const void* bytes = platform_lock_resource(loaded);
    const uint32_t size = platform_resource_size(module_instance, found);
    PLATFORM_MMIO* file = bytes != nullptr ? platform_mmio_open_memory(bytes, size) : nullptr;
    bool read = false;
    if (file != nullptr) {
        read = read_wave_file(file, format, data, data_bytes);
        platform_mmio_close(file);
    }
    platform_free_resource(loaded);
    return read;
}

// Copies the data in through a lock from offset 0 and sets the play position to 0.
bool fill_sound_buffer(PLATFORM_SOUND_BUFFER* buffer, const void* data, uint32_t data_bytes) {
    void* region_1 = nullptr;
    void* region_2 = nullptr;
    uint32_t region_1_bytes = 0;
    uint32_t region_2_bytes = 0;
    if (platform_sound_buffer_lock(buffer, 0, data_bytes, &region_1, &region_1_bytes, &region_2,
                                   &region_2_bytes, 0) != PLATFORM_SOUND_OK) {
        return false;
    }
    // Each copy stays inside the region the device gave.
    const uint32_t first = region_1_bytes < data_bytes ? region_1_bytes : data_bytes;
    memcpy(region_1, data, first);
    if (region_2 != nullptr && data_bytes > first) {
        const uint32_t rest = data_bytes - first;
        memcpy(region_2, static_cast<const uint8_t*>(data) + first,
               region_2_bytes < rest ? region_2_bytes : rest);
    }
    if (platform_sound_buffer_unlock(buffer, region_1, region_1_bytes, region_2, region_2_bytes) !=
        PLATFORM_SOUND_OK) {
        return false;
    }
    return platform_sound_buffer_set_position(buffer, 0) == PLATFORM_SOUND_OK;
}

}  // namespace
