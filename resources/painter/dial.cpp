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

// Marks: how long and wide, in pixels.
constexpr double major_length_px = 15.0;
constexpr double major_width_px = 3.2;
// Lengths run inwards from one shared outer radius, so marks of different kinds line up at their
// outer ends.
constexpr double labelled_length_px = 12.0;
constexpr double labelled_width_px = 2.4;
constexpr double plain_length_px = 10.0;
constexpr double plain_width_px = 2.0;
constexpr double minor_length_px = 7.0;
constexpr double minor_width_px = 1.4;
constexpr double mark_past_tip_px = 3.0;
// Judged per interval between numbered marks: below this spacing the whole interval goes without
// minor marks.
constexpr double min_minor_spacing_deg = 3.5;
constexpr double stop_pin_radius_px = 3.2;

// Numerals: the largest sizes, shrunk where neighbours would touch.
constexpr double numeral_size_px = 16.0;
constexpr double emphasised_numeral_size_px = 20.0;
constexpr double min_numeral_size_px = 9.0;
constexpr double numeral_gap_px = 4.0;
// Added once to each axis of the overlap test, so numerals closer than this count as touching.
constexpr double numeral_clearance_px = 1.5;

constexpr double bezel_width_px = 11.0;

// One point of the table, however many entries name it.
struct TableMark {
    double angle_deg = 0;  // continuous, as the host turns the needle
    double value = 0;      // the entry that gives its numeral, else the first
    std::string numeral;
    bool emphasised = false;
    bool stop = false;
};

// Folds the needle's table into one mark per run of neighbouring entries with the same point. Only
// neighbours are compared: a point that comes back later in the table gets a mark of its own.
std::vector<TableMark> table_marks(const DialScale& scale) {
    const std::span<const NONLINEARITY> table = table_of(*scale.needle);
    const PIXPOINT pivot = scale.needle->header.position;
    std::vector<TableMark> marks;
    for (size_t i = 0; i < table.size(); ++i) {
        const bool repeats = i > 0 && table[i].x == table[i - 1].x && table[i].y == table[i - 1].y;
        if (!repeats) {
            marks.push_back(
                {needle_angle_deg(table, pivot, table[i].value), table[i].value, {}, false, false});
        }
        // There is always a last mark here, because the first entry can never be a repeat.
        TableMark& mark = marks.back();
        // The first entry of a run that has a numeral supplies the numeral, the value and the
        // emphasis together. If 360 and 0 share a point and only 0 has a numeral, the mark takes
        // the value 0.
        if (mark.numeral.empty()) {
            mark.numeral = scale.numeral(table[i].value);
            if (!mark.numeral.empty()) {
                mark.value = table[i].value;
                mark.emphasised = scale.emphasised(table[i].value);
            }
        }
    }
    // An end of the table without a numeral is a stop. This has to wait until the loop is done,
    // since a later entry of the same run may still bring a numeral.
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
    // A step of zero or less turns minor marks off, and keeps the divisions by the step below from
    // meeting zero.
    if (scale.minor_step <= 0) return angles;
    const std::span<const NONLINEARITY> table = table_of(*scale.needle);
    const PIXPOINT pivot = scale.needle->header.position;
    // Points into marks, which stays unchanged while the loop runs. Unnumbered marks are passed
    // over, so an interval may span several table points.
    const TableMark* previous = nullptr;
    for (const TableMark& mark : marks) {
        if (mark.numeral.empty()) continue;
        // Tables may run either way: the graduation goes from the lower value to the higher.
        if (previous != nullptr && mark.value != previous->value) {
            const double low = std::min(mark.value, previous->value);
            const double high = std::max(mark.value, previous->value);
            // The average turn for one step, negative where the angle falls as the value rises,
            // hence the fabs below. From 0 at 0 degrees to 10 at 30 degrees, a step of 2 turns 6
            // degrees and is drawn; a step of 1 turns 3 and is not.
            const double turn_per_step = (mark.angle_deg - previous->angle_deg) /
                                         (mark.value - previous->value) * scale.minor_step;
            if (std::fabs(turn_per_step) >= min_minor_spacing_deg) {
                const double tolerance = scale.minor_step * 1e-6;
                const double origin = scale.minor_origin;
                // Starts at the first multiple strictly above low and stops short of high, as both
                // ends have their own marks: with origin 0 and step 5, the interval from 10 to 20
                // yields only 15. The 1e-9 catches a quotient that rounding left just under a
                // whole number, which would put a minor mark on the lower end.
                for (double k = std::floor((low - origin) / scale.minor_step + 1e-9) + 1;
                     origin + k * scale.minor_step < high - tolerance; ++k) {
                    // The angle comes from the table and not from the average turn, so unnumbered
                    // points inside the interval still shape the graduation.
                    angles.push_back(needle_angle_deg(table, pivot, origin + k * scale.minor_step));
                }
            }
        }
        previous = &mark;
    }
    return angles;
}

