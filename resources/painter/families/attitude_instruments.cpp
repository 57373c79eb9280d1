// Pictures of the attitude, turn and load-factor instruments: the artificial horizon with
// its sphere and pitch ladder, the turn coordinator with tube and ball, the G meter.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "gauges/flight/accelerometer.h"
#include "gauges/flight/attitude.h"
#include "gauges/flight/turn_coordinator.h"
#include "geometry/needle.h"
#include "module/catalogue.h"
#include "resources/painter/declarations.h"
#include "resources/painter/dial.h"
#include "resources/painter/painter_error.h"
#include "resources/painter/parts.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

// Paints the attitude indicator, the turn coordinator and the accelerometer, one function for each
// bitmap, and lists them by resource id in a table at the end. The painters take positions, pivots
// and calibration tables from the gauges' declarations, so that marks agree with the needles and
// sprites that move over them. Bitmaps that must line up share a helper: sphere_window_radius
// serves the horizon's face and its mask, while ball_centre and tube_path serve the turn
// coordinator's face and its tube overlay. Some painters work in gauge pixels and others in their
// own bitmap's pixels, and the latter subtract the element's declared position first.
constexpr Rgb sky_high = rgb255(28, 66, 122);
constexpr Rgb sky_low = rgb255(70, 128, 190);
constexpr Rgb ground_high = rgb255(132, 86, 44);
constexpr Rgb ground_low = rgb255(78, 50, 26);
constexpr Rgb symbol_amber = rgb255(250, 164, 24);
constexpr Rgb flag_red = rgb255(206, 32, 28);
constexpr Rgb tube_glass = rgb255(206, 206, 194);
constexpr Rgb ball_black = rgb255(30, 30, 32);
constexpr Rgb ball_light = rgb255(110, 110, 114);

// ---- Attitude ----------------------------------------------------------------------

const ELEMENT_NEEDLE_REC& bank_pointer() { return needle_of(Attitude, 2160); }
const ELEMENT_SPRITE_REC& sphere() { return sprite_of(Attitude, 2150); }

// The sphere shows through a round window that its texture covers at any bank and at
// either pitch stop.
double sphere_window_radius(const PaintContext& context) {
    // Half the width limits the radius when the sphere banks, and half the height less the pitch
    // travel limits it when the sphere is shifted to a stop. The smaller one wins, less 2 px of
    // margin. A texture of 300 by 500 px with 120 px of travel, for instance, would give min(150,
    // 130) - 2 = 128.
    const ListedResource& texture = context.bitmap(2150);
    const double travel = attitude_pitch_limit_deg * attitude_sphere_px_per_deg;
    return std::min(texture.width_px / 2.0, texture.height_px / 2.0 - travel) - 2.0;
}

void paint_attitude_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    const ELEMENT_NEEDLE_REC& pointer = bank_pointer();
    const Point c = parts::pivot_on_gauge(pointer);
    // Pivot to tip, as the pointer's bitmap ends at its tip. The disc reaches 26 px further to
    // hold the bank scale, whose longest marks end at tip + 15.
    const double tip = context.bitmap(2160).width_px - pointer.header.second_point.x;
    parts::paint_face_disc(canvas, c, tip + 26);
    // The rim of the sphere's window.
    const double window = sphere_window_radius(context);
    cairo_t* cr = canvas.cr();
    cairo_set_line_width(cr, 4);
    canvas.set_colour(palette::metal_dark);
    parts::add_circle(cr, c, window + 2);
    cairo_stroke(cr);

    // The bank scale, where the pointer's tip runs.
    const auto table = table_of(pointer);
    // The bank angles pass through the pointer's own table, so the marks stay right if its
    // calibration changes. Multiples of 30 get the longer mark: 60 runs from tip + 2 to tip + 15,
    // while 45 ends at tip + 9. The test also works for negative angles, where the remainder is
    // zero just the same.
    for (const int bank : {-90, -60, -45, -30, -20, -10, 0, 10, 20, 30, 45, 60, 90}) {
        const double angle = needle_angle_deg(table, pointer.header.position, bank);
        const bool major = bank % 30 == 0;
        parts::paint_radial_mark(canvas, c, angle, tip + 2, tip + (major ? 15 : 9),
                                 major ? 3.0 : 2.0, palette::marking_white);
    }
}

