// Pictures of the NAV radios: the two panel faces, the frequency knob, the digit drums and
// their windows, the fixed "1", the main and tone switches and the power lamp.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "module/catalogue.h"
#include "resources/painter/declarations.h"
#include "resources/painter/parts.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

// Paints the radio's panel faces and the separate bitmaps for its knob, drums, switches and lamp.
// The faces take their layout from the gauge declarations: they walk a gauge's element chain,
// gather positions and bitmap sizes, and put the window frame, decimal point and legends around
// them, so moving an element in the declaration moves its surroundings too. Drum cells are sized
// from their window bitmaps. The table at the end ties each bitmap id to its role and painter, and
// nav_radio_pictures hands that table out.
constexpr int32_t units_strip = 1020;
constexpr int32_t tens_strip = 1030;
constexpr int32_t hundreds_digit = 1040;
constexpr Rgb panel_grey = rgb255(52, 54, 58);
constexpr Rgb panel_grey_edge = rgb255(36, 37, 40);
constexpr Rgb lamp_green = rgb255(110, 240, 120);
constexpr Rgb lamp_green_rim = rgb255(30, 110, 40);

// Starts inside out, so the first element merged in replaces all four sides. With nothing merged
// it stays inverted, and its width and height come out negative.
struct Box {
    double left = 1e9;
    double top = 1e9;
    double right = -1e9;
    double bottom = -1e9;
};

// The frequency window: the box round the drums and the fixed digit, as declared.
Box frequency_window(const PaintContext& context, const GAUGEHDR& gauge) {
    Box box;
    // Follows the first entry of each children list, so it sees a single chain of elements;
    // siblings after the first are not visited. The other walks here work the same way, and an
    // element placed as a second sibling would get no frame or legend.
    for (ELEMENT_HEADER** list = gauge.elements_list; list != nullptr && *list != nullptr;
         list = (*list)->children) {
        const ELEMENT_HEADER& element = **list;
        int32_t shown = 0;
        if (element.kind == ELEMENT_MOVING_IMAGE) {
            // A drum's strip is many cells tall, so its own size would stretch the box; the window
            // mask's id is the strip's id plus one, as 1021 is for 1020.
            shown = element.resource_id + 1;  // the window's size is what shows
        } else if (element.kind == ELEMENT_ICON && element.resource_id == hundreds_digit) {
            shown = hundreds_digit;
        } else {
            // Knobs, switches and the lamp must not widen the window.
            continue;
        }
        const ListedResource& size = context.bitmap(shown);
        // Positions are used as they stand, with no parent's offset added, so they must all be in
        // the face's own pixels.
        const Point at = parts::point_of(element.position);
        box.left = std::min(box.left, at.x);
        box.top = std::min(box.top, at.y);
        box.right = std::max(box.right, at.x + size.width_px);
        box.bottom = std::max(box.bottom, at.y + size.height_px);
    }
    return box;
}

// The element of gauge that draws bitmap_id (first in tree order).
const ELEMENT_HEADER* element_of(const GAUGEHDR& gauge, int32_t bitmap_id) {
    // Compares the id the element itself declares. A switch is therefore found by the id in its
    // declaration, not by that of another of its pictures. Returns null when nothing matches,
    // which callers must check.
    for (ELEMENT_HEADER** list = gauge.elements_list; list != nullptr && *list != nullptr;
         list = (*list)->children) {
        if ((*list)->resource_id == bitmap_id) return *list;
    }
    return nullptr;
}

void fill_rect(const Canvas& canvas, double x, double y, double w, double h, Rgb colour) {
    // Adds to the current path, so a path left unpainted before the call would be filled as well.
    cairo_rectangle(canvas.cr(), x, y, w, h);
    canvas.set_colour(colour);
    cairo_fill(canvas.cr());
}

