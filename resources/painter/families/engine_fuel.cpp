// Pictures of the engine and fuel gauges: tachometer, EGT, triple and fuel dials with their
// needles and covers, the fuel gauge switch, the fuel valve lever and the guarded drop-tank
// button.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "gauges/engine_fuel/engine_instruments.h"
#include "geometry/needle.h"
#include "module/catalogue.h"
#include "resources/painter/declarations.h"
#include "resources/painter/dial.h"
#include "resources/painter/parts.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

constexpr Rgb panel_grey = rgb255(52, 54, 58);
constexpr Rgb panel_grey_edge = rgb255(34, 35, 38);
constexpr Rgb lamp_red = rgb255(255, 40, 30);
constexpr Rgb lamp_red_hot = rgb255(255, 210, 190);
constexpr Rgb lamp_red_rim = rgb255(130, 10, 8);
constexpr Rgb guard_yellow = rgb255(236, 196, 30);
constexpr Rgb button_red = rgb255(176, 26, 22);
constexpr Rgb lever_red = rgb255(200, 30, 26);

// The four tachometers share one dial; Tachometer_N1 declares it.
const ELEMENT_NEEDLE_REC& tachometer_large() { return needle_of(Tachometer_N1, 2040); }
const ELEMENT_NEEDLE_REC& tachometer_small() { return needle_of(Tachometer_N1, 2050); }
const ELEMENT_NEEDLE_REC& egt_needle() { return needle_of(EGT_Indicator, 2410); }
// Level 1 of Fuel_Quantity; Fuel_Quantity_FSX declares the same dial.
const ELEMENT_NEEDLE_REC& fuel_needle() { return needle_of(Fuel_Quantity, 360); }

// The three needles of Triple_Indicator share bitmap 2440; they are levels 1 to 3.
const ELEMENT_NEEDLE_REC& triple_needle(int level) {
    ELEMENT_HEADER** list = Triple_Indicator.elements_list;
    for (int i = 0; i < level; ++i) list = (*list)->children;
    return *reinterpret_cast<const ELEMENT_NEEDLE_REC*>(*list);
}

double needle_direction_deg(const ELEMENT_NEEDLE_REC& needle, double value) {
    return needle_angle_deg(table_of(needle), needle.header.position, value);
}

double needle_length_px(const PaintContext& context, const ELEMENT_NEEDLE_REC& needle) {
    return context.bitmap(needle.header.resource_id).width_px - needle.header.second_point.x;
}

// ---- tachometer --------------------------------------------------------------------

double pct_of_rpm(double rpm) { return rpm * 100.0 / tachometer_rpm_at_100_pct; }

// One of the tachometer's two round scales: ten numbered marks a turn and fine marks
// between, from the needle's own table carried on round the turn. Numerals whose centre
// would fall inside `keep_out_px` of `keep_out` (the sub-dial) are left out.
struct TachometerScale {
    const ELEMENT_NEEDLE_REC* needle;
    double rpm_per_numeral;
    int fine_per_numeral;
    double mark_outer_px;
    double numeral_px;
    Point keep_out;
    double keep_out_px;
};

