// Parts that the flight instruments' pictures share beyond the round dials of dial.h:
// marks and numerals at any angle round any centre, bezels round a centre that is not a
// needle's pivot, setting knobs, flags and digit drums.
#pragma once

#include <string_view>

#include "resources/painter/canvas.h"
#include "resources/painter/dial.h"
#include "resources/painter/picture.h"

namespace orvex::painter::parts {

// The unit vector of a direction in degrees clockwise from straight up.
Point toward(double angle_deg);
Point along(Point from, Point direction, double distance);

// Adds a full circle to the current path.
void add_circle(cairo_t* cr, Point centre, double radius_px);

// A matte black disc, a shade darker at its rim.
void paint_face_disc(const Canvas& canvas, Point centre, double radius_px);

// A mark on the ray from centre at angle_deg, from inner to outer radius.
void paint_radial_mark(const Canvas& canvas, Point centre, double angle_deg, double inner_px,
                       double outer_px, double width_px, Rgb colour);

// An upright numeral inside a circle of edge_radius round centre, on the ray at angle_deg,
// its ink box touching the circle from inside.
void paint_numeral_inside(const Canvas& canvas, std::string_view text, double size_px,
                          Point centre, double angle_deg, double edge_radius_px, Rgb colour);

// A metal bezel ring between the two radii with the glass's glint inside it; screws in
// the bitmap's corners where they clear the ring. Everything else stays transparent.
void paint_round_bezel(const Canvas& canvas, Point centre, double outer_px, double inner_px);

// A pointer with a long lance from a short tail behind the pivot to a sharp tip at the
// bitmap's right edge, widest half_width at just past half its length.
void paint_lance_pointer(const Canvas& canvas, Point pivot, double half_width_px,
                         double tail_px, Rgb colour);

// A knurled knob round centre, its white index pointing index_deg (clockwise from up).
void paint_knob(const Canvas& canvas, Point centre, double radius_px, double index_deg);

// A setting knob that turns as a needle: it fills its bitmap round the pivot, its index
// pointing right (+x) as needles do.
void paint_setting_knob(const Canvas& canvas, Point pivot);

// Yellow and black stripes across a rectangle, as on warning flags.
void paint_warning_stripes(const Canvas& canvas, double x, double y, double width_px,
                           double height_px);

// A digit drum strip: cells of pitch_px from the top, cell k showing digit_of(k), white
// numerals on matte black (not pure black: the strip is opaque).
void paint_digit_strip(const Canvas& canvas, double pitch_px, int (*digit_of)(int cell));

// A window mask: white where the strip shows.
void paint_window(const Canvas& canvas);

}  // namespace orvex::painter::parts
