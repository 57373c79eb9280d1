// Pictures of the clocks: the chronograph's face, case and pushers, its hands, minutes ring,
// setting knob and glass, and the small clock's lower face under its hood.
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>

#include "geometry/needle.h"
#include "module/catalogue.h"
#include "resources/painter/declarations.h"
#include "resources/painter/parts.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

constexpr Rgb case_light = rgb255(70, 72, 76);
constexpr Rgb case_dark = rgb255(34, 35, 38);
constexpr Rgb chrono_red = rgb255(226, 60, 40);
constexpr Rgb lume = rgb255(236, 232, 200);
constexpr Rgb ring_black = rgb255(30, 30, 33);

// The dial's outer edge and the minutes ring round it, from the ring's centre.
constexpr double dial_radius_px = 98;
constexpr double ring_outer_px = 116.5;
constexpr double subdial_radius_px = 27;

struct ChronographDial {
    const ELEMENT_NEEDLE_REC* hour;
    const ELEMENT_NEEDLE_REC* minute;
    const ELEMENT_NEEDLE_REC* subdial;
    const ELEMENT_NEEDLE_REC* seconds;
};

ChronographDial dial_of(const GAUGEHDR& gauge) {
    return {&needle_of(gauge, 440), &needle_of(gauge, 430), &needle_of(gauge, 420),
            &needle_of(gauge, 410)};
}

// The direction a hand points for a value, from the declared table: the marks lie where
// the hands point by construction.
double hand_angle(const ELEMENT_NEEDLE_REC& hand, double value) {
    return needle_angle_deg(table_of(hand), hand.header.position, value);
}

void add_rounded_rectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 1.5 * std::numbers::pi);
    cairo_close_path(cr);
}

// A matte plate, lit from the top, with a dark edge.
void paint_plate(const Canvas& canvas, double x, double y, double w, double h, double corner) {
    cairo_t* cr = canvas.cr();
    add_rounded_rectangle(cr, x, y, w, h, corner);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y, 0, y + h);
    parts::add_stop(gradient, 0, case_light);
    parts::add_stop(gradient, 1, case_dark);
    cairo_set_source(cr, gradient);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gradient);
    parts::outline(canvas, 2);
}

// The small clock's hood: the top piece of its case, screwed on across the face, covers the
// dial above its centre; its lip ends this far down the bitmap.
constexpr double small_timer_hood_lip_px = 20;

// The dial: black, twelve hour numerals (the 6 left out for the sub-dial), the seconds and
// minutes track at the rim, and the 15-minute sub-dial. Numerals and legends that would reach
// above visible_top_px (under a hood) are left out.
void paint_chronograph_dial(const Canvas& canvas, const ChronographDial& dial,
                            double visible_top_px = 0) {
    cairo_t* cr = canvas.cr();
    const Point c = parts::pivot_on_gauge(*dial.minute);
    parts::paint_face_disc(canvas, c, dial_radius_px);
    for (int minute = 0; minute < 60; ++minute) {
        const double angle = hand_angle(*dial.minute, minute * 60.0);
        const bool five = minute % 5 == 0;
        parts::paint_radial_mark(canvas, c, angle, dial_radius_px - (five ? 11 : 6),
                                 dial_radius_px - 1, five ? 3.0 : 1.3, palette::marking_white);
        // Fifths of a second between the minute marks, for the centre hand.
        for (int fifth = 1; fifth < 5; ++fifth) {
            const double fine = hand_angle(*dial.seconds, minute + fifth / 5.0);
            parts::paint_radial_mark(canvas, c, fine, dial_radius_px - 3, dial_radius_px - 1, 0.8,
                                     palette::legend_grey);
        }
    }
    for (int hour = 1; hour <= 12; ++hour) {
        if (hour == 6) continue;
        const double angle = hand_angle(*dial.hour, hour * 3600.0);
        const std::string numeral = std::to_string(hour);
        const double size_px = hour % 3 == 0 ? 22 : 18;
        const TextBox ink = canvas.measure(numeral, Typeface::narrow_bold, size_px);
        const Point at = parts::inside_edge(c, parts::toward(angle), dial_radius_px - 15, ink);
        if (at.y - ink.height / 2 < visible_top_px) continue;
        parts::paint_numeral_inside(canvas, numeral, size_px, c, angle, dial_radius_px - 15,
                                    palette::marking_white);
    }
    // Luminous dots outside the numerals at the quarters.
    for (int hour = 3; hour <= 12; hour += 3) {
        const Point at = parts::along(c, parts::toward(hand_angle(*dial.hour, hour * 3600.0)),
                                      dial_radius_px - 8);
        parts::add_circle(cr, at, 2.4);
        canvas.set_colour(lume);
        cairo_fill(cr);
    }
    if (c.y - 36 >= visible_top_px) {
        canvas.text_centred("ORVEX", Typeface::sans_bold, 9, c.x, c.y - 30, palette::legend_grey,
                            2.0);
        canvas.text_centred("CHRONO", Typeface::sans_bold, 6, c.x, c.y - 20, chrono_red, 1.5);
    }

    // The sub-dial: 15 minutes of the timer, a mark a minute, numerals every five.
    const Point s = parts::pivot_on_gauge(*dial.subdial);
    parts::add_circle(cr, s, subdial_radius_px);
    canvas.set_colour(palette::face_black_edge);
    cairo_fill_preserve(cr);
    canvas.set_colour(palette::metal_dark);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    for (int minute = 0; minute < 15; ++minute) {
        const double angle = hand_angle(*dial.subdial, minute * 60.0);
        const bool five = minute % 5 == 0;
        parts::paint_radial_mark(canvas, s, angle, subdial_radius_px - (five ? 7 : 4),
                                 subdial_radius_px - 1, five ? 2.0 : 1.0, palette::marking_white);
        if (five) {
            parts::paint_numeral_inside(canvas, minute == 0 ? "15" : std::to_string(minute), 8, s,
                                        angle, subdial_radius_px - 8, palette::marking_white);
        }
    }
}

