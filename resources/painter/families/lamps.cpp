// Pictures of the warning lamps: each lamp dark and lit (and dim, for the trim lamps),
// square lenses in a metal bezel with their legend, and the gear panel's small round lamps.
#include <array>
#include <numbers>
#include <span>
#include <string_view>

#include "resources/painter/parts.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

constexpr Rgb lamp_red = rgb255(236, 44, 32);
constexpr Rgb lamp_red_dim = rgb255(150, 34, 26);
constexpr Rgb lamp_amber = rgb255(250, 178, 36);
constexpr Rgb lamp_green = rgb255(70, 226, 90);
constexpr Rgb legend_engraved = rgb255(120, 118, 112);  // readable on a dark lens
constexpr Rgb legend_on_lit = rgb255(40, 14, 10);       // dark letters on a lit lens

// A lens colour as it looks with its bulb off: the glass's own tint, deep and dull.
constexpr Rgb unlit(Rgb lens) {
    return {0.10 + lens.r * 0.18, 0.10 + lens.g * 0.18, 0.11 + lens.b * 0.18};
}
constexpr Rgb scaled(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }

// A square lamp filling its bitmap: metal bezel, lens of colour lens (bright at its middle
// when lit), and the legend, engraved grey on the dark lens, dark on the lit one.
void paint_square_lamp(const Canvas& canvas, Rgb lens, bool lit, std::string_view legend) {
    cairo_t* cr = canvas.cr();
    const double size = canvas.width();
    const double bezel = std::max(2.0, size * 0.1);
    parts::add_rounded_rectangle(cr, 0.5, 0.5, size - 1, size - 1, size * 0.14);
    parts::set_metal(cr, {0, 0}, {size, size}, true);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1);
    const double inner = size - 2 * bezel;
    parts::add_rounded_rectangle(cr, bezel, bezel, inner, inner, size * 0.08);
    const double c = size / 2.0;
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, inner * 0.75);
    if (lit) {
        parts::add_stop(glow, 0,
                        {std::min(1.0, lens.r + 0.25), std::min(1.0, lens.g + 0.25),
                         std::min(1.0, lens.b + 0.2)});
        parts::add_stop(glow, 1, scaled(lens, 0.75));
    } else {
        parts::add_stop(glow, 0, unlit(lens));
        parts::add_stop(glow, 1, scaled(unlit(lens), 0.7));
    }
    cairo_set_source(cr, glow);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glow);
    parts::outline(canvas, 1);
    if (!legend.empty()) {
        double size_px = inner * 0.42;
        const double room = inner * 0.84;
        const TextBox box = canvas.measure(legend, Typeface::narrow_bold, size_px);
        if (box.width > room) size_px *= room / box.width;
        canvas.text_centred(legend, Typeface::narrow_bold, size_px, c, c,
                            lit ? legend_on_lit : legend_engraved);
    } else {
        // A legend-free lens: fine ribs across the glass show it is a lamp.
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgba(cr, 1, 1, 1, lit ? 0.18 : 0.06);
        for (double y = bezel + 3; y < size - bezel - 2; y += 3) {
            cairo_move_to(cr, bezel + 2, y + 0.5);
            cairo_line_to(cr, size - bezel - 2, y + 0.5);
        }
        cairo_stroke(cr);
    }
    // The glass catches the light at its upper left.
    cairo_set_source_rgba(cr, 1, 1, 1, lit ? 0.35 : 0.15);
    cairo_rectangle(cr, bezel + 2, bezel + 2, inner * 0.3, std::max(1.0, inner * 0.06));
    cairo_fill(cr);
}

void paint_gear_warning_unlit(const PaintContext& context) {
    paint_square_lamp(context.canvas, lamp_red, false, "GEAR");
}
void paint_gear_warning_lit(const PaintContext& context) {
    paint_square_lamp(context.canvas, lamp_red, true, "GEAR");
}
void paint_fire_unlit(const PaintContext& context) {
    paint_square_lamp(context.canvas, lamp_red, false, "FIRE");
}
void paint_fire_lit(const PaintContext& context) {
    paint_square_lamp(context.canvas, lamp_red, true, "FIRE");
}
void paint_trim_unlit(const PaintContext& context) {
    paint_square_lamp(context.canvas, lamp_red, false, "TRIM");
}
void paint_trim_dim(const PaintContext& context) {
    paint_square_lamp(context.canvas, lamp_red_dim, true, "TRIM");
}
void paint_trim_bright(const PaintContext& context) {
    paint_square_lamp(context.canvas, lamp_red, true, "TRIM");
}
void paint_flaps_unlit(const PaintContext& context) {
    paint_square_lamp(context.canvas, lamp_amber, false, "FLAPS");
}
void paint_flaps_15(const PaintContext& context) {
    paint_square_lamp(context.canvas, lamp_amber, true, "FLAPS");
}
void paint_flaps_full(const PaintContext& context) {
    paint_square_lamp(context.canvas, lamp_green, true, "FLAPS");
}
void paint_gear_green(const PaintContext& context) {
    parts::paint_lit_lamp(context.canvas, lamp_green, scaled(lamp_green, 0.6));
}
void paint_gear_red(const PaintContext& context) {
    parts::paint_lit_lamp(context.canvas, lamp_red, scaled(lamp_red, 0.6));
}

constexpr std::array<Picture, 12> pictures = {{
    {3190, Role::image, paint_gear_warning_unlit},
    {3200, Role::icon, paint_gear_warning_lit},
    {3210, Role::image, paint_fire_unlit},
    {3220, Role::icon, paint_fire_lit},
    {3350, Role::image, paint_trim_unlit},
    {3360, Role::icon, paint_trim_dim},
    {3361, Role::icon, paint_trim_bright},
    {4050, Role::image, paint_flaps_unlit},
    {4060, Role::icon, paint_flaps_15},
    {4061, Role::icon, paint_flaps_full},
    {4200, Role::icon, paint_gear_green},
    {3180, Role::icon, paint_gear_red},
}};

}  // namespace

std::span<const Picture> lamp_pictures() { return pictures; }

}  // namespace orvex::painter
