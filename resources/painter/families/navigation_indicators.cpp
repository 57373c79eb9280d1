// Pictures of the VOR indicator: the compass rose, course arrow, deviation and glide-slope
// bars, OFF and glide-slope flags, TO/FROM window, bezel and course knob.
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "gauges/navigation/vor_indicator.h"
#include "geometry/needle.h"
#include "module/catalogue.h"
#include "resources/painter/declarations.h"
#include "resources/painter/parts.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

constexpr Rgb flag_red = rgb255(208, 36, 30);
constexpr Rgb arrow_yellow = rgb255(240, 200, 60);
constexpr Rgb window_grey = rgb255(40, 41, 45);

const ELEMENT_NEEDLE_REC& course_arrow() { return needle_of(VOR_Indicator, 2230); }
const ELEMENT_NEEDLE_REC& cdi_bar() { return needle_of(VOR_Indicator, 2220); }
const ELEMENT_NEEDLE_REC& glideslope_bar() { return needle_of(VOR_Indicator, 2260); }
const ELEMENT_NEEDLE_REC& course_knob() { return needle_of(VOR_Indicator, 2210); }

// The rose is centred on the course arrow's pivot and reaches just past its tip.
double rose_radius(const PaintContext& context) {
    const ELEMENT_NEEDLE_REC& arrow = course_arrow();
    return context.bitmap(arrow.header.resource_id).width_px - arrow.header.second_point.x + 40;
}

// Deviation dots: five each side of centre, along the arc a bar's tip sweeps at radius_px.
void paint_deviation_dots(const Canvas& canvas, const ELEMENT_NEEDLE_REC& bar,
                          double full_scale, double radius_px) {
    const auto table = table_of(bar);
    const Point pivot = parts::pivot_on_gauge(bar);
    cairo_t* cr = canvas.cr();
    for (int dot = -5; dot <= 5; ++dot) {
        const double angle = needle_angle_deg(table, bar.header.position, full_scale * dot / 5);
        const Point at = parts::along(pivot, parts::toward(angle), radius_px);
        if (dot == 0) {
            parts::add_circle(cr, at, 4.5);
            canvas.set_colour(palette::marking_white);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        } else {
            parts::add_circle(cr, at, 2.6);
            canvas.set_colour(palette::marking_white);
            cairo_fill(cr);
        }
    }
}

// The dial: a square housing, the rose turned so that every course mark lies where the
// course arrow points for it, deviation dots and the TO/FROM window's recess.
void paint_vor_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    canvas.set_colour(palette::face_black_edge);
    cairo_paint(cr);

    const ELEMENT_NEEDLE_REC& arrow = course_arrow();
    const Point c = parts::pivot_on_gauge(arrow);
    const double radius = rose_radius(context);
    parts::paint_face_disc(canvas, c, radius);
    const auto table = table_of(arrow);
    for (int course = 0; course < 360; course += 5) {
        const double angle = needle_angle_deg(table, arrow.header.position, course);
        const bool ten = course % 10 == 0;
        const bool thirty = course % 30 == 0;
        parts::paint_radial_mark(canvas, c, angle, radius - (thirty ? 18 : ten ? 13 : 8),
                                 radius - 2, thirty ? 3.0 : 1.6, palette::marking_white);
        if (thirty) {
            std::string numeral = std::to_string(course / 10);
            if (course == 0) numeral = "N";
            if (course == 90) numeral = "E";
            if (course == 180) numeral = "S";
            if (course == 270) numeral = "W";
            parts::paint_numeral_inside(canvas, numeral, 22, c, angle, radius - 22,
                                        palette::marking_white);
        }
    }
    // The lubber mark at the top of the rose.
    cairo_move_to(cr, c.x, c.y - radius - 1);
    cairo_line_to(cr, c.x - 7, c.y - radius - 13);
    cairo_line_to(cr, c.x + 7, c.y - radius - 13);
    cairo_close_path(cr);
    canvas.set_colour(arrow_yellow);
    cairo_fill(cr);

    const ELEMENT_NEEDLE_REC& cdi = cdi_bar();
    paint_deviation_dots(canvas, cdi, 127, 0.72 * context.bitmap(2220).width_px);
    const ELEMENT_NEEDLE_REC& gs = glideslope_bar();
    paint_deviation_dots(canvas, gs, 119, 0.87 * context.bitmap(2260).width_px);

    // The TO/FROM window's recess round the icon.
    const ELEMENT_HEADER& to_from = *VOR_Indicator.elements_list[0]->children[0];
    const ListedResource& icon = context.bitmap(to_from.resource_id);
    cairo_rectangle(cr, to_from.position.x - 3, to_from.position.y - 3, icon.width_px + 6,
                    icon.height_px + 6);
    canvas.set_colour(palette::metal_dark);
    cairo_fill(cr);
    canvas.text_centred("VOR 1", Typeface::sans_bold, 12, c.x + 48, to_from.position.y + 5,
                        palette::legend_grey, 1.5);
}

