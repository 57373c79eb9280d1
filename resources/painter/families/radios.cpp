// Pictures of the radio sets (NAV1, NAV2, COM, ADF, IFF): panel faces, knobs, digit drums and
// their windows, switches, lamps, the ADF's scale disc and band card, the IDENT button.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "module/catalogue.h"
#include "resources/painter/declarations.h"
#include "resources/painter/parts.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

constexpr int32_t hundreds_digit = 1040;
constexpr Rgb panel_grey = rgb255(52, 54, 58);
constexpr Rgb panel_grey_edge = rgb255(36, 37, 40);
constexpr Rgb lamp_green = rgb255(110, 240, 120);
constexpr Rgb lamp_green_rim = rgb255(30, 110, 40);
constexpr Rgb lamp_glass_unlit = rgb255(28, 44, 30);
constexpr Rgb index_red = rgb255(230, 60, 40);

struct Box {
    double left = 1e9;
    double top = 1e9;
    double right = -1e9;
    double bottom = -1e9;
};

// The gauge's elements in tree order.
std::vector<const ELEMENT_HEADER*> elements_of(const GAUGEHDR& gauge) {
    std::vector<const ELEMENT_HEADER*> elements;
    for (ELEMENT_HEADER** list = gauge.elements_list; list != nullptr && *list != nullptr;
         list = (*list)->children) {
        elements.push_back(*list);
    }
    return elements;
}

// The element of gauge that draws bitmap_id (first in tree order).
const ELEMENT_HEADER* element_of(const GAUGEHDR& gauge, int32_t bitmap_id) {
    for (const ELEMENT_HEADER* element : elements_of(gauge)) {
        if (element->resource_id == bitmap_id) return element;
    }
    return nullptr;
}

bool is_digit(const ELEMENT_HEADER& element) {
    return element.kind == ELEMENT_MOVING_IMAGE ||
           (element.kind == ELEMENT_ICON && element.resource_id == hundreds_digit);
}

// The box round a set's digits (its drums' windows and the fixed digit), as declared.
Box digit_window(const PaintContext& context, const GAUGEHDR& gauge) {
    Box box;
    for (const ELEMENT_HEADER* element : elements_of(gauge)) {
        if (!is_digit(*element)) continue;
        const int32_t shown =
            element->kind == ELEMENT_MOVING_IMAGE ? element->resource_id + 1 : element->resource_id;
        const ListedResource& size = context.bitmap(shown);
        const Point at = parts::point_of(element->position);
        box.left = std::min(box.left, at.x);
        box.top = std::min(box.top, at.y);
        box.right = std::max(box.right, at.x + size.width_px);
        box.bottom = std::max(box.bottom, at.y + size.height_px);
    }
    return box;
}

// An element's bitmap box on the gauge.
Box box_of(const PaintContext& context, const ELEMENT_HEADER& element) {
    const ListedResource& size = context.bitmap(element.resource_id);
    return {static_cast<double>(element.position.x), static_cast<double>(element.position.y),
            element.position.x + static_cast<double>(size.width_px),
            element.position.y + static_cast<double>(size.height_px)};
}

void fill_rect(const Canvas& canvas, double x, double y, double w, double h, Rgb colour) {
    cairo_rectangle(canvas.cr(), x, y, w, h);
    canvas.set_colour(colour);
    cairo_fill(canvas.cr());
}

// A dark recess with a black lip round a box: drum windows and readouts sit in one.
void paint_recess(const Canvas& canvas, const Box& box) {
    fill_rect(canvas, box.left - 4, box.top - 4, box.right - box.left + 8, box.bottom - box.top + 8,
              palette::metal_dark);
    fill_rect(canvas, box.left - 1.5, box.top - 1.5, box.right - box.left + 3,
              box.bottom - box.top + 3, palette::outline_dark);
}

// The recess round a set's text readout (its first string element), which it returns.
Box paint_readout_recess(const Canvas& canvas, const GAUGEHDR& gauge) {
    for (const ELEMENT_HEADER* element : elements_of(gauge)) {
        if (element->kind != ELEMENT_STRING) continue;
        const auto& readout = *reinterpret_cast<const ELEMENT_STRING_REC*>(element);
        const Box box{static_cast<double>(element->position.x),
                      static_cast<double>(element->position.y),
                      static_cast<double>(element->position.x + readout.box_width),
                      static_cast<double>(element->position.y + readout.box_height)};
        paint_recess(canvas, box);
        return box;
    }
    return {};
}

