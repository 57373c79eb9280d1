// The electrical panel: voltmeter, battery bus ammeter, battery-and-generator switch, generator
// lamp.
#include "gauges/common/warning_lamp.h"
#include "module/catalogue.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"
#include "module/sound.h"

// Builds four cockpit gauges from static records that point at one another: a header names its
// element list, and an image or needle names its children. The host calls a needle's or lever's
// callback with a fresh variable, and the callback stores what it saw and returns what to draw.
// The tooltip callbacks read that stored value and not the host. The switch also turns clicks into
// key events and plays a sound that its gauge callback has to prepare beforehand. The generator
// lamp keeps no state and reads its two variables when asked.
double GAUGE_CALLBACK voltmeter_needle_cb(ELEMENT_NEEDLE_REC* needle);
double GAUGE_CALLBACK voltmeter_tooltip_volts(double, uint32_t, const char*, MODULE_VAR*,
                                              GAUGEHDR*);
double GAUGE_CALLBACK battery_bus_ammeter_needle_cb(ELEMENT_NEEDLE_REC* needle);
double GAUGE_CALLBACK battery_bus_ammeter_tooltip_amps(double, uint32_t, const char*, MODULE_VAR*,
                                                       GAUGEHDR*);
void GAUGE_CALLBACK battery_generator_switch_gauge_cb(GAUGEHDR* gauge, int32_t service_id,
                                                      uintptr_t extra_data);
double GAUGE_CALLBACK battery_generator_switch_icon_cb(ELEMENT_ICON_REC* icon);
int32_t GAUGE_CALLBACK battery_generator_switch_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
const char* GAUGE_CALLBACK battery_generator_switch_tooltip_state(double, uint32_t, const char*,
                                                                  MODULE_VAR*, GAUGEHDR*);
double GAUGE_CALLBACK generator_light_cb(ELEMENT_ICON_REC* icon);

namespace {

// Dial faces carry the luminous flag for the panel's night lighting; the glass and switch images
// use plain_image, which leaves it out.
constexpr uint32_t lit_dial = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t lit_needle =
    IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t plain_image = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

}  // namespace

// ---- Voltmeter -----------------------------------------------------------------------

namespace {
// Declared ahead because the records form a ring: the header needs the address of this list, the
// list that of the face, and the face that of the header.
extern ELEMENT_HEADER* voltmeter_list_0[];
extern MOUSERECT voltmeter_mouse[];

// Volts on a 15 to 35 V scale, stops at 0 and 35 V. The dead-battery stop lies just
// counter-clockwise of the 15 V mark, so that the needle falls back a few degrees below
// the scale instead of sweeping round past 35 V.
NONLINEARITY voltmeter_nonlinearity[5] = {
    {42, 142, -1, 0}, {42, 142, 0, 0}, {56, 127, 15, 0}, {260, 128, 35, 0}, {260, 128, 40, 0},
};
}  // namespace

GAUGEHDR Voltmeter = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Voltmeter",
    .elements_list = voltmeter_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = voltmeter_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// The row of zeros ends the list, so a new failure goes before it. Zero volts is the table's
// resting point at (42, 142), where a dead battery would also put the needle.
FAILURE_RECORD voltmeter_needle_failures[] = {
    {2, FAIL_ACTION_NONE, 0}, {20, FAIL_ACTION_ZERO, 0}, {0, 0, 0}};

extern ELEMENT_HEADER* voltmeter_list_1[];
extern ELEMENT_HEADER* voltmeter_list_2[];

ELEMENT_STATIC_IMAGE_REC voltmeter_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 4090,
               .position = {0, 0},
               .gauge = &Voltmeter,
               .children = voltmeter_list_1,
               .image_flags = lit_dial},
};
ELEMENT_HEADER* voltmeter_list_0[] = {&voltmeter_face.header, nullptr};

