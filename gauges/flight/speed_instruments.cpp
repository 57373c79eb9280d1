// Speed instruments: Airspeed, Calibrated_Airspeed and Machmeter.
#include "gauges/flight/speed_instruments.h"

#include <cmath>

#include "gauges/common/air_data.h"
#include "platform/platform.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"

// Three round dials are described as static tables, each a face that owns a needle that owns a
// cover, while the callbacks supply readings and tooltip values. Airspeed has no callback and
// plots its source variable directly. Calibrated_Airspeed works its reading out from Mach number
// and static pressure, and Machmeter passes its raw variable on. These last two needle callbacks
// leave their result in a file-level variable that the tooltip callback reads, so a tooltip
// repeats the needle's latest value and gives zero until the needle callback has run. All placed
// copies of a gauge share that variable.
double GAUGE_CALLBACK calibrated_airspeed_needle_cb(ELEMENT_NEEDLE_REC* needle);
double GAUGE_CALLBACK calibrated_airspeed_tooltip_cas(double, uint32_t, const char*, MODULE_VAR*,
                                                      GAUGEHDR*);
double GAUGE_CALLBACK machmeter_needle_cb(ELEMENT_NEEDLE_REC* needle);
double GAUGE_CALLBACK machmeter_tooltip_mach(double, uint32_t, const char*, MODULE_VAR*, GAUGEHDR*);

namespace {
// Declared ahead because each gauge header takes the address of its lists and mouse table before
// they are defined. The unnamed namespace keeps them private to this source file despite the
// extern.
extern ELEMENT_HEADER* airspeed_list_0[];
extern MOUSERECT airspeed_mouse[];
extern ELEMENT_HEADER* calibrated_airspeed_list_0[];
extern MOUSERECT calibrated_airspeed_mouse[];
extern ELEMENT_HEADER* machmeter_list_0[];
extern MOUSERECT machmeter_mouse[];

// The airspeed dial's calibration, in knots, for both airspeed gauges.
NONLINEARITY airspeed_nonlinearity[20] = {
    {153, 280, -1, 0},  {153, 280, 0, 0},   {115, 274, 60, 0},  {103, 265, 70, 0},
    {90, 256, 80, 0},   {75, 245, 90, 0},   {61, 228, 100, 0},  {40, 186, 120, 0},
    {48, 112, 150, 0},  {70, 77, 170, 0},   {114, 51, 200, 0},  {184, 43, 250, 0},
    {234, 75, 300, 0},  {262, 120, 350, 0}, {267, 169, 400, 0}, {254, 214, 450, 0},
    {223, 245, 500, 0}, {185, 269, 550, 0}, {141, 269, 600, 0}, {141, 269, 700, 0},
};

// The Mach dial's, in units of module_var::mach_number_x20480.
NONLINEARITY machmeter_nonlinearity[15] = {
    {108, 35, 0, 0},      {137, 28, 12288, 0},  {177, 26, 13312, 0},  {213, 43, 14336, 0},
    {249, 70, 15360, 0},  {271, 116, 16384, 0}, {281, 167, 17408, 0}, {259, 219, 18432, 0},
    {214, 264, 19456, 0}, {148, 273, 20480, 0}, {75, 255, 21504, 0},  {32, 191, 22528, 0},
    {25, 108, 23552, 0},  {80, 46, 24576, 0},   {80, 46, 40960, 0},
};

}  // namespace

// ---- Airspeed --------------------------------------------------------------------

GAUGEHDR Airspeed = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Airspeed",
    .elements_list = airspeed_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = airspeed_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

// The all-zero record ends the list, so a new entry has to go before it.
FAILURE_RECORD airspeed_needle_failures[] = {
    {6, FAIL_ACTION_FREEZE, 0}, {3, FAIL_ACTION_ZERO, 0}, {0, 0, 0}};
FAILURE_RECORD calibrated_airspeed_needle_failures[] = {
    {6, FAIL_ACTION_FREEZE, 0}, {3, FAIL_ACTION_ZERO, 0}, {0, 0, 0}};