// A radio panel: grey plate, screws, the frequency window with its decimal point, the
// knobs' down/up legends and the switch legends, all placed from the declaration.
void paint_nav_face(const PaintContext& context, const GAUGEHDR& gauge, std::string_view name) {
    const Canvas& canvas = context.canvas;
    const double w = canvas.width();
    const double h = canvas.height();
    fill_rect(canvas, 0, 0, w, h, panel_grey_edge);
    // Covers all but a 2 px border of the darker plate, which is why the edge colour goes down
    // first.
    fill_rect(canvas, 2, 2, w - 4, h - 4, panel_grey);
    for (const Point at : {Point{8, 8}, Point{w - 8, 8}, Point{8, h - 8}, Point{w - 8, h - 8}}) {
        parts::paint_screw(canvas, at, 4.0, {2.6, 1.2}, parts::ScrewHead::plain);
    }

    const Box window = frequency_window(context, gauge);
    // Two nested plates make the frame: metal reaching 4 px beyond the window, then a dark one
    // reaching 1.5 px, leaving 2.5 px of metal visible on each side. The order cannot be swapped.
    fill_rect(canvas, window.left - 4, window.top - 4, window.right - window.left + 8,
              window.bottom - window.top + 8, palette::metal_dark);
    fill_rect(canvas, window.left - 1.5, window.top - 1.5, window.right - window.left + 3,
              window.bottom - window.top + 3, palette::outline_dark);
    // The decimal point: in the widest gap between neighbouring digits, left to right.
    double gap_x = (window.left + window.right) / 2;
    // Left edges of the digits, picked by the same test as in frequency_window; the two must agree
    // or the point could land outside the framed digits.
    std::vector<double> lefts;
    for (ELEMENT_HEADER** list = gauge.elements_list; list != nullptr && *list != nullptr;
         list = (*list)->children) {
        const ELEMENT_HEADER& e = **list;
        const bool digit = e.kind == ELEMENT_MOVING_IMAGE ||
                           (e.kind == ELEMENT_ICON && e.resource_id == hundreds_digit);
        if (digit) lefts.push_back(e.position.x);
    }
    // The chain's order need not be left to right, and the gap search compares neighbours.
    std::sort(lefts.begin(), lefts.end());
    const size_t count = lefts.size();
    double widest = 0;
    // The fixed digit's width stands for every cell, so gaps are right only while the drum windows
    // are equally wide.
    const double cell = context.bitmap(hundreds_digit).width_px;
    for (size_t i = 1; i < count; ++i) {
        const double gap = lefts[i] - (lefts[i - 1] + cell);
        // Strictly wider, so the leftmost of equal gaps wins, and touching digits leave the point
        // at the window's middle. With cells 12 px wide at 100, 112, 124, 142 and 154, the one gap
        // is 6 px and the point lands at 139.
        if (gap > widest) {
            widest = gap;
            gap_x = lefts[i] - gap / 2;
        }
    }
    cairo_t* cr = canvas.cr();
    // Sits just above the window's lower edge, where a decimal point belongs beside the digits.
    parts::add_circle(cr, {gap_x, window.bottom - 3}, 1.6);
    canvas.set_colour(palette::marking_white);
    cairo_fill(cr);

    const double mid_x = (window.left + window.right) / 2;
    canvas.text_centred(name, Typeface::sans_bold, 11, mid_x, 14, palette::marking_white, 1.5);
    canvas.text_centred("MHz", Typeface::sans_bold, 8, mid_x, window.bottom + 12,
                        palette::legend_grey, 1.0);

    // Legends round the knobs (whole megahertz left, fraction right of the window).
    for (ELEMENT_HEADER** list = gauge.elements_list; list != nullptr && *list != nullptr;
         list = (*list)->children) {
        const ELEMENT_HEADER& e = **list;
        if (e.kind != ELEMENT_NEEDLE) continue;
        const Point pivot = parts::point_of(e.position);
        // Half the knob's bitmap width, since the needle's position is taken as the knob's centre.
        // With the pivot at (60, 50) and a radius of 20, the minus goes to (42, 79) and the plus
        // to (78, 79).
        const double radius = context.bitmap(e.resource_id).width_px / 2.0;
        canvas.text_centred("-", Typeface::sans_bold, 12, pivot.x - radius + 2,
                            pivot.y + radius + 9, palette::marking_white);
        canvas.text_centred("+", Typeface::sans_bold, 10, pivot.x + radius - 2,
                            pivot.y + radius + 9, palette::marking_white);
    }

    // Switch legends, from the icons' positions.
    if (const ELEMENT_HEADER* main = element_of(gauge, 1050); main != nullptr) {
        const ListedResource& size = context.bitmap(1050);
        const Point at = parts::point_of(main->position);
        canvas.text_centred("ON", Typeface::sans_bold, 7, at.x + size.width_px / 2.0, at.y - 5,
                            palette::legend_grey, 0.5);
        canvas.text_centred("OFF", Typeface::sans_bold, 7, at.x + size.width_px / 2.0,
                            at.y + size.height_px + 5, palette::legend_grey, 0.5);
    }
    if (const ELEMENT_HEADER* tone = element_of(gauge, 1060); tone != nullptr) {
        const ListedResource& size = context.bitmap(1060);
        const Point at = parts::point_of(tone->position);
        canvas.text_centred("IDENT", Typeface::sans_bold, 7, at.x + size.width_px / 2.0,
                            at.y - 6, palette::legend_grey, 0.5);
    }
    if (const ELEMENT_HEADER* lamp = element_of(gauge, 1070); lamp != nullptr) {
        const ListedResource& size = context.bitmap(1070);
        const Point centre{lamp->position.x + size.width_px / 2.0,
                           lamp->position.y + size.height_px / 2.0};
        // The unlit lamp's glass; the lit icon covers it.
        parts::add_circle(cr, centre, size.width_px / 2.0 + 1);
        canvas.set_colour(palette::metal_dark);
        cairo_fill(cr);
        parts::add_circle(cr, centre, size.width_px / 2.0 - 1);
        canvas.set_colour(rgb255(28, 44, 30));
        cairo_fill(cr);
    }
}

void paint_nav1_face(const PaintContext& context) { paint_nav_face(context, Radio_NAV1, "NAV 1"); }
void paint_nav2_face(const PaintContext& context) { paint_nav_face(context, Radio_NAV2, "NAV 2"); }

