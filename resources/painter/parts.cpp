// The parts the pictures are built from.
#include "resources/painter/parts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace orvex::painter::parts {

namespace {

// Draws instrument parts on a cairo context. Small helpers turn angles and radii into points and
// path pieces, others set gradients as the source, and the paint functions combine both into
// faces, marks, bezels, screws, knobs and strips. The usual order is to add a path, set a source,
// fill while keeping the path, then call outline, whose stroke uses the path up. Path, source,
// line width and fill rule live in the context and carry over from one call to the next, so these
// steps cannot be reordered freely.
constexpr double degree = std::numbers::pi / 180.0;

constexpr double corner_screw_radius_px = 9.0;
// Measured from the bitmap's edges to the screw's centre, so a head of radius 9 leaves 19 - 9 = 10
// pixels between its rim and the edge.
constexpr double corner_screw_inset_px = 19.0;
constexpr double small_screw_below_px = 6.0;  // heads smaller than this get finer lines
constexpr int knurl_count = 40;
constexpr int bezel_glint_segments = 40;

constexpr Rgb stripe_yellow = rgb255(236, 196, 24);

}  // namespace

// ---- geometry ----------------------------------------------------------------------

Point toward(double angle_deg) {
    // Cairo's y axis grows downward, hence the minus: 0 degrees gives (0, -1), straight up, and 90
    // degrees gives (1, 0), to the right.
    return {std::sin(angle_deg * degree), -std::cos(angle_deg * degree)};
}

Point along(Point from, Point direction, double distance) {
    // The direction is not normalised here, so distance is in pixels only when direction has
    // length 1, as the results of toward do.
    return {from.x + direction.x * distance, from.y + direction.y * distance};
}

void add_circle(cairo_t* cr, Point centre, double radius_px) {
    // Without a new sub-path, cairo_arc would draw a straight line from the current point to the
    // start of the circle, joining it to whatever was added before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius_px, 0, 2 * std::numbers::pi);
}

void add_rounded_rectangle(cairo_t* cr, double x, double y, double width_px, double height_px,
                           double radius_px) {
    const double r = radius_px;
    cairo_new_sub_path(cr);
    // The four corner arcs run clockwise from the top right. Cairo joins each arc to the end of
    // the last with a straight line, which makes three of the sides, and closing the path makes
    // the top one.
    cairo_arc(cr, x + width_px - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + width_px - r, y + height_px - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + r, y + height_px - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 1.5 * std::numbers::pi);
    cairo_close_path(cr);
}

// ---- sources and strokes -------------------------------------------------------------

void add_stop(cairo_pattern_t* pattern, double at, Rgb colour) {
    cairo_pattern_add_color_stop_rgb(pattern, at, colour.r, colour.g, colour.b);
}

void fill_linear_preserve(cairo_t* cr, Point from, Point to, Rgb first, Rgb second) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
    add_stop(gradient, 0, first);
    add_stop(gradient, 1, second);
    cairo_set_source(cr, gradient);
    // The path is kept so that the caller can outline the same shape afterwards.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern once it is the source, so this gives up
    // just the reference made here.
    cairo_pattern_destroy(gradient);
}

void set_metal(cairo_t* cr, Point from, Point to, bool lit_first) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
    add_stop(gradient, 0.0, lit_first ? palette::metal_light : palette::metal_dark);
    add_stop(gradient, 0.5, palette::metal_mid);
    add_stop(gradient, 1.0, lit_first ? palette::metal_dark : palette::metal_light);
    cairo_set_source(cr, gradient);
    cairo_pattern_destroy(gradient);
}

void set_metal(cairo_t* cr, Point centre, double radius_px, bool lit_first) {
    // The gradient runs between opposite corners of the square, which lie outside the disc. Along
    // that diagonal the disc covers offsets of about 0.15 to 0.85, so its rim does not reach the
    // full end colours.
    set_metal(cr, {centre.x - radius_px, centre.y - radius_px},
              {centre.x + radius_px, centre.y + radius_px}, lit_first);
}

void set_dome(cairo_t* cr, Point centre, double radius_px, double offset_px, double highlight_px,
              Rgb lit, Rgb shaded) {
    // Both highlight_px and radius_px are circle radii. Moving the inner circle off centre pushes
    // the bright spot up and left while the outer circle stays on the rim.
    cairo_pattern_t* dome = cairo_pattern_create_radial(
        centre.x - offset_px, centre.y - offset_px, highlight_px, centre.x, centre.y, radius_px);
    add_stop(dome, 0.0, lit);
    add_stop(dome, 1.0, shaded);
    cairo_set_source(cr, dome);
    cairo_pattern_destroy(dome);
}