// The face and needle records point down to their child lists, so these names must exist before
// the records do.
extern ELEMENT_HEADER* airspeed_list_1[];
extern ELEMENT_HEADER* airspeed_list_2[];

ELEMENT_STATIC_IMAGE_REC airspeed_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2000,
               .position = {0, 0},
               .gauge = &Airspeed,
               .children = airspeed_list_1,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
// Element lists carry no count; the closing nullptr marks the end.
ELEMENT_HEADER* airspeed_list_0[] = {&airspeed_face.header, nullptr};

// With no callback, the indicated airspeed goes straight to the calibration table. The count of 20
// must match that table's length. Its last two entries share the point 141, 269, so the needle
// stays put from 600 to 700 knots.
ELEMENT_NEEDLE_REC airspeed_needle = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 2010,
               .position = {154, 155},
               .second_point = {45, 26},
               .gauge = &Airspeed,
               .children = airspeed_list_2,
               .failures = airspeed_needle_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::indicated_airspeed_kt},
    .nonlinearity = airspeed_nonlinearity,
    .nonlinearity_count = 20,
    .max_degrees_per_tick = 0,
    .callback = nullptr,
};
ELEMENT_HEADER* airspeed_list_1[] = {&airspeed_needle.header, nullptr};

// Being a child of the needle, the cover is drawn over it; hung beside the needle or above it in
// the tree, it could end up underneath.
ELEMENT_STATIC_IMAGE_REC airspeed_cover = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2020,
               .position = {0, 0},
               .gauge = &Airspeed,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* airspeed_list_2[] = {&airspeed_cover.header, nullptr};

// The tooltip text is fetched from the host by its id, so this gauge needs no argument table or
// tooltip callback.
MOUSERECT airspeed_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_HOST_TEXT(0x3002),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Calibrated_Airspeed -----------------------------------------------------------

GAUGEHDR Calibrated_Airspeed = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Calibrated_Airspeed",
    .elements_list = calibrated_airspeed_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = calibrated_airspeed_mouse,
    .gauge_callback = nullptr,
    .user_data = 0,
    .parameters = nullptr,
};

namespace {

extern ELEMENT_HEADER* calibrated_airspeed_list_1[];
extern ELEMENT_HEADER* calibrated_airspeed_list_2[];

// Uses the same bitmaps as Airspeed but needs its own records, because each element points to its
// gauge and to its own children.
ELEMENT_STATIC_IMAGE_REC calibrated_airspeed_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2000,
               .position = {0, 0},
               .gauge = &Calibrated_Airspeed,
               .children = calibrated_airspeed_list_1,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* calibrated_airspeed_list_0[] = {&calibrated_airspeed_face.header, nullptr};

// The callback's return value is what gets plotted, and it ignores the source variable named here.
// It must be in knots, since the calibration table is the one Airspeed uses.
ELEMENT_NEEDLE_REC calibrated_airspeed_needle = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 2010,
               .position = {154, 155},
               .second_point = {45, 26},
               .gauge = &Calibrated_Airspeed,
               .children = calibrated_airspeed_list_2,
               .failures = calibrated_airspeed_needle_failures,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::indicated_airspeed_kt},
    .nonlinearity = airspeed_nonlinearity,
    .nonlinearity_count = 20,
    .max_degrees_per_tick = 0,
    .callback = calibrated_airspeed_needle_cb,
};
ELEMENT_HEADER* calibrated_airspeed_list_1[] = {&calibrated_airspeed_needle.header, nullptr};

ELEMENT_STATIC_IMAGE_REC calibrated_airspeed_cover = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2020,
               .position = {0, 0},
               .gauge = &Calibrated_Airspeed,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* calibrated_airspeed_list_2[] = {&calibrated_airspeed_cover.header, nullptr};

// One entry for the single %1 in the tooltip text; the count passed beside the text in the mouse
// table has to match.
TOOLTIP_ARG calibrated_airspeed_tooltip_args[] = {
    TOOLTIP_ARG_NUMERIC(calibrated_airspeed_tooltip_cas),
};

