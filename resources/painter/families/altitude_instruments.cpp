// Pictures of the altitude instruments: the altimeter with its setting drums and knob, the
// cabin altimeter and the vertical-speed dial.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "geometry/needle.h"
#include "module/catalogue.h"
#include "module/sim_numbers.h"
#include "resources/painter/declarations.h"
#include "resources/painter/dial.h"
#include "resources/painter/parts.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

// Module variable 65 is metres per second x 256.
constexpr double fpm_per_vertical_speed_unit = 60.0 * 3.28084 / module_scale::vertical_speed;

// Resource id of the digit strip. The id one above it, 1411, is the window bitmap, whose size
// gives the visible part of a drum, so the code below reaches it as altimeter_drum_strip + 1. The
// pictures table repeats both ids as plain numbers, so renumbering has to be done in both places.
constexpr int altimeter_drum_strip = 1410;

const ELEMENT_NEEDLE_REC& altimeter_100ft_pointer() { return needle_of(Altimeter, 1380); }
const ELEMENT_NEEDLE_REC& cabin_needle() { return needle_of(Cabin_Altitude, 3240); }
const ELEMENT_NEEDLE_REC& vertical_speed_needle() { return needle_of(Vertical_Speed, 310); }

// The box round the altimeter's drums, from their declared positions and window size.
struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The box starts inverted, with its left and top huge and its right and bottom hugely negative, so
// the first drum found sets all four sides and later drums can only widen it. Without any drum in
// the declaration it stays inverted.
Box altimeter_drum_box(const PaintContext& context) {
    const ListedResource& window = context.bitmap(altimeter_drum_strip + 1);
    Box box{1e9, 1e9, -1e9, -1e9};
    // Steps from an element to the first entry of its children list, and ends at a null list or a
    // null first entry.
    for (ELEMENT_HEADER** list = Altimeter.elements_list; list != nullptr && *list != nullptr;
         list = (*list)->children) {
        const ELEMENT_HEADER& element = **list;
        if (element.kind != ELEMENT_MOVING_IMAGE || element.resource_id != altimeter_drum_strip) {
            continue;
        }
        // The position is a drum's top left corner, so the right and bottom sides need the
        // window's size added. The strip's own bitmap would not do, as it is as tall as all its
        // digits together.
        box.left = std::min(box.left, static_cast<double>(element.position.x));
        box.top = std::min(box.top, static_cast<double>(element.position.y));
        box.right = std::max(box.right, static_cast<double>(element.position.x + window.width_px));
        box.bottom =
            std::max(box.bottom, static_cast<double>(element.position.y + window.height_px));
    }
    return box;
}

// ---- Altimeter ---------------------------------------------------------------------

