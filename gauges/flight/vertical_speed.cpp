// Vertical-speed indicators: Vertical_Speed, and Vertical_Speed_Alti with its altitude readout.
#include "gauges/common/altitude_readout.h"
#include "module/catalogue.h"
#include "module/declare.h"
#include "module/sim_numbers.h"

// Defines two vertical-speed dials that share their images and scale, the second adding an
// altitude text. Each gauge header leads to a chain of elements: face, needle and cover, with the
// text between needle and cover on the second dial. The needle callbacks pass the host's variable
// through unscaled, because the nonlinearity rows are already in its raw units and do the whole
// conversion to a direction. The text callback instead writes characters into the buffer carried
// by its element record. No state is shared between the two gauges or kept between calls.
double GAUGE_CALLBACK vertical_speed_needle_cb(ELEMENT_NEEDLE_REC* needle);
double GAUGE_CALLBACK vertical_speed_alti_needle_cb(ELEMENT_NEEDLE_REC* needle);
double GAUGE_CALLBACK vertical_speed_alti_altitude_text_cb(ELEMENT_STRING_REC* string);

// Rows in the vertical-speed variable's units; the end pairs share a point, so the needle
// stops at +-8000 ft/min. Each dial keeps its own copy of the rows.
#define VERTICAL_SPEED_ROWS                                                                    \
    {268, 160, -11704.31963, 0}, {268, 160, -10403.83967, 0}, {260, 186, -9103.359709, 0},     \
        {248, 214, -7802.879750, 0}, {227, 238, -6502.399792, 0}, {195, 260, -5201.919834, 0}, \
        {154, 265, -3901.439875, 0}, {105, 255, -2600.959917, 0}, {58, 220, -1300.479958, 0},  \
        {39, 189, -650.2399792, 0}, {34, 149, 0, 0}, {39, 108, 650.2399792, 0},                \
        {58, 78, 1300.479958, 0}, {105, 43, 2600.959917, 0}, {154, 35, 3901.439875, 0},        \
        {195, 41, 5201.919834, 0}, {227, 61, 6502.399792, 0}, {248, 87, 7802.879750, 0},       \
        {260, 114, 9103.359709, 0}, {268, 140, 10403.83967, 0}, {                              \
        268, 140, 11704.31963, 0                                                               \
    }

namespace {
extern ELEMENT_HEADER* vertical_speed_list_0[];
extern MOUSERECT vertical_speed_mouse[];
extern ELEMENT_HEADER* vertical_speed_alti_list_0[];
extern MOUSERECT vertical_speed_alti_mouse[];

// The raw unit is 1/256 m/s, so 1000 ft/min = 5.08 m/s = 1300.48, the row at (58, 78). The rows
// are unevenly spaced: the first 500 ft/min of climb sweeps about 20 degrees, the 1000 from 7000
// to 8000 only about 13. Keep the values ascending and the size in step with the macro: with a row
// too few the array still compiles, its last entry filled with zeros.
NONLINEARITY vertical_speed_nonlinearity[21] = {VERTICAL_SPEED_ROWS};
NONLINEARITY vertical_speed_alti_nonlinearity[21] = {VERTICAL_SPEED_ROWS};
}  // namespace
#undef VERTICAL_SPEED_ROWS

// ---- Vertical_Speed ----------------------------------------------------------------

GAUGEHDR Vertical_Speed = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Vertical_Speed",
    .elements_list = vertical_speed_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = vertical_speed_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// The all-zero row ends the table. The zero action leaves the needle pointing left, at the dial's
// 0 mark, the same as level flight.
FAILURE_RECORD vertical_speed_needle_failures[] = {
    {19, FAIL_ACTION_FREEZE, 0}, {3, FAIL_ACTION_ZERO, 0}, {0, 0, 0}};

extern ELEMENT_HEADER* vertical_speed_list_1[];
extern ELEMENT_HEADER* vertical_speed_list_2[];

ELEMENT_STATIC_IMAGE_REC vertical_speed_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 300,
               .position = {0, 0},
               .gauge = &Vertical_Speed,
               .children = vertical_speed_list_1,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* vertical_speed_list_0[] = {&vertical_speed_face.header, nullptr};

// The pivot is (149, 149) and the row for 0 is (34, 149), so level flight points due left; climb
// turns the needle clockwise over the top and descent turns it the other way underneath.
// nonlinearity_count must equal the number of rows in the macro.
ELEMENT_NEEDLE_REC vertical_speed_needle = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 310,
               .position = {149, 149},
               .second_point = {63, 7},
               .gauge = &Vertical_Speed,
               .children = vertical_speed_list_2,
               .failures = vertical_speed_needle_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::vertical_speed_m_per_s_x256},
    .nonlinearity = vertical_speed_nonlinearity,
    .nonlinearity_count = 21,
    .max_degrees_per_tick = 0,
    .callback = vertical_speed_needle_cb,
};
ELEMENT_HEADER* vertical_speed_list_1[] = {&vertical_speed_needle.header, nullptr};

// Last in the chain, so it is painted over the needle.
ELEMENT_STATIC_IMAGE_REC vertical_speed_cover = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 320,
               .position = {0, 0},
               .gauge = &Vertical_Speed,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* vertical_speed_list_2[] = {&vertical_speed_cover.header, nullptr};

