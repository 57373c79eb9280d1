// Pictures of the autopilot: the control box, its mode switches, selector knobs, digit drums
// and their window, and the engaged light.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string_view>

#include "module/catalogue.h"
#include "resources/painter/declarations.h"
#include "resources/painter/parts.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

// Paints the autopilot's control box and the pieces that move or light up on it. The box is the
// fixed background: paint_box walks the gauge's element tree and, by each element's kind, paints
// the recess, seat or legend that belongs under it. The levers, knob, digit strip, window and lamp
// are bitmaps of their own, with painters that know nothing of the box. What keeps the two sides
// aligned is the declaration and the sizes of the listed bitmaps, so moving an element there moves
// its surroundings too. The table at the end links resource ids to painters.
constexpr int32_t switch_off_bitmap = 4160;
constexpr int32_t knob_bitmap = 4170;
constexpr int32_t drum_strip = 4180;
constexpr int32_t light_bitmap = 4190;

constexpr Rgb box_grey = rgb255(50, 52, 56);
constexpr Rgb box_edge = rgb255(30, 31, 34);
constexpr Rgb recess = rgb255(16, 16, 18);
constexpr Rgb light_green = rgb255(120, 246, 110);
constexpr Rgb light_green_rim = rgb255(34, 120, 36);
constexpr Rgb lens_unlit = rgb255(30, 46, 30);

// Every element of the box, in tree order.
template <typename Visit>
void for_each_element(Visit visit) {
    // Goes from each element to the first entry of its children list, and ends at a null list or a
    // null entry. An empty tree therefore calls the visitor not at all.
    for (ELEMENT_HEADER** list = Autopilot.elements_list; list != nullptr && *list != nullptr;
         list = (*list)->children) {
        visit(**list);
    }
}

// Leaves the given colour set as the source; the fill itself clears the path.
void fill_rect(const Canvas& canvas, double x, double y, double w, double h, Rgb colour) {
    cairo_rectangle(canvas.cr(), x, y, w, h);
    canvas.set_colour(colour);
    cairo_fill(canvas.cr());
}

// The legend over each mode switch, by the variable it shows.
std::string_view switch_legend(int32_t variable) {
    // A variable not listed here gives an empty legend, so a new mode switch needs its own case.
    // The views refer to string literals and stay valid for good.
    switch (variable) {
        case 103: return "AP";
        case 105: return "NAV";
        case 106: return "HDG";
        case 108: return "ALT";
        case 114: return "YAW";
        default: return "";
    }
}

// A drum's window, recessed in the plate.
void paint_drum_window(const PaintContext& context, Point at) {
    // The size comes from the window bitmap, whose id follows the strip's, because the strip
    // itself holds all the digits and is far taller than what shows.
    const ListedResource& window = context.bitmap(drum_strip + 1);
    // Metal first, then the dark recess over it. The margins of 2 and 0.5 px at the sides and 3
    // and 1 px above and below leave a rim of 1.5 px and 2 px.
    fill_rect(context.canvas, at.x - 2, at.y - 3, window.width_px + 4, window.height_px + 6,
              palette::metal_dark);
    fill_rect(context.canvas, at.x - 0.5, at.y - 1, window.width_px + 1, window.height_px + 2,
              recess);
}

// A knob's seat, its turning marks and its legend (HDG for the heading marker's).
void paint_knob_seat(const PaintContext& context, const ELEMENT_HEADER& e, Point at) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const ListedResource& knob = context.bitmap(knob_bitmap);
    // For a needle element the position is where its pivot lies, so it serves directly as the
    // knob's centre, unlike the images and icons, whose position is a corner. The seat shows as a
    // ring 2 px wide round the knob.
    parts::add_circle(cr, at, knob.width_px / 2.0 + 2);
    canvas.set_colour(box_edge);
    cairo_fill(cr);
    canvas.text_centred("-", Typeface::sans_bold, 10, at.x - knob.width_px / 2.0 - 5, at.y + 6,
                        palette::marking_white);
    canvas.text_centred("+", Typeface::sans_bold, 9, at.x + knob.width_px / 2.0 + 5, at.y + 6,
                        palette::marking_white);
    // The cast is valid only for a needle record, which paint_box ensures by calling this for
    // ELEMENT_NEEDLE alone. A knob bound to a variable other than 855 is labelled CRS.
    const bool heading = reinterpret_cast<const ELEMENT_NEEDLE_REC&>(e).source_var.id == 855;
    canvas.text_centred(heading ? "HDG" : "CRS", Typeface::sans_bold, 9, at.x + 2, at.y - 49,
                        palette::marking_white, 1);
}