void outline(const Canvas& canvas, double width_px) {
    canvas.set_colour(palette::outline_dark);
    cairo_set_line_width(canvas.cr(), width_px);
    // The stroke clears the path, so a shape that must also be filled has to be filled first, with
    // the path preserved. The line straddles the path, half its width falling outside.
    cairo_stroke(canvas.cr());
}

void fill_outlined(const Canvas& canvas, Rgb colour, double outline_px) {
    canvas.set_colour(colour);
    cairo_fill_preserve(canvas.cr());
    outline(canvas, outline_px);
}

// ---- marks and faces ------------------------------------------------------------------

void paint_face_disc(const Canvas& canvas, Point centre, double radius_px) {
    cairo_t* cr = canvas.cr();
    add_circle(cr, centre, radius_px);
    cairo_pattern_t* face =
        cairo_pattern_create_radial(centre.x, centre.y, 0, centre.x, centre.y, radius_px);
    add_stop(face, 0.0, palette::face_black);
    // Repeating the first colour at 0.8 keeps the face even over most of its radius: on a disc of
    // radius 100 the shading starts at 80.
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
    // Butt caps end the mark exactly at inner_px and outer_px; round or square caps would lengthen
    // it by half its width at both ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
}

Point inside_edge(Point centre, Point direction, double edge_radius_px, TextBox box) {
    // This is how far the box reaches from its middle along the direction. A box of 20 by 10
    // reaches 10 to the right, 5 upward and about 10.6 at 45 degrees, so wide text is pulled
    // further inward at the sides of a dial than at the top.
    const double half_along =
        std::fabs(direction.x) * box.width / 2 + std::fabs(direction.y) * box.height / 2;
    return along(centre, direction, edge_radius_px - half_along);
}

void paint_numeral_inside(const Canvas& canvas, std::string_view text, double size_px, Point centre,
                          double angle_deg, double edge_radius_px, Rgb colour) {
    // The measured typeface and size must match those drawn below, or the numeral would sit off
    // the edge it was placed against.
    const Point at = inside_edge(centre, toward(angle_deg), edge_radius_px,
                                 canvas.measure(text, Typeface::narrow_bold, size_px));
    canvas.text_centred(text, Typeface::narrow_bold, size_px, at.x, at.y, colour);
}

// ---- bezels, screws and glass -----------------------------------------------------------

void paint_screw(const Canvas& canvas, Point at, double radius_px, Point slot, ScrewHead head) {
    cairo_t* cr = canvas.cr();
    const bool small = radius_px < small_screw_below_px;
    add_circle(cr, at, radius_px);
    switch (head) {
        case ScrewHead::domed:
            set_dome(cr, at, radius_px, 3, 1, palette::metal_light, palette::metal_dark);
            break;
        case ScrewHead::brushed: set_metal(cr, at, radius_px, true); break;
        case ScrewHead::plain: canvas.set_colour(palette::metal_mid); break;
    }
    // The same circle is filled and then outlined. The outline empties the path, so the slot below
    // starts on its own.
    cairo_fill_preserve(cr);
    outline(canvas, small ? 1.0 : 1.2);
    canvas.set_colour(palette::screw_slot);
    cairo_set_line_width(cr, small ? 1.4 : 2.2);
    // The slot vector is half the slot, so the line drawn is twice its length and centred on the
    // head.
    cairo_move_to(cr, at.x - slot.x, at.y - slot.y);
    cairo_line_to(cr, at.x + slot.x, at.y + slot.y);
    cairo_stroke(cr);
}

void paint_bezel_ring(const Canvas& canvas, Point centre, double outer_px, double inner_px) {
    cairo_t* cr = canvas.cr();
    // With the even-odd rule the area inside both circles counts as outside, which leaves the
    // hole. Both circles run the same way round, so the winding rule would fill the hole too.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    add_circle(cr, centre, outer_px);
    add_circle(cr, centre, inner_px);
    set_metal(cr, centre, outer_px, true);
    cairo_fill(cr);
    // The lip is the innermost 2.5 pixels of the ring, painted over it with the metal gradient
    // reversed, so that it is dark where the ring is light.
    add_circle(cr, centre, inner_px + 2.5);
    add_circle(cr, centre, inner_px);
    set_metal(cr, centre, outer_px, false);
    cairo_fill(cr);
    // The fill rule stays set on the context, so it goes back to cairo's default before later
    // shapes are filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    canvas.set_colour(palette::outline_dark);
    cairo_set_line_width(cr, 1.0);
    add_circle(cr, centre, outer_px - 0.5);
    cairo_stroke(cr);
    add_circle(cr, centre, inner_px + 0.5);
    cairo_stroke(cr);
}

