// Pictures of the red warning lamp that many gauges share: its unlit glass in a metal bezel,
// and the lit glass that covers it.
#include <algorithm>
#include <array>
#include <span>

#include "resources/painter/parts.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

constexpr Rgb glass_dark = rgb255(96, 18, 16);
constexpr Rgb glass_dark_rim = rgb255(44, 8, 8);
constexpr Rgb glass_sheen = rgb255(170, 92, 88);
constexpr Rgb glass_hot = rgb255(255, 236, 210);
constexpr Rgb glass_lit = rgb255(255, 52, 30);
constexpr Rgb glass_lit_rim = rgb255(176, 16, 10);

struct LampGeometry {
    Point centre;
    double bezel_px;
    double glass_px;
};

LampGeometry lamp_geometry(const Canvas& canvas) {
    const Point centre{canvas.width() / 2.0, canvas.height() / 2.0};
    const double bezel = std::min(centre.x, centre.y) - 0.5;
    return {centre, bezel, bezel * 0.74};
}

// A radial fill of the glass from a light spot up and left of centre to its rim.
void fill_glass(const Canvas& canvas, const LampGeometry& lamp, Rgb spot, Rgb body, Rgb rim) {
    cairo_t* cr = canvas.cr();
    const double r = lamp.glass_px;
    cairo_pattern_t* fill = cairo_pattern_create_radial(
        lamp.centre.x - r * 0.3, lamp.centre.y - r * 0.3, 0, lamp.centre.x, lamp.centre.y, r);
    parts::add_stop(fill, 0, spot);
    parts::add_stop(fill, 0.5, body);
    parts::add_stop(fill, 1, rim);
    parts::add_circle(cr, lamp.centre, r);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
}

// Dark: a knurled metal bezel round deep red glass, a sheen of panel light on it, so the
// lamp reads as a lamp that is out.
void paint_lamp_unlit(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const LampGeometry lamp = lamp_geometry(canvas);
    parts::add_circle(cr, lamp.centre, lamp.bezel_px);
    parts::set_metal(cr, lamp.centre, lamp.bezel_px, true);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.0);
    constexpr int knurls = 16;
    for (int i = 0; i < knurls; ++i) {
        parts::paint_radial_mark(canvas, lamp.centre, 360.0 * i / knurls, lamp.glass_px + 1.5,
                                 lamp.bezel_px - 0.8, 1.0, palette::metal_dark);
    }
    parts::add_circle(cr, lamp.centre, lamp.glass_px + 0.8);
    canvas.set_colour(palette::outline_dark);
    cairo_fill(cr);
    fill_glass(canvas, lamp, glass_sheen, glass_dark, glass_dark_rim);
}

// Lit: the glass glows bright red with a hot centre; nothing outside the glass is drawn.
void paint_lamp_lit(const PaintContext& context) {
    const LampGeometry lamp = lamp_geometry(context.canvas);
    fill_glass(context.canvas, lamp, glass_hot, glass_lit, glass_lit_rim);
}

constexpr std::array<Picture, 2> pictures = {{
    {330, Role::image, paint_lamp_unlit},
    {340, Role::icon, paint_lamp_lit},
}};

}  // namespace

std::span<const Picture> warning_lamp_pictures() { return pictures; }

}  // namespace orvex::painter