// The chronograph: a square case with its screws round the dial, and below it the pushers'
// plate with the time-setting rocker, the setting knob's seat and the timer button.
void paint_timer_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const ChronographDial dial = dial_of(Breguet_Timer);
    const Point c = parts::pivot_on_gauge(*dial.minute);
    paint_plate(canvas, 6, 258, 268, 104, 10);
    paint_plate(canvas, 1, 1, 274, 274, 18);
    for (const Point at : {Point{16, 16}, Point{260, 16}, Point{16, 260}, Point{260, 260}}) {
        parts::paint_screw(canvas, at, 7, {5, -2}, parts::ScrewHead::brushed);
    }
    // The case's round opening round the ring.
    parts::add_circle(cr, c, ring_outer_px + 4);
    canvas.set_colour(palette::outline_dark);
    cairo_fill(cr);
    paint_chronograph_dial(canvas, dial);

    // Time-setting rocker: a minus half and a plus half, as its two click boxes.
    for (const MOUSERECT* rect = Breguet_Timer.mouse_rect; rect->kind != MOUSE_RECORD_END_OF_LIST;
         ++rect) {
        if (rect->kind != MOUSE_RECORD_CHILD || rect->cursor == CURSOR_HAND) continue;
        if (rect->y < 250) continue;  // the ring's boxes
        const bool plus = rect->cursor == CURSOR_UPARROW;
        add_rounded_rectangle(cr, rect->x + 2, rect->y + 6, rect->width - 4, rect->height - 12, 5);
        parts::set_metal(cr, {0, static_cast<double>(rect->y)},
                         {0, static_cast<double>(rect->y + rect->height)}, plus);
        cairo_fill_preserve(cr);
        parts::outline(canvas, 1.2);
        canvas.text_centred(plus ? "+" : "-", Typeface::sans_bold, 18, rect->x + rect->width / 2.0,
                            rect->y + rect->height / 2.0, palette::outline_dark);
    }
    canvas.text_centred("SET", Typeface::sans_bold, 8, 84, 283, palette::legend_grey, 1);
    // The timer button: a round pusher.
    const Point pusher{133.5, 342.5};
    parts::add_circle(cr, pusher, 19);
    canvas.set_colour(palette::outline_dark);
    cairo_fill(cr);
    parts::add_circle(cr, pusher, 16);
    parts::set_dome(cr, pusher, 16, 5, 5, palette::metal_light, palette::metal_dark);
    cairo_fill(cr);
    canvas.text_centred("START", Typeface::sans_bold, 6, 80, 333, palette::legend_grey, 1);
    canvas.text_centred("STOP", Typeface::sans_bold, 6, 80, 343, palette::legend_grey, 1);
    canvas.text_centred("RESET", Typeface::sans_bold, 6, 80, 353, palette::legend_grey, 1);
    // The setting knob's seat.
    const ELEMENT_HEADER& knob = *Breguet_Timer.elements_list[0]->children[0]->children[0];
    const ListedResource& size = context.bitmap(knob.resource_id);
    parts::add_circle(cr, {knob.position.x + size.width_px / 2.0, knob.position.y + 26.0}, 21);
    canvas.set_colour(palette::outline_dark);
    cairo_fill(cr);
    canvas.text_centred("CLOCK", Typeface::sans_bold, 6, knob.position.x + size.width_px / 2.0,
                        knob.position.y + size.height_px + 8.0, palette::legend_grey, 1);
}

