// The radio set pattern every radio panel follows (COM, NAV1, NAV2, ADF, IFF): the
// sound fields of its state record, its gauge-callback services, power flag, switch,
// lamp, lighting, read-back and on/off tooltips.
#ifndef ORVEX_GAUGES_RADIOS_RADIO_SET_H
#define ORVEX_GAUGES_RADIOS_RADIO_SET_H

#include <stddef.h>
#include <stdint.h>

#include "module/gauge_records.h"
#include "platform/platform.h"

// The four sound fields of a set's state record. A set's record extends this one, so
// radio_com_state.sound_buffer and radio_nav1_state.sound_buffer name the same field.
struct RADIO_SET_SOUND {
    void* resource_module;  // the module instance, from service 2
    void* host_window;      // find_host_window()
    PLATFORM_SOUND_DEVICE* sound_device;
    PLATFORM_SOUND_BUFFER* sound_buffer;
};

// The pattern's part of a set's gauge callback: service 2 prepares WAVE resource wave_id
// (after the set's own start-up steps, which the caller runs first), 12 releases it.
// Every other service is the set's own business.
void radio_set_sound_service(RADIO_SET_SOUND* set, int32_t service_id, uintptr_t extra_data,
                             uint32_t wave_id);
// Plays the set's click once.
void radio_set_play(RADIO_SET_SOUND* set);

// Power gating: a control's key event goes out only while its set is switched on.
void radio_set_send(int32_t power, uint32_t event_id);

// A toggle: 1 when the flag was 0, else 0.
void radio_set_toggle(int32_t* flag);
// A switch of the set worked: its flag toggled, then the set's click played once (after
// whatever the set does first).
void radio_set_switch(int32_t* flag, RADIO_SET_SOUND* set);

// A two-position switch icon: 1 (on position) while the flag is set, else 0.
double radio_set_switch_icon(int32_t flag);
// The power lamp: icon 0 while powered, -1 (nothing drawn) when not.
double radio_set_lamp_icon(int32_t power);
// Drums and displays glow while the set has power: set or clear the luminous flag and
// clear the host's drawn mark so that it redraws.
void radio_set_light(ELEMENT_HEADER* element, int32_t power);
// The room in a readout's buffer: the element's maximum characters and the terminator
// (0 without a buffer). Texts written with bounded_format into that room are cut there.
size_t radio_set_text_room(const ELEMENT_STRING_REC* readout);
// Shows or hides a display (the host's hidden flag).
void radio_set_show(ELEMENT_HEADER* element, bool shown);

// "on" or "off" for a flag.
const char* radio_set_on_off(int32_t flag);

// The set's module variable as the simulator holds it now, as an unsigned whole number.
uint32_t radio_set_read(int32_t variable);
// Hundredths of a megahertz from a frequency in binary-coded decimal: the low byte read
// as two decimal digits (0x95 gives 95).
double read_radio_hundredths(int32_t variable);

#endif
