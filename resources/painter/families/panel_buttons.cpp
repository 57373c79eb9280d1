// Pictures of the panel-window buttons (small square push buttons, each with a white
// symbol of the window it opens, one invisible) and of the registration placard.
#include <array>
#include <numbers>
#include <span>

#include "resources/painter/parts.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

constexpr Rgb cap_light = rgb255(78, 80, 86);
constexpr Rgb cap_dark = rgb255(44, 45, 49);
constexpr Rgb symbol_white = palette::marking_white;
constexpr Rgb placard_light = rgb255(52, 54, 58);
constexpr Rgb placard_dark = rgb255(32, 33, 36);

void add_rectangle(cairo_t* cr, double x, double y, double w, double h) {
    cairo_rectangle(cr, x, y, w, h);
}

// The button body: a brushed metal frame round a raised dark cap, lit from the top left.
// The symbol is then drawn in a frame where the cap runs from -1 to 1 on both axes.
void paint_button_body(const Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double size = canvas.width();
    add_rectangle(cr, 0.5, 0.5, size - 1, size - 1);
    parts::set_metal(cr, {0, 0}, {size, size}, true);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1);
    const double inset = size >= 16 ? 2.5 : 1.5;
    add_rectangle(cr, inset, inset, size - 2 * inset, size - 2 * inset);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, inset, 0, size - inset);
    parts::add_stop(shade, 0, cap_light);
    parts::add_stop(shade, 1, cap_dark);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    const double half = size / 2.0 - inset - 1.5;
    cairo_translate(cr, size / 2.0, size / 2.0);
    cairo_scale(cr, half, half);
}

// Strokes the current path in white, line_width in pixels.
void stroke_symbol(const Canvas& canvas, double line_px) {
    cairo_t* cr = canvas.cr();
    double ux = line_px;
    double uy = 0;
    cairo_device_to_user_distance(cr, &ux, &uy);
    cairo_set_line_width(cr, ux);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    canvas.set_colour(symbol_white);
    cairo_stroke(cr);
}

void fill_symbol(const Canvas& canvas) {
    canvas.set_colour(symbol_white);
    cairo_fill(canvas.cr());
}

// A short legend across the cap, as large as fits its width, in the cap's own pixels.
void paint_legend(const Canvas& canvas, std::string_view legend) {
    cairo_identity_matrix(canvas.cr());
    const double room_px = canvas.width() - (canvas.width() >= 16 ? 7.0 : 3.0);
    double size_px = 9.0;
    const TextBox box = canvas.measure(legend, Typeface::sans_bold, size_px);
    if (box.width > room_px) size_px *= room_px / box.width;
    canvas.text_centred(legend, Typeface::sans_bold, size_px, canvas.width() / 2.0,
                        canvas.height() / 2.0, symbol_white);
}

// ---- the symbols -----------------------------------------------------------------------

// Radio stack: a mast with waves on both sides.
void paint_radios(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    paint_button_body(canvas);
    cairo_move_to(cr, 0, -0.2);
    cairo_line_to(cr, 0, 0.9);
    cairo_move_to(cr, -0.35, 0.9);
    cairo_line_to(cr, 0.35, 0.9);
    stroke_symbol(canvas, 1.2);
    for (const double r : {0.45, 0.85}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -0.2, r, -0.25 * std::numbers::pi, 0.25 * std::numbers::pi);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -0.2, r, 0.75 * std::numbers::pi, 1.25 * std::numbers::pi);
    }
    stroke_symbol(canvas, 1.1);
}

void paint_gps(const PaintContext& context) {
    paint_button_body(context.canvas);
    paint_legend(context.canvas, "GPS");
}

// Throttle: a lever in its slot with a knob on top.
void paint_throttle(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    paint_button_body(canvas);
    cairo_move_to(cr, -0.1, 0.9);
    cairo_line_to(cr, 0.25, -0.45);
    stroke_symbol(canvas, 1.4);
    cairo_move_to(cr, -0.75, 0.9);
    cairo_line_to(cr, 0.75, 0.9);
    stroke_symbol(canvas, 1.1);
    parts::add_circle(cr, {0.3, -0.62}, 0.3);
    fill_symbol(canvas);
}

// Compass: a four-pointed rose, its north point long.
void paint_compass(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    paint_button_body(canvas);
    cairo_move_to(cr, 0, -0.95);
    cairo_line_to(cr, 0.22, -0.22);
    cairo_line_to(cr, 0.8, 0);
    cairo_line_to(cr, 0.22, 0.22);
    cairo_line_to(cr, 0, 0.8);
    cairo_line_to(cr, -0.22, 0.22);
    cairo_line_to(cr, -0.8, 0);
    cairo_line_to(cr, -0.22, -0.22);
    cairo_close_path(cr);
    fill_symbol(canvas);
}

// Close: a cross.
void paint_close(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    paint_button_body(canvas);
    cairo_move_to(cr, -0.7, -0.7);
    cairo_line_to(cr, 0.7, 0.7);
    cairo_move_to(cr, 0.7, -0.7);
    cairo_line_to(cr, -0.7, 0.7);
    stroke_symbol(canvas, 1.6);
}

// The invisible button: nothing but transparent black, a click area over the panel.
void paint_invisible(const PaintContext&) {}