// The grey plate every radio panel is cut from, with a screw in each corner.
void paint_plate(const Canvas& canvas) {
    const double w = canvas.width();
    const double h = canvas.height();
    fill_rect(canvas, 0, 0, w, h, panel_grey_edge);
    fill_rect(canvas, 2, 2, w - 4, h - 4, panel_grey);
    for (const Point at : {Point{8, 8}, Point{w - 8, 8}, Point{8, h - 8}, Point{w - 8, h - 8}}) {
        parts::paint_screw(canvas, at, 4.0, {2.6, 1.2}, parts::ScrewHead::plain);
    }
}

// The decimal point: in the widest gap between neighbouring digits, left to right.
void paint_decimal_point(const PaintContext& context, const GAUGEHDR& gauge, const Box& window) {
    std::vector<double> lefts;
    for (const ELEMENT_HEADER* element : elements_of(gauge)) {
        if (is_digit(*element)) lefts.push_back(element->position.x);
    }
    std::sort(lefts.begin(), lefts.end());
    double gap_x = (window.left + window.right) / 2;
    double widest = 0;
    const double cell = context.bitmap(hundreds_digit).width_px;
    for (size_t i = 1; i < lefts.size(); ++i) {
        const double gap = lefts[i] - (lefts[i - 1] + cell);
        if (gap > widest) {
            widest = gap;
            gap_x = lefts[i] - gap / 2;
        }
    }
    parts::add_circle(context.canvas.cr(), {gap_x, window.bottom - 3}, 1.6);
    context.canvas.set_colour(palette::marking_white);
    cairo_fill(context.canvas.cr());
}

// "-" and "+" under the down and up halves of a knob.
void paint_knob_legends(const Canvas& canvas, Point centre, double radius) {
    canvas.text_centred("-", Typeface::sans_bold, 12, centre.x - radius + 2, centre.y + radius + 9,
                        palette::marking_white);
    canvas.text_centred("+", Typeface::sans_bold, 10, centre.x + radius - 2, centre.y + radius + 9,
                        palette::marking_white);
}

// How a switch is labelled on the panel.
enum class LegendKind {
    toggle,  // ON above the lever, OFF below
    rotary,  // OFF up to the left, ON up to the right (its index's two positions)
    label,   // one word above
};

struct Legend {
    int32_t bitmap;
    LegendKind kind;
    std::string_view word = {};
};

void paint_legend(const PaintContext& context, const GAUGEHDR& gauge, const Legend& legend) {
    const ELEMENT_HEADER* element = element_of(gauge, legend.bitmap);
    if (element == nullptr) return;
    const Canvas& canvas = context.canvas;
    const Box box = box_of(context, *element);
    const double mid_x = (box.left + box.right) / 2;
    const double width = box.right - box.left;
    switch (legend.kind) {
        case LegendKind::toggle:
            canvas.text_centred("ON", Typeface::sans_bold, 7, mid_x, box.top - 5,
                                palette::legend_grey, 0.5);
            canvas.text_centred("OFF", Typeface::sans_bold, 7, mid_x, box.bottom + 5,
                                palette::legend_grey, 0.5);
            break;
        case LegendKind::rotary:
            canvas.text_centred("OFF", Typeface::sans_bold, 7, mid_x - width * 0.32, box.top - 4,
                                palette::legend_grey, 0.5);
            canvas.text_centred("ON", Typeface::sans_bold, 7, mid_x + width * 0.32, box.top - 4,
                                palette::legend_grey, 0.5);
            if (!legend.word.empty()) {
                canvas.text_centred(legend.word, Typeface::sans_bold, 7, mid_x, box.top - 4,
                                    palette::marking_white, 0.5);
            }
            break;
        case LegendKind::label:
            canvas.text_centred(legend.word, Typeface::sans_bold, 7, mid_x, box.top - 6,
                                palette::legend_grey, 0.5);
            break;
    }
}

