// Pictures of the compasses: the gyromagnetic compass with its card, heading marker,
// knob and function selector, its cut-down repeater, and the standby compass strip.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>

#include "module/catalogue.h"
#include "resources/painter/declarations.h"
#include "resources/painter/dial.h"
#include "resources/painter/painter_error.h"
#include "resources/painter/parts.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

constexpr Rgb case_grey = rgb255(44, 46, 50);
constexpr Rgb marker_amber = rgb255(250, 164, 24);

constexpr double card_margin_px = 1.0;  // between the card's edge and its bitmap's
// Width of the small compass's bezel ring, measured outward from the edge of the card's recess.
constexpr double bezel_width_px = 11.0;

// One label for every 30 degrees, indexed by heading / 30, so 270 gives entry 9, "W". The round
// card and the standby strip both read it, so its order and its twelve entries must stay as they
// are.
const char* const heading_labels[] = {"N", "3",  "6",  "E", "12", "15",
                                      "S", "21", "24", "W", "30", "33"};

// The card sprite of a compass and the gauge point its texture turns about.
const ELEMENT_SPRITE_REC& card_of(const GAUGEHDR& gauge) {
    // Goes down one level per turn and looks only at the first element of each list, so a card
    // sprite that stands second among its siblings is not found. A null list or an empty one ends
    // the search.
    for (ELEMENT_HEADER** list = gauge.elements_list; list != nullptr && *list != nullptr;
         list = (*list)->children) {
        // The kind must be tested before the cast, since only a sprite element has the larger
        // record behind its header.
        if ((*list)->kind == ELEMENT_SPRITE)
            return reinterpret_cast<const ELEMENT_SPRITE_REC&>(**list);
    }
    throw PainterError(std::string("gauge ") + gauge.gauge_name + " declares no card sprite");
}

// In gauge pixels, so the case, the fixed marks and the bezel can all be centred on the point the
// card turns about.
Point card_centre(const GAUGEHDR& gauge) {
    return parts::point_of(card_of(gauge).header.second_point);
}

// Both compasses take their radius from the large compass's card texture, so a change to that
// bitmap's size moves the recess, ticks, masks and bezel of the small one too.
double card_radius(const PaintContext& context) {
    const ListedResource& texture =
        context.bitmap(card_of(Gyromagnetic_Compass).header.resource_id);
    // The smaller side counts, so the disc fits a bitmap that is not square: 300 by 310 pixels
    // give 150 - 1 = 149.
    return std::min(texture.width_px, texture.height_px) / 2.0 - card_margin_px;
}

// The card's centre in its mask's pixels: the mask lies at the sprite's position.
Point mask_centre(const GAUGEHDR& gauge) {
    // Both points are in gauge pixels, and their difference is the centre as seen from the mask's
    // own corner. A sprite at (20, 30) turning about (170, 180) has its mask centre at (150, 150).
    const ELEMENT_SPRITE_REC& card = card_of(gauge);
    return {static_cast<double>(card.header.second_point.x - card.header.position.x),
            static_cast<double>(card.header.second_point.y - card.header.position.y)};
}

// ---- the gyromagnetic cards ----------------------------------------------------------

// North up, headings clockwise: the host turns the card counter-clockwise by the heading,
// so the heading flown stands under the lubber line at the top.
void paint_card(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    // The centre is the middle of the bitmap being painted, not a gauge point, because the card is
    // drawn here as a texture of its own.
    const Point c{canvas.width() / 2.0, canvas.height() / 2.0};
    const double r = card_radius(context);
    parts::paint_face_disc(canvas, c, r);
    for (int deg = 0; deg < 360; deg += 5) {
        const bool ten = deg % 10 == 0;
        // Marks share their outer end 2 px inside the rim and differ in how far they reach inward:
        // 15 px from the rim at the tens, 8 px at the fives between.
        parts::paint_radial_mark(canvas, c, deg, r - (ten ? 15 : 8), r - 2, ten ? 2.2 : 1.3,
                                 palette::marking_white);
    }
    for (int i = 0; i < 12; ++i) {
        const double deg = i * 30.0;
        const bool cardinal = i % 3 == 0;
        const Point at = parts::along(c, parts::toward(deg), r - (cardinal ? 33 : 31));
        // Each label is moved to its place and turned about its own middle, so it reads upright
        // when its heading comes to the top. At i = 3 the "E" lies on the right, turned a quarter
        // clockwise. Without the save and restore the turns would add up from label to label.
        cairo_save(cr);
        cairo_translate(cr, at.x, at.y);
        cairo_rotate(cr, deg * std::numbers::pi / 180.0);
        canvas.text_centred(heading_labels[i], Typeface::sans_bold, cardinal ? 22 : 17, 0, 0,
                            palette::marking_white);
        cairo_restore(cr);
    }
}