// The push-button round the engaged light, and its ENG legend.
void paint_light_button(const PaintContext& context, Point at) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const ListedResource& lamp = context.bitmap(light_bitmap);
    // The icon's position is its top left corner, so half the lamp's size is added to find the
    // centre of the button.
    const Point c{at.x + lamp.width_px / 2.0, at.y + lamp.height_px / 2.0};
    parts::add_circle(cr, c, 14);
    canvas.set_colour(box_edge);
    cairo_fill(cr);
    parts::add_circle(cr, c, 12);
    parts::set_metal(cr, c, 12, true);
    cairo_fill(cr);
    // The unlit lens belongs to the background and is half a pixel larger in radius than half the
    // lamp's width. The lit lamp is a separate bitmap that goes on top of it.
    parts::add_circle(cr, c, lamp.width_px / 2.0 + 0.5);
    canvas.set_colour(lens_unlit);
    cairo_fill(cr);
    canvas.text_centred("ENG", Typeface::sans_bold, 7, c.x, c.y + 21, palette::legend_grey, 1);
}

// The held-altitude display's recess and its ALT HOLD and FT legends.
void paint_altitude_recess(const PaintContext& context, const ELEMENT_HEADER& e, Point at) {
    const Canvas& canvas = context.canvas;
    // Valid only for a string element, which the caller has already checked by kind. The recess
    // and both legends follow the declared text box, so a wider box pushes FT to the right.
    const auto& display = reinterpret_cast<const ELEMENT_STRING_REC&>(e);
    fill_rect(canvas, at.x - 3, at.y - 3, display.box_width + 6, display.box_height + 6,
              palette::metal_dark);
    fill_rect(canvas, at.x - 1, at.y - 1, display.box_width + 2, display.box_height + 2, recess);
    canvas.text_centred("ALT HOLD", Typeface::sans_bold, 8, at.x - 30,
                        at.y + display.box_height / 2.0, palette::legend_grey, 1);
    canvas.text_centred("FT", Typeface::sans_bold, 8, at.x + display.box_width + 14,
                        at.y + display.box_height / 2.0, palette::legend_grey, 1);
}

// Up is on, for every switch: marked once, left of the row.
void paint_on_off_marks(const PaintContext& context) {
    const ListedResource& lever = context.bitmap(switch_off_bitmap);
    // Starting at the canvas width lets any switch inside the box win the first comparison. The
    // height is taken from the same switch as the smallest x, so the marks belong to one lever.
    double left_switch_x = context.canvas.width();
    double switch_y = 0;
    for_each_element([&](const ELEMENT_HEADER& e) {
        // The engaged light is an icon too, so the resource id is tested as well as the kind.
        if (e.kind == ELEMENT_ICON && e.resource_id == switch_off_bitmap &&
            e.position.x < left_switch_x) {
            left_switch_x = e.position.x;
            switch_y = e.position.y;
        }
    });
    // ON is placed 10 px below the switch's top and OFF 14 px above its bottom, which matches a
    // lever thrown up for on.
    context.canvas.text_centred("ON", Typeface::sans_bold, 7, left_switch_x - 14, switch_y + 10,
                                palette::legend_grey);
    context.canvas.text_centred("OFF", Typeface::sans_bold, 7, left_switch_x - 14,
                                switch_y + lever.height_px - 14, palette::legend_grey);
}

// The box: a grey plate with screws, the recessed drum windows with HDG and CRS legends,
// the knobs' seats, the switches' legends and ON/OFF marks, the held-altitude display's
// recess and the push-button round the engaged light; all placed from the declaration.
void paint_box(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    const double w = canvas.width();
    const double h = canvas.height();
    // The whole canvas is filled with the edge colour and then covered to within 2 px of each
    // side, which leaves a border. Everything else is painted over this plate, so it must come
    // first.
    fill_rect(canvas, 0, 0, w, h, box_edge);
    fill_rect(canvas, 2, 2, w - 4, h - 4, box_grey);
    for (const Point at : {Point{9, 9}, Point{w - 9, 9}, Point{9, h - 9}, Point{w - 9, h - 9}}) {
        parts::paint_screw(canvas, at, 4.5, {3, 1.4}, parts::ScrewHead::plain);
    }
    // These two lines of text stand at fixed pixels and do not move with the declared elements, so
    // a switch or knob placed near the top left corner could run into them.
    canvas.text_centred("AUTOPILOT", Typeface::sans_bold, 13, 64, 30, palette::marking_white, 2.5);
    canvas.text_centred("ORVEX", Typeface::sans_bold, 8, 64, 48, palette::legend_grey, 2);
    paint_on_off_marks(context);
    const ListedResource& lever = context.bitmap(switch_off_bitmap);
    // One pass over the tree handles every kind of element; kinds without a case add nothing to
    // the plate.
    for_each_element([&](const ELEMENT_HEADER& e) {
        const Point at = parts::point_of(e.position);
        switch (e.kind) {
            case ELEMENT_MOVING_IMAGE: paint_drum_window(context, at); break;
            case ELEMENT_NEEDLE: paint_knob_seat(context, e, at); break;
            case ELEMENT_ICON: {
                // Icons are either the engaged light or a mode switch, and only the resource id
                // tells them apart. Any icon that is not the light is treated as a switch and gets
                // a legend from its variable.
                if (e.resource_id == light_bitmap) {
                    paint_light_button(context, at);
                    break;
                }
                const int32_t variable = reinterpret_cast<const ELEMENT_ICON_REC&>(e).source_var.id;
                // The legend is centred over the lever's bitmap, 7 px above its top, with the off
                // bitmap's width standing for both lever positions.
                const double cx = at.x + lever.width_px / 2.0;
                canvas.text_centred(switch_legend(variable), Typeface::sans_bold, 9, cx, at.y - 7,
                                    palette::marking_white, 1);
                break;
            }
            case ELEMENT_STRING: paint_altitude_recess(context, e, at); break;
            default: break;
        }
    });
}