// Sky above, ground below, the horizon across the middle, and a pitch ladder at the
// sphere's own scale so that the mark under the miniature aircraft reads the pitch.
void paint_attitude_sphere(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    const double horizon = h / 2;
    // Fills the full width between two heights with a vertical gradient. The gradient's ends are
    // given in the same coordinates as the rectangle, so its colours run exactly from edge to
    // edge. The pattern can be released after the fill because cairo holds its own reference while
    // it is the source.
    const auto band = [&](double top, double bottom, Rgb from, Rgb to) {
        cairo_pattern_t* fill = cairo_pattern_create_linear(0, top, 0, bottom);
        parts::add_stop(fill, 0, from);
        parts::add_stop(fill, 1, to);
        cairo_rectangle(cr, 0, top, w, bottom - top);
        cairo_set_source(cr, fill);
        cairo_fill(cr);
        cairo_pattern_destroy(fill);
    };
    // Both bands are opaque and meet at the horizon, so the horizon line and the ladder have to
    // come after them.
    band(0, horizon, sky_high, sky_low);
    band(horizon, h, ground_high, ground_low);

    canvas.set_colour(palette::marking_white);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, 0, horizon);
    cairo_line_to(cr, w, horizon);
    cairo_stroke(cr);

    // The highest multiple of 5 degrees that fits in half the texture, less one more step to keep
    // the last rung and its numerals off the edge. With a horizon at 256 px and 3 px per degree,
    // 85 would fit and the ladder ends at 80.
    const double max_pitch = std::floor(horizon / attitude_sphere_px_per_deg / 5) * 5 - 5;
    for (double pitch = 5; pitch <= max_pitch; pitch += 5) {
        // Multiples of 5 are exact in a double, so comparing the remainder with zero is reliable
        // here.
        const bool ten = std::fmod(pitch, 10) == 0;
        const double half = ten ? 30 : 14;
        // Each rung is drawn twice, at the same distance above the horizon (sign 1, smaller y) and
        // below it. The numerals carry no sign, so 10 up and 10 down read alike and the colours
        // behind them tell which is which.
        for (const double sign : {1.0, -1.0}) {
            const double y = horizon - sign * pitch * attitude_sphere_px_per_deg;
            cairo_set_line_width(cr, 1.6);
            cairo_move_to(cr, w / 2 - half, y);
            cairo_line_to(cr, w / 2 + half, y);
            cairo_stroke(cr);
            if (ten) {
                const std::string numeral = std::to_string(static_cast<int>(pitch));
                // Numerals stand 11 px beyond both ends of a ten-degree rung, 41 px either side of
                // the middle. The five-degree rungs are shorter and have none.
                canvas.text_centred(numeral, Typeface::narrow_bold, 11, w / 2 - half - 11, y,
                                    palette::marking_white);
                canvas.text_centred(numeral, Typeface::narrow_bold, 11, w / 2 + half + 11, y,
                                    palette::marking_white);
            }
        }
    }
}

void paint_attitude_mask(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    const ELEMENT_SPRITE_REC& s = sphere();
    // The sphere's second point is its centre on the gauge; subtracting its position gives that
    // centre in the mask's own pixels.
    const Point centre{s.header.second_point.x - static_cast<double>(s.header.position.x),
                       s.header.second_point.y - static_cast<double>(s.header.position.y)};
    // Takes the radius from the same helper as the rim on the face, so the opening and its rim
    // cannot drift apart.
    parts::add_circle(canvas.cr(), centre, sphere_window_radius(context));
    canvas.set_colour({1, 1, 1});
    cairo_fill(canvas.cr());
}