// A numeral on its way to being painted. centre and box follow from text, direction and size_px,
// so place must run again after any change of size.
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
    numeral.centre = parts::inside_edge(centre, numeral.direction, edge_radius, numeral.box);
}

// Compares upright ink boxes, which touch only if they are too close on both axes. Widths of 10
// and 14 need centres at least 12 + 1.5 = 13.5 pixels apart across, or enough distance in height.
bool overlap(const Numeral& a, const Numeral& b) {
    const double dx = std::fabs(a.centre.x - b.centre.x);
    const double dy = std::fabs(a.centre.y - b.centre.y);
    return dx < (a.box.width + b.box.width) / 2 + numeral_clearance_px &&
           dy < (a.box.height + b.box.height) / 2 + numeral_clearance_px;
}

// Shrinks the larger of two touching numerals until none touch, or all are at the least.
void fit_numerals(const Canvas& canvas, std::vector<Numeral>& numerals, Point centre,
                  double edge_radius) {
    // All boxes must be in place before the first comparison, since overlap reads both numerals'
    // centres and sizes.
    for (Numeral& numeral : numerals) place(canvas, numeral, centre, edge_radius);
    // Passes repeat until one shrinks nothing, because a numeral that moved may touch another
    // already checked. The loop ends because each shrink takes half a pixel down to a fixed floor:
    // from 16 to 9 is at most 14 steps.
    for (bool shrunk = true; shrunk;) {
        shrunk = false;
        for (size_t i = 0; i < numerals.size(); ++i) {
            for (size_t j = i + 1; j < numerals.size(); ++j) {
                if (!overlap(numerals[i], numerals[j])) continue;
                // On equal sizes the earlier numeral gives way.
                Numeral& larger =
                    numerals[i].size_px >= numerals[j].size_px ? numerals[i] : numerals[j];
                // If the larger is at the floor, so is the other; the pair is left overlapping and
                // does not count as progress, or the loop would never end.
                if (larger.size_px <= min_numeral_size_px) continue;
                larger.size_px = std::max(min_numeral_size_px, larger.size_px - 0.5);
                place(canvas, larger, centre, edge_radius);
                shrunk = true;
            }
        }
    }
}

}  // namespace

// Derives the dial's radii from the needle, so face and cover agree when given the same needle and
// canvas size. The needle's length runs from its pivot to the right edge of its bitmap. On a 200
// by 200 canvas with the centre at (100, 100), a bitmap 80 wide and a pivot at x = 14 give length
// 66, marks out to 69 and a bezel from 88.5 to 99.5.
DialGeometry dial_geometry(const PaintContext& context, const ELEMENT_NEEDLE_REC& needle) {
    const ListedResource& needle_bitmap = context.bitmap(needle.header.resource_id);
    const Point centre = parts::pivot_on_gauge(needle);
    const double length = needle_bitmap.width_px - needle.header.second_point.x;
    // The nearest canvas edge decides, so an off-centre dial gets a smaller ring and not a clipped
    // one.
    const double room = std::min({centre.x, centre.y, context.canvas.width() - centre.x,
                                  context.canvas.height() - centre.y});
    const DialGeometry geometry{centre, length, length + mark_past_tip_px, room - 0.5,
                                room - 0.5 - bezel_width_px};
    // Asks for more than 2 pixels between the marks' outer ends and the bezel.
    if (length <= 0 || geometry.mark_outer_px + 2 >= geometry.bezel_inner_px) {
        throw PainterError("bitmap " + std::to_string(context.id) + ": a needle of " +
                           std::to_string(length) + " pixels does not fit inside a bezel of " +
                           std::to_string(geometry.bezel_inner_px) + " pixels round (" +
                           std::to_string(needle.header.position.x) + "," +
                           std::to_string(needle.header.position.y) + ")");
    }
    return geometry;
}