// Landing view: a runway in perspective.
void paint_landing_view(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    paint_button_body(canvas);
    cairo_move_to(cr, -0.2, -0.8);
    cairo_line_to(cr, 0.2, -0.8);
    cairo_line_to(cr, 0.85, 0.9);
    cairo_line_to(cr, -0.85, 0.9);
    cairo_close_path(cr);
    stroke_symbol(canvas, 1.0);
    cairo_move_to(cr, 0, -0.45);
    cairo_line_to(cr, 0, -0.2);
    cairo_move_to(cr, 0, 0.15);
    cairo_line_to(cr, 0, 0.55);
    stroke_symbol(canvas, 0.9);
}

// Electricity: a lightning bolt.
void paint_electricity(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    paint_button_body(canvas);
    cairo_move_to(cr, 0.25, -0.95);
    cairo_line_to(cr, -0.5, 0.12);
    cairo_line_to(cr, -0.02, 0.12);
    cairo_line_to(cr, -0.25, 0.95);
    cairo_line_to(cr, 0.5, -0.15);
    cairo_line_to(cr, 0.02, -0.15);
    cairo_close_path(cr);
    fill_symbol(canvas);
}

// Fuel: a fuel drop.
void paint_fuel(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    paint_button_body(canvas);
    cairo_move_to(cr, 0, -0.95);
    cairo_curve_to(cr, 0.25, -0.45, 0.65, -0.05, 0.65, 0.3);
    cairo_arc(cr, 0, 0.3, 0.65, 0, std::numbers::pi);
    cairo_curve_to(cr, -0.65, -0.05, -0.25, -0.45, 0, -0.95);
    cairo_close_path(cr);
    fill_symbol(canvas);
}

void paint_autopilot(const PaintContext& context) {
    paint_button_body(context.canvas);
    paint_legend(context.canvas, "AP");
}

void paint_ifr(const PaintContext& context) {
    paint_button_body(context.canvas);
    paint_legend(context.canvas, "IFR");
}

void paint_vfr(const PaintContext& context) {
    paint_button_body(context.canvas);
    paint_legend(context.canvas, "VFR");
}

// Enlarged instruments: a magnifying glass.
void paint_nav_instruments(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    paint_button_body(canvas);
    parts::add_circle(cr, {-0.2, -0.2}, 0.55);
    stroke_symbol(canvas, 1.2);
    cairo_move_to(cr, 0.2, 0.2);
    cairo_line_to(cr, 0.85, 0.85);
    stroke_symbol(canvas, 1.8);
}

// Clock: a face with its two hands.
void paint_clock(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    paint_button_body(canvas);
    parts::add_circle(cr, {0, 0}, 0.85);
    stroke_symbol(canvas, 1.0);
    cairo_move_to(cr, 0, -0.6);
    cairo_line_to(cr, 0, 0);
    cairo_line_to(cr, 0.42, 0.2);
    stroke_symbol(canvas, 1.1);
}

// Kneeboard: a clipboard with lines of notes.
void paint_kneeboard(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    paint_button_body(canvas);
    cairo_rectangle(cr, -0.65, -0.75, 1.3, 1.65);
    stroke_symbol(canvas, 1.0);
    cairo_rectangle(cr, -0.3, -0.95, 0.6, 0.35);
    fill_symbol(canvas);
    for (const double y : {-0.25, 0.15, 0.55}) {
        cairo_move_to(cr, -0.35, y);
        cairo_line_to(cr, 0.35, y);
    }
    stroke_symbol(canvas, 0.8);
}

// Map: an M, since no drawing reads at this small button's size.
void paint_map(const PaintContext& context) {
    paint_button_body(context.canvas);
    paint_legend(context.canvas, "M");
}

void paint_atc(const PaintContext& context) {
    paint_button_body(context.canvas);
    paint_legend(context.canvas, "ATC");
}

// The registration placard: an engraved dark plate with a bevel and a screw at each end;
// the host writes the registration over its middle.
void paint_placard(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    add_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    parts::set_metal(cr, {0, 0}, {0, h}, true);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1);
    add_rectangle(cr, 2.5, 2.5, w - 5, h - 5);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 2.5, 0, h - 2.5);
    parts::add_stop(shade, 0, placard_light);
    parts::add_stop(shade, 1, placard_dark);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    for (const double x : {9.0, w - 9.0}) {
        parts::paint_screw(canvas, {x, h / 2.0}, 4, {2.5, -1.5}, parts::ScrewHead::domed);
    }
}

constexpr std::array<Picture, 18> pictures = {{
    {40, Role::image, paint_placard},
    {60, Role::image, paint_kneeboard},
    {70, Role::image, paint_map},
    {80, Role::image, paint_atc},
    {100, Role::image, paint_radios},
    {110, Role::image, paint_gps},
    {120, Role::image, paint_throttle},
    {130, Role::image, paint_compass},
    {140, Role::image, paint_close},
    {150, Role::image, paint_invisible},
    {160, Role::image, paint_landing_view},
    {170, Role::image, paint_electricity},
    {180, Role::image, paint_fuel},
    {190, Role::image, paint_autopilot},
    {200, Role::image, paint_ifr},
    {210, Role::image, paint_vfr},
    {220, Role::image, paint_nav_instruments},
    {230, Role::image, paint_clock},
}};

}  // namespace

std::span<const Picture> panel_button_pictures() { return pictures; }

}  // namespace orvex::painter
