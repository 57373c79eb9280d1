// Altimeters: Altimeter with its pressure-setting drums, and Cabin_Altitude.

#include "gauges/common/drums.h"
#include "module/catalogue.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"
#include "module/whole_numbers.h"

// Builds two altitude instruments. The altimeter needs almost no code: three pointers follow the
// same altitude variable at different rates through their tables, and four digit drums share one
// callback that turns the pressure setting into a drum position. The cabin gauge takes the
// aircraft altitude, converts it to feet if needed, runs it through a pressurization schedule and
// stores the result, which its tooltip then shows. In both gauges the pictures hang in a chain,
// each element's children list holding the next picture.
double GAUGE_CALLBACK altimeter_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum);
double GAUGE_CALLBACK cabin_altitude_needle_cb(ELEMENT_NEEDLE_REC* needle);
double GAUGE_CALLBACK cabin_altitude_tooltip_altitude(double, uint32_t, const char*, MODULE_VAR*,
                                                      GAUGEHDR*);

namespace {
// The gauge headers take the addresses of these tables before they are defined. As arrays of
// unknown size they can only be declared here with extern.
extern ELEMENT_HEADER* altimeter_list_0[];
extern MOUSERECT altimeter_mouse[];
extern ELEMENT_HEADER* cabin_altitude_list_0[];
extern MOUSERECT cabin_altitude_mouse[];

// Each pointer points up at 0 and down at its second value: half a turn.
NONLINEARITY altimeter_10000ft_nonlinearity[2] = {{151, 103, 0, 0}, {151, 203, 50000, 0}};
// Ten times as fast as the 10,000 ft pointer: 5,000 ft is half a turn, or 36 degrees per 1,000 ft.
// At 2,500 ft it stands a quarter turn from the top, while the slower pointer has moved 9 degrees.
NONLINEARITY altimeter_1000ft_nonlinearity[2] = {{151, 103, 0, 0}, {151, 203, 5000, 0}};
// Half a turn takes 500 ft, or 36 degrees per 100 ft, so 250 ft is a quarter turn.
NONLINEARITY altimeter_100ft_nonlinearity[2] = {{151, 103, 0, 0}, {151, 203, 500, 0}};
// The setting knob turns half a turn between 1013 and 1070 mbar.
NONLINEARITY altimeter_knob_nonlinearity[2] = {{177, 310, 1013, 0}, {115, 310, 1070, 0}};

// The scale is uneven: 0 ft is straight down, 10,000 ft low on the left and 25,000 ft straight up.
// The last two points share one position, so the needle rests there from 40,000 to 90,000 ft. Only
// an unpressurized cabin gets that far, as the schedule for a pressurized one ends at 20,000 ft.
NONLINEARITY cabin_altitude_nonlinearity[5] = {
    {100, 176, 0, 0},     {64, 164, 10000, 0},  {100, 26, 25000, 0},
    {135, 161, 40000, 0}, {135, 161, 90000, 0},
};

}  // namespace

// ---- Altimeter ---------------------------------------------------------------------

GAUGEHDR Altimeter = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Altimeter",
    .elements_list = altimeter_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = altimeter_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// Shared by the three pointers, so a listed failure freezes them together and they go on agreeing
// about the altitude. The drums and the knob name no table and are not affected. The zero record
// marks the end.
FAILURE_RECORD altimeter_pointer_failures[] = {
    {3, FAIL_ACTION_FREEZE, 0}, {7, FAIL_ACTION_FREEZE, 0}, {0, 0, 0}};

// Each element points to a list that is defined after it, so all of them are declared first. The
// chain is the only route from the face to the later pictures: an element whose children link is
// missing cuts off everything that follows it.
extern ELEMENT_HEADER* altimeter_list_1[];
extern ELEMENT_HEADER* altimeter_list_2[];
extern ELEMENT_HEADER* altimeter_list_3[];
extern ELEMENT_HEADER* altimeter_list_4[];
extern ELEMENT_HEADER* altimeter_list_5[];
extern ELEMENT_HEADER* altimeter_list_6[];
extern ELEMENT_HEADER* altimeter_list_7[];
extern ELEMENT_HEADER* altimeter_list_8[];
extern ELEMENT_HEADER* altimeter_list_9[];

