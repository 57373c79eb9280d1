// VOR indicator: NAV1 course-deviation instrument with its bars, flags and course knob.
#include "gauges/navigation/vor_indicator.h"

#include "gauges/common/selector_knob.h"
#include "module/cockpit_state.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"
#include "module/whole_numbers.h"

// Draws the NAV1 course-deviation instrument and lets the mouse turn its selected course. The
// elements form one chain of parent and child lists, from the dial through the arrow, flags and
// bars to the bezel and the course knob, and callbacks turn a simulator variable into an icon
// index or a needle value. g_nav1_power gates the window, flags and bars, while the course arrow
// and knob follow the selected course regardless. Clicks keep no course here: they read the
// present value, step it and send it back as a key event.
double GAUGE_CALLBACK vor_indicator_to_from_cb(ELEMENT_ICON_REC* window);
double GAUGE_CALLBACK vor_indicator_gs_flag_cb(ELEMENT_ICON_REC* flag);
double GAUGE_CALLBACK vor_indicator_off_flag_cb(ELEMENT_ICON_REC* flag);
double GAUGE_CALLBACK vor_indicator_cdi_cb(ELEMENT_NEEDLE_REC* bar);
double GAUGE_CALLBACK vor_indicator_glideslope_cb(ELEMENT_NEEDLE_REC* bar);
int32_t GAUGE_CALLBACK vor_indicator_course_down_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
int32_t GAUGE_CALLBACK vor_indicator_course_up_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
double GAUGE_CALLBACK vor_indicator_tooltip_course(double, uint32_t, const char*, MODULE_VAR*,
                                                   GAUGEHDR*);
const char* GAUGE_CALLBACK vor_indicator_tooltip_power(double, uint32_t, const char*, MODULE_VAR*,
                                                       GAUGEHDR*);

namespace {
// The gauge header below points at these two tables and the elements point back at the header, so
// the tables are declared first and defined later in the same unnamed namespace.
extern ELEMENT_HEADER* vor_indicator_list_0[];
extern MOUSERECT vor_indicator_mouse[];

// Course arrow: straight up at course 0, down at 180, carried on beyond.
NONLINEARITY vor_indicator_course_nonlinearity[2] = {{197, 72, 0, 0}, {197, 312, 180, 0}};
// Course-deviation bar, full right to full left.
NONLINEARITY vor_indicator_cdi_nonlinearity[3] = {{265, 260, vor_indicator_cdi_full_scale, 0},
                                                  {198, 271, 0, 0},
                                                  {131, 260, -vor_indicator_cdi_full_scale, 0}};
// Glide-slope bar, full up to full down.
NONLINEARITY vor_indicator_glideslope_nonlinearity[3] = {
    {272, 129, -vor_indicator_glideslope_full_scale, 0},
    {299, 195, 0, 0},
    {272, 261, vor_indicator_glideslope_full_scale, 0}};
}  // namespace

// No gauge callback is set, so the instrument does its work in the element, mouse and tooltip
// callbacks.
GAUGEHDR VOR_Indicator = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "VOR_Indicator",
    .elements_list = vor_indicator_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = vor_indicator_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// Shared by the window, arrow, flags and bars. The bezel and the course knob leave out
// IMAGE_USE_LUMINOUS and so carry flags of their own.
constexpr uint32_t lit_needle_flags =
    IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// The entry of zeros ends a table. FAIL_ACTION_NONE lists 14 here without altering the dial, so
// the face stays drawn while the indications over it drop out.
FAILURE_RECORD vor_indicator_dial_failures[] = {{14, FAIL_ACTION_NONE, 0}, {0, 0, 0}};
// The receiver's indications drop out with NAV1 and the avionics bus, and freeze with the
// panel's lighting bus.
FAILURE_RECORD vor_indicator_indication_failures[] = {
    {14, FAIL_ACTION_ZERO, 0}, {21, FAIL_ACTION_ZERO, 0}, {20, FAIL_ACTION_FREEZE, 0}, {0, 0, 0}};