// Uses the same radius as paint_card, so the white disc ends where the card does. The centre comes
// from the gauge, and whatever part of the circle falls outside the bitmap is simply cut off.
void paint_card_mask(const PaintContext& context, const GAUGEHDR& gauge) {
    const Canvas& canvas = context.canvas;
    parts::add_circle(canvas.cr(), mask_centre(gauge), card_radius(context));
    canvas.set_colour({1, 1, 1});
    cairo_fill(canvas.cr());
}

void paint_big_card_mask(const PaintContext& context) {
    paint_card_mask(context, Gyromagnetic_Compass);
}
void paint_small_card_mask(const PaintContext& context) {
    paint_card_mask(context, Gyromagnetic_Compass_Small);
}

// The instrument case: a dark plate with the card's recess.
void paint_case(const PaintContext& context, const GAUGEHDR& gauge) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    canvas.set_colour(case_grey);
    cairo_paint(cr);
    // The recess is 14 px wider than the card all round, which leaves room for the ticks that
    // paint_lubber_and_ticks draws from 2 to 11 px outside the card. paint_small_cover uses the
    // same 14 for its bezel's inner edge, so the two must change together.
    parts::paint_face_disc(canvas, card_centre(gauge), card_radius(context) + 14);
}

// Fixed marks round the card: the lubber line on top, ticks every 45 degrees.
void paint_lubber_and_ticks(const PaintContext& context, const GAUGEHDR& gauge) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const Point c = card_centre(gauge);
    const double r = card_radius(context);
    // Starts at 45 because the top is taken by the lubber triangle; the ticks at 90, 180 and 270
    // are the thicker ones.
    for (int deg = 45; deg < 360; deg += 45) {
        parts::paint_radial_mark(canvas, c, deg, r + 2, r + 11, deg % 90 == 0 ? 3.0 : 2.0,
                                 palette::marking_white);
    }
    // The triangle points down: its tip reaches 10 px inside the card's edge and its base stands 6
    // px outside it, so it overlaps the turning card.
    cairo_move_to(cr, c.x, c.y - r + 10);
    cairo_line_to(cr, c.x - 7, c.y - r - 6);
    cairo_line_to(cr, c.x + 7, c.y - r - 6);
    cairo_close_path(cr);
    parts::fill_outlined(canvas, marker_amber, 1.0);
}

// A small aircraft seen from above, nose up, over the marker's pivot.
void paint_aircraft_symbol(const Canvas& canvas, Point c) {
    cairo_t* cr = canvas.cr();
    // Drops any path left over from earlier drawing, which the two strokes below would otherwise
    // draw as well.
    cairo_new_path(cr);
    cairo_move_to(cr, c.x, c.y - 22);
    cairo_line_to(cr, c.x, c.y + 18);
    cairo_move_to(cr, c.x - 20, c.y - 2);
    cairo_line_to(cr, c.x + 20, c.y - 2);
    cairo_move_to(cr, c.x - 8, c.y + 16);
    cairo_line_to(cr, c.x + 8, c.y + 16);
    // The round cap stays set on the context afterwards. Both callers draw the aircraft last, so
    // no later line of theirs is affected.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    canvas.set_colour(palette::outline_dark);
    cairo_set_line_width(cr, 6);
    // The same path is stroked twice, wide and dark first, then narrower in white, which leaves a
    // dark edge of (6 - 3.5) / 2 = 1.25 px on each side. The preserving call keeps the path for
    // the second stroke.
    cairo_stroke_preserve(cr);
    canvas.set_colour(palette::marking_white);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
}

// ---- Gyromagnetic_Compass ----------------------------------------------------------

