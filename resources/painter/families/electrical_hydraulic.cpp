// Pictures of the electrical and hydraulic gauges: voltmeter, battery bus ammeter, the
// guarded battery-and-generator switch, and the double hydraulic pressure dial.
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>

#include "gauges/electrical_hydraulic/hydraulic.h"
#include "geometry/needle.h"
#include "module/catalogue.h"
#include "resources/painter/declarations.h"
#include "resources/painter/parts.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

constexpr Rgb guard_red = rgb255(196, 30, 26);
constexpr Rgb guard_red_dark = rgb255(120, 16, 14);
constexpr Rgb plate_grey = rgb255(46, 48, 52);

// ---- arc scales --------------------------------------------------------------------

// A scale swept by a needle whose pivot lies off the dial's centre: marks just past the
// needle's tip, from the needle's own table, numerals inside them.
struct ArcScale {
    const ELEMENT_NEEDLE_REC* needle;
    double from;  // the scale's ends, in the table's units
    double to;
    double minor_step;    // a short mark every minor step
    double major_step;    // a long mark every major step
    double numeral_step;  // a numeral every numeral step
    std::string (*numeral)(double value);
    double numeral_px;
};

double tip_length_px(const PaintContext& context, const ELEMENT_NEEDLE_REC& needle) {
    return context.bitmap(needle.header.resource_id).width_px - needle.header.second_point.x;
}

bool is_multiple(double value, double step) {
    const double k = value / step;
    return std::fabs(k - std::round(k)) < 1e-6;
}

void paint_arc_scale(const PaintContext& context, const ArcScale& scale) {
    const Canvas& canvas = context.canvas;
    const auto table = table_of(*scale.needle);
    const PIXPOINT pivot = scale.needle->header.position;
    const Point c = parts::pivot_on_gauge(*scale.needle);
    const double outer = tip_length_px(context, *scale.needle) + 3.0;
    const int steps = static_cast<int>(std::lround((scale.to - scale.from) / scale.minor_step));
    for (int i = 0; i <= steps; ++i) {
        const double value = scale.from + i * scale.minor_step;
        const double angle = needle_angle_deg(table, pivot, value);
        const bool major = is_multiple(value, scale.major_step);
        parts::paint_radial_mark(canvas, c, angle, outer - (major ? 12.0 : 7.0), outer,
                                 major ? 2.6 : 1.4, palette::marking_white);
        if (is_multiple(value, scale.numeral_step) || i == 0 || i == steps) {
            parts::paint_numeral_inside(canvas, scale.numeral(value), scale.numeral_px, c, angle,
                                        outer - 16.0, palette::marking_white);
        }
    }
}

// A stop pin where the table holds the needle, just inside the marks.
void paint_stop_pin(const PaintContext& context, const ELEMENT_NEEDLE_REC& needle, double value) {
    const Canvas& canvas = context.canvas;
    const Point c = parts::pivot_on_gauge(needle);
    const double angle = needle_angle_deg(table_of(needle), needle.header.position, value);
    parts::add_circle(canvas.cr(),
                      parts::along(c, parts::toward(angle), tip_length_px(context, needle) - 4.0),
                      3.0);
    parts::fill_outlined(canvas, palette::metal_mid, 1.0);
}

// A domed hub over a pivot, drawn on the cover so it hides the needles' roots.
void paint_hub(const Canvas& canvas, Point at, double radius_px) {
    cairo_t* cr = canvas.cr();
    parts::add_circle(cr, at, radius_px);
    parts::set_dome(cr, at, radius_px, radius_px * 0.3, 0.5, palette::metal_mid,
                    palette::metal_dark);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.2);
}

Point bitmap_centre(const Canvas& canvas) { return {canvas.width() / 2.0, canvas.height() / 2.0}; }
double bezel_outer(const Canvas& canvas) { return canvas.width() / 2.0 - 0.5; }
constexpr double bezel_width_px = 11.0;

void paint_round_face(const Canvas& canvas) {
    parts::paint_face_disc(canvas, bitmap_centre(canvas),
                           bezel_outer(canvas) - bezel_width_px + 3.0);
}

void paint_cover_with_hubs(const PaintContext& context,
                           std::span<const ELEMENT_NEEDLE_REC* const> needles) {
    const Canvas& canvas = context.canvas;
    parts::paint_round_bezel(canvas, bitmap_centre(canvas), bezel_outer(canvas),
                             bezel_outer(canvas) - bezel_width_px);
    for (const ELEMENT_NEEDLE_REC* needle : needles) {
        paint_hub(canvas, parts::pivot_on_gauge(*needle), 9.0);
    }
}

