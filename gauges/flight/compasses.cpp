// Compasses: Gyromagnetic_Compass, its repeater Gyromagnetic_Compass_Small, Whiskey_Compass.
#include "module/catalogue.h"
#include "module/cockpit_state.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"
#include "module/whole_numbers.h"

// Runs a large compass, a smaller repeater and a simple strip compass that needs no code. The
// large one has a selector with the positions GM, D and R, kept in g_gyro_mode, which decides
// whether the cards and markers follow the magnetic or the gyro heading. Mouse callbacks move the
// selector or send key events to the host, and the pictures change when the host's variables do.
// The large card's callback also stores the heading it showed, which the selector callback and the
// marker steps use to set the gyro. The repeater shares the mode but stores nothing.
double GAUGE_CALLBACK gyromagnetic_compass_card_cb(ELEMENT_SPRITE_REC* card);
double GAUGE_CALLBACK gyromagnetic_compass_marker_cb(ELEMENT_NEEDLE_REC* marker);
double GAUGE_CALLBACK gyromagnetic_compass_selector_cb(ELEMENT_ICON_REC* selector);
int32_t GAUGE_CALLBACK gyromagnetic_compass_mode_next_mouse(CLICK_RECORD* click,
                                                            uint32_t mouse_flags);
int32_t GAUGE_CALLBACK gyromagnetic_compass_mode_prev_mouse(CLICK_RECORD* click,
                                                            uint32_t mouse_flags);
int32_t GAUGE_CALLBACK gyromagnetic_compass_marker_up_mouse(CLICK_RECORD* click,
                                                            uint32_t mouse_flags);
int32_t GAUGE_CALLBACK gyromagnetic_compass_marker_down_mouse(CLICK_RECORD* click,
                                                              uint32_t mouse_flags);
double GAUGE_CALLBACK gyromagnetic_compass_tooltip_heading(double, uint32_t, const char*,
                                                           MODULE_VAR*, GAUGEHDR*);
const char* GAUGE_CALLBACK gyromagnetic_compass_tooltip_mode(double, uint32_t, const char*,
                                                             MODULE_VAR*, GAUGEHDR*);
double GAUGE_CALLBACK gyromagnetic_compass_small_card_cb(ELEMENT_SPRITE_REC* card);
double GAUGE_CALLBACK gyromagnetic_compass_small_marker_cb(ELEMENT_NEEDLE_REC* marker);

namespace {
// Each gauge header takes the address of a list and a mouse table defined after it, so all three
// pairs are declared up front.
extern ELEMENT_HEADER* gyromagnetic_compass_list_0[];
extern MOUSERECT gyromagnetic_compass_mouse[];
extern ELEMENT_HEADER* gyromagnetic_compass_small_list_0[];
extern MOUSERECT gyromagnetic_compass_small_mouse[];
extern ELEMENT_HEADER* whiskey_compass_list_0[];
extern MOUSERECT whiskey_compass_mouse[];

// The heading marker of both compasses: straight up at 0, down at 180 degrees relative to
// the card.
NONLINEARITY gyromagnetic_compass_marker_nonlinearity[2] = {{166, 62, 0, 0}, {166, 262, 180, 0}};
// The marker knob image turns half a turn per 30 degrees of marker.
NONLINEARITY gyromagnetic_compass_knob_nonlinearity[2] = {{61, 278, 0, 0}, {61, 318, 30, 0}};

}  // namespace

// ---- Gyromagnetic_Compass ----------------------------------------------------------

GAUGEHDR Gyromagnetic_Compass = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Gyromagnetic_Compass",
    .elements_list = gyromagnetic_compass_list_0,
    .size_x_mm = 120,
    .size_y_mm = 0,
    .mouse_rect = gyromagnetic_compass_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// The card and the marker share this table, so they freeze together and the marker keeps its place
// against the card. The selector and the knob name no table and go on working. The zero record
// closes the list.
FAILURE_RECORD gyromagnetic_compass_failures[] = {
    {20, FAIL_ACTION_FREEZE, 0}, {11, FAIL_ACTION_FREEZE, 0}, {0, 0, 0}};

// The lists form a chain from the face to the knob. Each element's children field names the next
// list, so these must be declared before the first element, and a broken link would lose every
// picture behind it.
extern ELEMENT_HEADER* gyromagnetic_compass_list_1[];
extern ELEMENT_HEADER* gyromagnetic_compass_list_2[];
extern ELEMENT_HEADER* gyromagnetic_compass_list_3[];
extern ELEMENT_HEADER* gyromagnetic_compass_list_4[];
extern ELEMENT_HEADER* gyromagnetic_compass_list_5[];
extern ELEMENT_HEADER* gyromagnetic_compass_list_6[];
extern ELEMENT_HEADER* gyromagnetic_compass_list_7[];