const ELEMENT_NEEDLE_REC& marker() { return needle_of(Gyromagnetic_Compass, 3040); }

void paint_gyro_face(const PaintContext& context) {
    paint_case(context, Gyromagnetic_Compass);
    // The legend is placed from the knob's declared position, up and to the left of it, so it
    // follows if the knob is moved.
    const ELEMENT_NEEDLE_REC& knob = needle_of(Gyromagnetic_Compass, 3000);
    context.canvas.text_centred("HDG", Typeface::sans_bold, 9, knob.header.position.x - 35,
                                knob.header.position.y - 36, palette::legend_grey, 1.0);
}

void paint_gyro_lit_overlay(const PaintContext& context) {
    paint_lubber_and_ticks(context, Gyromagnetic_Compass);
    paint_aircraft_symbol(context.canvas, card_centre(Gyromagnetic_Compass));
}

// The selector's window shows its function: "GM", "D" or "R" (icons 0, 1, 2).
void paint_selector(const Canvas& canvas, std::string_view label) {
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 1, 1, canvas.width() - 2, canvas.height() - 2);
    canvas.set_colour(palette::metal_mid);
    cairo_set_line_width(cr, 2);
    // The stroke covers 1 px on either side of the rectangle's edge, and the black fill that
    // follows hides its inner half. A metal frame 1 px wide remains; filling first would leave it
    // 2 px wide.
    cairo_stroke_preserve(cr);
    canvas.set_colour(palette::face_black);
    cairo_fill(cr);
    canvas.text_centred(label, Typeface::sans_bold, canvas.height() * 0.6, canvas.width() / 2.0,
                        canvas.height() / 2.0, palette::marking_white, 1.0);
}
void paint_selector_gm(const PaintContext& context) { paint_selector(context.canvas, "GM"); }
void paint_selector_d(const PaintContext& context) { paint_selector(context.canvas, "D"); }
void paint_selector_r(const PaintContext& context) { paint_selector(context.canvas, "R"); }

// The desired-heading marker: a slim amber line with a notched bug at the card's rim.
void paint_marker(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const Point pivot = parts::pivot_in_bitmap(marker());
    const double tip = canvas.width() - 1.0;
    // Half the bug's height, limited so that its top edge stays at least 2 px below the bitmap's
    // top and leaves room for the outline. A pivot at y = 7 gives 5 instead of 6.
    const double half = std::min(6.0, pivot.y - 2);
    // The line starts 24 px behind the pivot and ends 18 px short of the tip, 2 px inside the bug,
    // so no gap shows between them. Both shapes run the same way round, so their overlap stays
    // filled under cairo's default winding rule.
    cairo_rectangle(cr, pivot.x - 24, pivot.y - 1.5, tip - 18 - (pivot.x - 24), 3);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, tip - 20, pivot.y - half);
    cairo_line_to(cr, tip, pivot.y - half);
    cairo_line_to(cr, tip, pivot.y - half / 2);
    // The notch: the outer edge cuts in 8 px to a point on the marker's axis, which marks the
    // exact heading.
    cairo_line_to(cr, tip - 8, pivot.y);
    cairo_line_to(cr, tip, pivot.y + half / 2);
    cairo_line_to(cr, tip, pivot.y + half);
    cairo_line_to(cr, tip - 20, pivot.y + half);
    cairo_close_path(cr);
    parts::fill_outlined(canvas, marker_amber, 1.0);
}

void paint_marker_knob(const PaintContext& context) {
    parts::paint_setting_knob(context.canvas,
                              parts::pivot_in_bitmap(needle_of(Gyromagnetic_Compass, 3000)));
}

