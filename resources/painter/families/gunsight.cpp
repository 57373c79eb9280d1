// Pictures of the gunsight: the sight head switched off, and its lit reticle.
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "module/catalogue.h"
#include "resources/painter/painter_error.h"
#include "resources/painter/parts.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

// The reflector glass fills the square the gauge's click box declares, so a click on the
// glass is a click on the switch.
struct SightGlass {
    Point centre;
    double frame_outer_px;
    double glass_px;
};

SightGlass sight_glass() {
    for (const MOUSERECT* rect = Gunsight.mouse_rect; rect->kind != MOUSE_RECORD_END_OF_LIST;
         ++rect) {
        if (rect->kind != MOUSE_RECORD_CHILD) continue;
        const double radius = std::min(rect->width, rect->height) / 2.0;
        return {{rect->x + rect->width / 2.0, rect->y + rect->height / 2.0}, radius, radius - 14.0};
    }
    throw PainterError("gauge Gunsight declares no click box for its glass");
}

// Housing of the sight head round the glass, and the reflector mount above it.
constexpr double housing_half_width_px = 185;
constexpr double housing_top_px = 140;
constexpr double housing_corner_px = 28;
constexpr double mount_top_px = 22;
constexpr double post_half_width_px = 10;
constexpr double post_offset_px = 152;  // from the glass centre to each post's middle

constexpr Rgb housing_light = rgb255(84, 86, 90);
constexpr Rgb housing_dark = rgb255(40, 41, 44);
constexpr Rgb glass_centre = rgb255(36, 42, 50);
constexpr Rgb glass_edge = rgb255(18, 20, 24);
constexpr Rgb reflector_tint = rgb255(34, 42, 48);
constexpr Rgb reticle_core = rgb255(255, 150, 48);
constexpr Rgb reticle_glow = rgb255(150, 62, 14);

// The reflector plate between its two posts, seen edge-on from behind and tilted away.
void paint_reflector_mount(const Canvas& canvas, const SightGlass& glass) {
    cairo_t* cr = canvas.cr();
    const double cx = glass.centre.x;
    for (const double side : {-1.0, 1.0}) {
        const double x = cx + side * post_offset_px - post_half_width_px;
        cairo_rectangle(cr, x, mount_top_px + 6, 2 * post_half_width_px,
                        housing_top_px - mount_top_px);
        parts::set_metal(cr, {x, 0}, {x + 2 * post_half_width_px, 0}, side < 0);
        cairo_fill_preserve(cr);
        parts::outline(canvas, 1.2);
    }
    const double left = cx - post_offset_px + post_half_width_px;
    const double right = cx + post_offset_px - post_half_width_px;
    const double bottom = housing_top_px - 8;
    // Narrower at the top: the plate leans away from the pilot.
    cairo_new_path(cr);
    cairo_move_to(cr, left + 10, mount_top_px);
    cairo_line_to(cr, right - 10, mount_top_px);
    cairo_line_to(cr, right, bottom);
    cairo_line_to(cr, left, bottom);
    cairo_close_path(cr);
    parts::fill_linear_preserve(cr, {0, mount_top_px}, {0, bottom}, reflector_tint, glass_edge);
    canvas.set_colour(palette::metal_mid);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // A glint across the plate.
    cairo_new_path(cr);
    cairo_move_to(cr, left + 60, mount_top_px + 4);
    cairo_line_to(cr, left + 86, mount_top_px + 4);
    cairo_line_to(cr, left + 40, bottom - 4);
    cairo_line_to(cr, left + 22, bottom - 4);
    cairo_close_path(cr);
    canvas.set_colour(palette::glass_glint);
    cairo_fill(cr);
}

void paint_housing(const Canvas& canvas, const SightGlass& glass) {
    cairo_t* cr = canvas.cr();
    const double left = glass.centre.x - housing_half_width_px;
    const double bottom = canvas.height() - 4.0;
    parts::add_rounded_rectangle(cr, left, housing_top_px, 2 * housing_half_width_px,
                                 bottom - housing_top_px, housing_corner_px);
    parts::fill_linear_preserve(cr, {0, housing_top_px}, {0, bottom}, housing_light, housing_dark);
    parts::outline(canvas, 2);
    // Light along the top edge.
    canvas.set_colour(palette::metal_mid);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, left + housing_corner_px, housing_top_px + 3);
    cairo_line_to(cr, left + 2 * housing_half_width_px - housing_corner_px, housing_top_px + 3);
    cairo_stroke(cr);

    // Range knob on the right, dimmer lever on the left, maker's name between them.
    const Point knob = {left + 2 * housing_half_width_px - 30, housing_top_px + 30};
    parts::add_circle(cr, knob, 17);
    parts::set_metal(cr, knob, 17, true);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.2);
    for (int i = 0; i < 24; ++i) {
        parts::paint_radial_mark(canvas, knob, 15.0 * i, 12, 16.5, 1.3, palette::metal_dark);
    }
    parts::paint_radial_mark(canvas, knob, 90, 2, 11, 3, palette::marking_white);
    const Point lever = {left + 30, housing_top_px + 30};
    cairo_rectangle(cr, lever.x - 6, lever.y - 18, 12, 36);
    parts::set_metal(cr, {lever.x - 6, 0}, {lever.x + 6, 0}, true);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.2);
    canvas.text_centred("ORVEX", Typeface::sans_bold, 13, glass.centre.x, housing_top_px + 24,
                        palette::legend_grey, 3);
    const double screw_y = bottom - 24;
    for (const double x : {left + 22, left + 2 * housing_half_width_px - 22}) {
        parts::paint_screw(canvas, {x, screw_y}, 8, {6, -3}, parts::ScrewHead::brushed);
    }
}

