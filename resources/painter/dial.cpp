// Painting round dials from their needles' declarations.
#include "resources/painter/dial.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/needle.h"
#include "resources/painter/declarations.h"
#include "resources/painter/painter_error.h"

namespace orvex::painter {

namespace {

constexpr double degree = std::numbers::pi / 180.0;

// Marks: how long and wide, in pixels.
constexpr double major_length_px = 15.0;
constexpr double major_width_px = 3.2;
constexpr double labelled_length_px = 12.0;
constexpr double labelled_width_px = 2.4;
constexpr double plain_length_px = 10.0;
constexpr double plain_width_px = 2.0;
constexpr double minor_length_px = 7.0;
constexpr double minor_width_px = 1.4;
constexpr double mark_past_tip_px = 3.0;
constexpr double min_minor_spacing_deg = 3.5;
constexpr double stop_pin_radius_px = 3.2;

// Numerals: the largest sizes, shrunk where neighbours would touch.
constexpr double numeral_size_px = 16.0;
constexpr double emphasised_numeral_size_px = 20.0;
constexpr double min_numeral_size_px = 9.0;
constexpr double numeral_gap_px = 4.0;
constexpr double numeral_clearance_px = 1.5;

constexpr double bezel_width_px = 11.0;
constexpr double screw_radius_px = 9.0;
constexpr double screw_inset_px = 19.0;

// The unit vector of a direction given in degrees clockwise from straight up.
Point toward(double angle_deg) {
    return {std::sin(angle_deg * degree), -std::cos(angle_deg * degree)};
}

Point along(Point from, Point direction, double distance) {
    return {from.x + direction.x * distance, from.y + direction.y * distance};
}

void radial_line(cairo_t* cr, Point centre, double angle_deg, double inner, double outer,
                 double width) {
    const Point u = toward(angle_deg);
    const Point a = along(centre, u, inner);
    const Point b = along(centre, u, outer);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
}

void circle(cairo_t* cr, Point centre, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius, 0, 2 * std::numbers::pi);
}

// One point of the table, however many entries name it.
struct TableMark {
    double angle_deg = 0;     // continuous, as the host turns the needle
    double value = 0;         // the entry that gives its numeral, else the first
    std::string numeral;
    bool emphasised = false;
    bool stop = false;
};

std::vector<TableMark> table_marks(const DialScale& scale) {
    const std::span<const NONLINEARITY> table = table_of(*scale.needle);
    const PIXPOINT pivot = scale.needle->header.position;
    std::vector<TableMark> marks;
    for (size_t i = 0; i < table.size(); ++i) {
        const bool repeats =
            i > 0 && table[i].x == table[i - 1].x && table[i].y == table[i - 1].y;
        if (!repeats) {
            marks.push_back({needle_angle_deg(table, pivot, table[i].value), table[i].value,
                             {}, false, false});
        }
        TableMark& mark = marks.back();
        if (mark.numeral.empty()) {
            mark.numeral = scale.numeral(table[i].value);
            if (!mark.numeral.empty()) {
                mark.value = table[i].value;
                mark.emphasised = scale.emphasised(table[i].value);
            }
        }
    }
    if (!marks.empty()) {
        marks.front().stop = marks.front().numeral.empty();
        marks.back().stop = marks.back().numeral.empty();
    }
    return marks;
}

// Minor marks at multiples of the step between neighbouring numbered marks, where they
// stand far enough apart to read.
std::vector<double> minor_angles(const DialScale& scale, const std::vector<TableMark>& marks) {
    std::vector<double> angles;
    if (scale.minor_step <= 0) return angles;
    const std::span<const NONLINEARITY> table = table_of(*scale.needle);
    const PIXPOINT pivot = scale.needle->header.position;
    const TableMark* previous = nullptr;
    for (const TableMark& mark : marks) {
        if (mark.numeral.empty()) continue;
        if (previous != nullptr && mark.value > previous->value) {
            const double turn_per_step = (mark.angle_deg - previous->angle_deg) /
                                         (mark.value - previous->value) * scale.minor_step;
            if (std::fabs(turn_per_step) >= min_minor_spacing_deg) {
                const double tolerance = scale.minor_step * 1e-6;
                for (double k = std::floor(previous->value / scale.minor_step + 1e-9) + 1;
                     k * scale.minor_step < mark.value - tolerance; ++k) {
                    angles.push_back(needle_angle_deg(table, pivot, k * scale.minor_step));
                }
            }
        }
        previous = &mark;
    }
    return angles;
}

struct Numeral {
    std::string text;
    Point direction;
    double size_px;
    Point centre;
    TextBox box;
};

// Puts the numeral's ink box inside the mark: its edge nearest the mark a gap away from it.
void place(const Canvas& canvas, Numeral& numeral, Point centre, double edge_radius) {
    numeral.box = canvas.measure(numeral.text, Typeface::narrow_bold, numeral.size_px);
    const double half_along = std::fabs(numeral.direction.x) * numeral.box.width / 2 +
                              std::fabs(numeral.direction.y) * numeral.box.height / 2;
    numeral.centre = along(centre, numeral.direction, edge_radius - half_along);
}

bool overlap(const Numeral& a, const Numeral& b) {
    const double dx = std::fabs(a.centre.x - b.centre.x);
    const double dy = std::fabs(a.centre.y - b.centre.y);
    return dx < (a.box.width + b.box.width) / 2 + numeral_clearance_px &&
           dy < (a.box.height + b.box.height) / 2 + numeral_clearance_px;
}

// Shrinks the larger of two touching numerals until none touch, or all are at the least.
void fit_numerals(const Canvas& canvas, std::vector<Numeral>& numerals, Point centre,
                  double edge_radius) {
    for (Numeral& numeral : numerals) place(canvas, numeral, centre, edge_radius);
    for (bool shrunk = true; shrunk;) {
        shrunk = false;
        for (size_t i = 0; i < numerals.size(); ++i) {
            for (size_t j = i + 1; j < numerals.size(); ++j) {
                if (!overlap(numerals[i], numerals[j])) continue;
                Numeral& larger =
                    numerals[i].size_px >= numerals[j].size_px ? numerals[i] : numerals[j];
                if (larger.size_px <= min_numeral_size_px) continue;
                larger.size_px = std::max(min_numeral_size_px, larger.size_px - 0.5);
                place(canvas, larger, centre, edge_radius);
                shrunk = true;
            }
        }
    }
}

void metal_gradient(cairo_t* cr, Point centre, double radius, Rgb first, Rgb middle, Rgb last) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(
        centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
    cairo_pattern_add_color_stop_rgb(gradient, 0.0, first.r, first.g, first.b);
    cairo_pattern_add_color_stop_rgb(gradient, 0.5, middle.r, middle.g, middle.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1.0, last.r, last.g, last.b);
    cairo_set_source(cr, gradient);
    cairo_pattern_destroy(gradient);
}

void paint_screw(const Canvas& canvas, Point at, double slot_angle_deg) {
    cairo_t* cr = canvas.cr();
    circle(cr, at, screw_radius_px);
    cairo_pattern_t* head = cairo_pattern_create_radial(at.x - 3, at.y - 3, 1, at.x, at.y,
                                                        screw_radius_px);
    cairo_pattern_add_color_stop_rgb(head, 0.0, palette::metal_light.r, palette::metal_light.g,
                                     palette::metal_light.b);
    cairo_pattern_add_color_stop_rgb(head, 1.0, palette::metal_dark.r, palette::metal_dark.g,
                                     palette::metal_dark.b);
    cairo_set_source(cr, head);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(head);
    canvas.set_colour(palette::outline_dark);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    canvas.set_colour(palette::screw_slot);
    const Point u = toward(slot_angle_deg);
    const double reach = screw_radius_px - 1.8;
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, at.x - u.x * reach, at.y - u.y * reach);
    cairo_line_to(cr, at.x + u.x * reach, at.y + u.y * reach);
    cairo_stroke(cr);
}