// Bezel and glass, and the selector's knob under the arrows that turn it.
void paint_gyro_cover(const PaintContext& context) {
    // The cover goes first so that the selector's knob is painted on top of it.
    paint_dial_cover(context, marker());
    const MOUSERECT* next = nullptr;
    const MOUSERECT* prev = nullptr;
    // Finds the two click boxes by their cursor and a plain left click. The list has no count and
    // must end with its end record; if several boxes match, the last one wins.
    for (const MOUSERECT* m = Gyromagnetic_Compass.mouse_rect; m->kind != MOUSE_RECORD_END_OF_LIST;
         ++m) {
        if (m->kind != MOUSE_RECORD_CHILD || m->cursor == CURSOR_NONE) continue;
        if (m->mouse_flags == MOUSE_LEFT_SINGLE && m->cursor == CURSOR_DOWNARROW) next = m;
        if (m->mouse_flags == MOUSE_LEFT_SINGLE && m->cursor == CURSOR_UPARROW) prev = m;
    }
    if (next == nullptr || prev == nullptr) {
        throw PainterError("Gyromagnetic_Compass declares no selector arrows");
    }
    // The knob is centred in the smallest box that holds both arrows, 4 px clear of its nearer
    // sides. Two boxes 30 wide and 40 high, at x = 100 and 130 and y = 200, give the centre (130,
    // 220) and a radius of 40 / 2 - 4 = 16.
    const double left = std::min(next->x, prev->x);
    const double right = std::max(next->x + next->width, prev->x + prev->width);
    const double top = std::min(next->y, prev->y);
    const double bottom = std::max(next->y + next->height, prev->y + prev->height);
    const Point centre{(left + right) / 2, (top + bottom) / 2};
    parts::paint_knob(context.canvas, centre, std::min(right - left, bottom - top) / 2 - 4, 0);
}

// ---- Gyromagnetic_Compass_Small ----------------------------------------------------

void paint_small_face(const PaintContext& context) {
    paint_case(context, Gyromagnetic_Compass_Small);
}

void paint_small_lit_overlay(const PaintContext& context) {
    paint_lubber_and_ticks(context, Gyromagnetic_Compass_Small);
    paint_aircraft_symbol(context.canvas, card_centre(Gyromagnetic_Compass_Small));
}

// The bezel as far as the cut-down case shows it, closed by a bar along the bottom edge.
void paint_small_cover(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    const Point c = card_centre(Gyromagnetic_Compass_Small);
    // Equal to the recess radius in paint_case, so the bezel begins exactly where the dark disc
    // ends.
    const double inner = card_radius(context) + 14;
    parts::paint_round_bezel(canvas, c, inner + bezel_width_px, inner);
    cairo_t* cr = canvas.cr();
    // Painted after the bezel, so the bar closes off the ring where the two cross.
    cairo_rectangle(cr, 0, canvas.height() - 7, canvas.width(), 7);
    canvas.set_colour(palette::metal_mid);
    cairo_fill(cr);
    canvas.set_colour(palette::outline_dark);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, 0, canvas.height() - 7.5);
    cairo_line_to(cr, canvas.width(), canvas.height() - 7.5);
    cairo_stroke(cr);
}

// ---- Whiskey_Compass ---------------------------------------------------------------

const ELEMENT_MOVING_IMAGE_REC& whiskey_strip() {
    // Expects the strip as the first child of the gauge's first element, which must itself exist.
    // The child and its kind are checked before the cast below.
    const ELEMENT_HEADER* strip = Whiskey_Compass.elements_list[0]->children[0];
    if (strip == nullptr || strip->kind != ELEMENT_MOVING_IMAGE) {
        throw PainterError("Whiskey_Compass declares no card strip");
    }
    return reinterpret_cast<const ELEMENT_MOVING_IMAGE_REC&>(*strip);
}

// The heading under the window's middle (the lubber line) when the strip's pixel x is
// there: the host shows the strip's left end at the x minimum, its right end at the maximum.
double heading_at(const PaintContext& context, double x) {
    const ELEMENT_MOVING_IMAGE_REC& strip = whiskey_strip();
    const ListedResource& card = context.bitmap(strip.header.resource_id);
    // The window's bitmap is found by number, one above the strip's (490 and 491), so the two ids
    // must stay neighbours.
    const ListedResource& window = context.bitmap(strip.header.resource_id + 1);
    const double travel = card.width_px - window.width_px;
    // The strip travels by its width less the window's, so the window must be the narrower. With a
    // card of 800 px, a window of 200 and a range of 0 to 360, x = 100 gives 0, x = 700 gives 360,
    // and the ends at 0 and 800 give -60 and 420.
    return strip.min_x + (x - window.width_px / 2.0) / travel * (strip.max_x - strip.min_x);
}

