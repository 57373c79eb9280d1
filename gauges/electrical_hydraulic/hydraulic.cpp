// Hydraulics and oil: the double hydraulic pressure gauge and the low-pressure lamps.
#include "gauges/electrical_hydraulic/hydraulic.h"

#include "gauges/common/warning_lamp.h"
#include "module/catalogue.h"
#include "module/declare.h"
#include "module/sim_numbers.h"

// Shows the one hydraulic pressure the host reports as two circuits, and lights three low-pressure
// lamps. The left needle and the main lamp take the pressure as it comes; the right needle and the
// standby lamp take it times hydraulic_servo_share. The needle callbacks store what they return,
// and the tooltips divide that by the pounds per bar. The lamps work from their own variables and
// don't depend on the stored values. Tables, thresholds and stored state are all in pounds per
// square foot, and bars appear just in the tooltips.
double GAUGE_CALLBACK hydraulic_pressure_servo_cb(ELEMENT_NEEDLE_REC* needle);
double GAUGE_CALLBACK hydraulic_pressure_main_cb(ELEMENT_NEEDLE_REC* needle);
double GAUGE_CALLBACK hydraulic_pressure_tooltip_main(double, uint32_t, const char*, MODULE_VAR*,
                                                      GAUGEHDR*);
double GAUGE_CALLBACK hydraulic_pressure_tooltip_servo(double, uint32_t, const char*, MODULE_VAR*,
                                                       GAUGEHDR*);
double GAUGE_CALLBACK main_hydr_press_light_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK standby_hydr_press_light_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK low_oil_press_light_cb(ELEMENT_ICON_REC* icon);

// ---- Hydraulic_Pressure --------------------------------------------------------------

namespace {
extern ELEMENT_HEADER* hydraulic_pressure_list_0[];
extern MOUSERECT hydraulic_pressure_mouse[];

// In lb/ft2. The servo scale (right) runs 0 to 250 bar upward; the gear-and-brakes scale
// (left) is listed from its top, 350 bar, down to 0. Both stop at their ends.
NONLINEARITY hydraulic_pressure_servo_nonlinearity[8] = {
    {189, 237, -2087.91, 0}, {189, 237, 0, 0},     {173, 205, 104395.5, 0}, {164, 165, 208791, 0},
    {162, 131, 313186.5, 0}, {172, 98, 417582, 0}, {189, 64, 521977.5, 0},  {189, 64, 835164, 0},
};
NONLINEARITY hydraulic_pressure_main_nonlinearity[5] = {
    {112, 63, 835164, 0}, {112, 63, 730768.5, 0},  {138, 139, 417582, 0},
    {111, 235, 0, 0},     {111, 235, -2087.91, 0},
};
}  // namespace

GAUGEHDR Hydraulic_Pressure = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Hydraulic_Pressure",
    .elements_list = hydraulic_pressure_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = hydraulic_pressure_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

constexpr uint32_t lit_needle =
    IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// Shared by both needles. Each table has its 0 at the lower end of its scale, so failure 20 takes
// both needles to the bottom.
FAILURE_RECORD hydraulic_pressure_needle_failures[] = {
    {2, FAIL_ACTION_NONE, 0}, {20, FAIL_ACTION_ZERO, 0}, {0, 0, 0}};

extern ELEMENT_HEADER* hydraulic_pressure_list_1[];
extern ELEMENT_HEADER* hydraulic_pressure_list_2[];
extern ELEMENT_HEADER* hydraulic_pressure_list_3[];

ELEMENT_STATIC_IMAGE_REC hydraulic_pressure_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2370,
               .position = {0, 0},
               .gauge = &Hydraulic_Pressure,
               .children = hydraulic_pressure_list_1,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* hydraulic_pressure_list_0[] = {&hydraulic_pressure_face.header, nullptr};

// This needle stands on the right and points left at its scale. Its callback applies the servo
// share before the table is used, so the table holds servo pressure and not the host's: 350 bar
// from the host is drawn as 350 x 0.6 = 210 bar. Its child is the other needle, which places both
// below the glass.
ELEMENT_NEEDLE_REC hydraulic_pressure_servo_needle = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 2380,
               .position = {250, 150},
               .second_point = {0, 3},
               .gauge = &Hydraulic_Pressure,
               .children = hydraulic_pressure_list_2,
               .failures = hydraulic_pressure_needle_failures,
               .image_flags = lit_needle},
    .source_var = {.id = module_var::hydraulic_pressure_psf},
    .nonlinearity = hydraulic_pressure_servo_nonlinearity,
    .nonlinearity_count = 8,
    .max_degrees_per_tick = 0,
    .callback = hydraulic_pressure_servo_cb,
};
ELEMENT_HEADER* hydraulic_pressure_list_1[] = {&hydraulic_pressure_servo_needle.header, nullptr};

// Same bitmap and same host variable as the servo needle, but pivoted on the left and pointing
// right. The table runs from high to low pressure, and its repeated end points keep the needle
// still above 350 bar and below 0.
ELEMENT_NEEDLE_REC hydraulic_pressure_main_needle = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 2380,
               .position = {50, 150},
               .second_point = {0, 3},
               .gauge = &Hydraulic_Pressure,
               .children = hydraulic_pressure_list_3,
               .failures = hydraulic_pressure_needle_failures,
               .image_flags = lit_needle},
    .source_var = {.id = module_var::hydraulic_pressure_psf},
    .nonlinearity = hydraulic_pressure_main_nonlinearity,
    .nonlinearity_count = 5,
    .max_degrees_per_tick = 0,
    .callback = hydraulic_pressure_main_cb,
};
ELEMENT_HEADER* hydraulic_pressure_list_2[] = {&hydraulic_pressure_main_needle.header, nullptr};