void paint_frequency_knob(const PaintContext& context) {
    // The pivot inside the bitmap comes from the declaration of Radio_NAV1 alone. The knob is
    // drawn round that point rather than the bitmap's centre, so it stays in place when turned.
    const ELEMENT_NEEDLE_REC& knob = needle_of(Radio_NAV1, 1010);
    parts::paint_setting_knob(context.canvas, {static_cast<double>(knob.header.second_point.x),
                                               static_cast<double>(knob.header.second_point.y)});
}

// Strip 1020 reads 0..9 then 0 from the top, strip 1030 0 then 1; the window shows the
// top cell at a drum value of 0.
int digit_in_order(int cell) { return cell % 10; }
int always_one(int) { return 1; }

void paint_units_strip(const PaintContext& context) {
    // The cell pitch is the window's height, so exactly one digit fills the window at rest. A 24
    // px window and a 264 px strip give 11 cells.
    parts::paint_digit_strip(context.canvas, context.bitmap(units_strip + 1).height_px,
                             digit_in_order);
}
void paint_tens_strip(const PaintContext& context) {
    parts::paint_digit_strip(context.canvas, context.bitmap(tens_strip + 1).height_px,
                             digit_in_order);
}
void paint_hundreds_digit(const PaintContext& context) {
    // With the pitch equal to the bitmap's height there is a single cell, and the fixed digit
    // shares the drums' typeface, colours and sizing rule.
    parts::paint_digit_strip(context.canvas, context.canvas.height(), always_one);
}
void paint_window(const PaintContext& context) { parts::paint_window(context.canvas); }

// The main switch: a toggle lever on a hex nut, up for on, down for off.
void paint_toggle(const PaintContext& context, bool on) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    const Point nut{w / 2, h / 2};
    const double nut_r = w * 0.36;
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
        // Corners at 30, 90 and so on to 330 degrees give the nut flat sides at top and bottom.
        const Point p = parts::along(nut, parts::toward(30 + 60.0 * i), nut_r);
        i == 0 ? cairo_move_to(cr, p.x, p.y) : cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
    parts::fill_outlined(canvas, palette::metal_mid, 1.0);
    parts::add_circle(cr, nut, nut_r * 0.55);
    canvas.set_colour(palette::metal_dark);
    cairo_fill(cr);

    // Bitmap y grows downwards, so the small value is the raised lever. The 4 px margin leaves
    // room for the ball of radius 3.5.
    const double tip_y = on ? 4.0 : h - 4.0;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, nut.x, nut.y);
    cairo_line_to(cr, nut.x, tip_y);
    parts::outline(canvas, 6.5);
    // The same line is laid again for a second, narrower stroke: 4.5 px over 6.5 px leaves a 1 px
    // edge on each side.
    cairo_move_to(cr, nut.x, nut.y);
    cairo_line_to(cr, nut.x, tip_y);
    canvas.set_colour(palette::metal_light);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    parts::add_circle(cr, {nut.x, tip_y}, 3.5);
    canvas.set_colour(palette::metal_light);
    cairo_fill(cr);
}

void paint_main_switch_off(const PaintContext& context) { paint_toggle(context, false); }
void paint_main_switch_on(const PaintContext& context) { paint_toggle(context, true); }

// The tone switch: a rotary knob, its index at ten o'clock for off, two o'clock for on.
void paint_tone_switch(const PaintContext& context, bool on) {
    const Canvas& canvas = context.canvas;
    const Point centre{canvas.width() / 2.0, canvas.height() / 2.0};
    // Clockwise from straight up, 315 degrees points to the upper left and 45 to the upper right.
    // The radius follows the shorter side, less 1 px for the rim.
    parts::paint_knob(canvas, centre, std::min(centre.x, centre.y) - 1.0, on ? 45.0 : 315.0);
}

void paint_tone_switch_off(const PaintContext& context) { paint_tone_switch(context, false); }
void paint_tone_switch_on(const PaintContext& context) { paint_tone_switch(context, true); }

// The power lamp, lit green.
void paint_lamp(const PaintContext& context) {
    parts::paint_lit_lamp(context.canvas, lamp_green, lamp_green_rim);
}

// The array size must follow the rows: an extra row does not compile, while a missing one silently
// leaves a default entry at the end. Both window masks share one painter, as they differ only in
// bitmap size.
constexpr std::array<Picture, 13> pictures = {{
    {1000, Role::face, paint_nav1_face},
    {1100, Role::face, paint_nav2_face},
    {1010, Role::needle, paint_frequency_knob},
    {1020, Role::strip, paint_units_strip},
    {1021, Role::window, paint_window},
    {1030, Role::strip, paint_tens_strip},
    {1031, Role::window, paint_window},
    {1040, Role::icon, paint_hundreds_digit},
    {1050, Role::icon, paint_main_switch_off},
    {1051, Role::icon, paint_main_switch_on},
    {1060, Role::icon, paint_tone_switch_off},
    {1061, Role::icon, paint_tone_switch_on},
    {1070, Role::icon, paint_lamp},
}};

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run and
// callers own nothing.
std::span<const Picture> nav_radio_pictures() { return pictures; }

}  // namespace orvex::painter