// An element names its children's list, and that list holds the address of the next element down,
// so the lists have to be declared before the elements. A new part must be linked into this chain,
// and its place there decides what it is drawn over.
extern ELEMENT_HEADER* vor_indicator_list_1[];
extern ELEMENT_HEADER* vor_indicator_list_2[];
extern ELEMENT_HEADER* vor_indicator_list_3[];
extern ELEMENT_HEADER* vor_indicator_list_4[];
extern ELEMENT_HEADER* vor_indicator_list_5[];
extern ELEMENT_HEADER* vor_indicator_list_6[];
extern ELEMENT_HEADER* vor_indicator_list_7[];
extern ELEMENT_HEADER* vor_indicator_list_8[];

ELEMENT_STATIC_IMAGE_REC vor_indicator_dial = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2200,
               .position = {0, 0},
               .gauge = &VOR_Indicator,
               .children = vor_indicator_list_1,
               .failures = vor_indicator_dial_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* vor_indicator_list_0[] = {&vor_indicator_dial.header, nullptr};

// The three icons match the readings 0, 1 and 2, so the callback's result serves directly as the
// icon index.
ELEMENT_ICON_REC vor_indicator_to_from = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 2270,
               .position = {131, 107},
               .gauge = &VOR_Indicator,
               .children = vor_indicator_list_2,
               .failures = vor_indicator_indication_failures,
               .image_flags = lit_needle_flags},
    .source_var = {.id = module_var::nav1_to_from_indication},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 3,
    .callback = vor_indicator_to_from_cb,
};
ELEMENT_HEADER* vor_indicator_list_1[] = {&vor_indicator_to_from.header, nullptr};

// The table's points lie 120 pixels straight above and below the pivot, so course 180 is half a
// turn and course 90 a quarter. With no callback and no failure table, the arrow keeps following
// the selected course while NAV1 is off.
ELEMENT_NEEDLE_REC vor_indicator_course_arrow = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 2230,
               .position = {197, 192},
               .second_point = {136, 22},
               .gauge = &VOR_Indicator,
               .children = vor_indicator_list_3,
               .image_flags = lit_needle_flags},
    .source_var = {.id = module_var::nav1_selected_course_deg},
    .nonlinearity = vor_indicator_course_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = nullptr,
};
ELEMENT_HEADER* vor_indicator_list_2[] = {&vor_indicator_course_arrow.header, nullptr};

// There is one icon, index 0: the callback shows the flag with 0 and takes it away with -1, which
// matches no icon.
ELEMENT_ICON_REC vor_indicator_gs_flag = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 2240,
               .position = {318, 150},
               .gauge = &VOR_Indicator,
               .children = vor_indicator_list_4,
               .failures = vor_indicator_indication_failures,
               .image_flags = lit_needle_flags},
    .source_var = {.id = module_var::nav1_glide_slope_received},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 1,
    .callback = vor_indicator_gs_flag_cb,
};
ELEMENT_HEADER* vor_indicator_list_3[] = {&vor_indicator_gs_flag.header, nullptr};

// Reads the same variable as the TO/FROM window and uses the same failure table, so a failure that
// zeroes the window's reading also brings this flag into view.
ELEMENT_ICON_REC vor_indicator_off_flag = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 2250,
               .position = {175, 315},
               .gauge = &VOR_Indicator,
               .children = vor_indicator_list_5,
               .failures = vor_indicator_indication_failures,
               .image_flags = lit_needle_flags},
    .source_var = {.id = module_var::nav1_to_from_indication},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 1,
    .callback = vor_indicator_off_flag_cb,
};
ELEMENT_HEADER* vor_indicator_list_4[] = {&vor_indicator_off_flag.header, nullptr};

