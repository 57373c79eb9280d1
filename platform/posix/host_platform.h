/* The host's side of the Linux platform layer's sound device: which output devices go to,
 * which gauge is calling, and the plays the recorded outputs logged. The module never
 * includes this header. */
#ifndef ORVEX_HOST_PLATFORM_H
#define ORVEX_HOST_PLATFORM_H

#include <stddef.h>
#include <stdint.h>

#include "platform/platform.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum PLATFORM_SOUND_OUTPUT {
    /* Logs every started play; accepts PCM only, as the Windows device does. */
    PLATFORM_SOUND_OUTPUT_RECORDED_PCM = 0,
    /* Logs every started play; accepts any coherent format (the default). */
    PLATFORM_SOUND_OUTPUT_RECORDED_ANY = 1,
    /* No device can be created. */
    PLATFORM_SOUND_OUTPUT_NONE = 2,
    /* The machine's default audio output through OpenAL; PCM and MS-ADPCM. Creating a device
     * fails when that output is missing or busy. */
    PLATFORM_SOUND_OUTPUT_SPEAKERS = 3
} PLATFORM_SOUND_OUTPUT;

/* Devices created from now on use this output; devices already made keep theirs. */
PLATFORM_API void platform_sound_select_output(PLATFORM_SOUND_OUTPUT output);
PLATFORM_API PLATFORM_SOUND_OUTPUT platform_sound_selected_output(void);

/* Whether recorded outputs made from now on also play what they log through the speakers
 * (when the machine has them), so that a bench run can be heard. Off by default. */
PLATFORM_API void platform_sound_hear_recorded(int heard);

/* The gauge whose callback the host is about to call (null or "" for none), so that a play
 * it starts is put down to it. The name is not copied: it is read when a sound plays, so it
 * must stay as it is until the next call. */
PLATFORM_API void platform_sound_set_calling_gauge(const char* gauge_name);

/* One play a recorded output started. resource_id is the resource the buffer was loaded
 * from: the one the creating thread found last before it created the buffer (0 if none). */
#define PLATFORM_GAUGE_NAME_BYTES 64
typedef struct PLATFORM_RECORDED_PLAY {
    char gauge[PLATFORM_GAUGE_NAME_BYTES]; /* terminated; a longer name is cut */
    uint32_t resource_id;
} PLATFORM_RECORDED_PLAY;

/* Plays logged and not yet taken. The log keeps the latest PLATFORM_RECORDED_PLAYS_KEPT. */
#define PLATFORM_RECORDED_PLAYS_KEPT 4096
PLATFORM_API size_t platform_sound_recorded_play_count(void);
/* Moves up to capacity of the oldest logged plays into plays, oldest first, and returns
 * how many it moved; they leave the log. */
PLATFORM_API size_t platform_sound_take_recorded_plays(PLATFORM_RECORDED_PLAY* plays,
                                                       size_t capacity);

/* Devices and buffers made and not yet released, for leak checks. */
typedef struct PLATFORM_SOUND_OBJECT_COUNTS {
    size_t devices;
    size_t buffers;
} PLATFORM_SOUND_OBJECT_COUNTS;
PLATFORM_API PLATFORM_SOUND_OBJECT_COUNTS platform_sound_object_counts(void);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif
