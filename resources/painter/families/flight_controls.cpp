// Pictures of the flight controls: the gear handle on its plate, the gear position panel,
// the parking-brake handle, the flap lever and the throttle in their slots, and the three
// trim switches in each of their positions.
#include <algorithm>
#include <array>
#include <numbers>
#include <span>
#include <string_view>

#include "module/catalogue.h"
#include "resources/painter/painter_error.h"
#include "resources/painter/parts.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

constexpr Rgb plate_light = rgb255(58, 60, 64);
constexpr Rgb plate_dark = rgb255(36, 37, 40);
constexpr Rgb slot_black = rgb255(10, 10, 11);
constexpr Rgb handle_red = rgb255(196, 36, 30);
constexpr Rgb handle_red_dark = rgb255(112, 18, 16);
constexpr Rgb wheel_white = rgb255(232, 232, 226);
constexpr Rgb wheel_grey = rgb255(150, 150, 146);
constexpr Rgb grip_black = rgb255(30, 30, 33);
constexpr Rgb grip_light = rgb255(84, 86, 92);
constexpr Rgb socket_dark = rgb255(34, 30, 28);

// A console plate filling the bitmap: dark paint, lighter toward the top, a fine edge.
void paint_plate(const Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0.5, 0.5, canvas.width() - 1, canvas.height() - 1);
    parts::fill_linear_preserve(cr, {0, 0}, {0, static_cast<double>(canvas.height())}, plate_light,
                                plate_dark);
    parts::outline(canvas, 1);
}

// A slot cut into the plate, its lower lip catching the light.
void paint_slot(const Canvas& canvas, double x, double y, double w, double h) {
    cairo_t* cr = canvas.cr();
    parts::add_rounded_rectangle(cr, x, y, w, h, std::min(w, h) / 2);
    canvas.set_colour(slot_black);
    cairo_fill_preserve(cr);
    canvas.set_colour(palette::metal_dark);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void legend(const Canvas& canvas, std::string_view text, double size_px, double x, double y) {
    canvas.text_centred(text, Typeface::narrow_bold, size_px, x, y, palette::marking_white);
}

// A tick across the plate at height y, from x0 to x1.
void tick(const Canvas& canvas, double x0, double x1, double y, double width_px) {
    cairo_t* cr = canvas.cr();
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1, y);
    canvas.set_colour(palette::marking_white);
    cairo_set_line_width(cr, width_px);
    cairo_stroke(cr);
}

// The first mouse child's box of a gauge: the part of a picture that a click works.
const MOUSERECT& click_box(const GAUGEHDR& gauge) {
    for (const MOUSERECT* rect = gauge.mouse_rect; rect->kind != MOUSE_RECORD_END_OF_LIST; ++rect) {
        if (rect->kind == MOUSE_RECORD_CHILD) return *rect;
    }
    throw PainterError(std::string("gauge ") + gauge.gauge_name + " declares no click box");
}

// ---- gear handle -----------------------------------------------------------------------

// The handle travels in a slot down the middle of the click box.
struct GearSlot {
    double x;
    double top;
    double bottom;
};

GearSlot gear_slot() {
    const MOUSERECT& box = click_box(Gear_Lever);
    return {box.x + box.width / 2.0, box.y + 12.0, box.y + box.height - 12.0};
}

void paint_gear_plate(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    paint_plate(canvas);
    const GearSlot slot = gear_slot();
    paint_slot(canvas, slot.x - 5, slot.top, 10, slot.bottom - slot.top);
    legend(canvas, "GEAR", 14, canvas.width() / 2.0, 14);
    legend(canvas, "UP", 11, 14, slot.top + 6);
    legend(canvas, "DN", 11, 14, slot.bottom - 6);
}

// The handle: a rod from the slot's middle to a white wheel-shaped knob at the end.
void paint_gear_handle(const Canvas& canvas, bool down) {
    cairo_t* cr = canvas.cr();
    const GearSlot slot = gear_slot();
    const double knob_y = down ? slot.bottom - 6 : slot.top + 6;
    const double pivot_y = (slot.top + slot.bottom) / 2;
    cairo_rectangle(cr, slot.x - 3.5, std::min(knob_y, pivot_y), 7, std::abs(pivot_y - knob_y));
    parts::set_metal(cr, {slot.x - 3.5, 0}, {slot.x + 3.5, 0}, true);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1);
    const Point knob = {slot.x, knob_y};
    parts::add_circle(cr, knob, 20);
    parts::set_dome(cr, knob, 20, 6, 3, wheel_white, wheel_grey);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.5);
    // The tyre's tread and the hub.
    parts::add_circle(cr, knob, 13);
    canvas.set_colour(wheel_grey);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    parts::add_circle(cr, knob, 5);
    parts::fill_outlined(canvas, palette::metal_mid, 1);
}

