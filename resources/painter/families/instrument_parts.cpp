// Shared parts of the flight instruments' pictures.
#include "resources/painter/families/instrument_parts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace orvex::painter::parts {

namespace {

// Draws the pieces that instrument pictures are assembled from, each painted straight onto the
// cairo context of the canvas it is given. Angles go through toward, which yields a unit vector in
// bitmap coordinates, and along then steps from a centre by a pixel distance; marks, numerals and
// the bezel's glint are placed this way. Shapes are first laid down as the context's current path,
// which a fill or stroke consumes and the _preserve variants keep for the next call. Source
// colour, line width, line cap and fill rule live in that shared context and outlast a call unless
// reset, so the order of steps matters.
constexpr double degree = std::numbers::pi / 180.0;
constexpr double screw_radius_px = 9.0;
constexpr double screw_inset_px = 19.0;
constexpr int knurl_count = 40;

constexpr Rgb stripe_yellow = rgb255(236, 196, 24);

void add_stop(cairo_pattern_t* pattern, double at, Rgb colour) {
    cairo_pattern_add_color_stop_rgb(pattern, at, colour.r, colour.g, colour.b);
}

// Brushed metal lit from the top left.
void set_metal(cairo_t* cr, Point centre, double radius, bool lit_first) {
    // The gradient runs corner to corner over the square round the circle, so the same three stops
    // fit a screw and a whole bezel alike. Swapping the end stops makes a part look sunken instead
    // of raised.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(
        centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
    add_stop(gradient, 0.0, lit_first ? palette::metal_light : palette::metal_dark);
    add_stop(gradient, 0.5, palette::metal_mid);
    add_stop(gradient, 1.0, lit_first ? palette::metal_dark : palette::metal_light);
    cairo_set_source(cr, gradient);
    // cairo_set_source took its own reference, so this drops only the one held here and the
    // gradient stays usable as the source.
    cairo_pattern_destroy(gradient);
}

void paint_screw(const Canvas& canvas, Point at, double slot_deg) {
    cairo_t* cr = canvas.cr();
    add_circle(cr, at, screw_radius_px);
    set_metal(cr, at, screw_radius_px, true);
    // Preserved so that the outline below strokes the same circle.
    cairo_fill_preserve(cr);
    canvas.set_colour(palette::outline_dark);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    const Point u = toward(slot_deg);
    // The slot stops 1.8 px short of the rim, at 7.2 px either side of the centre, and so stays
    // inside the outline.
    const double reach = screw_radius_px - 1.8;
    canvas.set_colour(palette::screw_slot);
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, at.x - u.x * reach, at.y - u.y * reach);
    cairo_line_to(cr, at.x + u.x * reach, at.y + u.y * reach);
    cairo_stroke(cr);
}

}  // namespace

void add_circle(cairo_t* cr, Point centre, double radius_px) {
    // Without a fresh sub-path cairo would join the current point to the arc's start with a line,
    // which would spoil paths made of two circles.
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius_px, 0, 2 * std::numbers::pi);
}

Point toward(double angle_deg) {
    // Bitmap y grows downwards, hence the minus: 0 degrees gives (0, -1), 90 gives (1, 0).
    return {std::sin(angle_deg * degree), -std::cos(angle_deg * degree)};
}

Point along(Point from, Point direction, double distance) {
    return {from.x + direction.x * distance, from.y + direction.y * distance};
}

void paint_face_disc(const Canvas& canvas, Point centre, double radius_px) {
    cairo_t* cr = canvas.cr();
    add_circle(cr, centre, radius_px);
    cairo_pattern_t* face =
        cairo_pattern_create_radial(centre.x, centre.y, 0, centre.x, centre.y, radius_px);
    add_stop(face, 0.0, palette::face_black);
    add_stop(face, 0.8, palette::face_black);
    add_stop(face, 1.0, palette::face_black_edge);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
}

void paint_radial_mark(const Canvas& canvas, Point centre, double angle_deg, double inner_px,
                       double outer_px, double width_px, Rgb colour) {
    cairo_t* cr = canvas.cr();
    const Point u = toward(angle_deg);
    const Point a = along(centre, u, inner_px);
    const Point b = along(centre, u, outer_px);
    canvas.set_colour(colour);
    cairo_set_line_width(cr, width_px);
    // Butt caps end the mark exactly at the two radii; round or square ones would overshoot by
    // half the width. The cap stays set on the context afterwards.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
}

