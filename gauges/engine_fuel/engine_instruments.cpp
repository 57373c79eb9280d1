// Engine instruments: the four tachometers, EGT_Indicator and Triple_Indicator.
#include "gauges/engine_fuel/engine_instruments.h"

#include "gauges/engine_fuel/engine_fuel_records.h"

#include "module/catalogue.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"

// Describes six engine gauges to the host: four tachometers made from one template, an exhaust
// temperature dial with one needle, and a dial with three. The host's raw units go straight into
// the nonlinearity tables, which do the scaling, so no needle callback converts anything. The
// tachometer tooltips read the host afresh, while the triple indicator's needle callbacks store
// their values for its tooltips to turn into Celsius or bar. Records refer to one another by
// address, so they have to stay where they were built.
double GAUGE_CALLBACK tachometer_n1_tooltip_rpm(double, uint32_t, const char*, MODULE_VAR*,
                                                GAUGEHDR*);
double GAUGE_CALLBACK tachometer_cn1_tooltip_rpm(double, uint32_t, const char*, MODULE_VAR*,
                                                 GAUGEHDR*);
double GAUGE_CALLBACK tachometer_n2_tooltip_rpm(double, uint32_t, const char*, MODULE_VAR*,
                                                GAUGEHDR*);
double GAUGE_CALLBACK tachometer_cn2_tooltip_rpm(double, uint32_t, const char*, MODULE_VAR*,
                                                 GAUGEHDR*);
double GAUGE_CALLBACK triple_indicator_itt_cb(ELEMENT_NEEDLE_REC* needle);
double GAUGE_CALLBACK triple_indicator_oil_cb(ELEMENT_NEEDLE_REC* needle);
double GAUGE_CALLBACK triple_indicator_fuel_cb(ELEMENT_NEEDLE_REC* needle);
double GAUGE_CALLBACK triple_indicator_tooltip_itt(double, uint32_t, const char*, MODULE_VAR*,
                                                   GAUGEHDR*);
double GAUGE_CALLBACK triple_indicator_tooltip_oil(double, uint32_t, const char*, MODULE_VAR*,
                                                   GAUGEHDR*);
double GAUGE_CALLBACK triple_indicator_tooltip_fuel(double, uint32_t, const char*, MODULE_VAR*,
                                                    GAUGEHDR*);

// ---- what the engine dials share -------------------------------------------------------

