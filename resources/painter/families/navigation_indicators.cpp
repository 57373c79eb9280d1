// Pictures of the navigation indicators: the ADF indicator's card, pointer, bezel and knob;
// the VOR indicator's rose, course arrow, bars, flags, TO/FROM window, bezel and knob; the
// DME's case, drums and flag.
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <string_view>

#include "gauges/navigation/vor_indicator.h"
#include "geometry/needle.h"
#include "module/catalogue.h"
#include "resources/painter/declarations.h"
#include "resources/painter/dial.h"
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
void paint_deviation_dots(const Canvas& canvas, const ELEMENT_NEEDLE_REC& bar, double full_scale,
                          double radius_px) {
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
        parts::paint_radial_mark(canvas, c, angle,
                                 radius - (thirty ? 18
                                           : ten  ? 13
                                                  : 8),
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

// A red flag with a white word across it.
void paint_word_flag(const Canvas& canvas, std::string_view word, double size_px) {
    paint_flag_body(canvas, flag_red);
    canvas.text_centred(word, Typeface::sans_bold, size_px, canvas.width() / 2.0,
                        canvas.height() / 2.0, palette::marking_white, 2.0);
}

void paint_off_flag(const PaintContext& context) { paint_word_flag(context.canvas, "OFF", 13); }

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

// ---- ADF_Indicator ---------------------------------------------------------------------

constexpr int adf_card_texture = 1350;
// The card is a ring: its marks and numerals show between these radii, round a fixed
// centre that carries the aircraft symbol.
constexpr double adf_card_outer_px = 134;
constexpr double adf_card_inner_px = 86;

const ELEMENT_NEEDLE_REC& adf_pointer() { return needle_of(ADF_Indicator, 1340); }
const ELEMENT_NEEDLE_REC& adf_knob() { return needle_of(ADF_Indicator, 1330); }
const ELEMENT_SPRITE_REC& adf_card() { return sprite_of(ADF_Indicator, adf_card_texture); }

// The card's centre in the gauge, where the pointer pivots too.
Point adf_centre() { return parts::point_of(adf_card().header.second_point); }

// The fixed centre under the ring: a small aircraft pointing at the lubber mark and the
// instrument's name.
void paint_adf_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    canvas.set_colour(palette::face_black_edge);
    cairo_paint(cr);
    const Point c = adf_centre();
    parts::paint_face_disc(canvas, c, adf_card_outer_px + 3);
    parts::add_circle(cr, c, adf_card_inner_px - 1);
    canvas.set_colour(palette::metal_dark);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);

    // The aircraft, nose up, in outline so that the pointer reads over it.
    cairo_new_path(cr);
    cairo_move_to(cr, c.x, c.y - 34);
    cairo_line_to(cr, c.x + 4, c.y - 24);
    cairo_line_to(cr, c.x + 4, c.y - 8);
    cairo_line_to(cr, c.x + 30, c.y + 2);
    cairo_line_to(cr, c.x + 30, c.y + 8);
    cairo_line_to(cr, c.x + 4, c.y + 4);
    cairo_line_to(cr, c.x + 3, c.y + 22);
    cairo_line_to(cr, c.x + 12, c.y + 28);
    cairo_line_to(cr, c.x + 12, c.y + 32);
    cairo_line_to(cr, c.x - 12, c.y + 32);
    cairo_line_to(cr, c.x - 12, c.y + 28);
    cairo_line_to(cr, c.x - 3, c.y + 22);
    cairo_line_to(cr, c.x - 4, c.y + 4);
    cairo_line_to(cr, c.x - 30, c.y + 8);
    cairo_line_to(cr, c.x - 30, c.y + 2);
    cairo_line_to(cr, c.x - 4, c.y - 8);
    cairo_line_to(cr, c.x - 4, c.y - 24);
    cairo_close_path(cr);
    canvas.set_colour(palette::legend_grey);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    canvas.text_centred("ADF", Typeface::sans_bold, 14, c.x, c.y + 56, palette::legend_grey, 2.0);
}

