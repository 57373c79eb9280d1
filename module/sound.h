// The sound routines every gauge with a click uses, and the switch that silences them all.
#ifndef ORVEX_MODULE_SOUND_H
#define ORVEX_MODULE_SOUND_H

#include <stdint.h>

#include "platform/platform.h"

// The module's WAVE resources.
enum SOUND_WAVE_ID : uint32_t {
    WAVE_SWITCH_CLICK = 10,    // switches and push-buttons
    WAVE_PARKING_BRAKE = 20,   // the parking-brake handle
    WAVE_RADIO_SELECTOR = 30,  // radio switches and selectors
};

// 1 while sound works; the first failed sound operation sets it to 0 for as long as the
// module stays loaded.
extern int32_t g_sound_enabled;

// Each gauge passes the addresses of its own device and buffer slots (null = none).

// Opens a device on the default output for window. 1 on success, 0 on failure.
int32_t sound_open_device(void* window, PLATFORM_SOUND_DEVICE** device_slot);
// Loads WAVE resource resource_id of module_instance into a new buffer on the device.
// The number of sample bytes loaded, or 0 on failure. window is not used.
uint32_t sound_load_wave_resource(void* window, PLATFORM_SOUND_DEVICE** device_slot,
                                  PLATFORM_SOUND_BUFFER** buffer_slot, uint32_t resource_id,
                                  void* module_instance);
// Starts the buffer playing (flags 0: once). 1 if playing started, 0 otherwise.
int32_t sound_play(PLATFORM_SOUND_BUFFER** buffer_slot, uint32_t play_flags);
// Release the slot's object, if any, and empty the slot.
void sound_release_buffer(PLATFORM_SOUND_BUFFER** buffer_slot);
void sound_release_device(PLATFORM_SOUND_DEVICE** device_slot);

// Where a gauge with one click sound keeps what its gauge callback prepares: the module
// instance and host window of service 2, and its device and buffer slots.
struct SOUND_SLOTS {
    void** resource_module;
    void** host_window;
    PLATFORM_SOUND_DEVICE** sound_device;
    PLATFORM_SOUND_BUFFER** sound_buffer;
};

// The sound part of such a gauge's callback. Service 2 keeps the extra data (the module
// instance) and the host window, opens a device and loads WAVE resource wave_id; service 12
// releases the buffer, then the device; other services do nothing. Results are not used: a
// failure silences the module through g_sound_enabled.
void sound_gauge_service(const SOUND_SLOTS& slots, int32_t service_id, uintptr_t extra_data,
                         uint32_t wave_id);

#endif