// The small clock: the same dial, its lower part showing below the hood of the glass.
void paint_small_timer_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const ChronographDial dial = dial_of(Breguet_Timer_Small);
    const Point c = parts::pivot_on_gauge(*dial.minute);
    paint_plate(canvas, 1, 1, canvas.width() - 2.0, canvas.height() - 2.0, 14);
    parts::add_circle(cr, c, ring_outer_px + 4);
    canvas.set_colour(palette::outline_dark);
    cairo_fill(cr);
    paint_chronograph_dial(canvas, dial, small_timer_hood_lip_px);
    for (const Point at : {Point{16, 200}, Point{264, 200}, Point{16, 241}, Point{264, 241}}) {
        parts::paint_screw(canvas, at, 6, {4, -2}, parts::ScrewHead::brushed);
    }
    canvas.text_centred("CLOCK", Typeface::sans_bold, 14, c.x, 200, palette::legend_grey, 4);
    canvas.text_centred("ORVEX INSTRUMENTS", Typeface::sans_bold, 8, c.x, 222, palette::legend_grey,
                        2);
}

// Glass over a dial round centre: the light it catches, brightest between from_deg and
// to_deg, and a fainter crescent at the lower right.
void paint_dial_glass(const Canvas& canvas, Point centre, double from_deg, double to_deg) {
    parts::paint_glint(canvas, centre, dial_radius_px - 3, from_deg, to_deg, 5,
                       palette::glass_faint, palette::glass_glint, 24);
    parts::paint_glint(canvas, centre, dial_radius_px - 3, 120, 150, 3, palette::glass_faint,
                       palette::glass_faint, 16);
}

void paint_timer_glass(const PaintContext& context) {
    paint_dial_glass(context.canvas, parts::pivot_on_gauge(needle_of(Breguet_Timer, 430)), 285,
                     340);
}

// The hood across the top of the small clock: the plate's rounded top in the case's metal,
// two screws and the maker's name on it, and a dark lip over the dial where the hands pass
// beneath it. It lies on the glass, so the hands and the ring go under it.
void paint_small_timer_hood(const Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double lip = small_timer_hood_lip_px;
    constexpr double corner = 14;
    cairo_new_path(cr);
    cairo_move_to(cr, 1, lip);
    cairo_arc(cr, 1 + corner, 1 + corner, corner, std::numbers::pi, 1.5 * std::numbers::pi);
    cairo_arc(cr, w - 1 - corner, 1 + corner, corner, -std::numbers::pi / 2, 0);
    cairo_line_to(cr, w - 1, lip);
    cairo_close_path(cr);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 1, 0, lip);
    parts::add_stop(gradient, 0, case_light);
    parts::add_stop(gradient, 1, case_dark);
    cairo_set_source(cr, gradient);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gradient);
    parts::outline(canvas, 2);
    // The lip: a bright edge, then its shaded underside over the dial.
    cairo_rectangle(cr, 2, lip - 5, w - 4, 4);
    parts::fill_linear_preserve(cr, {0, lip - 5}, {0, lip - 1}, palette::metal_mid,
                                palette::metal_dark);
    cairo_new_path(cr);
    cairo_rectangle(cr, 2, lip - 1.5, w - 4, 2.5);
    canvas.set_colour(rgb255(10, 10, 11));
    cairo_fill(cr);
    const double middle = (lip - 5) / 2 + 1;
    for (const Point at : {Point{16, middle}, Point{w - 16, middle}}) {
        parts::paint_screw(canvas, at, 5, {3.5, -1.5}, parts::ScrewHead::brushed);
    }
    canvas.text_centred("ORVEX", Typeface::sans_bold, 8, w / 2, middle, palette::legend_grey, 3);
}

