// The radio set pattern: sound services, switches, lamp, lighting and read-back.
#include "gauges/radios/radio_set.h"

#include <cmath>

#include "module/host_services.h"
#include "module/sound.h"
#include "module/whole_numbers.h"

// Gives radio panels their common behaviour: a click sound, on/off flags for switches, icon
// numbers and lighting derived from those flags, and frequency words read from the simulator. The
// sound service works on the handles and buffer in RADIO_SET_SOUND, and radio_set_switch later
// flips a flag and plays from that same buffer. A caller that needs a flag's old value must read
// it before that call.
void radio_set_sound_service(RADIO_SET_SOUND* set, int32_t service_id, uintptr_t extra_data,
                             uint32_t wave_id) {
    sound_gauge_service(
        {&set->resource_module, &set->host_window, &set->sound_device, &set->sound_buffer},
        service_id, extra_data, wave_id);
}

void radio_set_play(RADIO_SET_SOUND* set) { sound_play(&set->sound_buffer, 0); }

void radio_set_send(int32_t power, uint32_t event_id) {
    if (power != 0) trigger_key_event(event_id, 0);
}

void radio_set_toggle(int32_t* flag) { *flag = *flag == 0 ? 1 : 0; }

void radio_set_switch(int32_t* flag, RADIO_SET_SOUND* set) {
    radio_set_toggle(flag);
    radio_set_play(set);
}

double radio_set_switch_icon(int32_t flag) { return flag != 0 ? 1.0 : 0.0; }

double radio_set_lamp_icon(int32_t power) { return power != 0 ? 0.0 : -1.0; }

void radio_set_light(ELEMENT_HEADER* element, int32_t power) {
    if (power != 0) {
        element->image_flags |= IMAGE_USE_LUMINOUS;
    } else {
        element->image_flags &= ~IMAGE_USE_LUMINOUS;
    }
    // Cleared in both branches, so the element is drawn again and a change of glow shows even if
    // the picture has not moved.
    element->image_flags &= ~IMAGE_ON_SCREEN;
}

size_t radio_set_text_room(const ELEMENT_STRING_REC* readout) {
    if (readout == nullptr || readout->string == nullptr) return 0;
    return static_cast<size_t>(readout->max_chars) + 1;
}

void radio_set_show(ELEMENT_HEADER* element, bool shown) {
    if (shown) {
        element->image_flags &= ~IMAGE_HIDDEN;
    } else {
        element->image_flags |= IMAGE_HIDDEN;
    }
}

const char* radio_set_on_off(int32_t flag) { return flag != 0 ? "on" : "off"; }

// Frequencies and codes are small non-negative words; anything else reads as 0.
uint32_t radio_set_read(int32_t variable) {
    return truncate_to_unsigned(read_module_var(variable));
}

double read_radio_hundredths(int32_t variable) {
    const uint32_t v = radio_set_read(variable);
    // The thousands part above the low byte never changes it; only the low byte counts.
    double w = static_cast<double>(v);
    if (v >= 0x1000) w -= 4096.0;
    // The remainder by 256 is the low byte. 0x1095 is 4245, and less 4096 it is 149, already below
    // 256. Then 149 holds nine sixteens with 5 left over, so the result is 95.
    const double b = w - 256.0 * std::floor(w / 256.0);
    if (b < 16.0) return b;
    const double tens = std::floor(b / 16.0);
    return 10.0 * tens + (b - 16.0 * tens);
}