// One turn of the 100 ft pointer is 1000 ft: marks every 20 ft, numerals every 100 ft.
void paint_altimeter_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const ELEMENT_NEEDLE_REC& pointer = altimeter_100ft_pointer();
    const Point c = parts::pivot_on_gauge(pointer);
    // Distance from pivot to tip, as the pointer's bitmap points right and ends at its right edge.
    // With marks ending 8 px beyond the tip, a long mark begins at tip - 5 and is overlapped by
    // the pointer, while a short one begins at tip + 1 and stays clear of it.
    const double tip =
        context.bitmap(pointer.header.resource_id).width_px - pointer.header.second_point.x;
    const double mark_outer = tip + 8;
    parts::paint_face_disc(canvas, c, mark_outer + 12);

    const auto table = table_of(pointer);
    // Stops at 980, because 1000 ft is a full turn and would be drawn over 0.
    for (int ft = 0; ft < 1000; ft += 20) {
        // The angle comes from the pointer's own calibration table, so a change to that table
        // moves the marks with the pointer. For 300 ft the mark is 13 px long with numeral 3; for
        // 320 ft it is 7 px long and has no numeral.
        const double angle = needle_angle_deg(table, pointer.header.position, ft);
        const bool hundred = ft % 100 == 0;
        parts::paint_radial_mark(canvas, c, angle, mark_outer - (hundred ? 13 : 7), mark_outer,
                                 hundred ? 3.0 : 1.5, palette::marking_white);
        if (hundred) {
            parts::paint_numeral_inside(canvas, std::to_string(ft / 100), 21, c, angle,
                                        mark_outer - 17, palette::marking_white);
        }
    }
    canvas.text_centred("ALT", Typeface::sans_bold, 15, c.x, c.y - 48, palette::marking_white, 2.0);
    canvas.text_centred("100 FEET", Typeface::sans_bold, 9, c.x, c.y - 30, palette::legend_grey,
                        1.2);

    // The pressure-setting window: a recess with a metal frame round the four drums.
    const Box drums = altimeter_drum_box(context);
    // The metal rectangle goes first and the dark one on top of it. With margins of 4 px and 1.5
    // px, a rim 2.5 px wide remains visible round the drums.
    cairo_rectangle(cr, drums.left - 4, drums.top - 4, drums.right - drums.left + 8,
                    drums.bottom - drums.top + 8);
    canvas.set_colour(palette::metal_dark);
    cairo_fill(cr);
    cairo_rectangle(cr, drums.left - 1.5, drums.top - 1.5, drums.right - drums.left + 3,
                    drums.bottom - drums.top + 3);
    canvas.set_colour(palette::outline_dark);
    cairo_fill(cr);
    canvas.text_centred("MB", Typeface::sans_bold, 9, drums.right + 14,
                        (drums.top + drums.bottom) / 2, palette::legend_grey, 1.0);
}

void paint_altimeter_100ft(const PaintContext& context) {
    paint_dial_needle(context, altimeter_100ft_pointer());
}

// The 1000 ft pointer: short and broad, so that it reads apart from the 100 ft one.
void paint_altimeter_1000ft(const PaintContext& context) {
    // Both sizes follow from the pivot's distance to the top and left edges of the bitmap, so
    // moving the declared pivot also resizes the pointer.
    const Point pivot = parts::pivot_in_bitmap(needle_of(Altimeter, 1390));
    parts::paint_lance_pointer(context.canvas, pivot, pivot.y - 2, pivot.x - 4,
                               palette::marking_white);
}

// The 10,000 ft pointer: a thin stub with a broad tip.
void paint_altimeter_10000ft(const PaintContext& context) {
    const Point pivot = parts::pivot_in_bitmap(needle_of(Altimeter, 1400));
    parts::paint_lance_pointer(context.canvas, pivot, pivot.y - 0.5, pivot.x - 1,
                               palette::marking_white);
}

// Cell k of the strip shows digit (10 - k) mod 10: 0, 9, 8, ..., 1, 0 from the top, since
// the drums' y ranges run from weight x 10 at the top down to 0.
int altimeter_drum_digit(int cell) { return (10 - cell) % 10; }

// The window's height is passed as the height of a cell, so that one digit fills the window
// exactly.
void paint_altimeter_drum(const PaintContext& context) {
    parts::paint_digit_strip(context.canvas, context.bitmap(altimeter_drum_strip + 1).height_px,
                             altimeter_drum_digit);
}

void paint_window(const PaintContext& context) { parts::paint_window(context.canvas); }

void paint_altimeter_cover(const PaintContext& context) {
    paint_dial_cover(context, altimeter_100ft_pointer());
}

void paint_altimeter_knob(const PaintContext& context) {
    parts::paint_setting_knob(context.canvas, parts::pivot_in_bitmap(needle_of(Altimeter, 1430)));
}

// ---- Cabin_Altitude ----------------------------------------------------------------

std::string cabin_numeral(double ft) { return std::to_string(std::lround(ft / 1000)); }
// An exact comparison: it holds for a table entry stored as zero, not for one merely close to it.
bool cabin_emphasised(double ft) { return ft == 0; }