// A triangular index at the tip; the rest of the pointer would hide the sphere.
void paint_bank_pointer(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    // One pixel short of the right edge, to leave room for the outline at the point.
    const double tip = canvas.width() - 1.0;
    const double py = bank_pointer().header.second_point.y;
    cairo_move_to(cr, tip, py);
    // The corners come out at 0.5 and 2 * py - 0.5. For a pivot at y = 10 that is 0.5 and 19.5, so
    // the base fills a bitmap 20 px high, with half a pixel left at each end for half of the 1 px
    // outline. This relies on the pivot being declared at mid-height.
    cairo_line_to(cr, tip - 14, py - (py - 0.5));
    cairo_line_to(cr, tip - 14, py + (py - 0.5));
    cairo_close_path(cr);
    parts::fill_outlined(canvas, palette::marking_white, 1.0);
}

// Wings and centre dot, placed so that the dot sits on the sphere's centre.
void paint_miniature_aircraft(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const ELEMENT_HEADER& slider = element_of(Attitude, ELEMENT_SLIDER, 2170);
    const ELEMENT_SPRITE_REC& s = sphere();
    // The sphere's centre in the slider bitmap's own pixels, taken at the slider's declared
    // position. Moving either element in the declaration moves the drawing inside the bitmap, and
    // the dot stays on the sphere's centre.
    const Point c{static_cast<double>(s.header.second_point.x - slider.position.x),
                  static_cast<double>(s.header.second_point.y - slider.position.y)};
    // The nearer side sets the length of both wings, so they stay equal when the centre is not in
    // the middle of the bitmap. The 5 px spare hold the round caps, which reach 3.5 px beyond the
    // ends of the widest line.
    const double span = std::min(c.x, canvas.width() - c.x) - 5;
    cairo_new_path(cr);
    // Each wing runs from its outer end to 20 px from the centre, then slants inward and down by 9
    // px. The move at its start keeps the two wings apart in one path.
    for (const double side : {-1.0, 1.0}) {
        cairo_move_to(cr, c.x + side * span, c.y);
        cairo_line_to(cr, c.x + side * 20, c.y);
        cairo_line_to(cr, c.x + side * 12, c.y + 9);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    canvas.set_colour(palette::outline_dark);
    cairo_set_line_width(cr, 7);
    // Keeps the path so that the narrower amber line follows the same course. What remains of the
    // dark one is a border 1.25 px wide on each side.
    cairo_stroke_preserve(cr);
    canvas.set_colour(symbol_amber);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    // The source colour is still amber here, so the dot matches the wings. It is outlined on its
    // own afterwards.
    parts::add_circle(cr, c, 4);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.2);
}

void paint_attitude_flag(const PaintContext& context) {
    parts::paint_warning_stripes(context.canvas, 0, 0, context.canvas.width(),
                                 context.canvas.height());
}

void paint_attitude_cover(const PaintContext& context) {
    paint_dial_cover(context, bank_pointer());
}

// ---- Turn_Coordinator --------------------------------------------------------------

const ELEMENT_NEEDLE_REC& turn_needle() { return needle_of(Turn_Coordinator, 1450); }

// Half the size of the bitmap being painted, not a declared point. The face and the cover both use
// it, so they line up only while their bitmaps have the same size.
Point turn_coordinator_centre(const PaintContext& context) {
    return {context.canvas.width() / 2.0, context.canvas.height() / 2.0};
}

// The ball's centre on the gauge for a deflection, as the slider moves it.
Point ball_centre(const PaintContext& context, double deflection) {
    // The position is the bitmap's top left corner, so half its size is added to reach the ball's
    // centre. The sideways shift is proportional to the deflection, and the rise grows with its
    // square. The rise is subtracted because y grows downward, so equal deflections left and right
    // give equal heights and the path curves up at both ends.
    const ELEMENT_HEADER& ball = element_of(Turn_Coordinator, ELEMENT_SLIDER, 1460);
    const ListedResource& bitmap = context.bitmap(1460);
    return {
        ball.position.x + bitmap.width_px / 2.0 + deflection * turn_coordinator_ball_px_per_unit,
        ball.position.y + bitmap.height_px / 2.0 -
            deflection * deflection * turn_coordinator_ball_rise_px_per_unit_sq};
}