// A thin crescent along the rim, thickest in its middle: light caught by the glass.
void paint_glint(const Canvas& canvas, Point centre, double outer_radius, double from_deg,
                 double to_deg, double thickness_px, Rgb bright) {
    cairo_t* cr = canvas.cr();
    constexpr int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double angle = from_deg + (to_deg - from_deg) * i / steps;
        const Point p = along(centre, toward(angle), outer_radius);
        i == 0 ? cairo_move_to(cr, p.x, p.y) : cairo_line_to(cr, p.x, p.y);
    }
    for (int i = steps; i >= 0; --i) {
        const double t = static_cast<double>(i) / steps;
        const double angle = from_deg + (to_deg - from_deg) * t;
        const Point p =
            along(centre, toward(angle), outer_radius - thickness_px * std::sin(t * std::numbers::pi));
        cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
    const Point a = along(centre, toward(from_deg), outer_radius);
    const Point b = along(centre, toward(to_deg), outer_radius);
    cairo_pattern_t* light = cairo_pattern_create_linear(a.x, a.y, b.x, b.y);
    const Rgb faint = palette::glass_faint;
    cairo_pattern_add_color_stop_rgb(light, 0.0, faint.r, faint.g, faint.b);
    cairo_pattern_add_color_stop_rgb(light, 0.5, bright.r, bright.g, bright.b);
    cairo_pattern_add_color_stop_rgb(light, 1.0, faint.r, faint.g, faint.b);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

}  // namespace

