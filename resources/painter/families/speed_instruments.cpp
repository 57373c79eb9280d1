// Pictures of the speed instruments: airspeed and Mach dials, their needles and covers.
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "module/catalogue.h"
#include "module/sim_numbers.h"
#include "resources/painter/declarations.h"
#include "resources/painter/dial.h"
#include "resources/painter/picture.h"

namespace orvex::painter {

namespace {

// Module variable 64 counts Mach in units of 3.2/65536: 20480 is Mach 1.
constexpr double raw_per_mach = module_scale::mach_number;
// The numerals and emphasis below divide by this constant, so a changed module scale stops the
// build instead of quietly relabelling the Machmeter.
static_assert(raw_per_mach == 65536.0 / 3.2);

// Both airspeed gauges share one face, needle and cover; Airspeed declares them.
const ELEMENT_NEEDLE_REC& airspeed_needle() { return needle_of(Airspeed, 2010); }
// The id is that of the needle picture in the table below, so face, needle and cover all work from
// one declaration.
const ELEMENT_NEEDLE_REC& machmeter_needle() { return needle_of(Machmeter, 2080); }

std::string knots_numeral(double kt) {
    // The limit is tested before rounding: 59.6 gives an empty string, not "60".
    return kt >= 60 ? std::to_string(std::lround(kt)) : std::string();
}

// Rounds first, so a computed 299.9999 still counts as 300.
bool knots_emphasised(double kt) { return std::lround(kt) % 100 == 0; }

// ".6 .65 .7 ... .95 1.0 1.05 ... 1.2", as Mach dials read.
std::string mach_numeral(double raw) {
    // Rounding to whole hundredths before splitting digits keeps floating-point error out of the
    // numeral: raw 13312 / 20480 * 100 gives 65.
    const long hundredths = std::lround(raw / raw_per_mach * 100);
    if (hundredths < 60) return {};
    // For Mach 1.05, 105 % 100 / 10 gives tenths 0 and 105 % 10 gives last 5, hence "1.05"; for 70
    // the zero last digit is dropped, leaving "0.7".
    const long tenths = hundredths % 100 / 10;
    const long last = hundredths % 10;
    const std::string numeral = std::to_string(hundredths / 100) + "." + std::to_string(tenths) +
                                (last != 0 ? std::to_string(last) : "");
    return numeral.starts_with("0.") ? numeral.substr(1) : numeral;
}

// True on whole tenths: 70 and 100 pass, 65 does not.
bool mach_emphasised(double raw) { return std::lround(raw / raw_per_mach * 100) % 10 == 0; }

void paint_airspeed_face(const PaintContext& context) {
    constexpr Legend legends[] = {
        {"AIRSPEED", -44, 11, palette::legend_grey, 1.5},
        {"KNOTS", 40, 14, palette::marking_white, 2.0},
    };
    paint_dial_face(context, {&airspeed_needle(), knots_numeral, knots_emphasised, 10.0}, legends);
}

void paint_machmeter_face(const PaintContext& context) {
    constexpr Legend legends[] = {
        {"MACH", -42, 17, palette::marking_white, 2.5},
        {"ORVEX", 44, 9, palette::legend_grey, 2.0},
    };
    // The last value is in raw units, 20480 / 100 = 204.8, the same hundredth of Mach that both
    // callbacks round to.
    paint_dial_face(
        context, {&machmeter_needle(), mach_numeral, mach_emphasised, raw_per_mach / 100}, legends);
}

void paint_airspeed_needle(const PaintContext& context) {
    paint_dial_needle(context, airspeed_needle());
}
void paint_machmeter_needle(const PaintContext& context) {
    paint_dial_needle(context, machmeter_needle());
}
void paint_airspeed_cover(const PaintContext& context) {
    paint_dial_cover(context, airspeed_needle());
}
void paint_machmeter_cover(const PaintContext& context) {
    paint_dial_cover(context, machmeter_needle());
}

// Ids and roles must agree with the resource list, or match_pictures throws. A new row needs the
// array size raised too.
constexpr std::array<Picture, 6> pictures = {{
    {2000, Role::face, paint_airspeed_face},
    {2010, Role::needle, paint_airspeed_needle},
    {2020, Role::cover, paint_airspeed_cover},
    {2070, Role::face, paint_machmeter_face},
    {2080, Role::needle, paint_machmeter_needle},
    {2090, Role::cover, paint_machmeter_cover},
}};

}  // namespace

std::span<const Picture> speed_instrument_pictures() { return pictures; }

}  // namespace orvex::painter