void paint_tachometer_scale(const PaintContext& context, const TachometerScale& scale) {
    const Canvas& canvas = context.canvas;
    const Point c = parts::pivot_on_gauge(*scale.needle);
    for (int step = 0; step < 10 * scale.fine_per_numeral; ++step) {
        const double rpm = scale.rpm_per_numeral * step / scale.fine_per_numeral;
        const double angle = needle_direction_deg(*scale.needle, pct_of_rpm(rpm));
        const int fine = step % scale.fine_per_numeral;
        const bool numbered = fine == 0;
        const bool half = !numbered && 2 * fine == scale.fine_per_numeral;
        const double length = scale.mark_outer_px * (numbered ? 0.11 : half ? 0.08 : 0.055);
        parts::paint_radial_mark(canvas, c, angle, scale.mark_outer_px - length,
                                 scale.mark_outer_px, numbered ? 2.6 : 1.4, palette::marking_white);
        if (!numbered) continue;
        const std::string numeral = std::to_string(step / scale.fine_per_numeral);
        const double edge = scale.mark_outer_px - length - 3;
        const TextBox box = canvas.measure(numeral, Typeface::narrow_bold, scale.numeral_px);
        const Point at = parts::inside_edge(c, parts::toward(angle), edge, box);
        if (std::hypot(at.x - scale.keep_out.x, at.y - scale.keep_out.y) < scale.keep_out_px) {
            continue;
        }
        canvas.text_centred(numeral, Typeface::narrow_bold, scale.numeral_px, at.x, at.y,
                            palette::marking_white);
    }
}

void paint_tachometer_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const DialGeometry dial = dial_geometry(context, tachometer_large());
    parts::paint_face_disc(canvas, dial.centre, dial.bezel_inner_px + 3);

    // The hundreds sub-dial low on the face, ringed so that it reads apart from the main one.
    const Point sub = parts::pivot_on_gauge(tachometer_small());
    const double sub_outer = needle_length_px(context, tachometer_small()) + 3;
    parts::add_circle(cr, sub, sub_outer + 3);
    canvas.set_colour(palette::face_black_edge);
    cairo_fill_preserve(cr);
    canvas.set_colour(palette::metal_dark);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    paint_tachometer_scale(
        context, {&tachometer_large(), 1000, 5, dial.mark_outer_px, 22, sub, sub_outer + 12});
    paint_tachometer_scale(context, {&tachometer_small(), 100, 2, sub_outer, 11, sub, 0});

    const Point c = dial.centre;
    canvas.text_centred("RPM", Typeface::sans_bold, 13, c.x, c.y - 44, palette::marking_white, 2.0);
    canvas.text_centred("x1000", Typeface::sans_bold, 10, c.x, c.y - 28, palette::legend_grey, 1.0);
    canvas.text_centred("x100", Typeface::sans_bold, 8, sub.x, sub.y + 17, palette::legend_grey);
}

void paint_tachometer_large(const PaintContext& context) {
    paint_dial_needle(context, tachometer_large());
}

// The hundreds needle is short: a slim lance with a small hub.
void paint_tachometer_small(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    const Point pivot = parts::pivot_in_bitmap(tachometer_small());
    parts::paint_lance_pointer(canvas, pivot, 3.2, 5, palette::marking_white);
    parts::add_circle(canvas.cr(), pivot, 5);
    parts::set_dome(canvas.cr(), pivot, 5, 1.5, 0.5, palette::metal_mid, palette::metal_dark);
    cairo_fill_preserve(canvas.cr());
    parts::outline(canvas, 1.0);
}

void paint_tachometer_cover(const PaintContext& context) {
    paint_dial_cover(context, tachometer_large());
}

// ---- dials whose needles turn off centre ----------------------------------------------

// Faces and covers of the 300x300 dials whose needles pivot away from the middle: the
// disc and bezel are centred on the bitmap.
struct OffCentreDial {
    Point centre;
    double bezel_outer_px;
    double bezel_inner_px;
};

OffCentreDial off_centre_dial(const PaintContext& context) {
    const double half = std::min(context.canvas.width(), context.canvas.height()) / 2.0;
    return {{context.canvas.width() / 2.0, context.canvas.height() / 2.0}, half - 0.5, half - 11.5};
}

// A hub cap over a needle's pivot, drawn on the glass layer above the needle.
void paint_hub_cap(const Canvas& canvas, Point at, double radius_px) {
    cairo_t* cr = canvas.cr();
    parts::add_circle(cr, at, radius_px);
    parts::set_dome(cr, at, radius_px, 2, 0.5, palette::metal_mid, palette::metal_dark);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.2);
}