// The unlit lamp's glass; the lit icon covers it.
void paint_lamp_glass(const PaintContext& context, const GAUGEHDR& gauge, int32_t lamp_id) {
    const ELEMENT_HEADER* lamp = element_of(gauge, lamp_id);
    if (lamp == nullptr) return;
    const Box box = box_of(context, *lamp);
    const Point centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    const double radius = (box.right - box.left) / 2;
    cairo_t* cr = context.canvas.cr();
    parts::add_circle(cr, centre, radius + 1);
    context.canvas.set_colour(palette::metal_dark);
    cairo_fill(cr);
    parts::add_circle(cr, centre, radius - 1);
    context.canvas.set_colour(lamp_glass_unlit);
    cairo_fill(cr);
}

// What a radio panel face shows, beyond the plate.
struct RadioFace {
    const GAUGEHDR& gauge;
    std::string_view title;
    Point title_at;
    bool drums;          // a window of digit drums
    bool decimal_point;  // ... with a decimal point
    std::string_view unit;
    int32_t lamp;
    std::span<const Legend> legends;
};

void paint_radio_face(const PaintContext& context, const RadioFace& face) {
    const Canvas& canvas = context.canvas;
    paint_plate(canvas);
    if (face.drums) {
        const Box window = digit_window(context, face.gauge);
        paint_recess(canvas, window);
        if (face.decimal_point) paint_decimal_point(context, face.gauge, window);
        if (!face.unit.empty()) {
            canvas.text_centred(face.unit, Typeface::sans_bold, 8, (window.left + window.right) / 2,
                                window.bottom + 12, palette::legend_grey, 1.0);
        }
    }
    canvas.text_centred(face.title, Typeface::sans_bold, 11, face.title_at.x, face.title_at.y,
                        palette::marking_white, 1.5);
    // The knobs' down and up halves, from the knobs' own declarations.
    for (const ELEMENT_HEADER* element : elements_of(face.gauge)) {
        if (element->kind == ELEMENT_NEEDLE) {
            const double radius = context.bitmap(element->resource_id).width_px / 2.0;
            paint_knob_legends(canvas, parts::point_of(element->position), radius);
        } else if (element->kind == ELEMENT_SPRITE) {
            const double radius = context.bitmap(element->resource_id + 1).width_px / 2.0;
            paint_knob_legends(canvas, parts::point_of(element->second_point), radius);
        }
    }
    for (const Legend& legend : face.legends) paint_legend(context, face.gauge, legend);
    paint_lamp_glass(context, face.gauge, face.lamp);
}

// ---- NAV1 and NAV2 ------------------------------------------------------------------------

constexpr std::array nav_legends = {Legend{1050, LegendKind::toggle},
                                    Legend{1060, LegendKind::label, "IDENT"}};

void paint_nav_face(const PaintContext& context, const GAUGEHDR& gauge, std::string_view name) {
    const Box window = digit_window(context, gauge);
    paint_radio_face(context, {.gauge = gauge,
                               .title = name,
                               .title_at = {(window.left + window.right) / 2, 14},
                               .drums = true,
                               .decimal_point = true,
                               .unit = "MHz",
                               .lamp = 1070,
                               .legends = nav_legends});
}

void paint_nav1_face(const PaintContext& context) { paint_nav_face(context, Radio_NAV1, "NAV 1"); }
void paint_nav2_face(const PaintContext& context) { paint_nav_face(context, Radio_NAV2, "NAV 2"); }

void paint_frequency_knob(const PaintContext& context) {
    const ELEMENT_NEEDLE_REC& knob = needle_of(Radio_NAV1, 1010);
    parts::paint_setting_knob(context.canvas, parts::pivot_in_bitmap(knob));
}

// ---- COM --------------------------------------------------------------------------------

constexpr std::array com_legends = {Legend{1130, LegendKind::rotary, "PWR"}};
constexpr int com_channel_count = 12;
constexpr double com_channel_step_deg = 30.0;

