// The parts every picture is built from: geometry round a centre, metal and shading,
// marks and numerals, faces, bezels with their screws and glass, knobs, pointers, flags and
// digit drums. Pictures draw with these so that one instrument's screw or bezel is the
// same as the next one's.
#pragma once

#include <cairo.h>

#include <string_view>

#include "module/gauge_records.h"
#include "resources/painter/canvas.h"

namespace orvex::painter {

struct Point {
    double x = 0;
    double y = 0;
};

}  // namespace orvex::painter

namespace orvex::painter::parts {

// ---- geometry ----------------------------------------------------------------------

// A point declared by the gauges, in pixels.
constexpr Point point_of(PIXPOINT p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

// A needle's pivot: where it stands on the gauge, and where it lies in the needle's bitmap.
constexpr Point pivot_on_gauge(const ELEMENT_NEEDLE_REC& needle) {
    return point_of(needle.header.position);
}
constexpr Point pivot_in_bitmap(const ELEMENT_NEEDLE_REC& needle) {
    return point_of(needle.header.second_point);
}

// The unit vector of a direction in degrees clockwise from straight up.
Point toward(double angle_deg);
Point along(Point from, Point direction, double distance);

// Adds a full circle to the current path.
void add_circle(cairo_t* cr, Point centre, double radius_px);
// Adds a rectangle with corners rounded to radius_px to the current path.
void add_rounded_rectangle(cairo_t* cr, double x, double y, double width_px, double height_px,
                           double radius_px);

// ---- sources and strokes -------------------------------------------------------------

void add_stop(cairo_pattern_t* pattern, double at, Rgb colour);

// Fills the current path, and keeps it, with a gradient from first at from to second at to.
void fill_linear_preserve(cairo_t* cr, Point from, Point to, Rgb first, Rgb second);

// Brushed metal lit from the top left: light at from, mid-grey halfway, dark at to (the
// other way round when not lit_first).
void set_metal(cairo_t* cr, Point from, Point to, bool lit_first);
// The same across the square round a disc.
void set_metal(cairo_t* cr, Point centre, double radius_px, bool lit_first);

// A round, lit surface: lit at a highlight offset_px up and left of centre, highlight_px
// across, shading to shaded at radius_px.
void set_dome(cairo_t* cr, Point centre, double radius_px, double offset_px, double highlight_px,
              Rgb lit, Rgb shaded);

// Strokes the current path in the dark outline colour.
void outline(const Canvas& canvas, double width_px);
// Fills the current path with colour, then outlines it.
void fill_outlined(const Canvas& canvas, Rgb colour, double outline_px);

// ---- marks and faces ------------------------------------------------------------------

// A matte black disc, a shade darker at its rim.
void paint_face_disc(const Canvas& canvas, Point centre, double radius_px);

// A mark on the ray from centre at angle_deg, from inner to outer radius.
void paint_radial_mark(const Canvas& canvas, Point centre, double angle_deg, double inner_px,
                       double outer_px, double width_px, Rgb colour);

// Where the middle of a text's ink box goes for the box to touch, from inside, the circle of
// edge_radius round centre on the ray along direction (a unit vector).
Point inside_edge(Point centre, Point direction, double edge_radius_px, TextBox box);

// An upright numeral inside a circle of edge_radius round centre, on the ray at angle_deg,
// its ink box touching the circle from inside.
void paint_numeral_inside(const Canvas& canvas, std::string_view text, double size_px, Point centre,
                          double angle_deg, double edge_radius_px, Rgb colour);

// ---- bezels, screws and glass -----------------------------------------------------------

enum class ScrewHead {
    domed,    // lit from the top left like a ball
    brushed,  // flat, brushed metal
    plain,    // flat, mid grey
};

// A slotted screw head round at; the slot runs from at - slot to at + slot. Small heads
// (under 6 px) get finer lines.
void paint_screw(const Canvas& canvas, Point at, double radius_px, Point slot, ScrewHead head);

// A metal bezel ring between the two radii, its inner lip in shade.
void paint_bezel_ring(const Canvas& canvas, Point centre, double outer_px, double inner_px);

// Panel screws in the bitmap's corners, each where it clears a ring of clear_px round centre
// and lies wholly inside the bitmap; slots turned every way.
void paint_corner_screws(const Canvas& canvas, Point centre, double clear_px, ScrewHead head);

// A thin crescent just inside the rim between the two directions, thickest in its middle:
// light caught by the glass. It fades from ends at its tips to middle halfway; each of its
// curves is drawn in segments straight pieces.
void paint_glint(const Canvas& canvas, Point centre, double rim_px, double from_deg, double to_deg,
                 double thickness_px, Rgb ends, Rgb middle, int segments);

// A bezel ring between the two radii with the glass's glint inside it and brushed screws in
// the bitmap's corners where they clear the ring. Everything else stays transparent.
void paint_round_bezel(const Canvas& canvas, Point centre, double outer_px, double inner_px);

// ---- knobs, pointers, flags and drums ----------------------------------------------------

// A pointer with a long lance from a short tail behind the pivot to a sharp tip at the
// bitmap's right edge, widest half_width at just past half its length.
void paint_lance_pointer(const Canvas& canvas, Point pivot, double half_width_px, double tail_px,
                         Rgb colour);

// A knurled knob round centre without an index (a knob whose markings turn with it).
void paint_knurled_knob(const Canvas& canvas, Point centre, double radius_px);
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

// A round indicator lamp lit behind its lens, filling the bitmap: near white at its hot
// spot, lit in colour, darker toward its rim.
void paint_lit_lamp(const Canvas& canvas, Rgb lit, Rgb rim);

}  // namespace orvex::painter::parts