// A thin white pointer from a pivot at the bitmap's left edge.
void paint_edge_pivot_needle(const PaintContext& context, const ELEMENT_NEEDLE_REC& needle) {
    const Canvas& canvas = context.canvas;
    const Point pivot = parts::pivot_in_bitmap(needle);
    parts::paint_lance_pointer(canvas, pivot, std::max(2.0, pivot.y - 0.5), 0,
                               palette::marking_white);
}

// ---- EGT_Indicator ------------------------------------------------------------------

double celsius(double rankine) { return (rankine - rankine_at_0_celsius) / rankine_per_celsius; }

// Hundreds of degrees Celsius. The table puts 400 and 600 degrees three degrees of turn
// apart, too close for two numerals on their rays: 400 gets its numeral beside its mark.
std::string egt_numeral(double rankine) {
    const long c = std::lround(celsius(rankine));
    if (c < 0 || c == 400 || c % 100 != 0) return {};
    return std::to_string(c / 100);
}

bool always_emphasised(double) { return true; }

void paint_egt_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    const OffCentreDial dial = off_centre_dial(context);
    parts::paint_face_disc(canvas, dial.centre, dial.bezel_inner_px + 3);
    const DialScale scale{&egt_needle(), egt_numeral, always_emphasised,
                          100 * rankine_per_celsius / 2, rankine_at_0_celsius};
    const Point pivot = parts::pivot_on_gauge(egt_needle());
    const double mark_outer = needle_length_px(context, egt_needle()) + 3;
    paint_dial_scale(context, scale, pivot, mark_outer);
    // "4" to the left of the 400 mark, level with the other numerals.
    const double rankine_400 = rankine_at_0_celsius + 400 * rankine_per_celsius;
    const Point toward_400 = parts::toward(needle_direction_deg(egt_needle(), rankine_400));
    const Point four = parts::along(pivot, toward_400, mark_outer - 32);
    canvas.text_centred("4", Typeface::narrow_bold, 20, four.x - 14, four.y,
                        palette::marking_white);
    canvas.text_centred("EGT", Typeface::sans_bold, 18, dial.centre.x, dial.centre.y + 22,
                        palette::marking_white, 2.5);
    canvas.text_centred("°C x100", Typeface::sans_bold, 11, dial.centre.x, dial.centre.y + 42,
                        palette::legend_grey, 1.0);
}

void paint_egt_needle(const PaintContext& context) {
    paint_edge_pivot_needle(context, egt_needle());
}

void paint_egt_cover(const PaintContext& context) {
    const OffCentreDial dial = off_centre_dial(context);
    parts::paint_round_bezel(context.canvas, dial.centre, dial.bezel_outer_px, dial.bezel_inner_px);
    paint_hub_cap(context.canvas, parts::pivot_on_gauge(egt_needle()), 9);
}

// ---- Triple_Indicator ----------------------------------------------------------------

// The interstage temperature in hundreds of degrees Celsius, 0 to 4.
std::string itt_numeral(double rankine) {
    const long c = std::lround(celsius(rankine));
    if (c < 0 || c > 400 || c % 100 != 0) return {};
    return std::to_string(c / 100);
}

// Bars: whole bars get numerals; 3.5 bar oil and 0.2 bar fuel keep plain marks.
// Entries past a scale's stop share the stop's point and get no numeral of their own.
std::string bar_numeral(double psf, double highest_bar) {
    const double bar = psf / psf_per_bar;
    if (bar < -1e-6 || bar > highest_bar + 1e-6) return {};
    const long tenths = std::lround(bar * 10);
    if (tenths % 10 == 0) return std::to_string(tenths / 10);
    if (tenths == 5) return ".5";
    return {};
}

std::string oil_numeral(double psf) { return bar_numeral(psf, 4); }
std::string fuel_numeral(double psf) { return bar_numeral(psf, 3); }