void paint_whiskey_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    canvas.set_colour(case_grey);
    cairo_paint(cr);
    const ELEMENT_MOVING_IMAGE_REC& strip = whiskey_strip();
    const ListedResource& window = context.bitmap(strip.header.resource_id + 1);
    const double top = strip.header.position.y;
    cairo_rectangle(cr, 0, top - 2, canvas.width(), window.height_px + 4);
    canvas.set_colour(palette::face_black_edge);
    cairo_fill(cr);
    // The lubber line shows through the gap the window leaves in the middle.
    cairo_rectangle(cr, window.width_px / 2.0 - 1, top - 6, 2, window.height_px + 12);
    canvas.set_colour(marker_amber);
    cairo_fill(cr);
}

void paint_whiskey_strip(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    canvas.set_colour(palette::face_black);
    cairo_paint(cr);
    const double at_left = heading_at(context, 0);
    // The scale is negative when the strip's minimum is greater than its maximum, as headings then
    // fall from left to right. The x computed in the loop still comes out right, and lowest and
    // highest are sorted so the loop can count upward either way.
    const double px_per_deg = canvas.width() / (heading_at(context, canvas.width()) - at_left);
    const double lowest = std::min(at_left, heading_at(context, canvas.width()));
    const double highest = std::max(at_left, heading_at(context, canvas.width()));
    // Every 5 degrees under the strip, beyond 0 and 360 on either side.
    for (double deg = std::floor(lowest / 5) * 5; deg <= highest + 5; deg += 5) {
        const double x = (deg - at_left) * px_per_deg;
        // The remainder of a negative number is negative in C++, hence the added 360: -60 becomes
        // 300, labelled "30", and 420 becomes 60, labelled "6".
        const int heading = ((static_cast<int>(deg) % 360) + 360) % 360;
        const bool ten = heading % 10 == 0;
        canvas.set_colour(palette::marking_white);
        cairo_set_line_width(cr, ten ? 1.4 : 1.0);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, ten ? 7 : 4);
        cairo_stroke(cr);
        if (heading % 30 == 0) {
            canvas.text_centred(heading_labels[heading / 30], Typeface::sans_bold, 10, x,
                                canvas.height() - 7.5, palette::marking_white);
        }
    }
}

void paint_whiskey_window(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    // White everywhere but a gap 2 px wide in the middle: a window of 200 px is painted from 0 to
    // 99 and from 101 to 200. The gap keeps the strip from covering the amber line of
    // paint_whiskey_face, which is placed by the same formula.
    const double gap_left = canvas.width() / 2.0 - 1;
    canvas.set_colour({1, 1, 1});
    cairo_rectangle(cr, 0, 0, gap_left, canvas.height());
    cairo_rectangle(cr, gap_left + 2, 0, canvas.width() - gap_left - 2, canvas.height());
    cairo_fill(cr);
}

// Ties each bitmap's resource id to its role and painter. Both compasses share paint_card, while
// their masks differ because each card has its own place in its gauge. The array's size must
// follow the number of rows, as a size too large would add empty entries.
constexpr std::array<Picture, 18> pictures = {{
    {3000, Role::needle, paint_marker_knob},
    {3020, Role::face, paint_gyro_face},
    {3030, Role::icon, paint_selector_gm},
    {3031, Role::icon, paint_selector_d},
    {3032, Role::icon, paint_selector_r},
    {3040, Role::needle, paint_marker},
    {3050, Role::texture, paint_card},
    {3051, Role::mask, paint_big_card_mask},
    {3060, Role::icon, paint_gyro_lit_overlay},
    {3070, Role::cover, paint_gyro_cover},
    {3100, Role::face, paint_small_face},
    {3110, Role::texture, paint_card},
    {3111, Role::mask, paint_small_card_mask},
    {3120, Role::icon, paint_small_lit_overlay},
    {3130, Role::cover, paint_small_cover},
    {480, Role::face, paint_whiskey_face},
    {490, Role::strip, paint_whiskey_strip},
    {491, Role::window, paint_whiskey_window},
}};

}  // namespace

// The span only refers to the table, which lives as long as the program, so callers may keep it.
std::span<const Picture> compass_pictures() { return pictures; }

}  // namespace orvex::painter
