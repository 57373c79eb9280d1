// G meter: Accelerometer, present load factor and the two memory needles with their reset.
#include "gauges/flight/accelerometer.h"

#include "module/catalogue.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"

// Drives a G meter whose three needles read one load-factor variable in raw units of g x 624. The
// live needle's callback passes the value through and stores it, the other two callbacks keep the
// lowest and highest values met so far, and the mouse callback pulls both memories back to the
// present value. The tooltip reads what the live needle stored, not the variable itself. The
// pictures form a chain in which each element names a null-terminated list holding the next one,
// from the face through the needles to the bezel.
double GAUGE_CALLBACK accelerometer_needle_cb(ELEMENT_NEEDLE_REC* needle);
double GAUGE_CALLBACK accelerometer_min_cb(ELEMENT_NEEDLE_REC* needle);
double GAUGE_CALLBACK accelerometer_max_cb(ELEMENT_NEEDLE_REC* needle);
int32_t GAUGE_CALLBACK accelerometer_reset_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
double GAUGE_CALLBACK accelerometer_tooltip_g(double, uint32_t, const char*, MODULE_VAR*,
                                              GAUGEHDR*);

namespace {
// Declared ahead because the gauge header needs these addresses before the tables are defined. The
// extern is required, since an array of unknown size can be declared but not defined, and the
// definitions must stay in the unnamed namespace to be the same objects.
extern ELEMENT_HEADER* accelerometer_list_0[];
extern MOUSERECT accelerometer_mouse[];

// The dial from -5 g to +10 g in g x 624, shared by all three needles.
NONLINEARITY accelerometer_nonlinearity[5] = {
    {227, 160, -6240, 0}, {227, 160, -3120, 0}, {68, 210, 0, 0},
    {232, 121, 6240, 0},  {232, 121, 12480, 0},
};
}  // namespace

// ---- Accelerometer -----------------------------------------------------------------

GAUGEHDR Accelerometer = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Accelerometer",
    .elements_list = accelerometer_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = accelerometer_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// One table serves all three needles, so a failure treats the live reading and the memories alike.
// The all-zero record ends the table and must stay last.
FAILURE_RECORD accelerometer_needle_failures[] = {
    {2, FAIL_ACTION_NONE, 0}, {20, FAIL_ACTION_ZERO, 0}, {0, 0, 0}};

extern ELEMENT_HEADER* accelerometer_list_1[];
extern ELEMENT_HEADER* accelerometer_list_2[];
extern ELEMENT_HEADER* accelerometer_list_3[];
extern ELEMENT_HEADER* accelerometer_list_4[];

ELEMENT_STATIC_IMAGE_REC accelerometer_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2100,
               .position = {0, 0},
               .gauge = &Accelerometer,
               .children = accelerometer_list_1,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* accelerometer_list_0[] = {&accelerometer_face.header, nullptr};

ELEMENT_NEEDLE_REC accelerometer_needle = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 2110,
               .position = {130, 130},
               .second_point = {42, 15},
               .gauge = &Accelerometer,
               .children = accelerometer_list_2,
               .failures = accelerometer_needle_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::load_factor_g_x624},
    .nonlinearity = accelerometer_nonlinearity,
    .nonlinearity_count = 5,
    .max_degrees_per_tick = 0,
    .callback = accelerometer_needle_cb,
};
ELEMENT_HEADER* accelerometer_list_1[] = {&accelerometer_needle.header, nullptr};

ELEMENT_NEEDLE_REC accelerometer_min_needle = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 2120,
               .position = {130, 130},
               .second_point = {43, 15},
               .gauge = &Accelerometer,
               .children = accelerometer_list_3,
               .failures = accelerometer_needle_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::load_factor_g_x624},
    .nonlinearity = accelerometer_nonlinearity,
    .nonlinearity_count = 5,
    .max_degrees_per_tick = 0,
    .callback = accelerometer_min_cb,
};
ELEMENT_HEADER* accelerometer_list_2[] = {&accelerometer_min_needle.header, nullptr};