// The course arrow: a yellow line across the rose, its head at the course (the bitmap's
// right end), a forked tail at the reciprocal.
void paint_course_arrow(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const Point pivot = parts::pivot_in_bitmap(course_arrow());
    const double y = pivot.y;
    cairo_rectangle(cr, 14, y - 2.5, w - 40, 5);
    canvas.set_colour(arrow_yellow);
    cairo_fill(cr);
    cairo_move_to(cr, w - 1, y);
    cairo_line_to(cr, w - 30, y - 11);
    cairo_line_to(cr, w - 30, y + 11);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 1, y - 10);
    cairo_line_to(cr, 22, y - 2);
    cairo_line_to(cr, 22, y + 2);
    cairo_line_to(cr, 1, y + 10);
    cairo_line_to(cr, 10, y);
    cairo_close_path(cr);
    cairo_fill(cr);
    parts::add_circle(cr, pivot, 7);
    canvas.set_colour(palette::metal_dark);
    cairo_fill(cr);
}

// A deviation bar: white, from its pivot at the left to the tip at the right.
void paint_bar(const PaintContext& context, const ELEMENT_NEEDLE_REC& bar) {
    const Canvas& canvas = context.canvas;
    const Point pivot = parts::pivot_in_bitmap(bar);
    cairo_rectangle(canvas.cr(), pivot.x, pivot.y - 2, canvas.width() - pivot.x, 4);
    canvas.set_colour(palette::marking_white);
    cairo_fill(canvas.cr());
}

void paint_cdi_bar(const PaintContext& context) { paint_bar(context, cdi_bar()); }
void paint_glideslope_bar(const PaintContext& context) { paint_bar(context, glideslope_bar()); }

void paint_flag_body(const Canvas& canvas, Rgb colour) {
    cairo_rectangle(canvas.cr(), 0.5, 0.5, canvas.width() - 1, canvas.height() - 1);
    parts::fill_outlined(canvas, colour, 1.0);
}

// The glide-slope flag: red and white bands with "GS".
void paint_gs_flag(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    paint_flag_body(canvas, flag_red);
    const double w = canvas.width();
    const double h = canvas.height();
    for (double y = 4; y < h - 26; y += 10) {
        cairo_rectangle(canvas.cr(), 1, y, w - 2, 4);
        canvas.set_colour(palette::marking_white);
        cairo_fill(canvas.cr());
    }
    canvas.text_centred("G", Typeface::sans_bold, 10, w / 2, h - 19, palette::marking_white);
    canvas.text_centred("S", Typeface::sans_bold, 10, w / 2, h - 8, palette::marking_white);
}

void paint_off_flag(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    paint_flag_body(canvas, flag_red);
    canvas.text_centred("OFF", Typeface::sans_bold, 13, canvas.width() / 2.0,
                        canvas.height() / 2.0, palette::marking_white, 2.0);
}

// The TO/FROM window: blank, an upward triangle (TO) or a downward one (FROM).
void paint_to_from(const Canvas& canvas, int direction) {
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, canvas.width(), canvas.height());
    canvas.set_colour(window_grey);
    cairo_fill(cr);
    if (direction == 0) return;
    const double cx = canvas.width() / 2.0;
    const double top = 1;
    const double bottom = canvas.height() - 1.0;
    const double half = 8;
    if (direction > 0) {
        cairo_move_to(cr, cx, top);
        cairo_line_to(cr, cx + half, bottom);
        cairo_line_to(cr, cx - half, bottom);
    } else {
        cairo_move_to(cr, cx, bottom);
        cairo_line_to(cr, cx + half, top);
        cairo_line_to(cr, cx - half, top);
    }
    cairo_close_path(cr);
    canvas.set_colour(palette::marking_white);
    cairo_fill(cr);
}

void paint_blank_window(const PaintContext& context) { paint_to_from(context.canvas, 0); }
void paint_to(const PaintContext& context) { paint_to_from(context.canvas, 1); }
void paint_from(const PaintContext& context) { paint_to_from(context.canvas, -1); }

void paint_vor_bezel(const PaintContext& context) {
    const Point c = parts::pivot_on_gauge(course_arrow());
    const double inner = rose_radius(context) + 2;
    parts::paint_round_bezel(context.canvas, c, inner + 12, inner);
}

void paint_vor_knob(const PaintContext& context) {
    parts::paint_setting_knob(context.canvas, parts::pivot_in_bitmap(course_knob()));
}

constexpr std::array<Picture, 11> pictures = {{
    {2200, Role::face, paint_vor_face},
    {2210, Role::needle, paint_vor_knob},
    {2220, Role::needle, paint_cdi_bar},
    {2230, Role::needle, paint_course_arrow},
    {2240, Role::icon, paint_gs_flag},
    {2250, Role::icon, paint_off_flag},
    {2260, Role::needle, paint_glideslope_bar},
    {2270, Role::icon, paint_blank_window},
    {2271, Role::icon, paint_to},
    {2272, Role::icon, paint_from},
    {2280, Role::cover, paint_vor_bezel},
}};

}  // namespace

std::span<const Picture> navigation_indicator_pictures() { return pictures; }

}  // namespace orvex::painter