ELEMENT_STATIC_IMAGE_REC gyromagnetic_compass_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 3020,
               .position = {0, 0},
               .gauge = &Gyromagnetic_Compass,
               .children = gyromagnetic_compass_list_1,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* gyromagnetic_compass_list_0[] = {&gyromagnetic_compass_face.header, nullptr};

// The card's rotation variable is re-pointed by its callback with the selector.
ELEMENT_SPRITE_REC gyromagnetic_compass_card = {
    .header = {.kind = ELEMENT_SPRITE,
               .resource_id = 3050,
               .position = {29, 25},
               .second_point = {166, 162},
               .gauge = &Gyromagnetic_Compass,
               .children = gyromagnetic_compass_list_2,
               .failures = gyromagnetic_compass_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var_x = {.id = module_var::none},
    .scale_x = 1.0,
    .source_var_y = {.id = module_var::none},
    .scale_y = 1.0,
    .source_var_0 = {.id = module_var::gyro_heading_deg},
    .scale_0 = 1.0,
    .texture_scale_x = 1.0f,
    .texture_scale_y = 1.0f,
    .callback_x = nullptr,
    .callback_y = nullptr,
    .callback_0 = gyromagnetic_compass_card_cb,
};
ELEMENT_HEADER* gyromagnetic_compass_list_1[] = {&gyromagnetic_compass_card.header, nullptr};

// Turns about 166, 162, the point around which the card rotates as well. The callback replaces the
// absolute marker heading with the angle from the card's heading, since the table is laid out for
// angles relative to the card.
ELEMENT_NEEDLE_REC gyromagnetic_compass_marker = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 3040,
               .position = {166, 162},
               .second_point = {84, 16},
               .gauge = &Gyromagnetic_Compass,
               .children = gyromagnetic_compass_list_3,
               .failures = gyromagnetic_compass_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::heading_marker_deg},
    .nonlinearity = gyromagnetic_compass_marker_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = gyromagnetic_compass_marker_cb,
};
ELEMENT_HEADER* gyromagnetic_compass_list_2[] = {&gyromagnetic_compass_marker.header, nullptr};

// Nothing drives this picture: it has no variable, no callback and a single icon. It differs from
// the face and the selector in carrying the luminous flag.
ELEMENT_ICON_REC gyromagnetic_compass_lit_overlay = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 3060,
               .position = {0, 0},
               .gauge = &Gyromagnetic_Compass,
               .children = gyromagnetic_compass_list_4,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::none},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 1,
    .callback = nullptr,
};
ELEMENT_HEADER* gyromagnetic_compass_list_3[] = {&gyromagnetic_compass_lit_overlay.header, nullptr};

// The selector image stands twice in the chain, below and above the glass.
ELEMENT_ICON_REC gyromagnetic_compass_selector = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 3030,
               .position = {229, 258},
               .gauge = &Gyromagnetic_Compass,
               .children = gyromagnetic_compass_list_5,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::none},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 3,
    .callback = gyromagnetic_compass_selector_cb,
};
ELEMENT_HEADER* gyromagnetic_compass_list_4[] = {&gyromagnetic_compass_selector.header, nullptr};

// Stands between the two selector pictures. An element can hang in the chain only once, so the
// second selector has to be an object of its own and not a second link to the first.
ELEMENT_STATIC_IMAGE_REC gyromagnetic_compass_glass = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 3070,
               .position = {0, 0},
               .gauge = &Gyromagnetic_Compass,
               .children = gyromagnetic_compass_list_6,
               .image_flags = IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* gyromagnetic_compass_list_5[] = {&gyromagnetic_compass_glass.header, nullptr};

// Must stay equal to the first selector in picture, position and icon count. It uses the same
// callback too, so that callback runs for both elements and its gyro alignment can be sent twice
// in one update.
ELEMENT_ICON_REC gyromagnetic_compass_selector_again = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 3030,
               .position = {229, 258},
               .gauge = &Gyromagnetic_Compass,
               .children = gyromagnetic_compass_list_7,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::none},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 3,
    .callback = gyromagnetic_compass_selector_cb,
};
ELEMENT_HEADER* gyromagnetic_compass_list_6[] = {&gyromagnetic_compass_selector_again.header,
                                                 nullptr};