// The ball is 2 px smaller in radius than the tube's half height, which leaves glass visible above
// and below it.
constexpr double ball_radius_px = 11.0;
constexpr double tube_half_px = 13.0;       // half the tube's inner height
constexpr double tube_reach_units = 155.0;  // the tube's ends, in units of variable 69
// Distance from the resting ball's centre to the middle of each wire. It exceeds the ball's radius
// by 1.5 px; as the wires are 2 px wide, half a pixel stays clear on each side.
constexpr double lubber_gap_px = 12.5;

// The tube's centre line for x from one end to the other, in gauge pixels.
void tube_path(cairo_t* cr, const PaintContext& context, double dy, bool forward) {
    // Forty straight pieces stand in for the curve, each covering 7.75 units: step 0 is at -155,
    // step 20 at 0 and step 40 at 155.
    constexpr int steps = 40;
    for (int i = 0; i <= steps; ++i) {
        const double t = forward ? i : steps - i;
        const Point p = ball_centre(context, -tube_reach_units + 2 * tube_reach_units * t / steps);
        // Only a forward run starts a new subpath. A backward run begins with a line from wherever
        // the path already ends, which is how paint_turn_face joins the upper and lower edges, so
        // it needs a current point to start from.
        if (i == 0 && forward) {
            cairo_move_to(cr, p.x, p.y + dy);
        } else {
            cairo_line_to(cr, p.x, p.y + dy);
        }
    }
}

void paint_turn_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const Point c = turn_coordinator_centre(context);
    // The disc ends 3.5 px outside the cover's bezel opening, which is at c.x - 11.5, so no gap
    // shows between the two when both bitmaps have the same width.
    parts::paint_face_disc(canvas, c, c.x - 8);

    // Marks at the needle's tip for no turn and for a standard-rate turn each way.
    const ELEMENT_NEEDLE_REC& needle = turn_needle();
    const Point pivot = parts::pivot_on_gauge(needle);
    const double tip = context.bitmap(1450).width_px - needle.header.second_point.x;
    const auto table = table_of(needle);
    // The rates are in the units of the needle's table, which turns them into angles just as it
    // does for the needle.
    for (const double rate : {-4.5, 0.0, 4.5}) {
        const double angle = needle_angle_deg(table, needle.header.position, rate);
        parts::paint_radial_mark(canvas, pivot, angle, tip - 6, tip + 8, 5, palette::marking_white);
    }
    // The letters stand 7 degrees beyond the outer marks. L simply takes the negated angle of R,
    // so it sits beside its mark only while the table's two standard-rate points are equally far
    // either side of angle zero.
    const double side_deg = needle_angle_deg(table, needle.header.position, 4.5) + 7;
    const Point r = parts::along(pivot, parts::toward(side_deg), tip - 4);
    const Point l = parts::along(pivot, parts::toward(-side_deg), tip - 4);
    canvas.text_centred("L", Typeface::sans_bold, 15, l.x, l.y, palette::marking_white);
    canvas.text_centred("R", Typeface::sans_bold, 15, r.x, r.y, palette::marking_white);
    // Clear of the needle, which stands upright from its pivot.
    canvas.text_centred("2 MIN", Typeface::sans_bold, 9, c.x - 50, pivot.y + 4,
                        palette::legend_grey, 1.0);

    // The glass tube the ball runs in.
    cairo_new_path(cr);
    // The upper edge runs left to right and the lower one back again, which makes a single closed
    // outline. Both are the ball's own track shifted by half the tube's height, so the glass
    // follows any change in how the ball moves.
    tube_path(cr, context, -tube_half_px, true);
    tube_path(cr, context, tube_half_px, false);
    cairo_close_path(cr);
    canvas.set_colour(tube_glass);
    cairo_fill(cr);
}

void paint_turn_needle(const PaintContext& context) { paint_dial_needle(context, turn_needle()); }