ELEMENT_STATIC_IMAGE_REC altimeter_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 1370,
               .position = {0, 0},
               .gauge = &Altimeter,
               .children = altimeter_list_1,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* altimeter_list_0[] = {&altimeter_face.header, nullptr};

// The drums' x fields carry the digit weight and the roll-over width; the y range
// (weight x 10 down to 0) is the drum's travel.
ELEMENT_MOVING_IMAGE_REC altimeter_units_drum = {
    .header = {.kind = ELEMENT_MOVING_IMAGE,
               .resource_id = 1410,
               .position = {165, 221},
               .gauge = &Altimeter,
               .children = altimeter_list_2,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var_x = {.id = module_var::none},
    .min_x = 1,
    .max_x = 1,
    .source_var_y = {.id = module_var::barometric_pressure_setting_mbar},
    .min_y = 10,
    .max_y = 0,
    .callback_x = nullptr,
    .callback_y = altimeter_drum_cb,
};
ELEMENT_HEADER* altimeter_list_1[] = {&altimeter_units_drum.header, nullptr};

// The second digit from the right. With a weight of 10 its travel covers 100 mbar, so a setting of
// 1013 puts the digit 1 here. It uses the same strip picture as the units drum, 12 pixels further
// left.
ELEMENT_MOVING_IMAGE_REC altimeter_tens_drum = {
    .header = {.kind = ELEMENT_MOVING_IMAGE,
               .resource_id = 1410,
               .position = {153, 221},
               .gauge = &Altimeter,
               .children = altimeter_list_3,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var_x = {.id = module_var::none},
    .min_x = 10,
    .max_x = 1,
    .source_var_y = {.id = module_var::barometric_pressure_setting_mbar},
    .min_y = 100,
    .max_y = 0,
    .callback_x = nullptr,
    .callback_y = altimeter_drum_cb,
};
ELEMENT_HEADER* altimeter_list_2[] = {&altimeter_tens_drum.header, nullptr};

// Weight 100 and travel 1000: a setting of 1013 shows 0 here. The weight in min_x and the travel
// in min_y must change together, the travel being ten times the weight.
ELEMENT_MOVING_IMAGE_REC altimeter_hundreds_drum = {
    .header = {.kind = ELEMENT_MOVING_IMAGE,
               .resource_id = 1410,
               .position = {141, 221},
               .gauge = &Altimeter,
               .children = altimeter_list_4,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var_x = {.id = module_var::none},
    .min_x = 100,
    .max_x = 1,
    .source_var_y = {.id = module_var::barometric_pressure_setting_mbar},
    .min_y = 1000,
    .max_y = 0,
    .callback_x = nullptr,
    .callback_y = altimeter_drum_cb,
};
ELEMENT_HEADER* altimeter_list_3[] = {&altimeter_hundreds_drum.header, nullptr};

// The leftmost digit, which reads 1 for 1013 and 0 for 998. Like the other drums it leaves the x
// variable at none, because its x fields hold parameters and not a range of movement.
ELEMENT_MOVING_IMAGE_REC altimeter_thousands_drum = {
    .header = {.kind = ELEMENT_MOVING_IMAGE,
               .resource_id = 1410,
               .position = {129, 221},
               .gauge = &Altimeter,
               .children = altimeter_list_5,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var_x = {.id = module_var::none},
    .min_x = 1000,
    .max_x = 1,
    .source_var_y = {.id = module_var::barometric_pressure_setting_mbar},
    .min_y = 10000,
    .max_y = 0,
    .callback_x = nullptr,
    .callback_y = altimeter_drum_cb,
};
ELEMENT_HEADER* altimeter_list_4[] = {&altimeter_thousands_drum.header, nullptr};

// The slowest pointer comes first in the chain and the fastest last. All three turn about the same
// pivot, 151, 153, which is also the midpoint between the two positions in each of their tables.
ELEMENT_NEEDLE_REC altimeter_10000ft_pointer = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 1400,
               .position = {151, 153},
               .second_point = {5, 3},
               .gauge = &Altimeter,
               .children = altimeter_list_6,
               .failures = altimeter_pointer_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::aircraft_altitude_ft},
    .nonlinearity = altimeter_10000ft_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = nullptr,
};
ELEMENT_HEADER* altimeter_list_5[] = {&altimeter_10000ft_pointer.header, nullptr};

// Reads the same variable as the other two pointers. Only the table sets its rate, so picture,
// offset and table have to be kept as a matching set.
ELEMENT_NEEDLE_REC altimeter_1000ft_pointer = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 1390,
               .position = {151, 153},
               .second_point = {38, 13},
               .gauge = &Altimeter,
               .children = altimeter_list_7,
               .failures = altimeter_pointer_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::aircraft_altitude_ft},
    .nonlinearity = altimeter_1000ft_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = nullptr,
};
ELEMENT_HEADER* altimeter_list_6[] = {&altimeter_1000ft_pointer.header, nullptr};