// Each needle's scale and the name and unit printed beside it on the plate.
struct TripleScale {
    int level;
    std::string (*numeral)(double);
    double minor_step;
    double minor_origin;
    const char* name;
    const char* unit;
    Point name_at;
};

const std::array<TripleScale, 3> triple_scales = {{
    {1, itt_numeral, 50 * rankine_per_celsius, rankine_at_0_celsius, "ITT", "°C x100", {118, 128}},
    {2, oil_numeral, psf_per_bar / 2, 0, "OIL", "BAR", {186, 128}},
    {3, fuel_numeral, 0, 0, "FUEL", "BAR", {152, 168}},
}};

// The plate leaves open, round each needle's pivot, the ring where its scale and needle tip
// lie, from this far out to the bezel.
constexpr double triple_window_inner_px = 128;
constexpr double triple_window_margin_deg = 5;

void paint_triple_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    const OffCentreDial dial = off_centre_dial(context);
    parts::paint_face_disc(canvas, dial.centre, dial.bezel_inner_px + 3);
    for (const TripleScale& triple : triple_scales) {
        const ELEMENT_NEEDLE_REC& needle = triple_needle(triple.level);
        const DialScale scale{&needle, triple.numeral, always_emphasised, triple.minor_step,
                              triple.minor_origin};
        paint_dial_scale(context, scale, parts::pivot_on_gauge(needle),
                         needle_length_px(context, needle) + 3);
    }
}

void paint_triple_needle(const PaintContext& context) {
    paint_edge_pivot_needle(context, triple_needle(1));
}