// The round glass in its metal frame, dark when the lamp is off.
void paint_glass(const Canvas& canvas, const SightGlass& glass) {
    cairo_t* cr = canvas.cr();
    const Point c = glass.centre;
    const double r = glass.frame_outer_px;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    parts::add_circle(cr, c, r - 0.5);
    parts::add_circle(cr, c, glass.glass_px);
    parts::set_metal(cr, c, r, true);
    cairo_fill_preserve(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    parts::add_circle(cr, c, r - 1);
    parts::outline(canvas, 1.5);

    parts::add_circle(cr, c, glass.glass_px);
    cairo_pattern_t* tint = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, glass.glass_px);
    parts::add_stop(tint, 0, glass_centre);
    parts::add_stop(tint, 1, glass_edge);
    cairo_set_source(cr, tint);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(tint);
    parts::outline(canvas, 2);

    // The glass catches the light along its upper left.
    const double rim = glass.glass_px - 8;
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, rim, 1.08 * std::numbers::pi, 1.38 * std::numbers::pi);
    cairo_arc_negative(cr, c.x, c.y, rim - 10, 1.36 * std::numbers::pi, 1.10 * std::numbers::pi);
    cairo_close_path(cr);
    canvas.set_colour(palette::glass_glint);
    cairo_fill(cr);
}

void paint_sight_head(const PaintContext& context) {
    const SightGlass glass = sight_glass();
    paint_reflector_mount(context.canvas, glass);
    paint_housing(context.canvas, glass);
    paint_glass(context.canvas, glass);
}

// Strokes the current path twice: a wide dim glow, then the bright line. Both stay opaque
// enough to survive the conversion to the module's bitmaps.
void stroke_lit(const Canvas& canvas, double width_px) {
    cairo_t* cr = canvas.cr();
    canvas.set_colour(reticle_glow);
    cairo_set_line_width(cr, width_px + 4);
    cairo_stroke_preserve(cr);
    canvas.set_colour(reticle_core);
    cairo_set_line_width(cr, width_px);
    cairo_stroke(cr);
}

// The lit reticle alone: a ring broken at the four quarters, ticks pointing in, range dots
// and the centre pipper. Everything else is transparent black.
void paint_reticle(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const SightGlass glass = sight_glass();
    const Point c = glass.centre;
    const double ring = glass.glass_px * 0.68;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    constexpr double gap = 0.06 * std::numbers::pi;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double start = quarter * std::numbers::pi / 2 + gap;
        cairo_new_path(cr);
        cairo_arc(cr, c.x, c.y, ring, start, start + std::numbers::pi / 2 - 2 * gap);
        stroke_lit(canvas, 2.5);
        const Point u = parts::toward(90.0 * quarter);
        cairo_new_path(cr);
        cairo_move_to(cr, c.x + u.x * ring, c.y + u.y * ring);
        cairo_line_to(cr, c.x + u.x * (ring * 0.78), c.y + u.y * (ring * 0.78));
        stroke_lit(canvas, 2.5);
    }
    for (int i = 0; i < 12; ++i) {
        if (i % 3 == 0) continue;  // the quarters carry ticks
        const Point u = parts::toward(30.0 * i);
        cairo_new_path(cr);
        parts::add_circle(cr, {c.x + u.x * ring * 1.2, c.y + u.y * ring * 1.2}, 2.2);
        stroke_lit(canvas, 2);
    }
    cairo_new_path(cr);
    parts::add_circle(cr, c, 3.5);
    canvas.set_colour(reticle_glow);
    cairo_fill_preserve(cr);
    stroke_lit(canvas, 2);
}

constexpr std::array<Picture, 2> pictures = {{
    {290, Role::image, paint_sight_head},
    {291, Role::icon, paint_reticle},
}};

}  // namespace

std::span<const Picture> gunsight_pictures() { return pictures; }

}  // namespace orvex::painter