// The compass card: a mark every 5 degrees, longer every 10, numerals every 30 with the
// cardinal letters, each upright when its heading stands at the top.
void paint_adf_card(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const Point c{canvas.width() / 2.0, canvas.height() / 2.0};
    parts::paint_face_disc(canvas, c, adf_card_outer_px);
    for (int heading = 0; heading < 360; heading += 5) {
        const bool ten = heading % 10 == 0;
        const bool thirty = heading % 30 == 0;
        const double length = thirty ? 16 : ten ? 12 : 7;
        parts::paint_radial_mark(canvas, c, heading, adf_card_outer_px - length,
                                 adf_card_outer_px - 1,
                                 thirty ? 3.0
                                 : ten  ? 2.0
                                        : 1.4,
                                 palette::marking_white);
    }
    for (int heading = 0; heading < 360; heading += 30) {
        std::string numeral = std::to_string(heading / 10);
        if (heading == 0) numeral = "N";
        if (heading == 90) numeral = "E";
        if (heading == 180) numeral = "S";
        if (heading == 270) numeral = "W";
        const double size = heading % 90 == 0 ? 22 : 18;
        const TextBox box = canvas.measure(numeral, Typeface::narrow_bold, size);
        const Point at =
            parts::along(c, parts::toward(heading), adf_card_outer_px - 19 - box.height / 2);
        cairo_save(cr);
        cairo_translate(cr, at.x, at.y);
        cairo_rotate(cr, heading * std::numbers::pi / 180);
        canvas.text_centred(numeral, Typeface::narrow_bold, size, 0, 0, palette::marking_white);
        cairo_restore(cr);
    }
}

// The card shows through a ring round the fixed centre.
void paint_adf_card_mask(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const ELEMENT_SPRITE_REC& card = adf_card();
    const Point c{adf_centre().x - card.header.position.x, adf_centre().y - card.header.position.y};
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    parts::add_circle(cr, c, adf_card_outer_px);
    parts::add_circle(cr, c, adf_card_inner_px);
    canvas.set_colour({1, 1, 1});
    cairo_fill(cr);
}

// The bearing pointer: a yellow shaft from a forked tail to an arrowhead at the beacon
// (the bitmap's right end), on a metal hub.
void paint_adf_pointer(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const Point pivot = parts::pivot_in_bitmap(adf_pointer());
    const double y = pivot.y;
    cairo_new_path(cr);
    cairo_move_to(cr, w - 1, y);
    cairo_line_to(cr, w - 34, y - 10);
    cairo_line_to(cr, w - 34, y - 2.5);
    cairo_line_to(cr, 24, y - 2.5);
    cairo_line_to(cr, 2, y - 11);
    cairo_line_to(cr, 12, y);
    cairo_line_to(cr, 2, y + 11);
    cairo_line_to(cr, 24, y + 2.5);
    cairo_line_to(cr, w - 34, y + 2.5);
    cairo_line_to(cr, w - 34, y + 10);
    cairo_close_path(cr);
    parts::fill_outlined(canvas, arrow_yellow, 1.2);
    parts::add_circle(cr, pivot, 9);
    parts::set_dome(cr, pivot, 9, 2, 0.5, palette::metal_mid, palette::metal_dark);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.2);
}

// Over the card: the dial's bezel and glass, a lubber mark at the top and index marks every
// 45 degrees, fixed to the case.
void paint_adf_bezel(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    paint_dial_cover(context, adf_pointer());
    const Point c = adf_centre();
    const double rim = adf_card_outer_px + 3;
    const Point tip = parts::along(c, parts::toward(0), adf_card_outer_px - 12);
    cairo_move_to(cr, tip.x, tip.y);
    cairo_line_to(cr, c.x - 7, c.y - rim - 1);
    cairo_line_to(cr, c.x + 7, c.y - rim - 1);
    cairo_close_path(cr);
    parts::fill_outlined(canvas, arrow_yellow, 1.0);
    for (int index = 45; index < 360; index += 45) {
        parts::paint_radial_mark(canvas, c, index, adf_card_outer_px - 6, rim + 1, 3.5,
                                 palette::marking_white);
    }
}

void paint_adf_knob(const PaintContext& context) {
    parts::paint_setting_knob(context.canvas, parts::pivot_in_bitmap(adf_knob()));
}

// ---- DME -------------------------------------------------------------------------------

constexpr int dme_tens_strip = 2350;
constexpr int dme_units_strip = 2360;

const ELEMENT_MOVING_IMAGE_REC& dme_units_drum() { return moving_image_of(DME, dme_units_strip); }
const ELEMENT_MOVING_IMAGE_REC& dme_hundreds_drum() {
    // The hundreds drum comes last in the chain of the two that share the strip.
    const ELEMENT_MOVING_IMAGE_REC& tens = moving_image_of(DME, dme_tens_strip);
    return reinterpret_cast<const ELEMENT_MOVING_IMAGE_REC&>(**tens.header.children);
}