ELEMENT_STATIC_IMAGE_REC hydraulic_pressure_glass = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2390,
               .position = {0, 0},
               .gauge = &Hydraulic_Pressure,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* hydraulic_pressure_list_3[] = {&hydraulic_pressure_glass.header, nullptr};

// One argument list for both halves: each tooltip names its own argument.
TOOLTIP_ARG hydraulic_pressure_tooltip_args[] = {
    TOOLTIP_ARG_NUMERIC(hydraulic_pressure_tooltip_main),
    TOOLTIP_ARG_NUMERIC(hydraulic_pressure_tooltip_servo),
};

// Two halves, each 150 wide, sit inside an outer parent: the left one prints argument 1, the right
// one argument 2. Both pass the count 2 because they share the whole list, so changing the order
// of the arguments would swap the readings. Every parent needs its own end, which is why two stand
// together at the bottom.
MOUSERECT hydraulic_pressure_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT(0, 0, 150, 300, 0),
    MOUSE_TOOLTIP_TEXT("Hydraulic pressure gear and brakes circuit (%1!5.2f! bars)", 2,
                       hydraulic_pressure_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(150, 0, 150, 300, 0),
    MOUSE_TOOLTIP_TEXT("Hydraulic pressure servo circuit (%2!5.2f! bars)", 2,
                       hydraulic_pressure_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Low_Oil_Press_Light, Main_Hydr_Press_Light, Standby_Hydr_Press_Light ------------

WARNING_LAMP_GAUGE(Low_Oil_Press_Light, 80, module_var::oil_pressure_psf, low_oil_press_light_cb,
                   20, "Low oil press light (less than 1.5 bar)")
WARNING_LAMP_GAUGE(Main_Hydr_Press_Light, 40, module_var::hydraulic_pressure_psf,
                   main_hydr_press_light_cb, 20,
                   "Low hydr press light main circuit (less than 105 bar)")
// The lamp lights below 85 bar of the servo circuit's 250.
WARNING_LAMP_GAUGE(Standby_Hydr_Press_Light, 40, module_var::hydraulic_pressure_psf,
                   standby_hydr_press_light_cb, 20,
                   "Low hydr press light standby circuit (less than 85 bar)")

// ---- state ---------------------------------------------------------------------------

namespace {

// The last pressures the needles saw, lb/ft2, for the tooltips.
double hydraulic_pressure_main_psf = 0.0;
// Holds the pressure after the servo share was applied, so the tooltip must not apply it again.
double hydraulic_pressure_servo_psf = 0.0;

// The lamps' thresholds in lb/ft2, written out: 105, 85 and 1.5 bar (85 x 2087.91 computed
// in doubles lies an ulp above 177472.35 and would light the lamp at exactly 85 bar).
constexpr double main_hydr_press_low_psf = 219230.55;
constexpr double standby_hydr_press_low_psf = 177472.35;
constexpr double low_oil_press_psf = 3131.865;

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

double GAUGE_CALLBACK hydraulic_pressure_servo_cb(ELEMENT_NEEDLE_REC* needle) {
    // The product is stored first and then returned, so needle and tooltip work from the same
    // number.
    hydraulic_pressure_servo_psf = needle->source_var.var_value * hydraulic_servo_share;
    return hydraulic_pressure_servo_psf;
}

double GAUGE_CALLBACK hydraulic_pressure_main_cb(ELEMENT_NEEDLE_REC* needle) {
    hydraulic_pressure_main_psf = needle->source_var.var_value;
    return hydraulic_pressure_main_psf;
}

double GAUGE_CALLBACK hydraulic_pressure_tooltip_main(double, uint32_t, const char*, MODULE_VAR*,
                                                      GAUGEHDR*) {
    // A stored 417582 lb/ft2 reads 200 bar. Pressures beyond the dial's stops are still reported
    // in full, because the table limits the needle alone.
    return hydraulic_pressure_main_psf / hydraulic_psf_per_bar;
}

double GAUGE_CALLBACK hydraulic_pressure_tooltip_servo(double, uint32_t, const char*, MODULE_VAR*,
                                                       GAUGEHDR*) {
    return hydraulic_pressure_servo_psf / hydraulic_psf_per_bar;
}

double GAUGE_CALLBACK main_hydr_press_light_cb(ELEMENT_ICON_REC* icon) {
    // Pressure and threshold are both in lb/ft2, so nothing is converted before the comparison.
    return warning_lamp_below(icon->source_var.var_value, main_hydr_press_low_psf);
}

double GAUGE_CALLBACK standby_hydr_press_light_cb(ELEMENT_ICON_REC* icon) {
    // The share is applied here as well, because the icon holds the host's unscaled pressure. The
    // threshold of 85 bar in the servo circuit corresponds to 85 / 0.6, about 141.7 bar, from the
    // host. As pressure falls, this lamp therefore comes on before the main one, whose 105 bar are
    // taken from the host's pressure directly.
    return warning_lamp_below(icon->source_var.var_value * hydraulic_servo_share,
                              standby_hydr_press_low_psf);
}

double GAUGE_CALLBACK low_oil_press_light_cb(ELEMENT_ICON_REC* icon) {
    // Compares oil pressure, from this lamp's own variable, with 1.5 x 2087.91 = 3131.865 lb/ft2.
    return warning_lamp_below(icon->source_var.var_value, low_oil_press_psf);
}