// A white lance from the pivot, which lies at the bitmap's left edge, to its right edge.
void paint_edge_needle(const PaintContext& context, const ELEMENT_NEEDLE_REC& needle,
                       double half_width_px) {
    parts::paint_lance_pointer(context.canvas, parts::pivot_in_bitmap(needle), half_width_px, 0,
                               palette::marking_white);
}

std::string whole_numeral(double value) { return std::to_string(std::lround(value)); }

// ---- Voltmeter -----------------------------------------------------------------------

const ELEMENT_NEEDLE_REC& voltmeter_needle() { return needle_of(Voltmeter, 4100); }

void paint_voltmeter_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    paint_round_face(canvas);
    const ELEMENT_NEEDLE_REC& needle = voltmeter_needle();
    const auto table = table_of(needle);
    // The scale runs between the table's second and fourth entries, 15 to 35 V; the first
    // entry is the dead-battery stop.
    paint_arc_scale(context, {&needle, table[2].value, table[3].value, 1, 5, 5, whole_numeral, 22});
    paint_stop_pin(context, needle, table[1].value);
    const Point c = parts::pivot_on_gauge(needle);
    canvas.text_centred("VOLTS", Typeface::sans_bold, 18, c.x, c.y - 62, palette::marking_white,
                        2.0);
    canvas.text_centred("DC", Typeface::sans_bold, 12, c.x, c.y + 32, palette::legend_grey, 1.5);
}

void paint_voltmeter_needle(const PaintContext& context) {
    paint_edge_needle(context, voltmeter_needle(), 3.0);
}

void paint_voltmeter_cover(const PaintContext& context) {
    const std::array<const ELEMENT_NEEDLE_REC*, 1> needles = {&voltmeter_needle()};
    paint_cover_with_hubs(context, needles);
}

// ---- Battery_Bus_Ammeter -------------------------------------------------------------

const ELEMENT_NEEDLE_REC& ammeter_needle() { return needle_of(Battery_Bus_Ammeter, 4130); }

// The needle turns with the current reversed: the left end reads +30.
std::string ammeter_numeral(double value) {
    const long amps = std::lround(value);
    return amps < 0 ? "+" + std::to_string(-amps) : std::to_string(amps);
}

void paint_ammeter_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    paint_round_face(canvas);
    const ELEMENT_NEEDLE_REC& needle = ammeter_needle();
    const auto table = table_of(needle);
    // From the lower stop (+30) to the upper one (120).
    paint_arc_scale(context, {&needle, table[1].value, table[table.size() - 2].value, 10, 30, 30,
                              ammeter_numeral, 16});
    const Point c = parts::pivot_on_gauge(needle);
    canvas.text_centred("AMPS", Typeface::sans_bold, 15, c.x, c.y - 50, palette::marking_white,
                        2.0);
    canvas.text_centred("BATT BUS", Typeface::sans_bold, 9, c.x, c.y + 26, palette::legend_grey,
                        1.5);
}

void paint_ammeter_needle(const PaintContext& context) {
    paint_edge_needle(context, ammeter_needle(), 1.8);
}

void paint_ammeter_cover(const PaintContext& context) {
    const std::array<const ELEMENT_NEEDLE_REC*, 1> needles = {&ammeter_needle()};
    paint_cover_with_hubs(context, needles);
}

// ---- Battery_Generator_Switch --------------------------------------------------------

// The plate: screws at the ends, the lever's nut in the middle, ON above and OFF below.
constexpr double switch_nut_y = 36;
constexpr double guard_top_y = 17;
constexpr double guard_hinge_y = 60;

void paint_switch_plate(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    cairo_rectangle(cr, 0.75, 0.75, w - 1.5, h - 1.5);
    parts::set_metal(cr, Point{0, 0}, Point{w, h}, true);
    cairo_fill(cr);
    cairo_rectangle(cr, 2.5, 2.5, w - 5, h - 5);
    canvas.set_colour(plate_grey);
    cairo_fill(cr);
    canvas.text_centred("ON", Typeface::sans_bold, 7, w / 2, 8, palette::marking_white);
    canvas.text_centred("OFF", Typeface::sans_bold, 6.5, w / 2, h - 8, palette::marking_white);
    parts::add_circle(cr, {w / 2, switch_nut_y}, 5.5);
    parts::set_metal(cr, Point{w / 2, switch_nut_y}, 5.5, true);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.0);
    // The guard's hinge block.
    cairo_rectangle(cr, 2.5, guard_hinge_y, w - 5, 5);
    parts::fill_outlined(canvas, palette::metal_dark, 1.0);
}

void paint_lever(const Canvas& canvas, double tip_y) {
    cairo_t* cr = canvas.cr();
    const double x = canvas.width() / 2.0;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x, switch_nut_y);
    cairo_line_to(cr, x, tip_y);
    parts::outline(canvas, 5.5);
    cairo_move_to(cr, x, switch_nut_y);
    cairo_line_to(cr, x, tip_y);
    canvas.set_colour(palette::metal_light);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    parts::add_circle(cr, {x, tip_y}, 3.2);
    parts::fill_outlined(canvas, palette::metal_light, 1.0);
}