ELEMENT_NEEDLE_REC altimeter_100ft_pointer = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 1380,
               .position = {151, 153},
               .second_point = {50, 10},
               .gauge = &Altimeter,
               .children = altimeter_list_8,
               .failures = altimeter_pointer_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::aircraft_altitude_ft},
    .nonlinearity = altimeter_100ft_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = nullptr,
};
ELEMENT_HEADER* altimeter_list_7[] = {&altimeter_100ft_pointer.header, nullptr};

ELEMENT_STATIC_IMAGE_REC altimeter_bezel = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 1420,
               .position = {0, 0},
               .gauge = &Altimeter,
               .children = altimeter_list_9,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* altimeter_list_8[] = {&altimeter_bezel.header, nullptr};

// Last in the chain, after the bezel. The table gives 180 degrees to 57 mbar, a little over 3
// degrees per mbar, so the picture turns visibly with the setting. It follows the variable and not
// the mouse, and so also moves when something else changes the setting.
ELEMENT_NEEDLE_REC altimeter_setting_knob = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 1430,
               .position = {146, 310},
               .second_point = {31, 31},
               .gauge = &Altimeter,
               .image_flags = IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::barometric_pressure_setting_mbar},
    .nonlinearity = altimeter_knob_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = nullptr,
};
ELEMENT_HEADER* altimeter_list_9[] = {&altimeter_setting_knob.header, nullptr};

// The two knob areas send key events to the host and touch no state here. The drums and the knob
// picture change once the pressure variable does. The left area lowers the setting and the right
// one raises it.
MOUSERECT altimeter_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT(0, 0, 300, 280, 0),
    MOUSE_TOOLTIP_HOST_TEXT(0x3051),
    MOUSE_PARENT_END,
    MOUSE_PARENT(114, 280, 60, 49, 0),
    MOUSE_TOOLTIP_HOST_TEXT(0x3054),
    MOUSE_PARENT_END,
    MOUSE_CHILD_EVENT(127, 294, 23, 46, CURSOR_DOWNARROW, MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE,
                      key_event::barometric_setting_down),
    MOUSE_CHILD_EVENT(146, 294, 23, 46, CURSOR_UPARROW, MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE,
                      key_event::barometric_setting_up),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Cabin_Altitude ----------------------------------------------------------------

GAUGEHDR Cabin_Altitude = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Cabin_Altitude",
    .elements_list = cabin_altitude_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = cabin_altitude_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// Holds the same codes and actions as the altimeter's pointer table, so these failures freeze both
// instruments.
FAILURE_RECORD cabin_altitude_needle_failures[] = {
    {3, FAIL_ACTION_FREEZE, 0}, {7, FAIL_ACTION_FREEZE, 0}, {0, 0, 0}};

extern ELEMENT_HEADER* cabin_altitude_list_1[];
extern ELEMENT_HEADER* cabin_altitude_list_2[];

ELEMENT_STATIC_IMAGE_REC cabin_altitude_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 3230,
               .position = {0, 0},
               .gauge = &Cabin_Altitude,
               .children = cabin_altitude_list_1,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* cabin_altitude_list_0[] = {&cabin_altitude_face.header, nullptr};