// A mode switch: a square plate with a bushing and a bat lever, thrown up (on) or down.
void paint_mode_switch(const PaintContext& context, bool on) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    const Point bushing{w / 2, h / 2};
    // The plate is 25 px high about the middle whatever the bitmap's height, and 2.5 px short of
    // each side.
    cairo_rectangle(cr, 2.5, h / 2 - 12.5, w - 5, 25);
    parts::set_metal(cr, {0, h / 2 - 12}, {0, h / 2 + 12}, true);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.0);
    parts::add_circle(cr, bushing, 7);
    parts::fill_outlined(canvas, palette::metal_dark, 1.0);
    // The bat: narrow at the bushing, widening to a round end.
    const double end_y = on ? 7.0 : h - 7.0;
    // The bat is 5 px wide at the bushing and 9 px at its end, where a circle of radius 5.5 rounds
    // it off. With end_y 7 px from the edge, the circle stops 1.5 px short of it, which leaves
    // room for the outline.
    cairo_new_path(cr);
    cairo_move_to(cr, bushing.x - 2.5, bushing.y);
    cairo_line_to(cr, bushing.x - 4.5, end_y);
    cairo_line_to(cr, bushing.x + 4.5, end_y);
    cairo_line_to(cr, bushing.x + 2.5, bushing.y);
    cairo_close_path(cr);
    parts::add_circle(cr, {bushing.x, end_y}, 5.5);
    cairo_pattern_t* shine = cairo_pattern_create_linear(bushing.x - 5, 0, bushing.x + 5, 0);
    parts::add_stop(shine, 0, palette::metal_light);
    parts::add_stop(shine, 1, palette::metal_mid);
    cairo_set_source(cr, shine);
    // The path is kept for the outline that follows. The pattern can be released at once, since
    // cairo keeps its own reference to the current source.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shine);
    parts::outline(canvas, 1.0);
    // Painted last so that it covers the narrow root of the bat, which would otherwise end in a
    // straight edge across the bushing.
    parts::add_circle(cr, bushing, 3);
    canvas.set_colour(palette::metal_dark);
    cairo_fill(cr);
}

void paint_switch_off(const PaintContext& context) { paint_mode_switch(context, false); }
void paint_switch_on(const PaintContext& context) { paint_mode_switch(context, true); }

void paint_selector_knob(const PaintContext& context) {
    parts::paint_setting_knob(context.canvas,
                              parts::pivot_in_bitmap(needle_of(Autopilot, knob_bitmap)));
}

// Digits rise down the strip, the reverse of the altimeter's drums. Cell 3 shows 3, and a cell 10
// would show 0 again.
int digit_in_order(int cell) { return cell % 10; }

void paint_drum(const PaintContext& context) {
    // The window's height is used as the cell height, so one digit fills the opening.
    parts::paint_digit_strip(context.canvas, context.bitmap(drum_strip + 1).height_px,
                             digit_in_order);
}

// An overload of the function that paints a window's recess on the plate. This one paints the
// window's own bitmap, and the table below selects it by its single parameter.
void paint_drum_window(const PaintContext& context) { parts::paint_window(context.canvas); }

// The engaged light, lit green behind its lens.
void paint_engaged_light(const PaintContext& context) {
    parts::paint_lit_lamp(context.canvas, light_green, light_green_rim);
}

// The on lever must keep an entry of its own, although the code above names only the off bitmap.
// The written size has to follow the number of entries.
constexpr std::array<Picture, 7> pictures = {{
    {4150, Role::face, paint_box},
    {4160, Role::icon, paint_switch_off},
    {4161, Role::icon, paint_switch_on},
    {4170, Role::needle, paint_selector_knob},
    {4180, Role::strip, paint_drum},
    {4181, Role::window, paint_drum_window},
    {4190, Role::icon, paint_engaged_light},
}};

}  // namespace

std::span<const Picture> autopilot_pictures() { return pictures; }

}  // namespace orvex::painter