// Off: the red guard is down over the lever, hinged at the bottom.
void paint_switch_off(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    cairo_new_path(cr);
    cairo_move_to(cr, 1.5, guard_hinge_y + 1);
    cairo_line_to(cr, 1.5, guard_top_y + 3);
    cairo_arc(cr, w / 2, guard_top_y + 3, w / 2 - 1.5, std::numbers::pi, 2 * std::numbers::pi);
    cairo_line_to(cr, w - 1.5, guard_hinge_y + 1);
    cairo_close_path(cr);
    parts::fill_outlined(canvas, guard_red, 1.0);
    for (const double y : {guard_top_y + 10, guard_top_y + 16, guard_top_y + 22}) {
        cairo_move_to(cr, 5, y);
        cairo_line_to(cr, w - 5, y);
        canvas.set_colour(guard_red_dark);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
}

// On: the guard swung up and seen edge-on at its hinge, the lever up.
void paint_switch_on(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    cairo_rectangle(cr, 1.5, guard_hinge_y - 6, w - 3, 7);
    parts::fill_outlined(canvas, guard_red, 1.0);
    paint_lever(canvas, 15);
}

// ---- Hydraulic_Pressure --------------------------------------------------------------

const ELEMENT_NEEDLE_REC& servo_needle() { return needle_of(Hydraulic_Pressure, 2380); }

// The gear-and-brakes needle shares the bitmap: it is the second needle in the chain.
const ELEMENT_NEEDLE_REC& main_needle() {
    const ELEMENT_NEEDLE_REC& servo = servo_needle();
    return *reinterpret_cast<const ELEMENT_NEEDLE_REC*>(servo.header.children[0]);
}

// Tens of bars, as the face is marked.
std::string tens_of_bars(double psf) {
    return std::to_string(std::lround(psf / hydraulic_psf_per_bar / 10));
}

void paint_hydraulic_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    paint_round_face(canvas);
    constexpr double bar = hydraulic_psf_per_bar;
    // Each scale from 0 to its upper stop: the servo table's next-to-last entry, the gear
    // table's second.
    const auto servo = table_of(servo_needle());
    const auto gear = table_of(main_needle());
    paint_arc_scale(context, {&servo_needle(), 0, servo[servo.size() - 2].value, 10 * bar, 50 * bar,
                              50 * bar, tens_of_bars, 14});
    // The lower half of the gear scale is compressed: coarser marks there would crowd.
    paint_arc_scale(context, {&main_needle(), 0, gear[1].value, 25 * bar, 50 * bar, 100 * bar,
                              tens_of_bars, 14});
    const double cx = canvas.width() / 2.0;
    canvas.text_centred("HYD", Typeface::sans_bold, 16, cx, 44, palette::marking_white, 2.0);
    canvas.text_centred("bar x10", Typeface::sans_bold, 10, cx, 62, palette::legend_grey, 1.0);
    canvas.text_centred("GEAR", Typeface::sans_bold, 10, cx - 42, 252, palette::legend_grey, 1.0);
    canvas.text_centred("BRAKES", Typeface::sans_bold, 10, cx - 42, 265, palette::legend_grey, 1.0);
    canvas.text_centred("SERVO", Typeface::sans_bold, 10, cx + 42, 258, palette::legend_grey, 1.0);
}

void paint_hydraulic_needle(const PaintContext& context) {
    paint_edge_needle(context, servo_needle(), 2.4);
}

void paint_hydraulic_cover(const PaintContext& context) {
    const std::array<const ELEMENT_NEEDLE_REC*, 2> needles = {&servo_needle(), &main_needle()};
    paint_cover_with_hubs(context, needles);
}

constexpr std::array<Picture, 12> pictures = {{
    {4090, Role::face, paint_voltmeter_face},
    {4100, Role::needle, paint_voltmeter_needle},
    {4110, Role::cover, paint_voltmeter_cover},
    {4120, Role::face, paint_ammeter_face},
    {4130, Role::needle, paint_ammeter_needle},
    {4140, Role::cover, paint_ammeter_cover},
    {3260, Role::image, paint_switch_plate},
    {3270, Role::icon, paint_switch_off},
    {3271, Role::icon, paint_switch_on},
    {2370, Role::face, paint_hydraulic_face},
    {2380, Role::needle, paint_hydraulic_needle},
    {2390, Role::cover, paint_hydraulic_cover},
}};

}  // namespace

std::span<const Picture> electrical_hydraulic_pictures() { return pictures; }

}  // namespace orvex::painter