void paint_small_timer_glass(const PaintContext& context) {
    // The glass shows only below the hood: its light is caught at the lower left.
    paint_dial_glass(context.canvas, parts::pivot_on_gauge(needle_of(Breguet_Timer_Small, 430)),
                     215, 250);
    paint_small_timer_hood(context.canvas);
}

// The minutes ring: black, a mark a minute, numerals every ten, a luminous triangle at 0.
void paint_minutes_ring(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const Point c{canvas.width() / 2.0, canvas.width() / 2.0};
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    parts::add_circle(cr, c, ring_outer_px);
    parts::add_circle(cr, c, dial_radius_px + 1);
    canvas.set_colour(ring_black);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    parts::add_circle(cr, c, ring_outer_px - 0.5);
    parts::set_metal(cr, c, ring_outer_px, true);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (int minute = 0; minute < 60; ++minute) {
        const double angle = 6.0 * minute;
        const bool ten = minute % 10 == 0;
        if (minute == 0) continue;
        if (ten) {
            parts::paint_numeral_inside(canvas, std::to_string(minute), 11, c, angle,
                                        ring_outer_px - 3, palette::marking_white);
        } else {
            parts::paint_radial_mark(canvas, c, angle, ring_outer_px - (minute % 5 == 0 ? 10 : 6),
                                     ring_outer_px - 2, minute % 5 == 0 ? 2.0 : 1.2,
                                     palette::marking_white);
        }
    }
    cairo_move_to(cr, c.x, c.y - dial_radius_px - 3);
    cairo_line_to(cr, c.x - 7, c.y - ring_outer_px + 3);
    cairo_line_to(cr, c.x + 7, c.y - ring_outer_px + 3);
    cairo_close_path(cr);
    canvas.set_colour(lume);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1);
}

// A mask: white on the ring's annulus round its texture centre, seen from the mask's place.
void paint_ring_mask(const Canvas& canvas, const ELEMENT_SPRITE_REC& ring) {
    cairo_t* cr = canvas.cr();
    const Point c{static_cast<double>(ring.header.second_point.x - ring.header.position.x),
                  static_cast<double>(ring.header.second_point.y - ring.header.position.y)};
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    parts::add_circle(cr, c, ring_outer_px);
    parts::add_circle(cr, c, dial_radius_px + 1);
    canvas.set_colour({1, 1, 1});
    cairo_fill(cr);
}

const ELEMENT_SPRITE_REC& ring_of(const GAUGEHDR& gauge) {
    return *reinterpret_cast<const ELEMENT_SPRITE_REC*>(gauge.elements_list[0]->children[0]);
}

void paint_timer_ring_mask(const PaintContext& context) {
    paint_ring_mask(context.canvas, ring_of(Breguet_Timer));
}
void paint_small_timer_ring_mask(const PaintContext& context) {
    paint_ring_mask(context.canvas, ring_of(Breguet_Timer_Small));
}