DialGeometry dial_geometry(const PaintContext& context, const ELEMENT_NEEDLE_REC& needle) {
    const ListedResource& needle_bitmap = context.bitmap(needle.header.resource_id);
    const Point centre{static_cast<double>(needle.header.position.x),
                       static_cast<double>(needle.header.position.y)};
    const double length = needle_bitmap.width_px - needle.header.second_point.x;
    const double room = std::min({centre.x, centre.y, context.canvas.width() - centre.x,
                                  context.canvas.height() - centre.y});
    const DialGeometry geometry{centre, length, length + mark_past_tip_px, room - 0.5,
                                room - 0.5 - bezel_width_px};
    if (length <= 0 || geometry.mark_outer_px + 2 >= geometry.bezel_inner_px) {
        throw PainterError("bitmap " + std::to_string(context.id) + ": a needle of " +
                           std::to_string(length) + " pixels does not fit inside a bezel of " +
                           std::to_string(geometry.bezel_inner_px) + " pixels round (" +
                           std::to_string(needle.header.position.x) + "," +
                           std::to_string(needle.header.position.y) + ")");
    }
    return geometry;
}

void paint_dial_face(const PaintContext& context, const DialScale& scale,
                     std::span<const Legend> legends) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const DialGeometry dial = dial_geometry(context, *scale.needle);
    const Point c = dial.centre;

    // Matte black, a shade lighter in the middle; it reaches under the bezel.
    circle(cr, c, dial.bezel_inner_px + 3);
    cairo_pattern_t* face = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y,
                                                        dial.bezel_inner_px + 3);
    cairo_pattern_add_color_stop_rgb(face, 0.0, palette::face_black.r, palette::face_black.g,
                                     palette::face_black.b);
    cairo_pattern_add_color_stop_rgb(face, 0.8, palette::face_black.r, palette::face_black.g,
                                     palette::face_black.b);
    cairo_pattern_add_color_stop_rgb(face, 1.0, palette::face_black_edge.r,
                                     palette::face_black_edge.g, palette::face_black_edge.b);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);

    const std::vector<TableMark> marks = table_marks(scale);
    canvas.set_colour(palette::marking_white);
    for (const double angle : minor_angles(scale, marks)) {
        radial_line(cr, c, angle, dial.mark_outer_px - minor_length_px, dial.mark_outer_px,
                    minor_width_px);
    }
    std::vector<Numeral> numerals;
    for (const TableMark& mark : marks) {
        if (mark.stop) {
            const Point at = along(c, toward(mark.angle_deg), dial.mark_outer_px - 5);
            circle(cr, at, stop_pin_radius_px);
            canvas.set_colour(palette::metal_mid);
            cairo_fill_preserve(cr);
            canvas.set_colour(palette::outline_dark);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            canvas.set_colour(palette::marking_white);
            continue;
        }
        const double length = mark.numeral.empty() ? plain_length_px
                              : mark.emphasised    ? major_length_px
                                                   : labelled_length_px;
        const double width = mark.numeral.empty() ? plain_width_px
                             : mark.emphasised    ? major_width_px
                                                  : labelled_width_px;
        radial_line(cr, c, mark.angle_deg, dial.mark_outer_px - length, dial.mark_outer_px,
                    width);
        if (!mark.numeral.empty()) {
            numerals.push_back({mark.numeral, toward(mark.angle_deg),
                                mark.emphasised ? emphasised_numeral_size_px : numeral_size_px,
                                {}, {}});
        }
    }
    fit_numerals(canvas, numerals, c, dial.mark_outer_px - major_length_px - numeral_gap_px);
    for (const Numeral& numeral : numerals) {
        canvas.text_centred(numeral.text, Typeface::narrow_bold, numeral.size_px,
                            numeral.centre.x, numeral.centre.y, palette::marking_white);
    }
    for (const Legend& legend : legends) {
        canvas.text_centred(legend.text, Typeface::sans_bold, legend.size_px, c.x,
                            c.y + legend.dy_px, legend.colour, legend.letter_spacing_px);
    }
}