// Paints from the back forward: disc, scale, then legends over both. dial_geometry runs first, so
// a needle that does not fit throws before anything is painted.
void paint_dial_face(const PaintContext& context, const DialScale& scale,
                     std::span<const Legend> legends) {
    const Canvas& canvas = context.canvas;
    const DialGeometry dial = dial_geometry(context, *scale.needle);
    const Point c = dial.centre;

    // Matte black, a shade lighter in the middle; it reaches under the bezel.
    parts::paint_face_disc(canvas, c, dial.bezel_inner_px + 3);
    paint_dial_scale(context, scale, c, dial.mark_outer_px);
    for (const Legend& legend : legends) {
        canvas.text_centred(legend.text, Typeface::sans_bold, legend.size_px, c.x,
                            c.y + legend.dy_px, legend.colour, legend.letter_spacing_px);
    }
}

// Takes centre and radius from the caller and does no fitting check of its own. Minor marks go
// down first, so the larger marks lie on top of them.
void paint_dial_scale(const PaintContext& context, const DialScale& scale, Point c,
                      double mark_outer_px) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const std::vector<TableMark> marks = table_marks(scale);
    for (const double angle : minor_angles(scale, marks)) {
        parts::paint_radial_mark(canvas, c, angle, mark_outer_px - minor_length_px, mark_outer_px,
                                 minor_width_px, palette::marking_white);
    }
    std::vector<Numeral> numerals;
    for (const TableMark& mark : marks) {
        // A stop gets a pin in place of a mark. Its centre lies 5 pixels in and its radius is 3.2,
        // so the pin covers 1.8 to 8.2 pixels inside the outer radius, before its outline.
        if (mark.stop) {
            const Point at = parts::along(c, parts::toward(mark.angle_deg), mark_outer_px - 5);
            parts::add_circle(cr, at, stop_pin_radius_px);
            parts::fill_outlined(canvas, palette::metal_mid, 1);
            continue;
        }
        const double length = mark.numeral.empty() ? plain_length_px
                              : mark.emphasised    ? major_length_px
                                                   : labelled_length_px;
        const double width = mark.numeral.empty() ? plain_width_px
                             : mark.emphasised    ? major_width_px
                                                  : labelled_width_px;
        parts::paint_radial_mark(canvas, c, mark.angle_deg, mark_outer_px - length, mark_outer_px,
                                 width, palette::marking_white);
        if (!mark.numeral.empty()) {
            // Numerals are only collected here, because their final size depends on their
            // neighbours; fit_numerals fills in the empty centre and box.
            numerals.push_back({mark.numeral,
                                parts::toward(mark.angle_deg),
                                mark.emphasised ? emphasised_numeral_size_px : numeral_size_px,
                                {},
                                {}});
        }
    }
    // The longest mark's length is used for all numerals, so they share one circle whatever mark
    // they belong to: with marks out to 69, that is 69 - 15 - 4 = 50.
    fit_numerals(canvas, numerals, c, mark_outer_px - major_length_px - numeral_gap_px);
    for (const Numeral& numeral : numerals) {
        canvas.text_centred(numeral.text, Typeface::narrow_bold, numeral.size_px, numeral.centre.x,
                            numeral.centre.y, palette::marking_white);
    }
}