void paint_corner_screws(const Canvas& canvas, Point centre, double clear_px, ScrewHead head) {
    const double r = corner_screw_radius_px;
    const double w = canvas.width();
    const double h = canvas.height();
    const Point corners[] = {{corner_screw_inset_px, corner_screw_inset_px},
                             {w - corner_screw_inset_px, corner_screw_inset_px},
                             {corner_screw_inset_px, h - corner_screw_inset_px},
                             {w - corner_screw_inset_px, h - corner_screw_inset_px}};
    const double slots_deg[] = {35, 100, 160, 70};
    for (size_t i = 0; i < std::size(corners); ++i) {
        const Point at = corners[i];
        // The head must miss the ring by more than 2 pixels. On a 200 by 200 bitmap centred on
        // (100, 100), a corner screw is about 114.6 from the centre, so a ring of 100 leaves room
        // (111) and one of 104 does not (115).
        const bool clear = std::hypot(at.x - centre.x, at.y - centre.y) > clear_px + r + 2;
        const bool inside = at.x + r < w && at.y + r < h;
        if (!clear || !inside) continue;
        const Point u = toward(slots_deg[i]);
        // The slot stops 1.8 pixels short of the rim at both ends, which keeps it off the head's
        // outline.
        const double reach = r - 1.8;
        paint_screw(canvas, at, r, {u.x * reach, u.y * reach}, head);
    }
}