// Over the needles: a matte plate that hides where they cross, open over the three scales,
// with each scale's name and unit.
void paint_triple_plate(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const OffCentreDial dial = off_centre_dial(context);
    cairo_push_group(cr);
    parts::add_circle(cr, dial.centre, dial.bezel_inner_px + 3);
    canvas.set_colour(palette::face_black);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    const auto radians = [](double deg) { return (deg - 90.0) * std::numbers::pi / 180.0; };
    for (const TripleScale& triple : triple_scales) {
        const ELEMENT_NEEDLE_REC& needle = triple_needle(triple.level);
        const std::vector<double> angles =
            needle_table_angles(table_of(needle), needle.header.position);
        const double from = radians(angles.front() - triple_window_margin_deg);
        const double to = radians(angles.back() + triple_window_margin_deg);
        const Point c = parts::pivot_on_gauge(needle);
        cairo_new_path(cr);
        cairo_arc(cr, c.x, c.y, dial.bezel_outer_px + 60, from, to);
        cairo_arc_negative(cr, c.x, c.y, triple_window_inner_px, to, from);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (const TripleScale& triple : triple_scales) {
        canvas.text_centred(triple.name, Typeface::sans_bold, 13, triple.name_at.x,
                            triple.name_at.y, palette::marking_white, 1.5);
        canvas.text_centred(triple.unit, Typeface::sans_bold, 9, triple.name_at.x,
                            triple.name_at.y + 14, palette::legend_grey);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void paint_triple_cover(const PaintContext& context) {
    const OffCentreDial dial = off_centre_dial(context);
    parts::paint_round_bezel(context.canvas, dial.centre, dial.bezel_outer_px, dial.bezel_inner_px);
}

// ---- Fuel_Quantity -------------------------------------------------------------------

// Hundreds of kilograms at the table's rows.
std::string kg_numeral(double kg) {
    if (kg < 0 || kg > 1800) return {};
    return std::to_string(std::lround(kg / 100));
}

void paint_fuel_face(const PaintContext& context) {
    constexpr Legend legends[] = {
        {"FUEL", 34, 16, palette::marking_white, 2.5},
        {"KG x100", 54, 10, palette::legend_grey, 1.0},
    };
    paint_dial_face(context, {&fuel_needle(), kg_numeral, always_emphasised, 100}, legends);
}

void paint_fuel_needle(const PaintContext& context) { paint_dial_needle(context, fuel_needle()); }
void paint_fuel_cover(const PaintContext& context) { paint_dial_cover(context, fuel_needle()); }

// ---- switches and levers --------------------------------------------------------------

void fill_rounded(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

// A plate of panel grey over the whole bitmap, with a darker rim.
void paint_plate(const Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    fill_rounded(cr, 0.5, 0.5, canvas.width() - 1, canvas.height() - 1, 3);
    canvas.set_colour(panel_grey);
    cairo_fill_preserve(cr);
    canvas.set_colour(panel_grey_edge);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// The fuel gauge switch's plate: ALL above the lever, FUS (fuselage only) below it.
void paint_fuel_switch_plate(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    paint_plate(canvas);
    const double x = canvas.width() / 2.0;
    canvas.text_centred("ALL", Typeface::narrow_bold, 7, x, 6, palette::marking_white);
    canvas.text_centred("FUS", Typeface::narrow_bold, 7, x, canvas.height() - 6,
                        palette::marking_white);
    // The bushing the lever stands in.
    parts::add_circle(canvas.cr(), {x, canvas.height() / 2.0}, 6);
    canvas.set_colour(palette::metal_mid);
    cairo_fill_preserve(canvas.cr());
    parts::outline(canvas, 1.0);
}

// A bat-handle toggle from the bushing up or down, its ball end lit from the top left.
void paint_fuel_switch_lever(const PaintContext& context, bool up) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double x = canvas.width() / 2.0;
    const double root = canvas.height() / 2.0;
    const double end = up ? 17.0 : canvas.height() - 17.0;
    cairo_move_to(cr, x - 2.5, root);
    cairo_line_to(cr, x - 3.5, end);
    cairo_line_to(cr, x + 3.5, end);
    cairo_line_to(cr, x + 2.5, root);
    cairo_close_path(cr);
    parts::set_metal(cr, {x - 4, 0}, {x + 4, 0}, true);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.0);
    parts::add_circle(cr, {x, end}, 5);
    parts::set_dome(cr, {x, end}, 5, 1.5, 1, palette::metal_light, palette::metal_dark);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.0);
}

void paint_fuel_switch_up(const PaintContext& context) { paint_fuel_switch_lever(context, true); }
void paint_fuel_switch_down(const PaintContext& context) {
    paint_fuel_switch_lever(context, false);
}

// The fuel valve: a long slot with OPEN at its top and SHUT at its bottom.
void paint_fuel_valve_plate(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    paint_plate(canvas);
    const double x = canvas.width() / 2.0;
    fill_rounded(cr, x - 4, 24, 8, canvas.height() - 48, 4);
    canvas.set_colour(palette::face_black_edge);
    cairo_fill(cr);
    canvas.text_centred("OPEN", Typeface::narrow_bold, 10, x, 11, palette::marking_white, 0.5);
    canvas.text_centred("SHUT", Typeface::narrow_bold, 10, x, canvas.height() - 11,
                        palette::marking_white, 0.5);
}

// The valve's lever: a red grip in the slot, at its top (open) or bottom (shut).
void paint_fuel_valve_lever(const PaintContext& context, bool open) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double x = canvas.width() / 2.0;
    const double grip_y = open ? 40.0 : canvas.height() - 40.0;
    cairo_rectangle(cr, x - 2.5, std::min(grip_y, canvas.height() / 2.0), 5,
                    std::fabs(grip_y - canvas.height() / 2.0));
    canvas.set_colour(palette::metal_mid);
    cairo_fill(cr);
    fill_rounded(cr, x - 14, grip_y - 11, 28, 22, 6);
    canvas.set_colour(lever_red);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.2);
    for (const double dy : {-5.0, 0.0, 5.0}) {
        cairo_move_to(cr, x - 9, grip_y + dy);
        cairo_line_to(cr, x + 9, grip_y + dy);
    }
    canvas.set_colour(lamp_red_rim);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void paint_fuel_valve_shut(const PaintContext& context) { paint_fuel_valve_lever(context, false); }
void paint_fuel_valve_open(const PaintContext& context) { paint_fuel_valve_lever(context, true); }

// ---- Drop_Tanks_Switch -----------------------------------------------------------------

// The button sits in the middle of the declared click box (4,4,60,65).
constexpr Point drop_button_centre{34, 40};
constexpr double drop_button_radius = 16;

// The red button with its guard raised: the guard's hinge and open lid above it.
void paint_drop_tanks_button(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    paint_plate(canvas);
    fill_rounded(cr, 10, 2, canvas.width() - 20, 9, 2);
    canvas.set_colour(guard_yellow);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.0);
    parts::paint_warning_stripes(canvas, 11, 3, canvas.width() - 22, 7);
    parts::add_circle(cr, drop_button_centre, drop_button_radius + 3);
    canvas.set_colour(palette::metal_mid);
    cairo_fill(cr);
    parts::add_circle(cr, drop_button_centre, drop_button_radius);
    parts::set_dome(cr, drop_button_centre, drop_button_radius, 4, 2, button_red, lamp_red_rim);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.2);
    canvas.text_centred("TANKS", Typeface::narrow_bold, 8, drop_button_centre.x,
                        canvas.height() - 8, palette::marking_white, 0.5);
}