namespace {

// Also used for the plate of the triple indicator, which is lit like the dials although it lies
// above the needles.
constexpr uint32_t dial_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t needle_flags =
    IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr uint32_t glass_flags = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// Every engine needle lists failure 2 (no action) and drops to zero with failure 20.
FAILURE_RECORD engine_needle_failures[] = {
    {2, FAIL_ACTION_NONE, 0}, {20, FAIL_ACTION_ZERO, 0}, {0, 0, 0}};

// Fills in what the engine needles have in common and leaves the rest to the caller. table_count
// must equal the number of rows in table, as nothing here checks it. With a null callback the
// host's variable drives the needle directly. Being constexpr, it lets the records be complete
// before any code runs, which constinit enforces at the places of use.
constexpr ELEMENT_NEEDLE_REC engine_dial_needle(GAUGEHDR* gauge, int32_t bitmap, PIXPOINT pivot,
                                                PIXPOINT pivot_in_bitmap, int32_t variable,
                                                NONLINEARITY* table, uint32_t table_count,
                                                ELEMENT_HEADER** children,
                                                NEEDLE_CALLBACK callback) {
    return {
        .header = {.kind = ELEMENT_NEEDLE,
                   .resource_id = bitmap,
                   .position = pivot,
                   .second_point = pivot_in_bitmap,
                   .gauge = gauge,
                   .children = children,
                   .failures = engine_needle_failures,
                   .image_flags = needle_flags},
        .source_var = {.id = variable},
        .nonlinearity = table,
        .nonlinearity_count = table_count,
        .max_degrees_per_tick = 0,
        .callback = callback,
    };
}

// ---- the tachometers' dial ---------------------------------------------------------------

// Both tables span half a turn: the host carries them on, so the large needle turns once
// per 10000 RPM and the small one once per 1000 RPM, both straight up at 0. Below 0 the
// large needle rests at 0.
NONLINEARITY tachometer_small_nonlinearity[2] = {
    {150, 175, 0, 0},
    {150, 255, 4.5454545, 0},
};
NONLINEARITY tachometer_large_nonlinearity[3] = {
    {150, 32, -1, 0},
    {150, 32, 0, 0},
    {150, 272, 45.454545, 0},
};

// A tachometer: dial, hundreds needle, thousands needle and glass, each the child of the
// one before, both needles on the gauge's spool speed; its mouse list holds the parent,
// the tooltip with the RPM, the end of the parent and the end of the list.
struct TACHOMETER {
    ELEMENT_STATIC_IMAGE_REC dial;
    ELEMENT_NEEDLE_REC small_needle;
    ELEMENT_NEEDLE_REC large_needle;
    ELEMENT_STATIC_IMAGE_REC glass;
    // Four null-terminated lists, one for each drawing level. The header takes level_0, and each
    // of the first three elements takes the next list as its children.
    ELEMENT_HEADER* level_0[2];
    ELEMENT_HEADER* level_1[2];
    ELEMENT_HEADER* level_2[2];
    ELEMENT_HEADER* level_3[2];
    // The mouse list points at this array inside the same record, so a copy of the record would
    // still refer to the original's arguments.
    TOOLTIP_ARG tooltip_args[1];
    MOUSERECT mouse[4];
};

// self is the very object being initialised. It is used for addresses alone and no field is read,
// since none has a value yet. The result must therefore land in *self: in any other object the
// lists and children would point elsewhere.
constexpr TACHOMETER tachometer(TACHOMETER* self, GAUGEHDR* gauge, int32_t variable,
                                const char* tooltip, TOOLTIP_NUMERIC_CALLBACK rpm) {
    // The initialisers are positional and must keep the order of the fields in TACHOMETER. The
    // needles get null callbacks, because the host's percentage needs neither storing nor
    // changing.
    return {
        engine_fuel_image(gauge, 2030, dial_flags, self->level_1),
        engine_dial_needle(gauge, 2050, {150, 215}, {7, 8}, variable, tachometer_small_nonlinearity,
                           2, self->level_2, nullptr),
        engine_dial_needle(gauge, 2040, {150, 152}, {13, 14}, variable,
                           tachometer_large_nonlinearity, 3, self->level_3, nullptr),
        engine_fuel_image(gauge, 2060, glass_flags, nullptr),
        {&self->dial.header, nullptr},
        {&self->small_needle.header, nullptr},
        {&self->large_needle.header, nullptr},
        {&self->glass.header, nullptr},
        {TOOLTIP_ARG_NUMERIC(rpm)},
        {
            MOUSE_PARENT(0, 0, 0, 0, 0),
            MOUSE_TOOLTIP_TEXT(tooltip, 1, self->tooltip_args),
            MOUSE_PARENT_END,
            MOUSE_END,
        },
    };
}

// Reads the variable at the moment the tooltip asks, as no needle callback has kept a value.
double tachometer_rpm(int32_t variable) {
    return tachometer_rpm_from_pct(read_module_var(variable));
}

// Each gauge header needs the address of its record, and the record that of the header. These
// declarations let the header come first.
extern TACHOMETER tachometer_n1;
extern TACHOMETER tachometer_cn1;
extern TACHOMETER tachometer_n2;
extern TACHOMETER tachometer_cn2;

}  // namespace

// ---- Tachometer_N1, Tachometer_CN1, Tachometer_N2, Tachometer_CN2 ----------------------