void paint_gear_handle_up(const PaintContext& context) { paint_gear_handle(context.canvas, false); }
void paint_gear_handle_down(const PaintContext& context) {
    paint_gear_handle(context.canvas, true);
}

// ---- gear position panel ---------------------------------------------------------------

// The panel's lamps lie where the gauge places them; each gets a dark socket, so that a lamp
// not lit shows as dark glass.
void paint_gear_panel(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    paint_plate(canvas);
    // A faint outline of the aircraft seen from above joins the three legs.
    canvas.set_colour(palette::legend_grey);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 75, 6);
    cairo_line_to(cr, 75, 144);
    cairo_move_to(cr, 10, 90);
    cairo_line_to(cr, 75, 55);
    cairo_line_to(cr, 140, 90);
    cairo_stroke(cr);
    for (const ELEMENT_HEADER* element = Gear_Lights.elements_list[0]; element != nullptr;
         element = element->children != nullptr ? element->children[0] : nullptr) {
        if (element->kind != ELEMENT_ICON) continue;
        const ListedResource& lamp = context.bitmap(element->resource_id);
        const Point centre = {element->position.x + lamp.width_px / 2.0,
                              element->position.y + lamp.height_px / 2.0};
        parts::add_circle(cr, centre, lamp.width_px / 2.0 + 2);
        canvas.set_colour(palette::metal_mid);
        cairo_fill(cr);
        parts::add_circle(cr, centre, lamp.width_px / 2.0 - 0.5);
        canvas.set_colour(socket_dark);
        cairo_fill(cr);
    }
    legend(canvas, "L", 12, 28, 104);
    legend(canvas, "N", 12, 98, 125);
    legend(canvas, "R", 12, 126, 104);
    legend(canvas, "GEAR", 11, 28, 140);
}

// ---- parking brake ---------------------------------------------------------------------

void paint_brake_slot(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    paint_plate(canvas);
    const MOUSERECT& box = click_box(Parking_Brake);
    const double x = box.x + box.width / 2.0;
    paint_slot(canvas, x - 3, box.y + 16, 6, box.height - 32);
    legend(canvas, "PARK", 8, x, canvas.height() - 5);
}

// A red T-handle: pushed in at the top when released, pulled down when set, its shaft
// showing a red band below the grip.
void paint_brake_handle(const Canvas& canvas, bool set) {
    cairo_t* cr = canvas.cr();
    const MOUSERECT& box = click_box(Parking_Brake);
    const double x = box.x + box.width / 2.0;
    const double top = box.y + 16;
    const double grip_y = set ? box.y + box.height - 34 : top;
    cairo_rectangle(cr, x - 3, top, 6, grip_y - top + 6);
    parts::set_metal(cr, {x - 3, 0}, {x + 3, 0}, true);
    cairo_fill(cr);
    if (set) {
        cairo_rectangle(cr, x - 3, grip_y - 14, 6, 12);
        canvas.set_colour(handle_red);
        cairo_fill(cr);
    }
    parts::add_rounded_rectangle(cr, box.x + 1, grip_y, box.width - 2, 18, 5);
    parts::fill_linear_preserve(cr, {0, grip_y}, {0, grip_y + 18}, handle_red, handle_red_dark);
    parts::outline(canvas, 1);
    legend(canvas, "P", 11, x, grip_y + 9);
}

void paint_brake_released(const PaintContext& context) {
    paint_brake_handle(context.canvas, false);
}
void paint_brake_set(const PaintContext& context) { paint_brake_handle(context.canvas, true); }

// ---- slider levers ---------------------------------------------------------------------

const ELEMENT_SLIDER_REC& slider_of(const GAUGEHDR& gauge) {
    const ELEMENT_HEADER* child = gauge.elements_list[0]->children[0];
    if (child->kind != ELEMENT_SLIDER) {
        throw PainterError(std::string("gauge ") + gauge.gauge_name + " has no slider");
    }
    return *reinterpret_cast<const ELEMENT_SLIDER_REC*>(child);
}