MOUSERECT calibrated_airspeed_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_TEXT("Calibrated airspeed (%1!d! kts)", 1, calibrated_airspeed_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Machmeter ---------------------------------------------------------------------

GAUGEHDR Machmeter = {
    .gauge_header_version = GAUGE_HEADER_VERSION,
    .gauge_name = "Machmeter",
    .elements_list = machmeter_list_0,
    .size_x_mm = 100,
    .size_y_mm = 0,
    .mouse_rect = machmeter_mouse,
    .gauge_callback = nullptr,
    .user_data = 0x4800,
    .parameters = nullptr,
};

namespace {

extern ELEMENT_HEADER* machmeter_list_1[];
extern ELEMENT_HEADER* machmeter_list_2[];

ELEMENT_STATIC_IMAGE_REC machmeter_face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2070,
               .position = {0, 0},
               .gauge = &Machmeter,
               .children = machmeter_list_1,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* machmeter_list_0[] = {&machmeter_face.header, nullptr};

// The table is in raw units, so the callback must return the raw value, not a Mach number. Mach
// 0.8 is 16384 raw and lands on 271, 116. The last two entries share one point, so the needle
// stops at 24576, which is Mach 1.2, for readings up to 40960.
ELEMENT_NEEDLE_REC machmeter_needle = {
    .header = {.kind = ELEMENT_NEEDLE,
               .resource_id = 2080,
               .position = {150, 150},
               .second_point = {42, 21},
               .gauge = &Machmeter,
               .children = machmeter_list_2,
               .failures = nullptr,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE |
                              IMAGE_USE_TRANSPARENCY},
    .source_var = {.id = module_var::mach_number_x20480},
    .nonlinearity = machmeter_nonlinearity,
    .nonlinearity_count = 15,
    .max_degrees_per_tick = 0,
    .callback = machmeter_needle_cb,
};
ELEMENT_HEADER* machmeter_list_1[] = {&machmeter_needle.header, nullptr};

ELEMENT_STATIC_IMAGE_REC machmeter_cover = {
    .header = {.kind = ELEMENT_STATIC_IMAGE,
               .resource_id = 2090,
               .position = {0, 0},
               .gauge = &Machmeter,
               .image_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY},
};
ELEMENT_HEADER* machmeter_list_2[] = {&machmeter_cover.header, nullptr};

TOOLTIP_ARG machmeter_tooltip_args[] = {
    TOOLTIP_ARG_NUMERIC(machmeter_tooltip_mach),
};

// The format prints two decimals, so the tooltip callback has to deliver a true Mach number, such
// as 0.80, rather than the raw value.
MOUSERECT machmeter_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0xa1e1),
    MOUSE_TOOLTIP_TEXT("Machmeter (%1!04.2f! mach)", 1, machmeter_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// ---- state ---------------------------------------------------------------------------

double calibrated_airspeed_kt = 0.0;
// Held in raw units, as the needle's table needs; the scaling to Mach is left to the tooltip
// callback.
double machmeter_raw_mach = 0.0;

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

double calibrated_airspeed_kt_from(double mach, double static_pressure_mbar, int step_limit) {
    // pow at double precision, as every other caller's answer is (see X87_DOUBLE_PRECISION).
    [[maybe_unused]] const X87_DOUBLE_PRECISION precision;
    // Impact pressure over static pressure: isentropic below Mach 1, Rayleigh pitot above.
    double ratio = 0.0;
    // The formulas meet at Mach 1, where both give about 0.893, so the ratio does not jump when
    // the branch changes.
    if (mach < 1.0) {
        // At Mach 0.5 this is 1.05 to the power 3.5, less 1, or about 0.186.
        ratio = std::pow(1.0 + mach * mach / 5.0, 3.5) - 1.0;
    } else {
        // Mach is at least 1 here, which keeps the base of the power below positive.
        const double m2 = mach * mach;
        ratio = m2 / (std::pow(1.0 - 1.0 / (7.0 * m2), 2.5) * 0.7766629868395225) - 1.0;
    }
    // Calibrated airspeed is the speed that would give the same impact pressure at sea level, so
    // the pressure is rescaled to the sea-level one and the subsonic formula inverted. Mach 0.5 at
    // half of sea-level pressure gives q of about 0.093 and a speed of about 0.359 times the
    // sea-level speed of sound. Zero static pressure gives 0 knots.
    const double q = ratio * static_pressure_mbar / sea_level_pressure_mbar;
    const double subsonic_kt =
        sea_level_sound_speed_kt * std::sqrt(5.0 * (std::pow(q + 1.0, 0.2857142857142857) - 1.0));
    // The negated comparison also catches NaN, which is returned at once instead of entering the
    // iteration.
    if (!(subsonic_kt > sea_level_sound_speed_kt)) return subsonic_kt;

    // Above the sea-level speed of sound, solve the supersonic relation by fixed point.
    const double divisor = std::pow(1.2, 3.5) * std::pow(6.0, 2.5);
    // Starting at the speed of sound makes the first base 6. The solution lies above this start,
    // so the base stays positive and its square root is defined.
    double estimate = sea_level_sound_speed_kt;
    double previous = estimate;
    int steps = 0;
    // The test comes last, so one pass is made whatever the step limit.
    do {
        ++steps;
        previous = estimate;
        // x^2.5 as x * x * sqrt(x): the same value to the last bit or two, at a fraction
        // of the cost of a general power, which matters at some 36 steps per update.
        const double base = 7.0 * previous * previous / sea_level_sound_speed_sq_kt2 - 1.0;
        const double base_pow_2_5 = base * base * std::sqrt(base);
        // The supersonic relation has the speed on both sides: its seventh power on the left and
        // its square inside the base. The previous estimate fills the base, and the seventh root
        // gives the next one. With q at 2, the first pass gives about 1.068 times the speed of
        // sound.
        estimate = sea_level_sound_speed_kt *
                   std::pow((q + 1.0) * base_pow_2_5 / divisor, 0.14285714285714285);
    } while (std::fabs(estimate - previous) > 0.01 && steps < step_limit);
    // Reaching the limit counts as failure even if that last step met the 0.01 knot tolerance. The
    // dial's table puts -1 at the same point as 0, so a failed solution rests the needle at zero.
    // On success the value returned is within 0.01 knot of the newest estimate.
    return steps >= step_limit ? -1.0 : previous;
}

// Reads both inputs itself, then stores the result before returning it so that the tooltip can
// show the same figure without repeating the iteration.
double GAUGE_CALLBACK calibrated_airspeed_needle_cb(ELEMENT_NEEDLE_REC*) {
    // Mach first, then the pressure.
    const double raw_mach = read_module_var(module_var::mach_number_x20480);
    // Both variables are scaled integers in meaning: raw 10240 is Mach 0.5, and raw 8000 is 500
    // mbar. They are converted before the calculation, which expects plain Mach and millibars.
    const double raw_pressure = read_module_var(module_var::ambient_static_pressure_mbar_x16);
    calibrated_airspeed_kt = calibrated_airspeed_kt_from(
        raw_mach * mach_per_raw_unit, raw_pressure / static_pressure_raw_per_mbar);
    return calibrated_airspeed_kt;
}

// Ignores its arguments and returns the needle's last result, which is -1 if the iteration ran out
// of steps.
double GAUGE_CALLBACK calibrated_airspeed_tooltip_cas(double, uint32_t, const char*, MODULE_VAR*,
                                                      GAUGEHDR*) {
    return calibrated_airspeed_kt;
}

// Takes the value already held in the element's source variable, so unlike the calibrated needle
// it makes no read of its own.
double GAUGE_CALLBACK machmeter_needle_cb(ELEMENT_NEEDLE_REC* needle) {
    machmeter_raw_mach = needle->source_var.var_value;
    return machmeter_raw_mach;
}

// Converts on the way out: a stored 16384 becomes 0.8.
double GAUGE_CALLBACK machmeter_tooltip_mach(double, uint32_t, const char*, MODULE_VAR*,
                                             GAUGEHDR*) {
    return machmeter_raw_mach * mach_per_raw_unit;
}