// A tachometer gauge: its header and its records, prefix, on module variable `variable`,
// with its tooltip text and prefix##_tooltip_rpm as the tooltip's argument.
#define TACHOMETER_GAUGE(name, prefix, variable, tooltip)                    \
    GAUGE_HEADER(name, 100, prefix.level_0, prefix.mouse, nullptr);          \
    namespace {                                                              \
    constinit TACHOMETER prefix =                                            \
        tachometer(&prefix, &name, variable, tooltip, prefix##_tooltip_rpm); \
    }

// A further tachometer needs three things: this line, an extern TACHOMETER with the same prefix,
// and a callback named prefix##_tooltip_rpm that is declared above. The header lands outside the
// unnamed namespace, the record inside it.
TACHOMETER_GAUGE(Tachometer_N1, tachometer_n1, module_var::engine_n1_pct,
                 "Tachometer N1 (%1!d! RPM)")
TACHOMETER_GAUGE(Tachometer_CN1, tachometer_cn1, module_var::engine_corrected_n1_pct,
                 "Tachometer corrected N1 (%1!d! RPM)")
TACHOMETER_GAUGE(Tachometer_N2, tachometer_n2, module_var::engine_n2_pct,
                 "Tachometer N2 (%1!d! RPM)")
TACHOMETER_GAUGE(Tachometer_CN2, tachometer_cn2, module_var::engine_corrected_n2_pct,
                 "Tachometer corrected N2 (%1!d! RPM)")

// ---- EGT_Indicator ---------------------------------------------------------------------

namespace {
// Only these names are needed by the header below; the definitions follow once the header exists,
// because the images and the needle store its address.
extern ELEMENT_HEADER* egt_indicator_list_0[];
extern ELEMENT_HEADER* egt_indicator_list_1[];
extern ELEMENT_HEADER* egt_indicator_list_2[];
extern MOUSERECT egt_indicator_mouse[];
}  // namespace

GAUGE_HEADER(EGT_Indicator, 100, egt_indicator_list_0, egt_indicator_mouse, nullptr);

namespace {

// Degrees Rankine: a stop below 0 degrees Celsius, 0, 400, 600 and 800, a stop above.
NONLINEARITY egt_indicator_nonlinearity[7] = {
    {38, 151, 482.67, 0},  {38, 151, 489.87, 0},   {49, 125, 491.67, 0},   {141, 60, 1211.67, 0},
    {150, 83, 1571.67, 0}, {249, 122, 1931.67, 0}, {249, 122, 2111.67, 0},
};

constinit ELEMENT_STATIC_IMAGE_REC egt_indicator_dial =
    engine_fuel_image(&EGT_Indicator, 2400, dial_flags, egt_indicator_list_1);
ELEMENT_HEADER* egt_indicator_list_0[] = {&egt_indicator_dial.header, nullptr};

// The exhaust temperature reaches the table in degrees Rankine without a callback. A mark in
// Celsius becomes C x 1.8 + 491.67, so 400 degrees is 1211.67, the fourth row. The first two rows
// share one point just below the zero mark, and the last two share the point for 800, so the
// needle rests at either end.
constinit ELEMENT_NEEDLE_REC egt_indicator_needle = engine_dial_needle(
    &EGT_Indicator, 2410, {150, 238}, {0, 5}, module_var::exhaust_gas_temperature_rankine,
    egt_indicator_nonlinearity, 7, egt_indicator_list_2, nullptr);
ELEMENT_HEADER* egt_indicator_list_1[] = {&egt_indicator_needle.header, nullptr};

constinit ELEMENT_STATIC_IMAGE_REC egt_indicator_glass =
    engine_fuel_image(&EGT_Indicator, 2420, glass_flags, nullptr);
ELEMENT_HEADER* egt_indicator_list_2[] = {&egt_indicator_glass.header, nullptr};

// The host supplies this tooltip's text, so there is no argument list and no value to keep.
MOUSERECT egt_indicator_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_HOST_TEXT(0x30e0),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- Triple_Indicator ------------------------------------------------------------------

namespace {
// The lists run in drawing order: dial, temperature needle, oil needle, fuel needle, plate, glass.
// To insert an element, both its parent's children and its own must be changed, or everything
// after it drops out of the picture.
extern ELEMENT_HEADER* triple_indicator_list_0[];
extern ELEMENT_HEADER* triple_indicator_list_1[];
extern ELEMENT_HEADER* triple_indicator_list_2[];
extern ELEMENT_HEADER* triple_indicator_list_3[];
extern ELEMENT_HEADER* triple_indicator_list_4[];
extern ELEMENT_HEADER* triple_indicator_list_5[];
extern MOUSERECT triple_indicator_mouse[];
}  // namespace

GAUGE_HEADER(Triple_Indicator, 100, triple_indicator_list_0, triple_indicator_mouse, nullptr);

namespace {

// Degrees Rankine: 0 degrees Celsius at the lower stop, a mark every 100 up to the stop at 400.
NONLINEARITY triple_indicator_itt_nonlinearity[7] = {
    {47, 194, 473.67, 0}, {47, 194, 491.67, 0},  {47, 150, 671.67, 0},  {69, 107, 851.67, 0},
    {89, 70, 1031.67, 0}, {115, 46, 1211.67, 0}, {115, 46, 1571.67, 0},
};
// Pounds per square foot: 4 bar at the stop, 3.5, 3, 2, 1 and 0 bar.
NONLINEARITY triple_indicator_oil_nonlinearity[8] = {
    {192, 47, 16703.28, 0}, {192, 47, 8351.64, 0},    {202, 55, 7307.685, 0},
    {218, 64, 6263.73, 0},  {242, 94, 4175.82, 0},    {263, 131, 2087.91, 0},
    {272, 167, 0, 0},       {272, 167, -10439.55, 0},
};
// Pounds per square foot: 3 bar at the stop, 2, 1, 0.5, 0.2 and 0 bar.
NONLINEARITY triple_indicator_fuel_nonlinearity[8] = {
    {233, 235, 10439.55, 0}, {233, 235, 6263.73, 0}, {206, 246, 4175.82, 0}, {142, 246, 2087.91, 0},
    {112, 245, 1043.955, 0}, {94, 244, 417.582, 0},  {79, 242, 0, 0},        {79, 242, -2087.91, 0},
};

constinit ELEMENT_STATIC_IMAGE_REC triple_indicator_dial =
    engine_fuel_image(&Triple_Indicator, 2430, dial_flags, triple_indicator_list_1);
ELEMENT_HEADER* triple_indicator_list_0[] = {&triple_indicator_dial.header, nullptr};

// Pivoted on the right and pointing left across the dial. The last two rows share a point, so at
// 500 degrees Celsius, 1391.67 Rankine, the needle stays on the 400 mark while the tooltip goes on
// to 500.
constinit ELEMENT_NEEDLE_REC triple_indicator_itt_needle = engine_dial_needle(
    &Triple_Indicator, 2440, {232, 191}, {0, 3}, module_var::interstage_turbine_temperature_rankine,
    triple_indicator_itt_nonlinearity, 7, triple_indicator_list_2, triple_indicator_itt_cb);
ELEMENT_HEADER* triple_indicator_list_1[] = {&triple_indicator_itt_needle.header, nullptr};

// Uses the same needle bitmap, pivoted on the left. The table falls from high to low pressure; 5
// bar, or 10439.55, lies between its first two rows, which share a point, and so is drawn at the 4
// bar stop.
constinit ELEMENT_NEEDLE_REC triple_indicator_oil_needle = engine_dial_needle(
    &Triple_Indicator, 2440, {86, 191}, {0, 3}, module_var::oil_pressure_psf,
    triple_indicator_oil_nonlinearity, 8, triple_indicator_list_3, triple_indicator_oil_cb);
ELEMENT_HEADER* triple_indicator_list_2[] = {&triple_indicator_oil_needle.header, nullptr};

// Pivoted near the top, with its scale along the bottom. The marks are unevenly spaced: from 1 to
// 2 bar the point moves 64 pixels across, from 2 to 3 bar just 27. That is why each mark has its
// own row.
constinit ELEMENT_NEEDLE_REC triple_indicator_fuel_needle = engine_dial_needle(
    &Triple_Indicator, 2440, {155, 75}, {0, 3}, module_var::fuel_pressure_psf,
    triple_indicator_fuel_nonlinearity, 8, triple_indicator_list_4, triple_indicator_fuel_cb);
ELEMENT_HEADER* triple_indicator_list_3[] = {&triple_indicator_fuel_needle.header, nullptr};

// Child of the last needle, so it covers parts of all three needles wherever its bitmap is opaque;
// the glass then goes over it.
constinit ELEMENT_STATIC_IMAGE_REC triple_indicator_plate =
    engine_fuel_image(&Triple_Indicator, 2450, dial_flags, triple_indicator_list_5);
ELEMENT_HEADER* triple_indicator_list_4[] = {&triple_indicator_plate.header, nullptr};

constinit ELEMENT_STATIC_IMAGE_REC triple_indicator_glass =
    engine_fuel_image(&Triple_Indicator, 2460, glass_flags, nullptr);
ELEMENT_HEADER* triple_indicator_list_5[] = {&triple_indicator_glass.header, nullptr};

// One argument list for the three tooltips; each text uses only its own argument.
TOOLTIP_ARG triple_indicator_tooltip_args[] = {
    TOOLTIP_ARG_NUMERIC(triple_indicator_tooltip_itt),
    TOOLTIP_ARG_NUMERIC(triple_indicator_tooltip_oil),
    TOOLTIP_ARG_NUMERIC(triple_indicator_tooltip_fuel),
};

// The three areas tile a 300 by 300 square: 155 + 145 across the top and 178 + 122 down. They
// follow the scales and not the pivots, so the left area reports the temperature although that
// needle turns on the right. The numbers %1, %2 and %3 depend on the order of the argument list.
MOUSERECT triple_indicator_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_PARENT(0, 0, 155, 178, 0),
    MOUSE_TOOLTIP_TEXT("Interstage Turbine Temperature (%1!d!°C)", 3,
                       triple_indicator_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(155, 0, 145, 178, 0),
    MOUSE_TOOLTIP_TEXT("Oil pressure (%2!4.2f! bars)", 3, triple_indicator_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT(0, 178, 300, 122, 0),
    MOUSE_TOOLTIP_TEXT("Fuel pressure (%3!4.2f! bars)", 3, triple_indicator_tooltip_args),
    MOUSE_PARENT_END,
    MOUSE_PARENT_END,
    MOUSE_END,
};

// ---- state ---------------------------------------------------------------------------

// What the needles showed at the latest update, for the tooltips.
double triple_indicator_itt_rankine = 0.0;
// Kept in lb/ft2, the unit of the table; the tooltip does the division.
double triple_indicator_oil_psf = 0.0;
double triple_indicator_fuel_psf = 0.0;

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

double GAUGE_CALLBACK tachometer_n1_tooltip_rpm(double, uint32_t, const char*, MODULE_VAR*,
                                                GAUGEHDR*) {
    // Must name the same variable as the gauge's TACHOMETER_GAUGE line, as nothing ties the two
    // together and a mismatch would show one speed on the dial and another in the tooltip.
    return tachometer_rpm(module_var::engine_n1_pct);
}

double GAUGE_CALLBACK tachometer_cn1_tooltip_rpm(double, uint32_t, const char*, MODULE_VAR*,
                                                 GAUGEHDR*) {
    return tachometer_rpm(module_var::engine_corrected_n1_pct);
}

double GAUGE_CALLBACK tachometer_n2_tooltip_rpm(double, uint32_t, const char*, MODULE_VAR*,
                                                GAUGEHDR*) {
    return tachometer_rpm(module_var::engine_n2_pct);
}

double GAUGE_CALLBACK tachometer_cn2_tooltip_rpm(double, uint32_t, const char*, MODULE_VAR*,
                                                 GAUGEHDR*) {
    return tachometer_rpm(module_var::engine_corrected_n2_pct);
}

// The tables do the scaling; the needles only keep what they show.
double GAUGE_CALLBACK triple_indicator_itt_cb(ELEMENT_NEEDLE_REC* needle) {
    // Stored without limits, so the tooltip can report a temperature beyond the needle's stops.
    triple_indicator_itt_rankine = needle->source_var.var_value;
    return triple_indicator_itt_rankine;
}

double GAUGE_CALLBACK triple_indicator_oil_cb(ELEMENT_NEEDLE_REC* needle) {
    triple_indicator_oil_psf = needle->source_var.var_value;
    return triple_indicator_oil_psf;
}

double GAUGE_CALLBACK triple_indicator_fuel_cb(ELEMENT_NEEDLE_REC* needle) {
    triple_indicator_fuel_psf = needle->source_var.var_value;
    return triple_indicator_fuel_psf;
}

// Rankine to Fahrenheit to Celsius, in that order.
double GAUGE_CALLBACK triple_indicator_tooltip_itt(double, uint32_t, const char*, MODULE_VAR*,
                                                   GAUGEHDR*) {
    // For 1211.67 the steps give 752, then 720, and 720 x 5/9 is 400 degrees. Until the needle has
    // been updated once the stored value is 0 Rankine, which comes out at about -273.
    return (triple_indicator_itt_rankine - 459.67 - 32.0) * 0.5555555555555556;
}

double GAUGE_CALLBACK triple_indicator_tooltip_oil(double, uint32_t, const char*, MODULE_VAR*,
                                                   GAUGEHDR*) {
    // At the table's 2087.91 lb/ft2 to the bar, a stored 8351.64 reads 4.00.
    return triple_indicator_oil_psf / psf_per_bar;
}

double GAUGE_CALLBACK triple_indicator_tooltip_fuel(double, uint32_t, const char*, MODULE_VAR*,
                                                    GAUGEHDR*) {
    // Same division as for oil, on the fuel needle's own stored value: 1043.955 reads 0.50.
    return triple_indicator_fuel_psf / psf_per_bar;
}