// The needle turns about (157, 230), and second_point is the pivot inside its own bitmap. Between
// two table rows the host interpolates: 25 V is halfway from 15 V at (56, 127) to 35 V at (260,
// 128), almost straight up. The repeated points at both ends hold the needle still off the scale,
// so 37 V still points at (260, 128). nonlinearity_count has to follow the number of rows.
ELEMENT_NEEDLE_REC voltmeter_needle = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 4100,
               .position = {157, 230},
               .second_point = {0, 4},
               .gauge = &Voltmeter,
               .children = voltmeter_list_2,
               .failures = voltmeter_needle_failures,
               .image_flags = lit_needle},
    .source_var = {.id = module_var::main_bus_voltage_v},
    .nonlinearity = voltmeter_nonlinearity,
    .nonlinearity_count = 5,
    .max_degrees_per_tick = 0,
    .callback = voltmeter_needle_cb,
};
ELEMENT_HEADER* voltmeter_list_1[] = {&voltmeter_needle.header, nullptr};

// The glass is the needle's child and has none of its own, so it is drawn last, over the needle.
ELEMENT_STATIC_IMAGE_REC voltmeter_glass = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 4110,
               .position = {0, 0},
               .gauge = &Voltmeter,
               .image_flags = plain_image},
};
ELEMENT_HEADER* voltmeter_list_2[] = {&voltmeter_glass.header, nullptr};

TOOLTIP_ARG voltmeter_tooltip_args[] = {
    TOOLTIP_ARG_NUMERIC(voltmeter_tooltip_volts),
};

// No click callback, so the pointer gets just a tooltip. %1!4.1f! takes the first argument with
// one decimal, and the count of 1 must match the argument list.
MOUSERECT voltmeter_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_TEXT("Main bus voltage (%1!4.1f! volts)", 1, voltmeter_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Battery_Bus_Ammeter -------------------------------------------------------------

namespace {
extern ELEMENT_HEADER* battery_bus_ammeter_list_0[];
extern MOUSERECT battery_bus_ammeter_mouse[];

// Reversed amperes: +30 (drawn as -30) through 0 to 120, stops at both ends.
NONLINEARITY battery_bus_ammeter_nonlinearity[6] = {
    {48, 102, -50, 0}, {48, 102, -30, 0},  {75, 78, 0, 0},
    {147, 66, 60, 0},  {211, 100, 120, 0}, {211, 100, 150, 0},
};
}  // namespace

GAUGEHDR Battery_Bus_Ammeter = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Battery_Bus_Ammeter",
    .elements_list = battery_bus_ammeter_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = battery_bus_ammeter_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// Zero is a mark inside this scale, at (75, 78), so failure 20 leaves the needle showing no
// current and not lying against a stop.
FAILURE_RECORD battery_bus_ammeter_needle_failures[] = {{20, FAIL_ACTION_ZERO, 0}, {0, 0, 0}};

extern ELEMENT_HEADER* battery_bus_ammeter_list_1[];
extern ELEMENT_HEADER* battery_bus_ammeter_list_2[];

ELEMENT_STATIC_IMAGE_REC battery_bus_ammeter_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 4120,
               .position = {0, 0},
               .gauge = &Battery_Bus_Ammeter,
               .children = battery_bus_ammeter_list_1,
               .image_flags = lit_dial},
};
ELEMENT_HEADER* battery_bus_ammeter_list_0[] = {&battery_bus_ammeter_face.header, nullptr};

// The table is written in the dial's sign and source_var holds the host's, so the callback between
// them is essential. A host value of -30 becomes 30, halfway from 0 at (75, 78) to 60 at (147,
// 66). A host value of 45 becomes -45, which lies between the two equal rows for -50 and -30, and
// the needle stays at (48, 102).
ELEMENT_NEEDLE_REC battery_bus_ammeter_needle = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 4130,
               .position = {125, 182},
               .second_point = {0, 4},
               .gauge = &Battery_Bus_Ammeter,
               .children = battery_bus_ammeter_list_2,
               .failures = battery_bus_ammeter_needle_failures,
               .image_flags = lit_needle},
    .source_var = {.id = module_var::battery_bus_current_a},
    .nonlinearity = battery_bus_ammeter_nonlinearity,
    .nonlinearity_count = 6,
    .max_degrees_per_tick = 0,
    .callback = battery_bus_ammeter_needle_cb,
};
ELEMENT_HEADER* battery_bus_ammeter_list_1[] = {&battery_bus_ammeter_needle.header, nullptr};

ELEMENT_STATIC_IMAGE_REC battery_bus_ammeter_glass = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 4140,
               .position = {0, 0},
               .gauge = &Battery_Bus_Ammeter,
               .image_flags = plain_image},
};
ELEMENT_HEADER* battery_bus_ammeter_list_2[] = {&battery_bus_ammeter_glass.header, nullptr};