// Where the middle of a slider's knob stands on its plate for a source value.
double knob_middle_y(const PaintContext& context, const ELEMENT_SLIDER_REC& slider, double value) {
    const ListedResource& knob = context.bitmap(slider.header.resource_id);
    return slider.header.position.y + knob.height_px / 2.0 + value * slider.scale_y;
}

// The knob's grip: a dark rounded block with ridges across and a white index line at its
// middle, centred in the knob's bitmap and grip_width wide.
void paint_grip(const Canvas& canvas, double grip_width_px) {
    cairo_t* cr = canvas.cr();
    const double x = (canvas.width() - grip_width_px) / 2;
    const double h = canvas.height();
    parts::add_rounded_rectangle(cr, x, 1, grip_width_px, h - 2, std::min(8.0, h / 4));
    parts::fill_linear_preserve(cr, {x, 0}, {x + grip_width_px, 0}, grip_light, grip_black);
    parts::outline(canvas, 1.5);
    canvas.set_colour(palette::metal_dark);
    cairo_set_line_width(cr, 1);
    for (double y = 5; y < h - 4; y += 5) {
        if (std::abs(y - h / 2) < 3) continue;
        cairo_move_to(cr, x + 4, y + 0.5);
        cairo_line_to(cr, x + grip_width_px - 4, y + 0.5);
    }
    cairo_stroke(cr);
    tick(canvas, 1, canvas.width() - 1, h / 2, 2.5);
}

// The plate with the slot that a slider's knob middle runs along between two source
// values, overrun_px further at each end; the knob's record, for the marks.
const ELEMENT_SLIDER_REC& paint_knob_slot(const PaintContext& context, const GAUGEHDR& gauge,
                                          double from_value, double to_value, double slot_width_px,
                                          double overrun_px) {
    paint_plate(context.canvas);
    const ELEMENT_SLIDER_REC& knob = slider_of(gauge);
    const double from = knob_middle_y(context, knob, from_value);
    const double to = knob_middle_y(context, knob, to_value);
    const double mid =
        knob.header.position.x + context.bitmap(knob.header.resource_id).width_px / 2.0;
    paint_slot(context.canvas, mid - slot_width_px / 2, std::min(from, to) - overrun_px,
               slot_width_px, std::abs(to - from) + 2 * overrun_px);
    return knob;
}

// Flap lever: UP, 15 and FULL where the knob's index stands at handle 0, 8192 and 16384.
void paint_flaps_slot(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    const ELEMENT_SLIDER_REC& knob = paint_knob_slot(context, Flaps_Lever, 0, 16384, 8, 6);
    struct Mark {
        double handle;
        std::string_view text;
    };
    for (const Mark mark : {Mark{0, "UP"}, Mark{8192, "15"}, Mark{16384, "FULL"}}) {
        const double y = knob_middle_y(context, knob, mark.handle);
        tick(canvas, 2, 16, y, 2);
        tick(canvas, canvas.width() - 16, canvas.width() - 2, y, 2);
        legend(canvas, mark.text, 9, canvas.width() - 9, y - 7);
    }
}

void paint_flaps_knob(const PaintContext& context) { paint_grip(context.canvas, 34); }

// Throttle: a scale from IDLE to MAX beside the slot, at the heights the knob's index
// takes for lever 0 to 1.
void paint_throttle_slot(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    const ELEMENT_SLIDER_REC& knob = paint_knob_slot(context, Throttle_Quadrant, 0, 1, 12, 12);
    const double idle = knob_middle_y(context, knob, 0);
    const double max = knob_middle_y(context, knob, 1);
    const double scale_x = canvas.width() - 12;
    for (int tenth = 0; tenth <= 10; ++tenth) {
        const double y = knob_middle_y(context, knob, tenth / 10.0);
        tick(canvas, scale_x - (tenth % 5 == 0 ? 10 : 6), canvas.width() - 2, y,
             tenth % 5 == 0 ? 2.5 : 1.5);
    }
    legend(canvas, "MAX", 11, scale_x - 4, max - 14);
    legend(canvas, "IDLE", 11, scale_x - 6, idle + 14);
    legend(canvas, "THROTTLE", 12, canvas.width() / 2.0, canvas.height() - 10);
}

void paint_throttle_knob(const PaintContext& context) { paint_grip(context.canvas, 64); }

// ---- trim switches ----------------------------------------------------------------------

enum class Lean { neutral, first, second };  // toward the first or the second half