MOUSERECT vertical_speed_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_HOST_TEXT(0x3099),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Vertical_Speed_Alti -----------------------------------------------------------

GAUGEHDR Vertical_Speed_Alti = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Vertical_Speed_Alti",
    .elements_list = vertical_speed_alti_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = vertical_speed_alti_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

FAILURE_RECORD vertical_speed_alti_needle_failures[] = {
    {19, FAIL_ACTION_FREEZE, 0}, {3, FAIL_ACTION_ZERO, 0}, {0, 0, 0}};
// Entry 3 is also in the needle's table, but there it zeroes the needle while here the text keeps
// its last figure. A text forced to zero would read as a real altitude. Entry 20 removes the text
// altogether and leaves the needle alone.
FAILURE_RECORD vertical_speed_alti_readout_failures[] = {{20, FAIL_ACTION_NO_DRAW, 0},
                                                         {3, FAIL_ACTION_FREEZE, 0},
                                                         {7, FAIL_ACTION_FREEZE, 0},
                                                         {0, 0, 0}};

extern ELEMENT_HEADER* vertical_speed_alti_list_1[];
extern ELEMENT_HEADER* vertical_speed_alti_list_2[];
extern ELEMENT_HEADER* vertical_speed_alti_list_3[];

// Uses the same image numbers as Vertical_Speed, so changing an image alters both dials. The
// records cannot be shared, since each one names its own gauge and its own children.
ELEMENT_STATIC_IMAGE_REC vertical_speed_alti_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 300,
               .position = {0, 0},
               .gauge = &Vertical_Speed_Alti,
               .children = vertical_speed_alti_list_1,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* vertical_speed_alti_list_0[] = {&vertical_speed_alti_face.header, nullptr};

ELEMENT_NEEDLE_REC vertical_speed_alti_needle = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 310,
               .position = {149, 149},
               .second_point = {63, 7},
               .gauge = &Vertical_Speed_Alti,
               .children = vertical_speed_alti_list_2,
               .failures = vertical_speed_alti_needle_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::vertical_speed_m_per_s_x256},
    .nonlinearity = vertical_speed_alti_nonlinearity,
    .nonlinearity_count = 21,
    .max_degrees_per_tick = 0,
    .callback = vertical_speed_alti_needle_cb,
};
ELEMENT_HEADER* vertical_speed_alti_list_1[] = {&vertical_speed_alti_needle.header, nullptr};

// Drawn as text, so it has no image resource. The box spans x 70 to 230, centred on 150 and just
// above the pivot. The 8 characters are five for the figure and three for " ft", as in "99999 ft"
// or "-9999 ft"; a longer suffix needs a larger max_chars. The string pointer starts null here and
// must point to a buffer by the time the callback writes through it.
ELEMENT_STRING_REC vertical_speed_alti_altitude_text = {
    .header = {.kind = ELEMENT_STRING,
               .resource_id = -1,
               .position = {70, 102},
               .gauge = &Vertical_Speed_Alti,
               .children = vertical_speed_alti_list_3,
               .failures = vertical_speed_alti_readout_failures,
               .image_flags = IMAGE_USE_BRIGHT | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {{.id = module_var::aircraft_altitude_ft},
                   {.id = module_var::none},
                   {.id = module_var::none}},
    .string = nullptr,
    .box_width = 160,
    .box_height = 30,
    .fg_color = 0x00ff00,
    .bg_color = 0x000000,
    .hilite_color = 0x00ff00,
    .font_name = "Arial",
    .font_weight = 400,
    .font_charset = STRING_CHARSET_DEFAULT,
    .draw_text_format = STRING_FORMAT_CENTRED_SINGLE_LINE,
    .max_chars = 8,
    .callback = vertical_speed_alti_altitude_text_cb,
};
ELEMENT_HEADER* vertical_speed_alti_list_2[] = {&vertical_speed_alti_altitude_text.header, nullptr};

// Comes after the text in the chain, so both needle and text lie beneath it.
ELEMENT_STATIC_IMAGE_REC vertical_speed_alti_cover = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 320,
               .position = {0, 0},
               .gauge = &Vertical_Speed_Alti,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* vertical_speed_alti_list_3[] = {&vertical_speed_alti_cover.header, nullptr};

MOUSERECT vertical_speed_alti_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_HOST_TEXT(0x3099),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

double GAUGE_CALLBACK vertical_speed_needle_cb(ELEMENT_NEEDLE_REC* needle) {
    // Deliberately unscaled: a raw 650.24 meets the 500 ft/min row directly. Converting to ft/min
    // here would require rewriting the rows as well.
    return needle->source_var.var_value;
}

double GAUGE_CALLBACK vertical_speed_alti_needle_cb(ELEMENT_NEEDLE_REC* needle) {
    // Must stay in the same units as its own copy of the rows, as on the plain dial.
    return needle->source_var.var_value;
}

double GAUGE_CALLBACK vertical_speed_alti_altitude_text_cb(ELEMENT_STRING_REC* string) {
    // Only the first of the three variable slots is in use; the other two are set to none.
    const double altitude = string->source_var[0].var_value;
    // The host's buffer holds the element's maximum characters and the terminator.
    format_altitude_readout(string->string, static_cast<size_t>(string->max_chars) + 1, altitude,
                            " ft");
    // Hands back the variable as read, whatever the text shows.
    return altitude;
}