TOOLTIP_ARG battery_bus_ammeter_tooltip_args[] = {
    TOOLTIP_ARG_NUMERIC(battery_bus_ammeter_tooltip_amps),
};

MOUSERECT battery_bus_ammeter_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_TEXT("Battery bus amps (%1!d! amps)", 1, battery_bus_ammeter_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Battery_Generator_Switch --------------------------------------------------------

namespace {
extern ELEMENT_HEADER* battery_generator_switch_list_0[];
extern MOUSERECT battery_generator_switch_mouse_rect[];
}  // namespace

// The two dials leave the gauge callback null; the switch needs one, because its click sound must
// be prepared through the host's services.
GAUGEHDR Battery_Generator_Switch = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Battery_Generator_Switch",
    .elements_list = battery_generator_switch_list_0,
    .size_x_mm = 17,
    .size_y_mm = 0,
    .mouse_rect = battery_generator_switch_mouse_rect,
    .gauge_callback = battery_generator_switch_gauge_cb,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

extern ELEMENT_HEADER* battery_generator_switch_list_1[];

ELEMENT_STATIC_IMAGE_REC battery_generator_switch_base = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 3260,
               .position = {0, 0},
               .gauge = &Battery_Generator_Switch,
               .children = battery_generator_switch_list_1,
               .image_flags = plain_image},
};
ELEMENT_HEADER* battery_generator_switch_list_0[] = {&battery_generator_switch_base.header,
                                                     nullptr};

// Icon 0 (bitmap 3270) off, icon 1 (3271) on.
ELEMENT_ICON_REC battery_generator_switch_lever = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 3270,
               .position = {0, 0},
               .gauge = &Battery_Generator_Switch,
               .image_flags = plain_image},
    .source_var = {.id = module_var::battery_master_switch},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 2,
    .callback = battery_generator_switch_icon_cb,
};
ELEMENT_HEADER* battery_generator_switch_list_1[] = {&battery_generator_switch_lever.header,
                                                     nullptr};

TOOLTIP_ARG battery_generator_switch_tooltip_args[] = {
    TOOLTIP_ARG_STRING(battery_generator_switch_tooltip_state),
};