void paint_turn_ball(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    // The ball sits in the middle of its bitmap because ball_centre adds half the bitmap's size to
    // the slider's position; off centre, it would miss the painted tube.
    const Point c{canvas.width() / 2.0, canvas.height() / 2.0};
    parts::add_circle(cr, c, ball_radius_px);
    parts::set_dome(cr, c, ball_radius_px, 4, 1, ball_light, ball_black);
    cairo_fill(cr);
}

// The tube's edges and the two lubber wires either side of the ball at rest, in the
// overlay's own pixels; inside the tube it stays transparent.
void paint_turn_tube(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const ELEMENT_HEADER& overlay = element_of(Turn_Coordinator, ELEMENT_STATIC_IMAGE, 1490);
    // Shifts the origin so that gauge coordinates can be used unchanged: a point at the overlay's
    // declared position lands on pixel 0, 0. It stays in force for the rest of the function, and
    // both the edges and the wires depend on it.
    cairo_translate(cr, -overlay.position.x, -overlay.position.y);
    canvas.set_colour(palette::metal_mid);
    cairo_set_line_width(cr, 2.0);
    // The lines lie 14 px from the centre line and are 2 px wide, so they cover 13 to 15 px and
    // begin where the glass ends. Both run forward as separate open paths, as a joined one would
    // draw lines across the tube's ends.
    for (const double edge : {-tube_half_px - 1, tube_half_px + 1}) {
        cairo_new_path(cr);
        tube_path(cr, context, edge, true);
        cairo_stroke(cr);
    }
    const Point rest = ball_centre(context, 0);
    canvas.set_colour(palette::outline_dark);
    cairo_set_line_width(cr, 2.0);
    for (const double side : {-1.0, 1.0}) {
        cairo_move_to(cr, rest.x + side * lubber_gap_px, rest.y - tube_half_px - 2);
        cairo_line_to(cr, rest.x + side * lubber_gap_px, rest.y + tube_half_px + 2);
        cairo_stroke(cr);
    }
}

void paint_turn_flag(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    // The inset of 0.75 px is half the outline's width, so the whole outline stays inside the
    // bitmap.
    cairo_rectangle(cr, 0.75, 0.75, canvas.width() - 1.5, canvas.height() - 1.5);
    parts::fill_outlined(canvas, flag_red, 1.5);
    canvas.text_centred("OFF", Typeface::sans_bold, 8, canvas.width() / 2.0, canvas.height() / 2.0,
                        palette::marking_white);
}

void paint_turn_cover(const PaintContext& context) {
    const Point c = turn_coordinator_centre(context);
    parts::paint_round_bezel(context.canvas, c, c.x - 0.5, c.x - 11.5);
}

// ---- Accelerometer -----------------------------------------------------------------

const ELEMENT_NEEDLE_REC& load_needle() { return needle_of(Accelerometer, 2110); }