// The case: a square plate, the drums' window in a metal frame with the miles' unit beside
// it, the receiver's name below.
void paint_dme_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    canvas.set_colour(palette::face_black_edge);
    cairo_paint(cr);
    cairo_rectangle(cr, 14, 14, w - 28, h - 28);
    canvas.set_colour(palette::face_black);
    cairo_fill(cr);
    parts::paint_corner_screws(canvas, {w / 2, h / 2}, 0, parts::ScrewHead::domed);

    const ELEMENT_MOVING_IMAGE_REC& left = dme_hundreds_drum();
    const ELEMENT_MOVING_IMAGE_REC& right = dme_units_drum();
    const ListedResource& units_window = context.bitmap(dme_units_strip + 1);
    const double x0 = left.header.position.x;
    const double y0 = left.header.position.y;
    const double x1 = right.header.position.x + units_window.width_px;
    const double y1 = y0 + units_window.height_px;
    cairo_rectangle(cr, x0 - 5, y0 - 5, x1 - x0 + 10, y1 - y0 + 10);
    parts::set_metal(cr, {x0 - 5, y0 - 5}, {x1 + 5, y1 + 5}, true);
    cairo_fill(cr);
    cairo_rectangle(cr, x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2);
    canvas.set_colour(palette::outline_dark);
    cairo_fill(cr);

    canvas.text_centred("DME", Typeface::sans_bold, 20, w / 2, 46, palette::marking_white, 3.0);
    canvas.text_centred("NM", Typeface::sans_bold, 15, (x1 + 5 + w - 14) / 2, (y0 + y1) / 2,
                        palette::marking_white, 1.0);
    canvas.text_centred("NAV 1", Typeface::sans_bold, 13, w / 2, 150, palette::legend_grey, 2.0);
}

// Cell k of a DME strip shows k mod 10: 0 at the top, 9, then 0 again at the bottom, since
// the drums' ranges run from 0 at the top to their modulus at the bottom.
int dme_drum_digit(int cell) { return cell % 10; }

void paint_dme_tens_drum(const PaintContext& context) {
    parts::paint_digit_strip(context.canvas, context.bitmap(dme_tens_strip + 1).height_px,
                             dme_drum_digit);
}

// The units drum turns continuously: ticks at its right edge mark the tenths, the longest
// level with each digit.
void paint_dme_units_drum(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double pitch = context.bitmap(dme_units_strip + 1).height_px;
    parts::paint_digit_strip(canvas, pitch, dme_drum_digit);
    const double right = canvas.width() - 1.0;
    const int ticks = static_cast<int>(std::lround(canvas.height() / pitch * 10));
    canvas.set_colour(palette::marking_white);
    for (int tick = 0; tick < ticks; ++tick) {
        const double y = (tick / 10.0 + 0.5) * pitch;
        if (y >= canvas.height()) break;
        const double length = tick % 10 == 0 ? 5 : tick % 5 == 0 ? 3.5 : 2;
        cairo_set_line_width(cr, tick % 10 == 0 ? 1.6 : 1.0);
        cairo_move_to(cr, right - length, y);
        cairo_line_to(cr, right, y);
        cairo_stroke(cr);
    }
}

void paint_window(const PaintContext& context) { parts::paint_window(context.canvas); }

void paint_dme_flag(const PaintContext& context) { paint_word_flag(context.canvas, "OFF", 22); }

constexpr std::array<Picture, 23> pictures = {{
    {1320, Role::face, paint_adf_face},
    {1330, Role::needle, paint_adf_knob},
    {1340, Role::needle, paint_adf_pointer},
    {1350, Role::texture, paint_adf_card},
    {1351, Role::mask, paint_adf_card_mask},
    {1360, Role::cover, paint_adf_bezel},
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
    {2330, Role::face, paint_dme_face},
    {2340, Role::icon, paint_dme_flag},
    {2350, Role::strip, paint_dme_tens_drum},
    {2351, Role::window, paint_window},
    {2360, Role::strip, paint_dme_units_drum},
    {2361, Role::window, paint_window},
}};

}  // namespace

std::span<const Picture> navigation_indicator_pictures() { return pictures; }

}  // namespace orvex::painter