// The click area lies inside the tooltip's parent and answers a single left click. One area serves
// both directions, since the handler decides from the battery's state and not from where the lever
// was hit.
MOUSERECT battery_generator_switch_mouse_rect[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_TEXT("Battery and generator switch (%1!s!)", 1,
                       battery_generator_switch_tooltip_args),
    MOUSE_CHILD_CALLBACK(0, 0, 20, 77, CURSOR_HAND, MOUSE_LEFT_SINGLE,
                         battery_generator_switch_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Generator_Light -----------------------------------------------------------------

WARNING_LAMP_GAUGE(Generator_Light, 30, module_var::none, generator_light_cb, 20,
                   "Generator off light")

// ---- state ---------------------------------------------------------------------------

namespace {

// The last values the needles saw, for their tooltips; the ammeter's in the host's sign.
double voltmeter_volts = 0.0;
// Needle and tooltip must each reverse this value; it reads 0 until the first needle update.
double battery_bus_ammeter_amps = 0.0;

// The switch position last shown, for the tooltip only: the host's variable 364 decides.
int32_t battery_generator_switch_on = 0;

// The switch's click sound, as service 2 prepares it.
struct BATTERY_GENERATOR_SWITCH_STATE {
    // All four pointers start null and are handed to sound_gauge_service by address, so that it
    // can set them and find them again at the next call.
    void* resource_module;
    void* host_window;
    PLATFORM_SOUND_DEVICE* sound_device;
    PLATFORM_SOUND_BUFFER* sound_buffer;
};
BATTERY_GENERATOR_SWITCH_STATE battery_generator_switch_state = {nullptr, nullptr, nullptr,
                                                                 nullptr};

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

double GAUGE_CALLBACK voltmeter_needle_cb(ELEMENT_NEEDLE_REC* needle) {
    // Stored as the host gave it, not limited to the scale: at 37 V the needle rests on its 35 V
    // stop while the tooltip says 37.0.
    voltmeter_volts = needle->source_var.var_value;
    return voltmeter_volts;
}

double GAUGE_CALLBACK voltmeter_tooltip_volts(double, uint32_t, const char*, MODULE_VAR*,
                                              GAUGEHDR*) {
    return voltmeter_volts;
}

// The dial counts charge to the right: the host's sign is reversed for needle and tooltip.
double GAUGE_CALLBACK battery_bus_ammeter_needle_cb(ELEMENT_NEEDLE_REC* needle) {
    // The unreversed value is stored and the reversed one returned: a host value of -12.5 is kept
    // as -12.5 and drawn at 12.5.
    battery_bus_ammeter_amps = needle->source_var.var_value;
    return -battery_bus_ammeter_amps;
}

double GAUGE_CALLBACK battery_bus_ammeter_tooltip_amps(double, uint32_t, const char*, MODULE_VAR*,
                                                       GAUGEHDR*) {
    // This minus has to stay in step with the needle callback's, or the tooltip would contradict
    // the dial.
    return -battery_bus_ammeter_amps;
}

// A sound failure only leaves the switch silent.
void GAUGE_CALLBACK battery_generator_switch_gauge_cb(GAUGEHDR*, int32_t service_id,
                                                      uintptr_t extra_data) {
    BATTERY_GENERATOR_SWITCH_STATE& state = battery_generator_switch_state;
    // Passes on whatever service arrives without filtering; sound_gauge_service decides which ones
    // matter.
    sound_gauge_service(
        {&state.resource_module, &state.host_window, &state.sound_device, &state.sound_buffer},
        service_id, extra_data, WAVE_SWITCH_CLICK);
}

double GAUGE_CALLBACK battery_generator_switch_icon_cb(ELEMENT_ICON_REC* icon) {
    // Folds the host's number into the lever's two icons: 0 gives icon 0 and anything else icon 1,
    // so a value such as 2 can't ask for a third bitmap. Tooltip and lever agree because both use
    // this result.
    battery_generator_switch_on = icon->source_var.var_value == 0.0 ? 0 : 1;
    return battery_generator_switch_on;
}

// Moves battery and generator together: both on from battery off, both off from battery
// on. A generator already where the battery is going is left alone, so one click brings a
// mismatched pair into step. Any other battery value sends nothing; the click sounds always.
int32_t GAUGE_CALLBACK battery_generator_switch_mouse(CLICK_RECORD*, uint32_t) {
    // Read afresh from the host: battery_generator_switch_on is merely what was last drawn, and it
    // counts any nonzero value as on.
    const double battery = read_module_var(module_var::battery_master_switch);
    if (battery == 0.0) {
        trigger_key_event(key_event::toggle_battery_master, 0);
        // The events flip a switch and don't set it, so the generator is checked first. From
        // battery 0 and generator 0 both are flipped; from battery 0 and generator 1 just the
        // battery is.
        if (read_module_var(module_var::generator_switch) == 0.0) {
            trigger_key_event(key_event::toggle_generator, 0);
        }
    } else if (battery == 1.0) {
        trigger_key_event(key_event::toggle_battery_master, 0);
        // The mirror case: with battery 1 and generator 0, an unconditional toggle would turn the
        // generator on as the battery goes off.
        if (read_module_var(module_var::generator_switch) == 1.0) {
            trigger_key_event(key_event::toggle_generator, 0);
        }
    }
    sound_play(&battery_generator_switch_state.sound_buffer, 0);
    return 0;
}

const char* GAUGE_CALLBACK battery_generator_switch_tooltip_state(double, uint32_t, const char*,
                                                                  MODULE_VAR*, GAUGEHDR*) {
    // String literals last as long as the module, so the pointer stays good after the call. Before
    // the lever's first update the answer is Off.
    return battery_generator_switch_on != 0 ? "On" : "Off";
}

// Lit while the generator delivers nothing but the system is otherwise powered.
double GAUGE_CALLBACK generator_light_cb(ELEMENT_ICON_REC*) {
    // The lamp is declared with module_var::none, so its icon brings no value and both variables
    // are read here.
    const double output = read_module_var(module_var::generator_output);
    const double supply = read_module_var(module_var::electrical_supply);
    // Both comparisons are strict: output 0 with supply 24 lights the lamp, while output 10 or
    // supply 20 leaves it dark. The supply test also keeps it dark when the whole system is dead
    // and both values are 0.
    return warning_lamp_icon(output < 10.0 && supply > 20.0);
}