// Whole g from the lower stop to the upper one, numbered; half g between.
void paint_accelerometer_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const ELEMENT_NEEDLE_REC& needle = load_needle();
    const Point c = parts::pivot_on_gauge(needle);
    const double tip = context.bitmap(2110).width_px - needle.header.second_point.x;
    const double mark_outer = tip + 3;
    parts::paint_face_disc(canvas, c, mark_outer + 12);

    const auto table = table_of(needle);
    // The first and last entries of the table are passed over and the scale runs between their
    // neighbours. The entries need to be in ascending order, or the loop below draws nothing. Raw
    // values are divided into g here and multiplied back for the angle lookup.
    const double lowest_g = table[1].value / accelerometer_raw_per_g;
    const double highest_g = table[table.size() - 2].value / accelerometer_raw_per_g;
    // Steps of 0.5 add up exactly in a double, so neither the end of the loop nor the whole-number
    // test suffers from rounding. The start has to be a multiple of 0.5, though: counting from
    // -2.25 would never meet a whole g.
    for (double g = lowest_g; g <= highest_g; g += 0.5) {
        const double angle =
            needle_angle_deg(table, needle.header.position, g * accelerometer_raw_per_g);
        const bool whole = std::fmod(g, 1.0) == 0;
        parts::paint_radial_mark(canvas, c, angle, mark_outer - (whole ? 12 : 7), mark_outer,
                                 whole ? 3.0 : 1.5, palette::marking_white);
        if (whole) {
            const int n = static_cast<int>(g);
            // Numerals keep their minus sign below zero. Those for 0 and 1 are larger, 17 against
            // 15.
            parts::paint_numeral_inside(canvas, std::to_string(n), n == 0 || n == 1 ? 17 : 15, c,
                                        angle, mark_outer - 16, palette::marking_white);
        }
    }
    canvas.text_centred("G", Typeface::sans_bold, 24, c.x, c.y - 38, palette::marking_white);
    canvas.text_centred("ACCEL", Typeface::sans_bold, 8, c.x, c.y + 34, palette::legend_grey, 1.5);

    // The reset button, in the box its mouse rectangle gives, below the bezel.
    const MOUSERECT* reset = nullptr;
    // The list has no count and is ended by its end record. The search does not stop at a match,
    // so with several child records the last one is used.
    for (const MOUSERECT* m = Accelerometer.mouse_rect; m->kind != MOUSE_RECORD_END_OF_LIST; ++m) {
        if (m->kind == MOUSE_RECORD_CHILD) reset = m;
    }
    // Without the rectangle there is no place to put the button, so painting is given up with an
    // error. The dial itself is already on the canvas by then.
    if (reset == nullptr) throw PainterError("Accelerometer declares no reset button");
    const Point button{reset->x + reset->width / 2.0, reset->y + reset->height * 0.56};
    // The radii are shares of the rectangle's width, so the button scales with it. At a width of
    // 50 px the dark ring has a radius of 17 and the cap 14, leaving a rim of 3 px.
    parts::add_circle(cr, button, reset->width * 0.34);
    canvas.set_colour(palette::metal_dark);
    cairo_fill(cr);
    parts::add_circle(cr, button, reset->width * 0.28);
    canvas.set_colour(palette::metal_mid);
    cairo_fill(cr);
    canvas.text_centred("SET", Typeface::sans_bold, 7, button.x, button.y, palette::outline_dark);
}

void paint_load_needle(const PaintContext& context) { paint_dial_needle(context, load_needle()); }

// The memory needles: slim and amber, apart from the white present-value needle.
void paint_memory_needle(const PaintContext& context) {
    const ELEMENT_NEEDLE_REC& memory = needle_of(Accelerometer, 2120);
    parts::paint_lance_pointer(context.canvas, parts::pivot_in_bitmap(memory), 3, 12, symbol_amber);
}

void paint_accelerometer_cover(const PaintContext& context) {
    paint_dial_cover(context, load_needle());
}

// Ties each resource id to its role and painter. The ids must match those used in the lookups
// above, and the written size has to follow the number of entries, because one too few would leave
// an empty element at the end.
constexpr std::array<Picture, 17> pictures = {{
    {2140, Role::face, paint_attitude_face},
    {2150, Role::texture, paint_attitude_sphere},
    {2151, Role::mask, paint_attitude_mask},
    {2160, Role::needle, paint_bank_pointer},
    {2170, Role::slider, paint_miniature_aircraft},
    {2180, Role::cover, paint_attitude_cover},
    {2190, Role::icon, paint_attitude_flag},
    {1440, Role::face, paint_turn_face},
    {1450, Role::needle, paint_turn_needle},
    {1460, Role::slider, paint_turn_ball},
    {1470, Role::icon, paint_turn_flag},
    {1480, Role::cover, paint_turn_cover},
    {1490, Role::image, paint_turn_tube},
    {2100, Role::face, paint_accelerometer_face},
    {2110, Role::needle, paint_load_needle},
    {2120, Role::needle, paint_memory_needle},
    {2130, Role::cover, paint_accelerometer_cover},
}};

}  // namespace

std::span<const Picture> attitude_instrument_pictures() { return pictures; }

}  // namespace orvex::painter