// A hand pointing right from its pivot: a tapered blade with a luminous inlay, a
// counterweight behind the pivot and a hub.
void paint_hand(const Canvas& canvas, Point pivot, double half_width_px, Rgb blade, Rgb inlay,
                double tail_px) {
    cairo_t* cr = canvas.cr();
    const double tip = canvas.width() - 1.0;
    cairo_new_path(cr);
    cairo_move_to(cr, pivot.x - tail_px, pivot.y - half_width_px * 0.7);
    cairo_line_to(cr, pivot.x + (tip - pivot.x) * 0.55, pivot.y - half_width_px);
    cairo_line_to(cr, tip, pivot.y);
    cairo_line_to(cr, pivot.x + (tip - pivot.x) * 0.55, pivot.y + half_width_px);
    cairo_line_to(cr, pivot.x - tail_px, pivot.y + half_width_px * 0.7);
    cairo_close_path(cr);
    parts::fill_outlined(canvas, blade, 1.0);
    if (inlay.r + inlay.g + inlay.b > 0) {
        cairo_move_to(cr, pivot.x + 10, pivot.y - half_width_px * 0.4);
        cairo_line_to(cr, pivot.x + (tip - pivot.x) * 0.55, pivot.y - half_width_px * 0.5);
        cairo_line_to(cr, tip - 8, pivot.y);
        cairo_line_to(cr, pivot.x + (tip - pivot.x) * 0.55, pivot.y + half_width_px * 0.5);
        cairo_line_to(cr, pivot.x + 10, pivot.y + half_width_px * 0.4);
        cairo_close_path(cr);
        canvas.set_colour(inlay);
        cairo_fill(cr);
    }
    parts::add_circle(cr, pivot, std::min(pivot.y - 0.5, half_width_px + 1.5));
    parts::fill_outlined(canvas, palette::metal_mid, 1.0);
}

void paint_seconds_hand(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const Point pivot = parts::pivot_in_bitmap(needle_of(Breguet_Timer, 410));
    // A thin red lance with a round counterweight.
    cairo_move_to(cr, pivot.x - 6, pivot.y);
    cairo_line_to(cr, canvas.width() - 1.0, pivot.y);
    canvas.set_colour(chrono_red);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    parts::add_circle(cr, {pivot.x, pivot.y}, 5);
    canvas.set_colour(chrono_red);
    cairo_fill(cr);
    parts::add_circle(cr, pivot, 2);
    canvas.set_colour(palette::metal_light);
    cairo_fill(cr);
}

void paint_subdial_hand(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const Point pivot = parts::pivot_in_bitmap(needle_of(Breguet_Timer, 420));
    cairo_move_to(cr, pivot.x, pivot.y);
    cairo_line_to(cr, canvas.width() - 1.0, pivot.y);
    canvas.set_colour(chrono_red);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    parts::add_circle(cr, pivot, 3.5);
    canvas.set_colour(chrono_red);
    cairo_fill(cr);
}

void paint_minute_hand(const PaintContext& context) {
    paint_hand(context.canvas, parts::pivot_in_bitmap(needle_of(Breguet_Timer, 430)), 4.5,
               palette::marking_white, lume, 5);
}

void paint_hour_hand(const PaintContext& context) {
    paint_hand(context.canvas, parts::pivot_in_bitmap(needle_of(Breguet_Timer, 440)), 5.5,
               palette::marking_white, lume, 4);
}

// The setting knob: a knurled crown on its stem, pushed in (normal) or pulled out with a
// red band showing (clock setting mode).
void paint_setting_knob(const Canvas& canvas, bool pulled) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double crown_r = w / 2.0 - 2;
    const Point crown{w / 2.0, pulled ? crown_r + 1 : canvas.height() - crown_r - 2.0};
    if (pulled) {
        cairo_rectangle(cr, w / 2 - 6, crown.y, 12, canvas.height() - crown.y - 2);
        canvas.set_colour(chrono_red);
        cairo_fill(cr);
    }
    parts::paint_knob(canvas, crown, crown_r, 0);
}

void paint_knob_in(const PaintContext& context) { paint_setting_knob(context.canvas, false); }
void paint_knob_out(const PaintContext& context) { paint_setting_knob(context.canvas, true); }

constexpr std::array<Picture, 14> pictures = {{
    {400, Role::face, paint_timer_face},
    {410, Role::needle, paint_seconds_hand},
    {420, Role::needle, paint_subdial_hand},
    {430, Role::needle, paint_minute_hand},
    {440, Role::needle, paint_hour_hand},
    {450, Role::cover, paint_timer_glass},
    {460, Role::texture, paint_minutes_ring},
    {461, Role::mask, paint_timer_ring_mask},
    {470, Role::icon, paint_knob_in},
    {471, Role::icon, paint_knob_out},
    {2300, Role::face, paint_small_timer_face},
    {2310, Role::cover, paint_small_timer_glass},
    {2320, Role::texture, paint_minutes_ring},
    {2321, Role::mask, paint_small_timer_ring_mask},
}};

}  // namespace

std::span<const Picture> clock_pictures() { return pictures; }

}  // namespace orvex::painter