// Shows the marker's absolute heading without a callback, unlike the marker itself, so it stays
// still while the aircraft turns. With 30 degrees to half a turn, each one-degree step turns the
// knob picture by 6 degrees.
ELEMENT_NEEDLE_REC gyromagnetic_compass_knob = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 3000,
               .position = {61, 298},
               .second_point = {25, 25},
               .gauge = &Gyromagnetic_Compass,
               .image_flags = IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY,
               .instrument_flags = INSTRUMENT_HEADING_SELECTOR},
    .source_var = {.id = module_var::heading_marker_deg},
    .nonlinearity = gyromagnetic_compass_knob_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = nullptr,
};
ELEMENT_HEADER* gyromagnetic_compass_list_7[] = {&gyromagnetic_compass_knob.header, nullptr};

// One argument list serves both tooltips; each text picks its own argument.
TOOLTIP_ARG gyromagnetic_compass_tooltip_args[] = {
    TOOLTIP_ARG_NUMERIC(gyromagnetic_compass_tooltip_heading),
    TOOLTIP_ARG_STRING(gyromagnetic_compass_tooltip_mode),
};

// On the selector the right half goes back one position and the left half goes forward. On the
// marker knob the left half lowers the heading and the right half raises it. The selector areas
// accept only a left press, and this matters because their callbacks ignore the flags: adding the
// release there would move the selector twice per click. The marker areas may list the release,
// since step_marker sorts the flags itself.
MOUSERECT gyromagnetic_compass_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT(0, 0, 300, 230, 0),
    MOUSE_TOOLTIP_HOST_TEXT(0x3208),
    MOUSE_PARENT_END,
    MOUSE_PARENT(36, 273, 50, 50, 0),
    MOUSE_TOOLTIP_TEXT("Desired heading (%1!d!°)", 2, gyromagnetic_compass_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(239, 274, 50, 50, 0),
    MOUSE_TOOLTIP_TEXT("Gyro selected function (%2!s!)", 2, gyromagnetic_compass_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_CHILD_CALLBACK(264, 274, 25, 50, CURSOR_UPARROW, MOUSE_LEFT_SINGLE,
                         gyromagnetic_compass_mode_prev_mouse),
    MOUSE_CHILD_CALLBACK(239, 274, 25, 50, CURSOR_DOWNARROW, MOUSE_LEFT_SINGLE,
                         gyromagnetic_compass_mode_next_mouse),
    MOUSE_CHILD_CALLBACK(36, 273, 25, 50, CURSOR_DOWNARROW,
                         MOUSE_RIGHT_SINGLE | MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE,
                         gyromagnetic_compass_marker_down_mouse),
    MOUSE_CHILD_CALLBACK(61, 273, 25, 50, CURSOR_UPARROW,
                         MOUSE_RIGHT_SINGLE | MOUSE_LEFT_SINGLE | MOUSE_LEFT_RELEASE,
                         gyromagnetic_compass_marker_up_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Gyromagnetic_Compass_Small ----------------------------------------------------

GAUGEHDR Gyromagnetic_Compass_Small = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Gyromagnetic_Compass_Small",
    .elements_list = gyromagnetic_compass_small_list_0,
    .size_x_mm = 120,
    .size_y_mm = 0,
    .mouse_rect = gyromagnetic_compass_small_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// The same codes and actions as on the large compass, so a failure that freezes one freezes the
// other.
FAILURE_RECORD gyromagnetic_compass_small_failures[] = {
    {20, FAIL_ACTION_FREEZE, 0}, {11, FAIL_ACTION_FREEZE, 0}, {0, 0, 0}};

// Shorter than the large compass's chain, because the repeater has no selector and no knob: face,
// card, marker, overlay, glass.
extern ELEMENT_HEADER* gyromagnetic_compass_small_list_1[];
extern ELEMENT_HEADER* gyromagnetic_compass_small_list_2[];
extern ELEMENT_HEADER* gyromagnetic_compass_small_list_3[];
extern ELEMENT_HEADER* gyromagnetic_compass_small_list_4[];

ELEMENT_STATIC_IMAGE_REC gyromagnetic_compass_small_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 3100,
               .position = {0, 0},
               .gauge = &Gyromagnetic_Compass_Small,
               .children = gyromagnetic_compass_small_list_1,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* gyromagnetic_compass_small_list_0[] = {&gyromagnetic_compass_small_face.header,
                                                       nullptr};

// Laid out like the large card but with its own picture and callback. The callback writes into the
// element it is given, so each card carries its own rotation variable, and both are switched by
// the same mode.
ELEMENT_SPRITE_REC gyromagnetic_compass_small_card = {
    .header = {.kind = ELEMENT_SPRITE,
               .resource_id = 3110,
               .position = {29, 25},
               .second_point = {166, 162},
               .gauge = &Gyromagnetic_Compass_Small,
               .children = gyromagnetic_compass_small_list_2,
               .failures = gyromagnetic_compass_small_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var_x = {.id = module_var::none},
    .scale_x = 1.0,
    .source_var_y = {.id = module_var::none},
    .scale_y = 1.0,
    .source_var_0 = {.id = module_var::gyro_heading_deg},
    .scale_0 = 1.0,
    .texture_scale_x = 1.0f,
    .texture_scale_y = 1.0f,
    .callback_x = nullptr,
    .callback_y = nullptr,
    .callback_0 = gyromagnetic_compass_small_card_cb,
};
ELEMENT_HEADER* gyromagnetic_compass_small_list_1[] = {&gyromagnetic_compass_small_card.header,
                                                       nullptr};

// Reuses the large compass's marker picture, pivot and table, so a change to that table moves both
// markers.
ELEMENT_NEEDLE_REC gyromagnetic_compass_small_marker = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 3040,
               .position = {166, 162},
               .second_point = {84, 16},
               .gauge = &Gyromagnetic_Compass_Small,
               .children = gyromagnetic_compass_small_list_3,
               .failures = gyromagnetic_compass_small_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::heading_marker_deg},
    .nonlinearity = gyromagnetic_compass_marker_nonlinearity,
    .nonlinearity_count = 2,
    .max_degrees_per_tick = 0,
    .callback = gyromagnetic_compass_small_marker_cb,
};
ELEMENT_HEADER* gyromagnetic_compass_small_list_2[] = {&gyromagnetic_compass_small_marker.header,
                                                       nullptr};

ELEMENT_ICON_REC gyromagnetic_compass_small_lit_overlay = {
    .header = {.kind = ELEMENT_ICON,
               .resource_id = 3120,
               .position = {0, 0},
               .gauge = &Gyromagnetic_Compass_Small,
               .children = gyromagnetic_compass_small_list_4,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::none},
    .switch_type = 0,
    .scale = 1.0,
    .offset = 0,
    .num_icons = 1,
    .callback = nullptr,
};
ELEMENT_HEADER* gyromagnetic_compass_small_list_3[] = {
    &gyromagnetic_compass_small_lit_overlay.header, nullptr};

ELEMENT_STATIC_IMAGE_REC gyromagnetic_compass_small_glass = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 3130,
               .position = {0, 0},
               .gauge = &Gyromagnetic_Compass_Small,
               .image_flags = IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* gyromagnetic_compass_small_list_4[] = {&gyromagnetic_compass_small_glass.header,
                                                       nullptr};

// Offers a tooltip only. The mode and the marker can be changed on the large compass, and this one
// follows.
MOUSERECT gyromagnetic_compass_small_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT(0, 0, 300, 200, 0),
    MOUSE_TOOLTIP_HOST_TEXT(0x3208),
    MOUSE_PARENT_END,
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Whiskey_Compass ---------------------------------------------------------------

GAUGEHDR Whiskey_Compass = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Whiskey_Compass",
    .elements_list = whiskey_compass_list_0,
    .size_x_mm = 76,
    .size_y_mm = 0,
    .mouse_rect = whiskey_compass_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// A single record before the terminator. The strip is the one moving part here, so the face needs
// no table.
FAILURE_RECORD whiskey_compass_strip_failures[] = {{12, FAIL_ACTION_NONE, 0}, {0, 0, 0}};

// Needed early because the face, defined first, links to the list that holds the strip.
extern ELEMENT_HEADER* whiskey_compass_list_1[];

ELEMENT_STATIC_IMAGE_REC whiskey_compass_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 480,
               .position = {0, 0},
               .gauge = &Whiskey_Compass,
               .children = whiskey_compass_list_1,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* whiskey_compass_list_0[] = {&whiskey_compass_face.header, nullptr};

// The strip's left end shows at 360 degrees and its right end at 0, so headings fall from
// left to right as on a real card seen from behind; the y axis stands still.
ELEMENT_MOVING_IMAGE_REC whiskey_compass_strip = {
    .header = {.kind = ELEMENT_MOVING_IMAGE,
               .resource_id = 490,
               .position = {0, 10},
               .gauge = &Whiskey_Compass,
               .failures = whiskey_compass_strip_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var_x = {.id = module_var::standby_compass_heading_deg},
    .min_x = 360,
    .max_x = 0,
    .source_var_y = {.id = module_var::none},
    .min_y = 360,
    .max_y = 360,
    .callback_x = nullptr,
    .callback_y = nullptr,
};
ELEMENT_HEADER* whiskey_compass_list_1[] = {&whiskey_compass_strip.header, nullptr};

MOUSERECT whiskey_compass_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_HOST_TEXT(0x31b8),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// ---- state ---------------------------------------------------------------------------

// Selector position before the last selector click, and the heading the big card showed
// last (the D-from-R alignment and the gyro step read it).
uint32_t gyro_previous_mode = 0;
// Written by the large card's callback alone. While that callback has not run it is 0, and a right
// press on the marker knob would step the gyro from there.
double gyromagnetic_compass_card_deg = 0.0;

// The values serve as icon numbers of the selector picture and as indexes into the texts, so the
// three have to keep one order. The mode callbacks also rely on GM being the lowest and R the
// highest.
constexpr uint32_t gyro_mode_gm = 0;
constexpr uint32_t gyro_mode_d = 1;
constexpr uint32_t gyro_mode_r = 2;
constexpr const char* gyro_mode_texts[] = {"GM", "D", "R"};

// The heading the cards follow: magnetic in R, the gyro otherwise.
int32_t card_heading_var() {
    // Cards and markers all ask here, which keeps them on the same heading source after a change
    // of mode.
    return g_gyro_mode == gyro_mode_r ? module_var::magnetic_heading_deg
                                      : module_var::gyro_heading_deg;
}

// The knob's steps: up runs ..., 359, 360, 1, ...; down runs ..., 1, 0, 359, ...
int32_t step_up(int32_t heading_deg) { return heading_deg < 360 ? heading_deg + 1 : 1; }
// Together with step_up this treats 0 and 360 as the same direction, reached from different sides.
// From 360 a step down gives 359 and from 0 a step up gives 1, so neither direction needs an extra
// click at north.
int32_t step_down(int32_t heading_deg) { return heading_deg > 0 ? heading_deg - 1 : 359; }

// The card shows the rotation variable its callback named on the previous update; the
// new number takes effect from the host's next refresh.
double card_heading(ELEMENT_SPRITE_REC* card) {
    // The id is renewed on every update, so the selector needs no code of its own to switch the
    // cards. The value returned next still belongs to the earlier id: on the first update after a
    // change from R to D it is the magnetic heading. The gyro alignment depends on this delay.
    card->source_var_0.id = card_heading_var();
    return card->source_var_0.var_value;
}

double marker_bearing(ELEMENT_NEEDLE_REC* marker) {
    // Reads the heading from the host directly, so unlike the card it follows a change of mode at
    // once. A marker at 90 with a heading of 30 gives 60. The result is not wrapped: 10 with a
    // heading of 350 gives -340, the same direction as 20.
    return marker->source_var.var_value - read_module_var(card_heading_var());
}

// A left press steps the marker; a right press in D first steps the gyro with it, so the
// marker keeps its place on the card. Anything else does nothing.
int32_t step_marker(uint32_t mouse_flags, int32_t (*step)(int32_t)) {
    // Tested before the left button, so a call with both flags counts as a right press. In GM and
    // R it ends here without moving the marker, because only in D may the gyro be set by hand.
    if ((mouse_flags & MOUSE_RIGHT_SINGLE) != 0) {
        if (g_gyro_mode != gyro_mode_d) return 0;
        // Uses the heading last shown on the large card. Both step functions work on whole
        // degrees, so the fraction is dropped: 100.7 counts as 100, and a step up sends 101.
        const int32_t card_deg = truncate_to_int(gyromagnetic_compass_card_deg);
        // The gyro and the marker go through the same step function. With the card at 100 and the
        // marker at 45, a step up sends 101 and 46, and the difference stays -55.
        trigger_key_event(key_event::set_gyro_heading, static_cast<uint32_t>(step(card_deg)));
    } else if ((mouse_flags & MOUSE_LEFT_SINGLE) == 0) {
        // Catches the release that the mouse table also lets through, so that one click makes one
        // step.
        return 0;
    }
    // Reached by a left press in any mode and by a right press in D. The marker's own variable is
    // read again here, so each step builds on the host's present value.
    const double marker_deg = read_module_var(module_var::heading_marker_deg);
    trigger_key_event(key_event::set_heading_marker,
                      static_cast<uint32_t>(step(truncate_to_int(marker_deg))));
    return 0;
}

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

double GAUGE_CALLBACK gyromagnetic_compass_card_cb(ELEMENT_SPRITE_REC* card) {
    // Stored as well as returned, because the selector callback and the right-press step have no
    // access to this element.
    gyromagnetic_compass_card_deg = card_heading(card);
    return gyromagnetic_compass_card_deg;
}

double GAUGE_CALLBACK gyromagnetic_compass_marker_cb(ELEMENT_NEEDLE_REC* marker) {
    return marker_bearing(marker);
}

// Coming into D from R aligns the gyro with the card, on every call until the selector
// moves again; the first time the card still shows R's magnetic heading.
double GAUGE_CALLBACK gyromagnetic_compass_selector_cb(ELEMENT_ICON_REC*) {
    // The previous mode tells a move from R apart from a move from GM, after which the gyro keeps
    // its heading. If the card shows 87.6 from R, the gyro is set to 87, and the card hardly moves
    // when its source changes.
    if (gyro_previous_mode == gyro_mode_r && g_gyro_mode == gyro_mode_d) {
        trigger_key_event(key_event::set_gyro_heading,
                          static_cast<uint32_t>(truncate_to_int(gyromagnetic_compass_card_deg)));
    }
    // The mode number is itself the icon number, 0 to 2, matching the three icons of each selector
    // element.
    return static_cast<double>(g_gyro_mode);
}

int32_t GAUGE_CALLBACK gyromagnetic_compass_mode_next_mouse(CLICK_RECORD*, uint32_t) {
    // Stops at R and does not go round to GM. The previous mode is stored only when the selector
    // really moves, so a click against the stop in R does not disturb it.
    if (g_gyro_mode < gyro_mode_r) {
        // Has to come before the increment, or the previous mode would equal the new one and a
        // change could not be recognized.
        gyro_previous_mode = g_gyro_mode;
        ++g_gyro_mode;
    }
    return 0;
}

int32_t GAUGE_CALLBACK gyromagnetic_compass_mode_prev_mouse(CLICK_RECORD*, uint32_t) {
    // The mode is unsigned, so this test also prevents 0 from wrapping to a huge number. Going
    // from R to D is possible only through this callback, which leaves R as the previous mode and
    // so starts the alignment.
    if (g_gyro_mode > gyro_mode_gm) {
        gyro_previous_mode = g_gyro_mode;
        --g_gyro_mode;
    }
    return 0;
}

int32_t GAUGE_CALLBACK gyromagnetic_compass_marker_up_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    // The up and down callbacks differ only in the function they pass on. That function is applied
    // to the gyro as well as to the marker, so both always move the same way.
    return step_marker(mouse_flags, step_up);
}

int32_t GAUGE_CALLBACK gyromagnetic_compass_marker_down_mouse(CLICK_RECORD*, uint32_t mouse_flags) {
    return step_marker(mouse_flags, step_down);
}

double GAUGE_CALLBACK gyromagnetic_compass_tooltip_heading(double, uint32_t, const char*,
                                                           MODULE_VAR*, GAUGEHDR*) {
    // Gives the marker's absolute heading, as on the knob, and not the angle relative to the card
    // that the marker's callback returns.
    return read_module_var(module_var::heading_marker_deg);
}

const char* GAUGE_CALLBACK gyromagnetic_compass_tooltip_mode(double, uint32_t, const char*,
                                                             MODULE_VAR*, GAUGEHDR*) {
    // The mode lives outside this code, so it is checked before it is used as an index. A value
    // above 2 reads as GM and does not reach past the end of the texts.
    return g_gyro_mode <= gyro_mode_r ? gyro_mode_texts[g_gyro_mode] : gyro_mode_texts[0];
}

double GAUGE_CALLBACK gyromagnetic_compass_small_card_cb(ELEMENT_SPRITE_REC* card) {
    // Does not store the heading: the alignment and the gyro step work from the large card alone,
    // whichever of the two is updated last.
    return card_heading(card);
}

double GAUGE_CALLBACK gyromagnetic_compass_small_marker_cb(ELEMENT_NEEDLE_REC* marker) {
    return marker_bearing(marker);
}