void paint_com_face(const PaintContext& context) {
    paint_radio_face(context, {.gauge = Radio_COM,
                               .title = "COM 1",
                               .title_at = {70, 24},
                               .drums = false,
                               .decimal_point = false,
                               .unit = {},
                               .lamp = 1120,
                               .legends = com_legends});
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    // The readout's window, which shows the frequency for a while when pressed.
    const Box readout = paint_readout_recess(canvas, Radio_COM);
    canvas.text_centred("PUSH FOR MHz", Typeface::sans_bold, 7, (readout.left + readout.right) / 2,
                        readout.bottom + 10, palette::legend_grey, 0.5);
    // The fixed index over the lettered knob.
    const ELEMENT_HEADER* knob = element_of(Radio_COM, 1140);
    if (knob != nullptr) {
        const Point centre = parts::point_of(knob->second_point);
        const double top = knob->position.y;
        cairo_move_to(cr, centre.x - 4, top - 8);
        cairo_line_to(cr, centre.x + 4, top - 8);
        cairo_line_to(cr, centre.x, top - 1);
        cairo_close_path(cr);
        canvas.set_colour(palette::marking_white);
        cairo_fill(cr);
    }
    if (const ELEMENT_HEADER* lamp = element_of(Radio_COM, 1120); lamp != nullptr) {
        const Box box = box_of(context, *lamp);
        canvas.text_centred("PWR", Typeface::sans_bold, 7, (box.left + box.right) / 2,
                            box.bottom + 8, palette::legend_grey, 0.5);
    }
}

// The channel selector: letters A to L round a knurled knob, A at the top and each next
// letter 30 degrees further counter-clockwise, so that a step up (the knob turned clockwise)
// brings the next letter under the index.
void paint_com_knob(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const Point centre{canvas.width() / 2.0, canvas.height() / 2.0};
    const double radius = std::min(centre.x, centre.y) - 2.0;
    parts::add_circle(cr, centre, radius);
    parts::fill_outlined(canvas, palette::face_black, 1.2);
    for (int k = 0; k < com_channel_count; ++k) {
        const double angle = -com_channel_step_deg * k;
        const std::string letter(1, static_cast<char>('A' + k));
        const Point at = parts::along(centre, parts::toward(angle), radius * 0.8);
        canvas.text_centred(letter, Typeface::sans_bold, 11, at.x, at.y, palette::marking_white);
    }
    parts::paint_knurled_knob(canvas, centre, radius * 0.58);
}

void paint_round_mask(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    const Point centre{canvas.width() / 2.0, canvas.height() / 2.0};
    parts::add_circle(canvas.cr(), centre, std::min(centre.x, centre.y));
    canvas.set_colour({1, 1, 1});
    cairo_fill(canvas.cr());
}

// ---- ADF --------------------------------------------------------------------------------

// One arc of the scale disc: its band's range and formula, and where it lies on the disc.
struct ScaleArc {
    double lowest_khz;      // the band's lower edge, where the disc reads 0
    double deg_per_khz;     // the band's formula
    double first_mark_khz;  // the arc's marks
    double last_mark_khz;
    double minor_khz;
    double major_khz;
    double outer_px;  // tick radius on the disc
};

constexpr std::array<ScaleArc, 3> adf_arcs = {{
    {200, 0.5, 200, 400, 10, 50, 95},
    {410, 0.4, 400, 800, 20, 100, 75},
    {850, 0.3, 800, 1700, 50, 100, 55},
}};

// The band labels, one per quarter of the card, band 1 at the top.
constexpr std::array<std::string_view, 3> adf_band_labels = {"410 - 200", "850 - 410",
                                                             "1750 - 850"};
constexpr double adf_label_radius_px = 33;

const ELEMENT_NEEDLE_REC& adf_disc() { return needle_of(Radio_ADF, 1250); }

void paint_adf_base(const PaintContext& context) {
    context.canvas.set_colour(palette::face_black);
    cairo_paint(context.canvas.cr());
}