// The bar hangs from a pivot near the top. A deviation of 0 aims it at (198, 271), almost straight
// down, and 127 aims it at (265, 260), about 21 degrees to the right.
ELEMENT_NEEDLE_REC vor_indicator_cdi_bar = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 2220,
               .position = {197, 83},
               .second_point = {0, 3},
               .gauge = &VOR_Indicator,
               .children = vor_indicator_list_6,
               .failures = vor_indicator_indication_failures,
               .image_flags = lit_needle_flags},
    .source_var = {.id = module_var::nav1_course_deviation},
    .nonlinearity = vor_indicator_cdi_nonlinearity,
    .nonlinearity_count = 3,
    .max_degrees_per_tick = 0,
    .callback = vor_indicator_cdi_cb,
};
ELEMENT_HEADER* vor_indicator_list_5[] = {&vor_indicator_cdi_bar.header, nullptr};

// The pivot is at the left: 0 aims at (299, 195), level with it, and -119 at (272, 129), about 16
// degrees upward. The table carries the sign, negative for up, so the callback passes the
// deviation on without negating it.
ELEMENT_NEEDLE_REC vor_indicator_glideslope_bar = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 2260,
               .position = {37, 195},
               .second_point = {0, 3},
               .gauge = &VOR_Indicator,
               .children = vor_indicator_list_7,
               .failures = vor_indicator_indication_failures,
               .image_flags = lit_needle_flags},
    .source_var = {.id = module_var::nav1_glide_slope_deviation},
    .nonlinearity = vor_indicator_glideslope_nonlinearity,
    .nonlinearity_count = 3,
    .max_degrees_per_tick = 0,
    .callback = vor_indicator_glideslope_cb,
};
ELEMENT_HEADER* vor_indicator_list_6[] = {&vor_indicator_glideslope_bar.header, nullptr};

// Comes after the bars in the chain and is therefore drawn over them; the knob follows it and
// stays on top.
ELEMENT_STATIC_IMAGE_REC vor_indicator_bezel = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2280,
               .position = {0, 0},
               .gauge = &VOR_Indicator,
               .children = vor_indicator_list_8,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* vor_indicator_list_7[] = {&vor_indicator_bezel.header, nullptr};

// Turned by the course in degrees, without a table.
ELEMENT_NEEDLE_REC vor_indicator_course_knob = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 2210,
               .position = {357, 368},
               .second_point = {39, 39},
               .gauge = &VOR_Indicator,
               .image_flags = IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::nav1_selected_course_deg},
    .nonlinearity = nullptr,
    .nonlinearity_count = 0,
    .max_degrees_per_tick = 0,
    .callback = nullptr,
};
ELEMENT_HEADER* vor_indicator_list_8[] = {&vor_indicator_course_knob.header, nullptr};

// Both tooltip texts receive this whole table and pick from it by position: %1 is the course as a
// number, %2 the power word. Swapping the entries would hand a number to a string format.
TOOLTIP_ARG vor_indicator_tooltip_args[] = {
    TOOLTIP_ARG_NUMERIC(vor_indicator_tooltip_course),
    TOOLTIP_ARG_STRING(vor_indicator_tooltip_power),
};

// The release reaches the handlers as well, and turn_course drops it because its step is 0.
constexpr uint32_t knob_mouse_flags = MOUSE_RIGHT_SINGLE | MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE;

