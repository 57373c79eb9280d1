// Artificial horizon: Attitude.
#include "gauges/flight/attitude.h"

#include <cmath>

#include "module/catalogue.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"

// Draws an artificial horizon from host variables, with code needed in just two places. The sphere
// moves with pitch and turns with bank; its pitch callback limits the angle in degrees before the
// element's scale turns it into pixels. The warning flag's callback reads two condition variables
// and chooses between showing the flag and showing nothing. No state is kept between calls, and
// the pictures are chained through their children lists from the face to the bezel.
double GAUGE_CALLBACK attitude_pitch_cb(ELEMENT_SPRITE_REC* sphere);
double GAUGE_CALLBACK attitude_flag_cb(ELEMENT_ICON_REC* flag);

namespace {
// The gauge header refers to both tables before their definitions, so they are declared here with
// their size left open.
extern ELEMENT_HEADER* attitude_list_0[];
extern MOUSERECT attitude_mouse[];

// The bank pointer: -90 degrees points right, +90 left, level bank straight down.
NONLINEARITY attitude_bank_nonlinearity[2] = {{240, 150, -90, 0}, {60, 150, 90, 0}};
}  // namespace

// ---- Attitude ----------------------------------------------------------------------

GAUGEHDR Attitude = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Attitude",
    .elements_list = attitude_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = attitude_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// Used by the sphere and by the bank pointer, so that pitch and bank fail together and never
// contradict each other. The flag names no table, which lets it go on showing its conditions while
// the sphere is frozen. The zero record ends the list.
FAILURE_RECORD attitude_gyro_failures[] = {
    {8, FAIL_ACTION_NONE, 0}, {2, FAIL_ACTION_NONE, 0}, {4, FAIL_ACTION_FREEZE, 0}, {0, 0, 0}};

// Each element needs the list after it, hence these early declarations. The order is face, sphere,
// bank pointer, miniature aircraft, flag, bezel. A picture added in between needs its own list,
// and the element before it must be linked to that list.
extern ELEMENT_HEADER* attitude_list_1[];
extern ELEMENT_HEADER* attitude_list_2[];
extern ELEMENT_HEADER* attitude_list_3[];
extern ELEMENT_HEADER* attitude_list_4[];
extern ELEMENT_HEADER* attitude_list_5[];

ELEMENT_STATIC_IMAGE_REC attitude_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2140,
               .position = {0, 0},
               .gauge = &Attitude,
               .children = attitude_list_1,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* attitude_list_0[] = {&attitude_face.header, nullptr};

// The sphere slides with pitch (clamped by its callback) and turns against the bank.
ELEMENT_SPRITE_REC attitude_sphere = {
    .header = {.kind = ELEMENT_SPRITE,
               .resource_id = 2150,
               .position = {0, 0},
               .second_point = {150, 150},
               .gauge = &Attitude,
               .children = attitude_list_2,
               .failures = attitude_gyro_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var_x = {.id = module_var::none},
    .scale_x = 0.0,
    .source_var_y = {.id = module_var::pitch_deg},
    .scale_y = attitude_sphere_px_per_deg,
    .source_var_0 = {.id = module_var::bank_deg},
    .scale_0 = -1.0,
    .texture_scale_x = 1.0f,
    .texture_scale_y = 1.0f,
    .callback_x = nullptr,
    .callback_y = attitude_pitch_cb,
    .callback_0 = nullptr,
};
ELEMENT_HEADER* attitude_list_1[] = {&attitude_sphere.header, nullptr};

// Turns about 150, 150, the same centre as the sphere, and reads the same bank variable. The
// sphere does it through a scale of -1 and this pointer through its table, so a change of sign has
// to be made in both places.
ELEMENT_NEEDLE_REC attitude_bank_pointer = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 2160,
               .position = {150, 150},
               .second_point = {0, 5},
               .gauge = &Attitude,
               .children = attitude_list_3,
               .failures = attitude_gyro_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::bank_deg},
    .nonlinearity = attitude_bank_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = nullptr,
};
ELEMENT_HEADER* attitude_list_2[] = {&attitude_bank_pointer.header, nullptr};

// Its y variable is named with scale 0: the miniature aircraft never moves.
ELEMENT_SLIDER_REC attitude_miniature_aircraft = {
    .header = {.kind = ELEMENT_SLIDER,
               .resource_id = 2170,
               .position = {86, 134},
               .gauge = &Attitude,
               .children = attitude_list_4,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var_x = {.id = module_var::none},
    .scale_x = 0.0,
    .source_var_y = {.id = module_var::attitude_miniature_aircraft_y},
    .scale_y = 0.0,
    .callback_x = nullptr,
    .callback_y = nullptr,
};
ELEMENT_HEADER* attitude_list_3[] = {&attitude_miniature_aircraft.header, nullptr};

// There is one picture and no source variable, so the callback alone decides what is seen: 0
// selects the picture and -1 selects none.
ELEMENT_ICON_REC attitude_warning_flag = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 2190,
               .position = {131, 42},
               .gauge = &Attitude,
               .children = attitude_list_5,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::none},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 1,
    .callback = attitude_flag_cb,
};
ELEMENT_HEADER* attitude_list_4[] = {&attitude_warning_flag.header, nullptr};

// Comes last so that its frame covers the edges of the moving pictures before it.
ELEMENT_STATIC_IMAGE_REC attitude_bezel = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2180,
               .position = {0, 0},
               .gauge = &Attitude,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* attitude_list_5[] = {&attitude_bezel.header, nullptr};

MOUSERECT attitude_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_HOST_TEXT(0x3092),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

double GAUGE_CALLBACK attitude_pitch_cb(ELEMENT_SPRITE_REC* sphere) {
    // The limit is applied in degrees because the element multiplies the result by its own scale
    // afterwards: a pitch of 60 becomes 45, and at 2 pixels per degree the sphere stops 90 pixels
    // from level. A pitch of -10 passes unchanged and gives -20 pixels.
    const double pitch_deg = sphere->source_var_y.var_value;
    if (pitch_deg > attitude_pitch_limit_deg) return attitude_pitch_limit_deg;
    if (pitch_deg < -attitude_pitch_limit_deg) return -attitude_pitch_limit_deg;
    return pitch_deg;
}

double GAUGE_CALLBACK attitude_flag_cb(ELEMENT_ICON_REC*) {
    // Either condition is enough to raise the flag. Fractions below one count as clear: 0.7
    // truncates to 0, while 1.2 and -1 both raise it.
    const double condition_1 = read_module_var(module_var::attitude_warning_condition_1);
    const double condition_2 = read_module_var(module_var::attitude_warning_condition_2);
    // Whole numbers truncated in doubles, not through truncate_to_int: a condition no 32-bit
    // word holds, or NaN, still counts as raised rather than reading 0.
    const bool raised = std::trunc(condition_1) != 0.0 || std::trunc(condition_2) != 0.0;
    return raised ? 0.0 : -1.0;
}