// The disc is drawn as it stands at rest (value 0): the disc's needle axis (+x in the
// bitmap) then points straight up, so every mark is painted in that upright frame. A
// frequency stands under the index when the disc has turned clockwise by its band's angle,
// so at rest it lies that angle counter-clockwise from the top.
void paint_adf_disc(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const Point pivot = parts::pivot_in_bitmap(adf_disc());
    const double radius = std::min(canvas.width(), canvas.height()) / 2.0 - 1.0;
    parts::paint_face_disc(canvas, pivot, radius);
    cairo_save(cr);
    cairo_translate(cr, pivot.x, pivot.y);
    cairo_rotate(cr, std::numbers::pi / 2);
    const Point origin{0, 0};
    for (const ScaleArc& arc : adf_arcs) {
        for (double khz = arc.first_mark_khz; khz <= arc.last_mark_khz + 1e-9;
             khz += arc.minor_khz) {
            const double angle = -(khz - arc.lowest_khz) * arc.deg_per_khz;
            const bool major = std::fmod(khz, arc.major_khz) < 1e-9;
            parts::paint_radial_mark(canvas, origin, angle, arc.outer_px - (major ? 7 : 4),
                                     arc.outer_px, major ? 1.6 : 1.0, palette::marking_white);
            if (!major) continue;
            cairo_save(cr);
            cairo_rotate(cr, angle * std::numbers::pi / 180.0);
            canvas.text_centred(std::to_string(static_cast<int>(khz)), Typeface::narrow_bold, 9, 0,
                                -(arc.outer_px - 13), palette::marking_white);
            cairo_restore(cr);
        }
    }
    cairo_restore(cr);
}

// Band b's label lies (b - 1) quarter turns counter-clockwise from the top; the card turns
// clockwise a quarter per band, bringing it up under the window, upright.
void paint_adf_band_card(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const Point centre{canvas.width() / 2.0, canvas.height() / 2.0};
    for (size_t b = 0; b < adf_band_labels.size(); ++b) {
        cairo_save(cr);
        cairo_translate(cr, centre.x, centre.y);
        cairo_rotate(cr, -static_cast<double>(b) * std::numbers::pi / 2);
        canvas.text_centred(adf_band_labels[b], Typeface::sans_bold, 9, 0, -adf_label_radius_px,
                            rgb255(250, 200, 60), 0.5);
        cairo_restore(cr);
    }
}

// The card is seen only above the band knob: lower down, the ends of the labels in the
// quarters beside the top one would show through.
void paint_adf_card_window(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    const ELEMENT_HEADER* card = element_of(Radio_ADF, 1240);
    const ELEMENT_HEADER* band_knob = element_of(Radio_ADF, 1180);
    double rows = canvas.height();
    if (card != nullptr && band_knob != nullptr) {
        const double knob_top = band_knob->position.y - context.bitmap(1180).height_px / 2.0;
        rows = std::min(rows, knob_top - 1 - card->position.y);
    }
    fill_rect(canvas, 0, 0, canvas.width(), rows, {1, 1, 1});
}

constexpr std::array adf_legends = {Legend{1200, LegendKind::rotary, "PWR"},
                                    Legend{1220, LegendKind::rotary, "TONE"}};

// The face over the disc: the plate with the scale window cut out (black shows the disc),
// the red index across it, the readout's recess and the legends.
void paint_adf_face(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    paint_plate(canvas);
    const ELEMENT_NEEDLE_REC& disc = adf_disc();
    const Point pivot = parts::pivot_on_gauge(disc);
    // The window: the part of the card's mask that lies above the band knob.
    const ELEMENT_HEADER* card = element_of(Radio_ADF, 1240);
    const ELEMENT_HEADER* band_knob = element_of(Radio_ADF, 1180);
    if (card != nullptr && band_knob != nullptr) {
        const ListedResource& mask = context.bitmap(1241);
        const double left = card->position.x + 8;
        const double right = card->position.x + mask.width_px - 8;
        const double top = card->position.y + 2;
        const double bottom = band_knob->position.y - 4;
        fill_rect(canvas, left - 3, top - 3, right - left + 6, bottom - top + 6,
                  palette::metal_dark);
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, left, top, right - left, bottom - top);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_move_to(cr, pivot.x, top);
        cairo_line_to(cr, pivot.x, pivot.y - adf_label_radius_px - 8);
        canvas.set_colour(index_red);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    const Box readout = paint_readout_recess(canvas, Radio_ADF);
    canvas.text_centred("kHz", Typeface::sans_bold, 8, readout.right + 16,
                        (readout.top + readout.bottom) / 2, palette::legend_grey, 0.5);
    canvas.text_centred("ADF", Typeface::sans_bold, 14, 46, 30, palette::marking_white, 1.5);
    if (band_knob != nullptr) {
        const Point at = parts::point_of(band_knob->position);
        const double radius = context.bitmap(1180).width_px / 2.0;
        canvas.text_centred("BAND", Typeface::sans_bold, 7, at.x + radius + 14, at.y,
                            palette::legend_grey, 0.5);
        paint_knob_legends(canvas, {at.x, at.y - 6}, radius + 8);
    }
    if (const ELEMENT_HEADER* tune = element_of(Radio_ADF, 1190); tune != nullptr) {
        const Point at = parts::point_of(tune->position);
        paint_knob_legends(canvas, {at.x, at.y - 10}, 44);
        canvas.text_centred("TUNE", Typeface::sans_bold, 7, at.x - 56, at.y, palette::legend_grey,
                            0.5);
    }
    for (const Legend& legend : adf_legends) paint_legend(context, Radio_ADF, legend);
    paint_lamp_glass(context, Radio_ADF, 1210);
}