// The case: a plate with the toggle's bushing in the middle and a legend at each half's end
// (vertical switches: top and bottom; horizontal: left and right) and the title across.
void paint_trim_case(const Canvas& canvas, bool vertical, std::string_view first,
                     std::string_view second, std::string_view title) {
    paint_plate(canvas);
    cairo_t* cr = canvas.cr();
    const Point c = {canvas.width() / 2.0, canvas.height() / 2.0};
    parts::add_circle(cr, c, 8);
    parts::set_metal(cr, c, 8, true);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1);
    if (vertical) {
        legend(canvas, first, 9, c.x, 7);
        legend(canvas, second, 9, c.x, canvas.height() - 7);
        legend(canvas, title, 7, c.x, c.y + 14);
    } else {
        legend(canvas, first, 10, 7, c.y);
        legend(canvas, second, 10, canvas.width() - 7, c.y);
        legend(canvas, title, 7, c.x, 6);
    }
}

// The toggle bat: seen end-on at neutral, leaning toward one half when pushed.
void paint_trim_bat(const Canvas& canvas, bool vertical, Lean lean) {
    cairo_t* cr = canvas.cr();
    const Point c = {canvas.width() / 2.0, canvas.height() / 2.0};
    Point tip = c;
    const double reach = 14;
    if (lean != Lean::neutral) {
        const double sign = lean == Lean::first ? -1 : 1;
        tip = vertical ? Point{c.x, c.y + sign * reach} : Point{c.x + sign * reach, c.y};
        cairo_move_to(cr, c.x, c.y);
        cairo_line_to(cr, tip.x, tip.y);
        canvas.set_colour(palette::metal_light);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    parts::add_circle(cr, tip, 5.5);
    parts::set_dome(cr, tip, 5.5, 1.5, 0.5, palette::metal_light, palette::metal_dark);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1);
}

void paint_pitch_case(const PaintContext& context) {
    paint_trim_case(context.canvas, true, "DN", "UP", "PITCH");
}
void paint_roll_case(const PaintContext& context) {
    paint_trim_case(context.canvas, false, "L", "R", "ROLL");
}
void paint_rudder_case(const PaintContext& context) {
    paint_trim_case(context.canvas, false, "L", "R", "RUDDER");
}

// Icon 1 leans toward the first half (the one whose click decreases the trim), icon 2
// toward the second.
void paint_vertical_neutral(const PaintContext& c) {
    paint_trim_bat(c.canvas, true, Lean::neutral);
}
void paint_vertical_first(const PaintContext& c) { paint_trim_bat(c.canvas, true, Lean::first); }
void paint_vertical_second(const PaintContext& c) { paint_trim_bat(c.canvas, true, Lean::second); }
void paint_horizontal_neutral(const PaintContext& c) {
    paint_trim_bat(c.canvas, false, Lean::neutral);
}
void paint_horizontal_first(const PaintContext& c) { paint_trim_bat(c.canvas, false, Lean::first); }
void paint_horizontal_second(const PaintContext& c) {
    paint_trim_bat(c.canvas, false, Lean::second);
}

constexpr std::array<Picture, 23> pictures = {{
    {2470, Role::image, paint_gear_plate},        {2480, Role::icon, paint_gear_handle_up},
    {2481, Role::icon, paint_gear_handle_down},   {3140, Role::image, paint_gear_panel},
    {4070, Role::image, paint_brake_slot},        {4080, Role::icon, paint_brake_released},
    {4081, Role::icon, paint_brake_set},          {4010, Role::image, paint_flaps_slot},
    {4020, Role::slider, paint_flaps_knob},       {3390, Role::image, paint_throttle_slot},
    {4000, Role::slider, paint_throttle_knob},    {4030, Role::image, paint_pitch_case},
    {4040, Role::icon, paint_vertical_neutral},   {4041, Role::icon, paint_vertical_first},
    {4042, Role::icon, paint_vertical_second},    {3310, Role::image, paint_roll_case},
    {3320, Role::icon, paint_horizontal_neutral}, {3321, Role::icon, paint_horizontal_first},
    {3322, Role::icon, paint_horizontal_second},  {3330, Role::image, paint_rudder_case},
    {3340, Role::icon, paint_horizontal_neutral}, {3341, Role::icon, paint_horizontal_first},
    {3342, Role::icon, paint_horizontal_second},
}};

}  // namespace

std::span<const Picture> flight_control_pictures() { return pictures; }

}  // namespace orvex::painter