void paint_dial_needle(const PaintContext& context, const ELEMENT_NEEDLE_REC& needle) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double px = needle.header.second_point.x;
    const double py = needle.header.second_point.y;
    const double tip_x = canvas.width() - 1.0;  // room for the rim
    const double length = tip_x - px;
    const double hub_radius = std::min({10.0, py - 1, canvas.height() - py - 1});
    const double tail = std::min(px - 3, 0.3 * length);
    if (length < 3 * hub_radius || hub_radius < 3 || tail < hub_radius) {
        throw PainterError("bitmap " + std::to_string(context.id) + ": pivot (" +
                           std::to_string(needle.header.second_point.x) + "," +
                           std::to_string(needle.header.second_point.y) +
                           ") leaves no room for a needle in " +
                           std::to_string(canvas.width()) + "x" +
                           std::to_string(canvas.height()) + " pixels");
    }
    const double shaft = 3.0;       // half widths
    const double lance = 2.0;
    const double tail_half = 4.4;
    const double lance_length = std::min(16.0, length / 6);

    const auto outline = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, px, py - shaft);
        cairo_line_to(cr, tip_x - lance_length, py - lance);
        cairo_line_to(cr, tip_x, py);
        cairo_line_to(cr, tip_x - lance_length, py + lance);
        cairo_line_to(cr, px, py + shaft);
        cairo_line_to(cr, px - tail + tail_half, py + tail_half);
        cairo_arc(cr, px - tail + tail_half, py, tail_half, std::numbers::pi / 2,
                  3 * std::numbers::pi / 2);
        cairo_close_path(cr);
    };
    // A dark rim first, so that it shows only outside the paint: the tip stays white.
    outline();
    canvas.set_colour(palette::outline_dark);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Dark counterweight behind the pivot, white pointer ahead of it.
    outline();
    canvas.set_colour(palette::metal_dark);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, px, 0, canvas.width() - px, canvas.height());
    cairo_clip(cr);
    outline();
    canvas.set_colour(palette::marking_white);
    cairo_fill(cr);
    cairo_restore(cr);

    circle(cr, {px, py}, hub_radius);
    cairo_pattern_t* hub = cairo_pattern_create_radial(px - 2, py - 2, 0.5, px, py, hub_radius);
    cairo_pattern_add_color_stop_rgb(hub, 0.0, palette::metal_mid.r, palette::metal_mid.g,
                                     palette::metal_mid.b);
    cairo_pattern_add_color_stop_rgb(hub, 1.0, palette::metal_dark.r, palette::metal_dark.g,
                                     palette::metal_dark.b);
    cairo_set_source(cr, hub);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(hub);
    canvas.set_colour(palette::outline_dark);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    circle(cr, {px, py}, 2.6);
    canvas.set_colour(palette::metal_light);
    cairo_fill(cr);
}

void paint_dial_cover(const PaintContext& context, const ELEMENT_NEEDLE_REC& needle) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const DialGeometry dial = dial_geometry(context, needle);
    const Point c = dial.centre;

    // The bezel: brushed metal lit from the top left, its inner lip in shade.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    circle(cr, c, dial.bezel_outer_px);
    circle(cr, c, dial.bezel_inner_px);
    metal_gradient(cr, c, dial.bezel_outer_px, palette::metal_light, palette::metal_mid,
                   palette::metal_dark);
    cairo_fill(cr);
    circle(cr, c, dial.bezel_inner_px + 2.5);
    circle(cr, c, dial.bezel_inner_px);
    metal_gradient(cr, c, dial.bezel_outer_px, palette::metal_dark, palette::metal_mid,
                   palette::metal_light);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    canvas.set_colour(palette::outline_dark);
    cairo_set_line_width(cr, 1.0);
    circle(cr, c, dial.bezel_outer_px - 0.5);
    cairo_stroke(cr);
    circle(cr, c, dial.bezel_inner_px + 0.5);
    cairo_stroke(cr);

    // Panel screws in the corners, where the bezel leaves room; slots turned every way.
    const double w = canvas.width();
    const double h = canvas.height();
    const Point corners[] = {{screw_inset_px, screw_inset_px},
                             {w - screw_inset_px, screw_inset_px},
                             {screw_inset_px, h - screw_inset_px},
                             {w - screw_inset_px, h - screw_inset_px}};
    const double slots_deg[] = {35, 100, 160, 70};
    for (size_t i = 0; i < std::size(corners); ++i) {
        if (std::hypot(corners[i].x - c.x, corners[i].y - c.y) >
            dial.bezel_outer_px + screw_radius_px + 2) {
            paint_screw(canvas, corners[i], slots_deg[i]);
        }
    }

    // The glass: light caught along the rim, clear of marks and needle tip.
    const double glint_outer = dial.bezel_inner_px - 1.0;
    const double room = glint_outer - (dial.mark_outer_px + 1.5);
    paint_glint(canvas, c, glint_outer, 285, 352, std::min(5.0, room), palette::glass_glint);
    paint_glint(canvas, c, glint_outer, 118, 152, std::min(2.5, room), palette::metal_dark);
}

}  // namespace orvex::painter