// The tuning knob: a round knob with a pointer bar to the right, as needles point.
void paint_adf_tuning_knob(const PaintContext& context) {
    const Canvas& canvas = context.canvas;
    const Point pivot = parts::pivot_in_bitmap(needle_of(Radio_ADF, 1190));
    parts::paint_lance_pointer(canvas, pivot, 5.0, 0.0, palette::metal_light);
    parts::paint_knob(canvas, pivot, std::min(pivot.x, pivot.y) - 2.0, 90);
}

void paint_adf_band_knob(const PaintContext& context) {
    parts::paint_setting_knob(context.canvas, parts::pivot_in_bitmap(needle_of(Radio_ADF, 1180)));
}

// ---- IFF --------------------------------------------------------------------------------

constexpr std::array iff_legends = {Legend{1290, LegendKind::toggle},
                                    Legend{1310, LegendKind::label, "IDENT"}};

void paint_iff_face(const PaintContext& context) {
    const Box window = digit_window(context, Radio_IFF_XPDR);
    paint_radio_face(context, {.gauge = Radio_IFF_XPDR,
                               .title = "IFF",
                               .title_at = {(window.left + window.right) / 2, 18},
                               .drums = true,
                               .decimal_point = false,
                               .unit = {},
                               .lamp = 1300,
                               .legends = iff_legends});
    // A small arrow above and below each drum, where its digit steps up and down.
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    for (const ELEMENT_HEADER* element : elements_of(Radio_IFF_XPDR)) {
        if (element->kind != ELEMENT_MOVING_IMAGE) continue;
        const Box box = box_of(context, *element);
        const double x = (box.left + box.right) / 2;
        const double window_bottom = box.top + context.bitmap(element->resource_id + 1).height_px;
        for (const double dir : {-1.0, 1.0}) {
            const double base = dir < 0 ? box.top - 8 : window_bottom + 8;
            cairo_move_to(cr, x - 5, base);
            cairo_line_to(cr, x + 5, base);
            cairo_line_to(cr, x, base + dir * 6);
            cairo_close_path(cr);
            canvas.set_colour(palette::marking_white);
            cairo_fill(cr);
        }
    }
}

// The IDENT push-button: a square metal cap, lit from the top left; pressed, it sits deeper.
void paint_ident_button(const PaintContext& context, bool pressed) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    const double inset = pressed ? 3.0 : 1.0;
    cairo_rectangle(cr, inset, inset, w - 2 * inset, h - 2 * inset);
    parts::set_metal(cr, {0, 0}, {w, h}, !pressed);
    cairo_fill_preserve(cr);
    parts::outline(canvas, 1.2);
    canvas.text_centred("ID", Typeface::sans_bold, 9, w / 2, h / 2, palette::outline_dark);
}

void paint_ident_button_up(const PaintContext& context) { paint_ident_button(context, false); }
void paint_ident_button_down(const PaintContext& context) { paint_ident_button(context, true); }

// ---- parts of every set ------------------------------------------------------------------

// A drum strip: its cells are as high as its window (the next bitmap) and read 0..9, then
// 0 again, from the top, so the window shows the top cell at a drum value of 0.
int digit_in_order(int cell) { return cell % 10; }
int always_one(int) { return 1; }

void paint_drum_strip(const PaintContext& context) {
    parts::paint_digit_strip(context.canvas, context.bitmap(context.id + 1).height_px,
                             digit_in_order);
}
void paint_hundreds_digit(const PaintContext& context) {
    parts::paint_digit_strip(context.canvas, context.canvas.height(), always_one);
}
void paint_window(const PaintContext& context) { parts::paint_window(context.canvas); }

