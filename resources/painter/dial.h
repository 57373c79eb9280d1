// Round dials: faces whose marks and numerals come from a needle's declared calibration
// table, needles that point right from their pivot, and covers with bezel, screws and glass.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "module/gauge_records.h"
#include "resources/painter/parts.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

// Where the parts of a dial lie on the gauge, all measured from the needle's pivot.
struct DialGeometry {
    Point centre;             // the needle's pivot on the gauge
    double needle_length_px;  // pivot to tip: the needle bitmap's width less its pivot x
    double mark_outer_px;     // marks reach just past the tip
    double bezel_outer_px;    // as large as the bitmap allows round the centre
    double bezel_inner_px;
};

DialGeometry dial_geometry(const PaintContext& context, const ELEMENT_NEEDLE_REC& needle);

// Which entries of the needle's table carry numerals, and the fine graduation between them.
struct DialScale {
    const ELEMENT_NEEDLE_REC* needle;
    std::string (*numeral)(double value);  // "" for an entry without numeral
    bool (*emphasised)(double value);      // longer mark, larger numeral
    double minor_step;                     // in the table's units; 0 for none
    double minor_origin = 0;               // a value the fine graduation passes through
};

// A word printed on the face, centred dy pixels below the dial centre (above when negative).
struct Legend {
    std::string_view text;
    double dy_px;
    double size_px;
    Rgb colour;
    double letter_spacing_px;
};

// The face: matte black disc; for each point of the table (a point repeated by several
// entries once) a mark on the ray from the pivot through it, at the needle tip, with its
// numeral inside; entries without numeral at either end of the table are stops and get a
// stop pin.
void paint_dial_face(const PaintContext& context, const DialScale& scale,
                     std::span<const Legend> legends);

// The marks, stop pins and numerals of the face above, round centre (the needle's pivot)
// with the marks' outer ends at mark_outer_px; for faces whose needles do not turn about
// the middle of the dial, or several needles on one face.
void paint_dial_scale(const PaintContext& context, const DialScale& scale, Point centre,
                      double mark_outer_px);

// A white needle pointing right from the pivot in its bitmap (the element's second point),
// its tip at the bitmap's right edge, with a dark counterweight and hub.
void paint_dial_needle(const PaintContext& context, const ELEMENT_NEEDLE_REC& needle);

// Drawn over the needle: metal bezel, four panel screws and the glint of the glass; every
// other pixel is transparent black.
void paint_dial_cover(const PaintContext& context, const ELEMENT_NEEDLE_REC& needle);

}  // namespace orvex::painter