// The face's tooltip area ends at y 329, where the knob's begins. The knob's square of 78 pixels
// is split at x 357, the knob's own pivot: the left 39 pixels turn the course down, the right 39
// turn it up.
MOUSERECT vor_indicator_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT(0, 0, 403, 329, 0),
    MOUSE_TOOLTIP_TEXT("VOR 1 Indicator (%2!s!)", 2, vor_indicator_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(318, 329, 78, 78, 0),
    MOUSE_TOOLTIP_TEXT("Selected VOR 1 course (%1!d!°)", 2, vor_indicator_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_CHILD_CALLBACK(318, 329, 39, 78, CURSOR_DOWNARROW, knob_mouse_flags,
                         vor_indicator_course_down_mouse),
    MOUSE_CHILD_CALLBACK(357, 329, 39, 78, CURSOR_UPARROW, knob_mouse_flags,
                         vor_indicator_course_up_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// ---- state ---------------------------------------------------------------------------

// The selected course as the simulator holds it now, truncated to whole degrees.
int32_t selected_course_deg() {
    // Asks for the variable at the moment of the call, so a click or a tooltip does not depend on
    // what the arrow last drew. The fraction is cut, not rounded: 359.7 gives 359.
    return truncate_to_int(read_module_var(module_var::nav1_selected_course_deg));
}

// Whole-number indications read unsigned: 0 none, 1 TO, 2 FROM.
uint32_t to_from_of(const ELEMENT_ICON_REC* icon) {
    return truncate_to_unsigned(icon->source_var.var_value);
}

// Sends the knob's new course, reading the present one only when the event turns it.
void turn_course(uint32_t mouse_flags, SELECTOR_KNOB_SIDE side) {
    // The mouse flags decide the size of the step and the side gives its direction.
    const int32_t step = selector_knob_step_deg(mouse_flags);
    if (step == 0) return;
    const int32_t turned = selector_knob_turned(selected_course_deg(), step, side);
    // The event takes an unsigned value, so the course must already be wrapped into range before
    // the cast; a bare 0 minus 1 would go out as 4294967295.
    trigger_key_event(key_event::set_nav1_selected_course, static_cast<uint32_t>(turned));
}

// A deviation bar centres while NAV1 is off.
double nav1_deviation(const ELEMENT_NEEDLE_REC* bar) {
    // 0.0 is the middle point of both bars' tables, so one substitute value centres either bar.
    return g_nav1_power != 0 ? bar->source_var.var_value : 0.0;
}

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

double GAUGE_CALLBACK vor_indicator_to_from_cb(ELEMENT_ICON_REC* window) {
    // Power off gives the same icon as a reading of 0, so the window shows neither TO nor FROM.
    if (g_nav1_power == 0) return 0.0;
    return static_cast<double>(to_from_of(window));
}

double GAUGE_CALLBACK vor_indicator_gs_flag_cb(ELEMENT_ICON_REC* flag) {
    // The flag goes away on a reading of exactly 1.0 with the power on; power off or another
    // reading shows it. The && binds tighter than ?:, so the whole test chooses between -1 and 0.
    return g_nav1_power != 0 && flag->source_var.var_value == 1.0 ? -1.0 : 0.0;
}

double GAUGE_CALLBACK vor_indicator_off_flag_cb(ELEMENT_ICON_REC* flag) {
    // Mirrors the window's callback: the flag is in view exactly when the window's index is 0,
    // whether from lost power or from a reading of 0.
    return g_nav1_power != 0 && to_from_of(flag) > 0 ? -1.0 : 0.0;
}

// Hands over the unscaled deviation; the needle table turns it into an angle, with its end points
// at plus and minus 127.
double GAUGE_CALLBACK vor_indicator_cdi_cb(ELEMENT_NEEDLE_REC* bar) { return nav1_deviation(bar); }

double GAUGE_CALLBACK vor_indicator_glideslope_cb(ELEMENT_NEEDLE_REC* bar) {
    return nav1_deviation(bar);
}

// A left click steps one degree, a right click ten, wrapping round 0/359; the release of a
// left click does nothing.
int32_t GAUGE_CALLBACK vor_indicator_course_down_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    turn_course(mouse_flags, selector_knob_down);
    return 0;
}

// The new course comes back to the arrow and the knob through the simulator variable they both
// show, so nothing has to be redrawn or stored here.
int32_t GAUGE_CALLBACK vor_indicator_course_up_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    turn_course(mouse_flags, selector_knob_up);
    return 0;
}

double GAUGE_CALLBACK vor_indicator_tooltip_course(double, uint32_t, const char*, MODULE_VAR*,
                                                   GAUGEHDR*) {
    // Whole degrees suit the %1!d! format in the knob's text.
    return static_cast<double>(selected_course_deg());
}

const char* GAUGE_CALLBACK vor_indicator_tooltip_power(double, uint32_t, const char*, MODULE_VAR*,
                                                       GAUGEHDR*) {
    // String literals last as long as the program, so the returned pointer stays valid after the
    // call.
    return g_nav1_power != 0 ? "active" : "off";
}