// Paints the needle pointing right in its own bitmap and turning about second_point. Later layers
// cover earlier ones: rim, dark body, white pointer, hub.
void paint_dial_needle(const PaintContext& context, const ELEMENT_NEEDLE_REC& needle) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double px = needle.header.second_point.x;
    const double py = needle.header.second_point.y;
    const double tip_x = canvas.width() - 1.0;  // room for the rim
    const double length = tip_x - px;
    // Keeps the hub a pixel clear of the top and bottom edges: a pivot at y = 10 in a bitmap 21
    // high gives min(10, 9, 10) = 9.
    const double hub_radius = std::min({10.0, py - 1, canvas.height() - py - 1});
    // The tail is 30 percent of the pointer, or less where the left edge is near. With px = 14 and
    // a width of 80, length is 65 and the tail is min(11, 19.5) = 11.
    const double tail = std::min(px - 3, 0.3 * length);
    // A tail shorter than the hub's radius would vanish under the hub.
    if (length < 3 * hub_radius || hub_radius < 3 || tail < hub_radius) {
        throw PainterError("bitmap " + std::to_string(context.id) + ": pivot (" +
                           std::to_string(needle.header.second_point.x) + "," +
                           std::to_string(needle.header.second_point.y) +
                           ") leaves no room for a needle in " + std::to_string(canvas.width()) +
                           "x" + std::to_string(canvas.height()) + " pixels");
    }
    const double shaft = 3.0;  // half widths
    const double lance = 2.0;
    const double tail_half = 4.4;
    const double lance_length = std::min(16.0, length / 6);

    // Builds the silhouette anew at each call, because a stroke, fill or clip uses up the current
    // path.
    const auto outline = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, px, py - shaft);
        cairo_line_to(cr, tip_x - lance_length, py - lance);
        cairo_line_to(cr, tip_x, py);
        cairo_line_to(cr, tip_x - lance_length, py + lance);
        cairo_line_to(cr, px, py + shaft);
        cairo_line_to(cr, px - tail + tail_half, py + tail_half);
        // With y growing downwards, the arc from 90 to 270 degrees runs round the left side, from
        // the lower edge to the upper. Its centre is set in by its radius, so the tail ends
        // exactly at px - tail.
        cairo_arc(cr, px - tail + tail_half, py, tail_half, std::numbers::pi / 2,
                  3 * std::numbers::pi / 2);
        cairo_close_path(cr);
    };
    // A dark rim first, so that it shows only outside the paint: the tip stays white.
    outline();
    canvas.set_colour(palette::outline_dark);
    // Half of the stroke falls outside the silhouette, which is the pixel tip_x leaves free. Round
    // joins keep the sharp tip from growing a mitre past it.
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Dark counterweight behind the pivot, white pointer ahead of it.
    outline();
    canvas.set_colour(palette::metal_dark);
    cairo_fill(cr);
    // The clip holds the white fill to the right of the pivot. It must be undone before the hub,
    // which reaches to both sides.
    cairo_save(cr);
    cairo_rectangle(cr, px, 0, canvas.width() - px, canvas.height());
    cairo_clip(cr);
    outline();
    canvas.set_colour(palette::marking_white);
    cairo_fill(cr);
    cairo_restore(cr);

    // The hub goes on last and hides the straight seam at px where dark meets white.
    parts::add_circle(cr, {px, py}, hub_radius);
    parts::set_dome(cr, {px, py}, hub_radius, 2, 0.5, palette::metal_mid, palette::metal_dark);
    // Keeps the circle as the current path for the outline that follows.
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.2);
    parts::add_circle(cr, {px, py}, 2.6);
    canvas.set_colour(palette::metal_light);
    cairo_fill(cr);
}

// Only the ring, the screws and the glints are painted; the rest of the canvas is left as it was,
// so on a fresh canvas the dial's middle turns into the transparent colour.
void paint_dial_cover(const PaintContext& context, const ELEMENT_NEEDLE_REC& needle) {
    const Canvas& canvas = context.canvas;
    const DialGeometry dial = dial_geometry(context, needle);
    const Point c = dial.centre;

    // Brushed metal lit from the top left; panel screws in the corners where it leaves room.
    parts::paint_bezel_ring(canvas, c, dial.bezel_outer_px, dial.bezel_inner_px);
    parts::paint_corner_screws(canvas, c, dial.bezel_outer_px, parts::ScrewHead::domed);

    // The glass: light caught along the rim, clear of marks and needle tip.
    const double glint_outer = dial.bezel_inner_px - 1.0;
    // The band left between the glint's outer edge and 1.5 pixels beyond the marks; it caps both
    // glints' widths. With marks out to 69 and a bezel from 88.5 it is 87.5 - 70.5 = 17, so the
    // full 5 and 2.5 apply.
    const double room = glint_outer - (dial.mark_outer_px + 1.5);
    constexpr int glint_segments = 48;
    parts::paint_glint(canvas, c, glint_outer, 285, 352, std::min(5.0, room), palette::glass_faint,
                       palette::glass_glint, glint_segments);
    parts::paint_glint(canvas, c, glint_outer, 118, 152, std::min(2.5, room), palette::glass_faint,
                       palette::metal_dark, glint_segments);
}

}  // namespace orvex::painter
