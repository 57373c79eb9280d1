// Gunsight: the sight head with its reticle, switched on and off by a click in its centre.
#include "module/catalogue.h"
#include "module/declare.h"
#include "module/sim_numbers.h"
#include "module/sound.h"

void GAUGE_CALLBACK gunsight_gauge_cb(GAUGEHDR* gauge, int32_t service_id, uintptr_t extra_data);
double GAUGE_CALLBACK gunsight_reticle_cb(ELEMENT_ICON_REC* icon);
int32_t GAUGE_CALLBACK gunsight_switch_mouse(CLICK_RECORD* click, uint32_t mouse_flags);

namespace {
extern ELEMENT_HEADER* gunsight_list_0[];
extern MOUSERECT gunsight_mouse[];
}  // namespace

// ---- Gunsight ----------------------------------------------------------------------

GAUGEHDR Gunsight = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Gunsight",
    .elements_list = gunsight_list_0,
    .size_x_mm = 30,
    .size_y_mm = 0,
    .mouse_rect = gunsight_mouse,
    .gauge_callback = gunsight_gauge_cb,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

extern ELEMENT_HEADER* gunsight_list_1[];

ELEMENT_STATIC_IMAGE_REC gunsight_head = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 290,
               .position = {0, 0},
               .gauge = &Gunsight,
               .children = gunsight_list_1,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* gunsight_list_0[] = {&gunsight_head.header, nullptr};

// Icon 1 (bitmap 291) is the lit reticle; icon 0 is never chosen.
ELEMENT_ICON_REC gunsight_reticle = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 290,
               .position = {0, 0},
               .gauge = &Gunsight,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::none},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 2,
    .callback = gunsight_reticle_cb,
};
ELEMENT_HEADER* gunsight_list_1[] = {&gunsight_reticle.header, nullptr};

MOUSERECT gunsight_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_TEXT("Gunsight", 0, nullptr),
    MOUSE_CHILD_CALLBACK(69, 197, 320, 320, CURSOR_HAND, MOUSE_LEFT_SINGLE, gunsight_switch_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// ---- state ---------------------------------------------------------------------------

// Kept for the life of the module, shared by every placed copy; connecting does not reset it.
int32_t gunsight_on = 0;
PLATFORM_SOUND_DEVICE* gunsight_sound_device = nullptr;
PLATFORM_SOUND_BUFFER* gunsight_click_sound = nullptr;
// What service 2 was given and found, as the sound routines take them.
void* gunsight_module_instance = nullptr;
void* gunsight_host_window = nullptr;
const SOUND_SLOTS gunsight_sound_slots = {&gunsight_module_instance, &gunsight_host_window,
                                          &gunsight_sound_device, &gunsight_click_sound};

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

// A sound failure only leaves the click silent.
void GAUGE_CALLBACK gunsight_gauge_cb(GAUGEHDR*, int32_t service_id, uintptr_t extra_data) {
    sound_gauge_service(gunsight_sound_slots, service_id, extra_data, WAVE_SWITCH_CLICK);
}

double GAUGE_CALLBACK gunsight_reticle_cb(ELEMENT_ICON_REC*) {
    return gunsight_on != 0 ? 1.0 : -1.0;
}

int32_t GAUGE_CALLBACK gunsight_switch_mouse(CLICK_RECORD*, uint32_t) {
    gunsight_on = gunsight_on == 0 ? 1 : 0;
    sound_play(&gunsight_click_sound, 0);
    return 0;
}