void paint_glint(const Canvas& canvas, Point centre, double rim_px, double from_deg, double to_deg,
                 double thickness_px, Rgb ends, Rgb middle, int segments) {
    cairo_t* cr = canvas.cr();
    // The outer curve follows the rim from the first direction to the second, and the next loop
    // comes back along the inner curve, so that together they bound one shape. Both loops divide
    // by segments, which must be at least 1.
    for (int i = 0; i <= segments; ++i) {
        const double angle = from_deg + (to_deg - from_deg) * i / segments;
        const Point p = along(centre, toward(angle), rim_px);
        i == 0 ? cairo_move_to(cr, p.x, p.y) : cairo_line_to(cr, p.x, p.y);
    }
    for (int i = segments; i >= 0; --i) {
        // The cast keeps the fraction, which integer division would drop. The sine of t times pi
        // is 0 at both ends and 1 halfway, so the curves meet at the tips and lie thickness_px
        // apart in the middle.
        const double t = static_cast<double>(i) / segments;
        const double angle = from_deg + (to_deg - from_deg) * t;
        const Point p =
            along(centre, toward(angle), rim_px - thickness_px * std::sin(t * std::numbers::pi));
        cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
    const Point a = along(centre, toward(from_deg), rim_px);
    const Point b = along(centre, toward(to_deg), rim_px);
    // The gradient follows the straight line between the two tips, so the middle colour falls
    // halfway along the crescent.
    cairo_pattern_t* light = cairo_pattern_create_linear(a.x, a.y, b.x, b.y);
    add_stop(light, 0.0, ends);
    add_stop(light, 0.5, middle);
    add_stop(light, 1.0, ends);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

void paint_round_bezel(const Canvas& canvas, Point centre, double outer_px, double inner_px) {
    paint_bezel_ring(canvas, centre, outer_px, inner_px);
    // Light caught by the glass along the upper right of the rim.
    paint_glint(canvas, centre, inner_px - 1.0, 290, 350, std::min(4.0, inner_px * 0.04),
                palette::glass_glint, palette::glass_glint, bezel_glint_segments);
    // The ring's outer radius is the clearance, so corners that the bezel reaches into get no
    // screw.
    paint_corner_screws(canvas, centre, outer_px, ScrewHead::brushed);
}

// ---- knobs, pointers, flags and drums ----------------------------------------------------

void paint_lance_pointer(const Canvas& canvas, Point pivot, double half_width_px, double tail_px,
                         Rgb colour) {
    cairo_t* cr = canvas.cr();
    // The length comes from the bitmap and not from a parameter. With a width of 201 and the pivot
    // at x = 40, the tip is at 200 and the widest point at 40 + 160 * 0.55 = 128.
    const double tip = canvas.width() - 1.0;
    const double widest = pivot.x + (tip - pivot.x) * 0.55;
    // Drops any path left on the context, which would otherwise be filled and outlined with the
    // pointer.
    cairo_new_path(cr);
    cairo_move_to(cr, pivot.x - tail_px, pivot.y - half_width_px * 0.6);
    cairo_line_to(cr, widest, pivot.y - half_width_px);
    cairo_line_to(cr, tip, pivot.y);
    cairo_line_to(cr, widest, pivot.y + half_width_px);
    cairo_line_to(cr, pivot.x - tail_px, pivot.y + half_width_px * 0.6);
    cairo_close_path(cr);
    fill_outlined(canvas, colour, 1.0);
}

void paint_knurled_knob(const Canvas& canvas, Point centre, double radius_px) {
    cairo_t* cr = canvas.cr();
    add_circle(cr, centre, radius_px);
    set_metal(cr, centre, radius_px, true);
    cairo_fill_preserve(cr);
    outline(canvas, 1.2);
    // Forty marks stand 9 degrees apart. They start at 0.78 of the radius, just outside the cap's
    // 0.72, so the cap painted next does not cover them.
    for (int i = 0; i < knurl_count; ++i) {
        paint_radial_mark(canvas, centre, 360.0 * i / knurl_count, radius_px * 0.78,
                          radius_px - 0.8, 1.3, palette::metal_dark);
    }
    const double cap = radius_px * 0.72;
    add_circle(cr, centre, cap);
    // The cap's gradient runs opposite to the rim's, which sets the two surfaces apart.
    set_metal(cr, centre, cap, false);
    cairo_fill_preserve(cr);
    outline(canvas, 1.0);
}

void paint_knob(const Canvas& canvas, Point centre, double radius_px, double index_deg) {
    paint_knurled_knob(canvas, centre, radius_px);
    // This must stay the same share of the radius as the cap in paint_knurled_knob, or the index
    // would run onto the knurls or stop short of the cap's edge.
    const double cap = radius_px * 0.72;
    paint_radial_mark(canvas, centre, index_deg, cap * 0.15, cap - 1.5,
                      std::max(2.0, radius_px * 0.12), palette::marking_white);
}

void paint_setting_knob(const Canvas& canvas, Point pivot) {
    // The nearest bitmap edge limits the radius, so the whole knob fits even when the pivot is off
    // centre: a pivot at (30, 32) in a 64 by 64 bitmap gives 30 - 1 = 29.
    const double radius =
        std::min({pivot.x, pivot.y, canvas.width() - pivot.x, canvas.height() - pivot.y}) - 1.0;
    paint_knob(canvas, pivot, radius, 90);
}

void paint_warning_stripes(const Canvas& canvas, double x, double y, double width_px,
                           double height_px) {
    cairo_t* cr = canvas.cr();
    // The clip must not outlast the stripes, so it is set between a save and a restore.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width_px, height_px);
    cairo_clip(cr);
    canvas.set_colour(palette::face_black);
    cairo_paint(cr);
    canvas.set_colour(stripe_yellow);
    // Stripes scale with the shorter side but repeat no closer than every 6 pixels: 100 by 35
    // gives a pitch of 10, while 30 by 14 would give 4 and gets 6.
    const double pitch = std::max(6.0, std::min(width_px, height_px) / 3.5);
    // Each stripe leans right by the full height, which makes 45 degrees. Starting at -height_px
    // lets the first one reach the top left corner, and the clip cuts off what overshoots.
    for (double s = -height_px; s < width_px + height_px; s += pitch) {
        cairo_move_to(cr, x + s, y + height_px);
        cairo_line_to(cr, x + s + pitch / 2, y + height_px);
        cairo_line_to(cr, x + s + pitch / 2 + height_px, y);
        cairo_line_to(cr, x + s + height_px, y);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    // Half of the 1.5 pixel border is 0.75, so this inset puts the border's outer edge exactly on
    // the rectangle.
    cairo_rectangle(cr, x + 0.75, y + 0.75, width_px - 1.5, height_px - 1.5);
    outline(canvas, 1.5);
}

void paint_digit_strip(const Canvas& canvas, double pitch_px, int (*digit_of)(int cell)) {
    cairo_t* cr = canvas.cr();
    canvas.set_colour(palette::face_black);
    cairo_paint(cr);
    // Rounding keeps the count right when the pitch is not a whole number and the division lands
    // just under an integer.
    const int cells = static_cast<int>(std::lround(canvas.height() / pitch_px));
    // On a narrow strip the width limits the numerals: a pitch of 30 asks for 24, but a strip 12
    // pixels wide allows 18.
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

void paint_lit_lamp(const Canvas& canvas, Rgb lit, Rgb rim) {
    cairo_t* cr = canvas.cr();
    const Point centre{canvas.width() / 2.0, canvas.height() / 2.0};
    // The shorter side sets the radius, so a 40 by 30 bitmap gets a round lamp of radius 15 and
    // its remaining area is left unpainted.
    const double radius = std::min(centre.x, centre.y);
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(centre.x - 1, centre.y - 1, 0, centre.x, centre.y, radius);
    add_stop(glow, 0, {0.9, 1.0, 0.9});
    add_stop(glow, 0.45, lit);
    add_stop(glow, 1, rim);
    add_circle(cr, centre, radius);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

}  // namespace orvex::painter::parts