// The button lit: its cap glows.
void paint_drop_tanks_lit(const PaintContext& context) {
    cairo_t* cr = context.canvas.cr();
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(drop_button_centre.x - 3, drop_button_centre.y - 3, 0,
                                    drop_button_centre.x, drop_button_centre.y, drop_button_radius);
    parts::add_stop(glow, 0, lamp_red_hot);
    parts::add_stop(glow, 0.5, lamp_red);
    parts::add_stop(glow, 1, lamp_red_rim);
    parts::add_circle(cr, drop_button_centre, drop_button_radius);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

// The guard closed over the button: a striped lid with DROP on it.
void paint_drop_tanks_guard(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    fill_rounded(cr, 8, 12, canvas.width() - 16, canvas.height() - 26, 6);
    canvas.set_colour(guard_yellow);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.5);
    parts::paint_warning_stripes(canvas, 12, 16, canvas.width() - 24, 12);
    canvas.text_centred("DROP", Typeface::sans_bold, 11, canvas.width() / 2.0, 44,
                        palette::outline_dark, 1.0);
}

constexpr std::array<Picture, 23> pictures = {{
    {2030, Role::face, paint_tachometer_face},    {2040, Role::needle, paint_tachometer_large},
    {2050, Role::needle, paint_tachometer_small}, {2060, Role::cover, paint_tachometer_cover},
    {2400, Role::face, paint_egt_face},           {2410, Role::needle, paint_egt_needle},
    {2420, Role::cover, paint_egt_cover},         {2430, Role::face, paint_triple_face},
    {2440, Role::needle, paint_triple_needle},    {2450, Role::image, paint_triple_plate},
    {2460, Role::cover, paint_triple_cover},      {350, Role::face, paint_fuel_face},
    {360, Role::needle, paint_fuel_needle},       {370, Role::cover, paint_fuel_cover},
    {380, Role::image, paint_fuel_switch_plate},  {390, Role::icon, paint_fuel_switch_up},
    {391, Role::icon, paint_fuel_switch_down},    {3370, Role::image, paint_fuel_valve_plate},
    {3380, Role::icon, paint_fuel_valve_shut},    {3381, Role::icon, paint_fuel_valve_open},
    {3280, Role::image, paint_drop_tanks_button}, {3300, Role::icon, paint_drop_tanks_lit},
    {3290, Role::icon, paint_drop_tanks_guard},
}};

}  // namespace

std::span<const Picture> engine_fuel_pictures() { return pictures; }

}  // namespace orvex::painter