void paint_numeral_inside(const Canvas& canvas, std::string_view text, double size_px,
                          Point centre, double angle_deg, double edge_radius_px, Rgb colour) {
    const TextBox box = canvas.measure(text, Typeface::narrow_bold, size_px);
    const Point u = toward(angle_deg);
    // Half the text box's extent measured along the ray: half the height straight up, half the
    // width straight right, a blend between. A 20 by 10 box at 45 degrees gives 0.707 * 10 + 0.707
    // * 5, about 10.6 px, and the text's centre is pulled in by that much.
    const double half_along = std::fabs(u.x) * box.width / 2 + std::fabs(u.y) * box.height / 2;
    const Point at = along(centre, u, edge_radius_px - half_along);
    canvas.text_centred(text, Typeface::narrow_bold, size_px, at.x, at.y, colour);
}

void paint_round_bezel(const Canvas& canvas, Point centre, double outer_px, double inner_px) {
    cairo_t* cr = canvas.cr();
    // Both circles run the same way round, so the winding rule would fill the hole too; even-odd
    // leaves just the ring.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    add_circle(cr, centre, outer_px);
    add_circle(cr, centre, inner_px);
    set_metal(cr, centre, outer_px, true);
    cairo_fill(cr);
    // The inner lip in shade.
    add_circle(cr, centre, inner_px + 2.5);
    add_circle(cr, centre, inner_px);
    set_metal(cr, centre, outer_px, false);
    cairo_fill(cr);
    // Put back to cairo's default, since the rule would otherwise carry over to later fills on
    // this context.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    canvas.set_colour(palette::outline_dark);
    cairo_set_line_width(cr, 1.0);
    // Shifting each 1 px line by half its width keeps it on the metal, from outer_px - 1 to
    // outer_px here and from inner_px to inner_px + 1 below.
    add_circle(cr, centre, outer_px - 0.5);
    cairo_stroke(cr);
    add_circle(cr, centre, inner_px + 0.5);
    cairo_stroke(cr);

    // Light caught by the glass along the upper right of the rim.
    constexpr double from_deg = 290;
    // Measured clockwise from straight up, so the arc lies left of the top: toward(290) is about
    // (-0.94, -0.34).
    constexpr double to_deg = 350;
    constexpr int steps = 40;
    const double rim = inner_px - 1.0;
    // Grows with the rim up to 4 px, reached at an inner radius of 100; a radius of 60 gives 2.4.
    const double thickness = std::min(4.0, inner_px * 0.04);
    for (int i = 0; i <= steps; ++i) {
        const Point p = along(centre, toward(from_deg + (to_deg - from_deg) * i / steps), rim);
        i == 0 ? cairo_move_to(cr, p.x, p.y) : cairo_line_to(cr, p.x, p.y);
    }
    // Walks back along the inside edge to close the outline. The sine is 0 at both ends and 1 at i
    // = 20, so the glint is a crescent with pointed tips.
    for (int i = steps; i >= 0; --i) {
        const double t = static_cast<double>(i) / steps;
        const Point p = along(centre, toward(from_deg + (to_deg - from_deg) * t),
                              rim - thickness * std::sin(t * std::numbers::pi));
        cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
    canvas.set_colour(palette::glass_glint);
    cairo_fill(cr);

    const double w = canvas.width();
    const double h = canvas.height();
    const Point corners[] = {{screw_inset_px, screw_inset_px},
                             {w - screw_inset_px, screw_inset_px},
                             {screw_inset_px, h - screw_inset_px},
                             {w - screw_inset_px, h - screw_inset_px}};
    // Paired by index with corners, so both arrays need the same length.
    const double slots_deg[] = {35, 100, 160, 70};
    for (size_t i = 0; i < std::size(corners); ++i) {
        // Leaves 2 px between screw and ring. On a 200 by 200 bitmap with a central bezel, each
        // screw is about 114.6 px from the centre, so an outer radius of 100 passes (111) and 105
        // does not (116).
        const bool clear = std::hypot(corners[i].x - centre.x, corners[i].y - centre.y) >
                           outer_px + screw_radius_px + 2;
        const bool inside = corners[i].x + screw_radius_px < w && corners[i].y + screw_radius_px < h;
        if (clear && inside) paint_screw(canvas, corners[i], slots_deg[i]);
    }
}

void paint_lance_pointer(const Canvas& canvas, Point pivot, double half_width_px,
                         double tail_px, Rgb colour) {
    cairo_t* cr = canvas.cr();
    const double tip = canvas.width() - 1.0;
    // With the pivot at x = 20 and the tip at 220, the widest point falls at 130.
    const double widest = pivot.x + (tip - pivot.x) * 0.55;
    cairo_new_path(cr);
    cairo_move_to(cr, pivot.x - tail_px, pivot.y - half_width_px * 0.6);
    cairo_line_to(cr, widest, pivot.y - half_width_px);
    cairo_line_to(cr, tip, pivot.y);
    cairo_line_to(cr, widest, pivot.y + half_width_px);
    cairo_line_to(cr, pivot.x - tail_px, pivot.y + half_width_px * 0.6);
    cairo_close_path(cr);
    canvas.set_colour(colour);
    cairo_fill_preserve(cr);
    canvas.set_colour(palette::outline_dark);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void paint_knob(const Canvas& canvas, Point centre, double radius_px, double index_deg) {
    cairo_t* cr = canvas.cr();
    add_circle(cr, centre, radius_px);
    set_metal(cr, centre, radius_px, true);
    cairo_fill_preserve(cr);
    canvas.set_colour(palette::outline_dark);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    for (int i = 0; i < knurl_count; ++i) {
        paint_radial_mark(canvas, centre, 360.0 * i / knurl_count, radius_px * 0.78,
                          radius_px - 0.8, 1.3, palette::metal_dark);
    }
    // Painted over the inner ends' side of the knurls with reversed metal, so the cap looks
    // dished. For a radius of 30 the cap is 21.6 and the knurls start at 23.4.
    const double cap = radius_px * 0.72;
    add_circle(cr, centre, cap);
    set_metal(cr, centre, cap, false);
    cairo_fill_preserve(cr);
    canvas.set_colour(palette::outline_dark);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    paint_radial_mark(canvas, centre, index_deg, cap * 0.15, cap - 1.5,
                      std::max(2.0, radius_px * 0.12), palette::marking_white);
}

void paint_setting_knob(const Canvas& canvas, Point pivot) {
    // The nearest bitmap edge decides the radius, less 1 px for the rim, so the knob is not cut
    // off as it turns.
    const double radius = std::min({pivot.x, pivot.y, canvas.width() - pivot.x,
                                    canvas.height() - pivot.y}) - 1.0;
    paint_knob(canvas, pivot, radius, 90);
}

void paint_warning_stripes(const Canvas& canvas, double x, double y, double width_px,
                           double height_px) {
    cairo_t* cr = canvas.cr();
    // The clip trims the slanted stripes to the rectangle and can be lifted only by the restore,
    // so the two must stay paired.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width_px, height_px);
    cairo_clip(cr);
    canvas.set_colour(palette::face_black);
    cairo_paint(cr);
    canvas.set_colour(stripe_yellow);
    // One yellow and one black band together. A 70 by 35 flag gets 10 px, so bands 5 px wide along
    // the edge.
    const double pitch = std::max(6.0, std::min(width_px, height_px) / 3.5);
    // Each stripe leans right by the full height, so the first starts that far left of the
    // rectangle for its top to reach the upper left corner.
    for (double s = -height_px; s < width_px + height_px; s += pitch) {
        cairo_move_to(cr, x + s, y + height_px);
        cairo_line_to(cr, x + s + pitch / 2, y + height_px);
        cairo_line_to(cr, x + s + pitch / 2 + height_px, y);
        cairo_line_to(cr, x + s + height_px, y);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    canvas.set_colour(palette::outline_dark);
    cairo_set_line_width(cr, 1.5);
    cairo_rectangle(cr, x + 0.75, y + 0.75, width_px - 1.5, height_px - 1.5);
    cairo_stroke(cr);
}

void paint_digit_strip(const Canvas& canvas, double pitch_px, int (*digit_of)(int cell)) {
    cairo_t* cr = canvas.cr();
    canvas.set_colour(palette::face_black);
    cairo_paint(cr);
    // Rounded, so a height slightly off a multiple of the pitch still gives whole cells. pitch_px
    // must not be zero.
    const int cells = static_cast<int>(std::lround(canvas.height() / pitch_px));
    // The width limit keeps numerals from overflowing a narrow strip: 20 px wide with a pitch of
    // 40 gives 30, not 32.
    const double size = std::min(pitch_px * 0.8, canvas.width() * 1.5);
    for (int k = 0; k < cells; ++k) {
        canvas.text_centred(std::to_string(digit_of(k)), Typeface::narrow_bold, size,
                            canvas.width() / 2.0, (k + 0.5) * pitch_px, palette::marking_white);
    }
}

void paint_window(const Canvas& canvas) {
    canvas.set_colour({1, 1, 1});
    cairo_paint(canvas.cr());
}

}  // namespace orvex::painter::parts
