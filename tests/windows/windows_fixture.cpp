// The Windows build's own fixture module, on the module's own host services and sound
// routines over the real Windows functions.
//
// Sound gauges that load malformed WAVE resources, for the robustness tests: a resource
// that is no RIFF file, a RIFF file of another form, a "data" chunk cut short, a "fmt "
// chunk cut short, a WAVE without "data"; and Click on the module's good click (WAVE 10).
// Each gauge's user data is its resource id. Service 2 reports what loading returned as
// key event 0x13000 + id (the bytes loaded, 0 on failure); a left click plays the sound
// and reports what playing returned as key event 0x14000 + id.
//
// Host_Window reports, at service 2, which simulator the executable's name makes the module
// take the host for (detect_host, 1 to 4) as key event 0x15000, and whether the module's
// window lookup found the host's main window of the class it asks for as 0x15001 (1 or 0).
#include <array>

#include "module/declare.h"
#include "module/gauge_records.h"
#include "module/host_services.h"
#include "module/module_export.h"
#include "module/sound.h"

namespace {

constexpr uint32_t loaded_event_base = 0x13000;
constexpr uint32_t played_event_base = 0x14000;
constexpr uint32_t detected_host_event = 0x15000;
constexpr uint32_t window_found_event = 0x15001;
constexpr int32_t face_bitmap = 100;

// The resources, as tests/windows/CMakeLists.txt compiles them.
enum WAVE_ID : uint32_t {
    WAVE_CLICK = 10,
    WAVE_NOT_RIFF = 40,
    WAVE_NOT_WAVE_FORM = 41,
    WAVE_DATA_CUT = 42,
    WAVE_FORMAT_CUT = 43,
    WAVE_NO_DATA = 44,
};

struct SOUND_GAUGE_SLOTS {
    uint32_t id;
    PLATFORM_SOUND_DEVICE* device;
    PLATFORM_SOUND_BUFFER* buffer;
};
std::array<SOUND_GAUGE_SLOTS, 6> slots = {{{WAVE_CLICK, nullptr, nullptr},
                                           {WAVE_NOT_RIFF, nullptr, nullptr},
                                           {WAVE_NOT_WAVE_FORM, nullptr, nullptr},
                                           {WAVE_DATA_CUT, nullptr, nullptr},
                                           {WAVE_FORMAT_CUT, nullptr, nullptr},
                                           {WAVE_NO_DATA, nullptr, nullptr}}};

SOUND_GAUGE_SLOTS& slots_of(const GAUGEHDR* gauge) {
    for (SOUND_GAUGE_SLOTS& gauge_slots : slots) {
        if (gauge_slots.id == gauge->user_data) return gauge_slots;
    }
    return slots[0];
}

void GAUGE_CALLBACK sound_gauge_cb(GAUGEHDR* gauge, int32_t service, uintptr_t extra) {
    SOUND_GAUGE_SLOTS& own = slots_of(gauge);
    if (service == PANEL_SERVICE_PRE_INSTALL) {
        void* window = find_host_window();
        sound_open_device(window, &own.device);
        const uint32_t loaded = sound_load_wave_resource(window, &own.device, &own.buffer, own.id,
                                                         reinterpret_cast<void*>(extra));
        trigger_key_event(loaded_event_base + own.id, loaded);
    } else if (service == PANEL_SERVICE_PRE_KILL) {
        sound_release_buffer(&own.buffer);
        sound_release_device(&own.device);
    }
}

int32_t GAUGE_CALLBACK sound_gauge_mouse(CLICK_RECORD* click, uint32_t) {
    SOUND_GAUGE_SLOTS& own = slots_of(click->gauge);
    trigger_key_event(played_event_base + own.id,
                      static_cast<uint32_t>(sound_play(&own.buffer, 0)));
    return 0;
}

void GAUGE_CALLBACK host_window_gauge_cb(GAUGEHDR*, int32_t service, uintptr_t) {
    if (service != PANEL_SERVICE_PRE_INSTALL) return;
    trigger_key_event(detected_host_event, static_cast<uint32_t>(detect_host()));
    trigger_key_event(window_found_event, find_host_window() != nullptr ? 1u : 0u);
}

MOUSERECT sound_gauge_mouse_list[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_CHILD_CALLBACK(0, 0, 100, 100, CURSOR_HAND, MOUSE_LEFT_SINGLE, sound_gauge_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// One gauge: its header, and a face whose element names the header.
#define SOUND_GAUGE(name, wave_id)                                                   \
    extern GAUGEHDR name;                                                            \
    namespace {                                                                      \
    ELEMENT_STATIC_IMAGE_REC name##_face = {.header = {.kind = ELEMENT_STATIC_IMAGE, \
                                                       .resource_id = face_bitmap,   \
                                                       .gauge = &name,               \
                                                       .image_flags = 0x3}};         \
    ELEMENT_HEADER* name##_list[] = {&name##_face.header, nullptr};                  \
    }                                                                                \
    GAUGEHDR name = {.gauge_header_version = GAUGE_HEADER_VERSION,                   \
                     .gauge_name = #name,                                            \
                     .elements_list = name##_list,                                   \
                     .size_x_mm = 20,                                                \
                     .mouse_rect = sound_gauge_mouse_list,                           \
                     .gauge_callback = sound_gauge_cb,                               \
                     .user_data = wave_id};

SOUND_GAUGE(Click, WAVE_CLICK)
SOUND_GAUGE(Not_Riff, WAVE_NOT_RIFF)
SOUND_GAUGE(Not_Wave_Form, WAVE_NOT_WAVE_FORM)
SOUND_GAUGE(Data_Cut, WAVE_DATA_CUT)
SOUND_GAUGE(Format_Cut, WAVE_FORMAT_CUT)
SOUND_GAUGE(No_Data, WAVE_NO_DATA)

extern GAUGEHDR Host_Window;
namespace {
ELEMENT_STATIC_IMAGE_REC host_window_face = {.header = {.kind = ELEMENT_STATIC_IMAGE,
                                                        .resource_id = face_bitmap,
                                                        .gauge = &Host_Window,
                                                        .image_flags = 0x3}};
ELEMENT_HEADER* host_window_list[] = {&host_window_face.header, nullptr};
}  // namespace
GAUGEHDR Host_Window = {.gauge_header_version = GAUGE_HEADER_VERSION,
                        .gauge_name = "Host_Window",
                        .elements_list = host_window_list,
                        .size_x_mm = 20,
                        .gauge_callback = host_window_gauge_cb};

extern "C" {

namespace {
void GAUGE_CALLBACK windows_fixture_init() {}
}  // namespace

MODULE_EXPORT GAUGESIMPORT ImportTable = {PANEL_SERVICES_IDENTIFIER, nullptr, 0, nullptr};
MODULE_EXPORT GAUGESLINKAGE Linkage = {
    MODULE_IDENTIFIER,
    windows_fixture_init,
    windows_fixture_init,
    0,
    0,
    MODULE_VERSION,
    {&Click, &Not_Riff, &Not_Wave_Form, &Data_Cut, &Format_Cut, &No_Data, &Host_Window, nullptr}};

}  // extern "C"