// Uses the same picture and offset as the minimum needle, so the two memories can be told apart
// only by where they point.
ELEMENT_NEEDLE_REC accelerometer_max_needle = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 2120,
               .position = {130, 130},
               .second_point = {43, 15},
               .gauge = &Accelerometer,
               .children = accelerometer_list_4,
               .failures = accelerometer_needle_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::load_factor_g_x624},
    .nonlinearity = accelerometer_nonlinearity,
    .nonlinearity_count = 5,
    .max_degrees_per_tick = 0,
    .callback = accelerometer_max_cb,
};
ELEMENT_HEADER* accelerometer_list_3[] = {&accelerometer_max_needle.header, nullptr};

ELEMENT_STATIC_IMAGE_REC accelerometer_bezel = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2130,
               .position = {0, 0},
               .gauge = &Accelerometer,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* accelerometer_list_4[] = {&accelerometer_bezel.header, nullptr};

// The mouse table passes this list's length by hand as 1, so a further entry needs that number
// raised too.
TOOLTIP_ARG accelerometer_tooltip_args[] = {
    TOOLTIP_ARG_NUMERIC(accelerometer_tooltip_g),
};

// The 52 by 52 reset area appears twice, once as a parent and once as the clickable child, so
// moving the button means changing both.
MOUSERECT accelerometer_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT(0, 0, 260, 227, 0),
    MOUSE_TOOLTIP_TEXT("G meter (%1!2.1f! g)", 1, accelerometer_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(30, 227, 52, 52, 0xa527),
    MOUSE_PARENT_END,
    MOUSE_CHILD_CALLBACK(30, 227, 52, 52, CURSOR_HAND, MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE,
                         accelerometer_reset_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// ---- state ---------------------------------------------------------------------------

// Load factors in g x 624; the memories hold until the reset button is used.
double accelerometer_g_raw = 0.0;
// Both memories start at 0 and not at the first reading: a steady 1 g shows 0 as the minimum and
// 624 as the maximum until a reset.
double accelerometer_g_min = 0.0;
double accelerometer_g_max = 0.0;

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

double GAUGE_CALLBACK accelerometer_needle_cb(ELEMENT_NEEDLE_REC* needle) {
    // Kept for the tooltip, which is handed no needle. Until this has run once, the tooltip reads
    // 0.
    accelerometer_g_raw = needle->source_var.var_value;
    return accelerometer_g_raw;
}

double GAUGE_CALLBACK accelerometer_min_cb(ELEMENT_NEEDLE_REC* needle) {
    // Readings of 624, -312 and 100 leave -312 here, which is -0.5 g. A NaN compares false and
    // leaves the memory as it was.
    if (needle->source_var.var_value < accelerometer_g_min) {
        accelerometer_g_min = needle->source_var.var_value;
    }
    return accelerometer_g_min;
}

double GAUGE_CALLBACK accelerometer_max_cb(ELEMENT_NEEDLE_REC* needle) {
    // Only a strictly higher reading replaces the memory, so 624, 2184 and 1248 hold 2184, which
    // is 3.5 g.
    if (needle->source_var.var_value > accelerometer_g_max) {
        accelerometer_g_max = needle->source_var.var_value;
    }
    return accelerometer_g_max;
}

// Press and release both reset, to the same present value.
int32_t GAUGE_CALLBACK accelerometer_reset_mouse(CLICK_RECORD*, uint32_t) {
    // A click brings no needle, so the value is read from the host. One read feeds both memories,
    // which makes them equal after a reset.
    const double load_factor = read_module_var(module_var::load_factor_g_x624);
    accelerometer_g_min = load_factor;
    accelerometer_g_max = load_factor;
    return 0;
}

double GAUGE_CALLBACK accelerometer_tooltip_g(double, uint32_t, const char*, MODULE_VAR*,
                                              GAUGEHDR*) {
    // A raw 1560 divided by 624 gives 2.5.
    return accelerometer_g_raw / accelerometer_raw_per_g;
}