void paint_cabin_face(const PaintContext& context) {
    constexpr Legend legends[] = {
        {"CABIN ALT", -26, 10, palette::marking_white, 1.5},
        {"x1000 FT", 26, 8, palette::legend_grey, 1.0},
    };
    // The table is in feet, so a minor step of 1000.0 puts a fine mark at each thousand.
    // cabin_numeral gives text for every value, so no entry of this table counts as a stop and no
    // stop pins appear.
    paint_dial_face(context, {&cabin_needle(), cabin_numeral, cabin_emphasised, 1000.0}, legends);
}

void paint_cabin_needle(const PaintContext& context) { paint_dial_needle(context, cabin_needle()); }
void paint_cabin_cover(const PaintContext& context) { paint_dial_cover(context, cabin_needle()); }

// ---- Vertical_Speed, Vertical_Speed_Alti --------------------------------------------

long fpm_of(double value) { return std::lround(value * fpm_per_vertical_speed_unit / 100.0) * 100; }

// Thousands of ft/min, ".5" for 500; the stops beyond 8000 carry none.
std::string vertical_speed_numeral(double value) {
    // Climb and descent share their numerals, so the sign is dropped. The rounding in fpm_of
    // absorbs the error of table values stored as whole units: 650 units are 499.8 ft/min, which
    // becomes 500 and so gives ".5".
    const long fpm = std::labs(fpm_of(value));
    if (fpm > 8000) return {};
    if (fpm == 500) return ".5";
    // The division drops any remainder, so apart from 500 the numbered entries need to be whole
    // thousands; 1500 would read 1.
    return std::to_string(fpm / 1000);
}

// Tests the rounded speed, so an entry within about 50 ft/min of zero counts as zero too; 60 units
// are 46 ft/min and qualify.
bool vertical_speed_emphasised(double value) { return fpm_of(value) == 0; }

// The top of the face stays clear: Vertical_Speed_Alti shows its altitude readout there.
void paint_vertical_speed_face(const PaintContext& context) {
    constexpr Legend legends[] = {
        {"VERTICAL SPEED", 30, 9, palette::marking_white, 1.0},
        {"x1000 FT/MIN", 44, 8, palette::legend_grey, 1.0},
    };
    // The fine graduation is wanted every 100 ft/min but has to be given in the table's units,
    // hence the division: about 130 units a step.
    paint_dial_face(context,
                    {&vertical_speed_needle(), vertical_speed_numeral, vertical_speed_emphasised,
                     100.0 / fpm_per_vertical_speed_unit},
                    legends);
}

void paint_vertical_speed_needle(const PaintContext& context) {
    paint_dial_needle(context, vertical_speed_needle());
}
void paint_vertical_speed_cover(const PaintContext& context) {
    paint_dial_cover(context, vertical_speed_needle());
}

// Ties each resource id to its role and painter. The ids must agree with those the painters look
// up through needle_of and context.bitmap. The array's size is written out: a surplus entry does
// not compile, but a missing one leaves an empty element at the end.
constexpr std::array<Picture, 14> pictures = {{
    {1370, Role::face, paint_altimeter_face},
    {1380, Role::needle, paint_altimeter_100ft},
    {1390, Role::needle, paint_altimeter_1000ft},
    {1400, Role::needle, paint_altimeter_10000ft},
    {1410, Role::strip, paint_altimeter_drum},
    {1411, Role::window, paint_window},
    {1420, Role::cover, paint_altimeter_cover},
    {1430, Role::needle, paint_altimeter_knob},
    {3230, Role::face, paint_cabin_face},
    {3240, Role::needle, paint_cabin_needle},
    {3250, Role::cover, paint_cabin_cover},
    {300, Role::face, paint_vertical_speed_face},
    {310, Role::needle, paint_vertical_speed_needle},
    {320, Role::cover, paint_vertical_speed_cover},
}};

}  // namespace

// The span points into a constant array of static storage, so it stays valid for as long as the
// program runs.
std::span<const Picture> altitude_instrument_pictures() { return pictures; }

}  // namespace orvex::painter