// The source is the aircraft altitude; the callback turns it into cabin altitude before the table
// is applied. Unlike the altimeter pointers it has a limit of 100 degrees per tick, which softens
// the jump when pressurization is lost or restored at height.
ELEMENT_NEEDLE_REC cabin_altitude_needle = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 3240,
               .position = {100, 100},
               .second_point = {32, 18},
               .gauge = &Cabin_Altitude,
               .children = cabin_altitude_list_2,
               .failures = cabin_altitude_needle_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::aircraft_altitude_ft},
    .nonlinearity = cabin_altitude_nonlinearity,
    .nonlinearity_count = 5,
    .max_degrees_per_tick = 100,
    .callback = cabin_altitude_needle_cb,
};
ELEMENT_HEADER* cabin_altitude_list_1[] = {&cabin_altitude_needle.header, nullptr};

ELEMENT_STATIC_IMAGE_REC cabin_altitude_cover = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 3250,
               .position = {0, 0},
               .gauge = &Cabin_Altitude,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* cabin_altitude_list_2[] = {&cabin_altitude_cover.header, nullptr};

// The count of 1 in the mouse table belongs to this list and must be kept equal to its length.
TOOLTIP_ARG cabin_altitude_tooltip_args[] = {
    TOOLTIP_ARG_NUMERIC(cabin_altitude_tooltip_altitude),
};

MOUSERECT cabin_altitude_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_TEXT("Pressurized cabin altitude (%1!d! ft)", 1, cabin_altitude_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// ---- state ---------------------------------------------------------------------------

double cabin_altitude_ft = 0.0;

// The host's unit setting is compared with this value alone; any other setting leaves the altitude
// taken as feet.
constexpr int32_t unit_system_metric = 2;  // module_var::unit_system when altitudes are metres
constexpr double metres_per_foot = 0.305;
// The three schedule limits depend on each other: 10,000 + (50,000 - 10,000) / 4 is exactly
// 20,000. Changing one of them alone makes the needle jump at the top of the schedule.
constexpr double cabin_follows_up_to_ft = 10000.0;
constexpr double cabin_schedule_top_ft = 50000.0;
constexpr double cabin_ceiling_ft = 20000.0;  // cabin at and above the schedule's top

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

double GAUGE_CALLBACK altimeter_drum_cb(ELEMENT_MOVING_IMAGE_REC* drum) {
    // All four drums come through here. The drum itself is handed on because its weight and travel
    // stand in its own fields, which is how one callback can serve every digit.
    return drum_position_of(drum, drum->source_var_y.var_value);
}

double GAUGE_CALLBACK cabin_altitude_needle_cb(ELEMENT_NEEDLE_REC* needle) {
    const double not_pressurized = read_module_var(module_var::cabin_not_pressurized);
    const double unit_system = read_module_var(module_var::unit_system);

    // Despite the variable's name the number is in metres under the metric setting. It has to be
    // converted before the comparisons below, whose limits are in feet: 3,050 m becomes 10,000 ft.
    double aircraft_ft = needle->source_var.var_value;
    if (truncate_to_int(unit_system) == unit_system_metric) aircraft_ft /= metres_per_foot;
    // The cabin follows the aircraft up to 10,000 ft, then climbs at a quarter of its rate
    // until it holds 20,000 ft from 50,000 ft on.
    if (not_pressurized != 0.0 || aircraft_ft <= cabin_follows_up_to_ft) {
        // Without pressurization the cabin has the outside altitude at any height. The same branch
        // serves low flight, including altitudes below zero.
        cabin_altitude_ft = aircraft_ft;
    } else if (aircraft_ft <= cabin_schedule_top_ft) {
        // At 30,000 ft this gives 10,000 + 20,000 / 4, or 15,000 ft. At 10,000 ft the added part
        // is zero, so the slope joins the first branch without a step.
        cabin_altitude_ft = cabin_follows_up_to_ft + (aircraft_ft - cabin_follows_up_to_ft) / 4.0;
    } else {
        cabin_altitude_ft = cabin_ceiling_ft;
    }
    return cabin_altitude_ft;
}

double GAUGE_CALLBACK cabin_altitude_tooltip_altitude(double, uint32_t, const char*, MODULE_VAR*,
                                                      GAUGEHDR*) {
    // Returns what the needle callback last worked out, so text and needle follow the same
    // schedule. It is 0 until that callback has run.
    return cabin_altitude_ft;
}