// A main switch: a toggle lever on a hex nut, up for on, down for off.
void paint_toggle(const PaintContext& context, bool on) {
    const Canvas& canvas = context.canvas;
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    const Point nut{w / 2, h / 2};
    const double nut_r = w * 0.36;
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
        const Point p = parts::along(nut, parts::toward(30 + 60.0 * i), nut_r);
        i == 0 ? cairo_move_to(cr, p.x, p.y) : cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
    parts::fill_outlined(canvas, palette::metal_mid, 1.0);
    parts::add_circle(cr, nut, nut_r * 0.55);
    canvas.set_colour(palette::metal_dark);
    cairo_fill(cr);

    const double tip_y = on ? 4.0 : h - 4.0;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, nut.x, nut.y);
    cairo_line_to(cr, nut.x, tip_y);
    parts::outline(canvas, 6.5);
    cairo_move_to(cr, nut.x, nut.y);
    cairo_line_to(cr, nut.x, tip_y);
    canvas.set_colour(palette::metal_light);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    parts::add_circle(cr, {nut.x, tip_y}, 3.5);
    canvas.set_colour(palette::metal_light);
    cairo_fill(cr);
}

void paint_toggle_off(const PaintContext& context) { paint_toggle(context, false); }
void paint_toggle_on(const PaintContext& context) { paint_toggle(context, true); }

// A rotary switch: a knob, its index up to the left for off, up to the right for on.
void paint_rotary(const PaintContext& context, bool on) {
    const Canvas& canvas = context.canvas;
    const Point centre{canvas.width() / 2.0, canvas.height() / 2.0};
    parts::paint_knob(canvas, centre, std::min(centre.x, centre.y) - 1.0, on ? 45.0 : 315.0);
}

void paint_rotary_off(const PaintContext& context) { paint_rotary(context, false); }
void paint_rotary_on(const PaintContext& context) { paint_rotary(context, true); }

// A power lamp, lit green.
void paint_lamp(const PaintContext& context) {
    parts::paint_lit_lamp(context.canvas, lamp_green, lamp_green_rim);
}

constexpr std::array<Picture, 39> pictures = {{
    {1000, Role::face, paint_nav1_face},
    {1100, Role::face, paint_nav2_face},
    {1010, Role::needle, paint_frequency_knob},
    {1020, Role::strip, paint_drum_strip},
    {1021, Role::window, paint_window},
    {1030, Role::strip, paint_drum_strip},
    {1031, Role::window, paint_window},
    {1040, Role::icon, paint_hundreds_digit},
    {1050, Role::icon, paint_toggle_off},
    {1051, Role::icon, paint_toggle_on},
    {1060, Role::icon, paint_rotary_off},
    {1061, Role::icon, paint_rotary_on},
    {1070, Role::icon, paint_lamp},
    {1110, Role::face, paint_com_face},
    {1120, Role::icon, paint_lamp},
    {1130, Role::icon, paint_rotary_off},
    {1131, Role::icon, paint_rotary_on},
    {1140, Role::texture, paint_com_knob},
    {1141, Role::mask, paint_round_mask},
    {1170, Role::image, paint_adf_base},
    {1260, Role::cover, paint_adf_face},
    {1250, Role::needle, paint_adf_disc},
    {1240, Role::texture, paint_adf_band_card},
    {1241, Role::mask, paint_adf_card_window},
    {1190, Role::needle, paint_adf_tuning_knob},
    {1180, Role::needle, paint_adf_band_knob},
    {1200, Role::icon, paint_rotary_off},
    {1201, Role::icon, paint_rotary_on},
    {1210, Role::icon, paint_lamp},
    {1220, Role::icon, paint_rotary_off},
    {1221, Role::icon, paint_rotary_on},
    {1270, Role::face, paint_iff_face},
    {1280, Role::strip, paint_drum_strip},
    {1281, Role::window, paint_window},
    {1290, Role::icon, paint_toggle_off},
    {1291, Role::icon, paint_toggle_on},
    {1300, Role::icon, paint_lamp},
    {1310, Role::icon, paint_ident_button_up},
    {1311, Role::icon, paint_ident_button_down},
}};

}  // namespace

std::span<const Picture> radio_pictures() { return pictures; }

}  // namespace orvex::painter
