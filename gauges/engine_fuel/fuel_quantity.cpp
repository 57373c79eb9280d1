// Fuel contents: Fuel_Quantity, Fuel_Quantity_FSX and the gauge selector Fuel_Switch.
#include "gauges/engine_fuel/fuel_quantity.h"

#include "gauges/common/plate.h"
#include "gauges/engine_fuel/engine_fuel_records.h"
#include "gauges/radios/radio_set.h"
#include "module/catalogue.h"
#include "module/cockpit_state.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"
#include "module/sound.h"

// Computes the fuel on board in kilograms and shows it on two alternative gauges, with a switch
// that chooses between all tanks and the fuselage tanks alone. Fuel_Quantity works out its figures
// in the gauge callback before each update, while Fuel_Quantity_FSX asks the host for gallons
// inside its needle callback. Both store a fuselage sum of their own and write the shared
// g_fuel_total_kg, which the low fuel level lamp also reads. Needles and tooltips then pick one of
// the two figures by g_fuel_gauge_selector, so the sums must be stored before they are read.
void GAUGE_CALLBACK fuel_quantity_gauge_cb(GAUGEHDR* gauge, int32_t service_id,
                                           uintptr_t extra_data);
double GAUGE_CALLBACK fuel_quantity_needle_cb(ELEMENT_NEEDLE_REC* needle);
const char* GAUGE_CALLBACK fuel_quantity_tooltip_tanks(double, uint32_t, const char*, MODULE_VAR*,
                                                       GAUGEHDR*);
double GAUGE_CALLBACK fuel_quantity_tooltip_kg(double, uint32_t, const char*, MODULE_VAR*,
                                               GAUGEHDR*);
double GAUGE_CALLBACK fuel_quantity_fsx_needle_cb(ELEMENT_NEEDLE_REC* needle);
const char* GAUGE_CALLBACK fuel_quantity_fsx_tooltip_tanks(double, uint32_t, const char*,
                                                           MODULE_VAR*, GAUGEHDR*);
double GAUGE_CALLBACK fuel_quantity_fsx_tooltip_kg(double, uint32_t, const char*, MODULE_VAR*,
                                                   GAUGEHDR*);
void GAUGE_CALLBACK fuel_switch_gauge_cb(GAUGEHDR* gauge, int32_t service_id, uintptr_t extra_data);
double GAUGE_CALLBACK fuel_switch_icon_cb(ELEMENT_ICON_REC* icon);
const char* GAUGE_CALLBACK fuel_switch_tooltip_position(double, uint32_t, const char*, MODULE_VAR*,
                                                        GAUGEHDR*);
int32_t GAUGE_CALLBACK fuel_switch_toggle_mouse(CLICK_RECORD* click, uint32_t mouse_flags);

// ---- what the two fuel gauges share --------------------------------------------------

namespace {

constexpr uint32_t dial_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
// The dial's flags plus bilinear colour filtering, which smooths the needle's picture as it turns.
constexpr uint32_t needle_flags =
    IMAGE_USE_LUMINOUS | IMAGE_BILINEAR_COLOR | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// Kilograms, 0 to 1800; values beyond either end rest on it.
NONLINEARITY fuel_quantity_nonlinearity[7] = {
    {123, 262, -1, 0},   {123, 262, 0, 0},    {38, 154, 400, 0},   {149, 36, 900, 0},
    {267, 151, 1400, 0}, {184, 254, 1800, 0}, {184, 254, 2000, 0},
};

// Used by the needles of both gauges. The row of zeros ends the table and must stay last.
FAILURE_RECORD fuel_quantity_needle_failures[] = {
    {2, FAIL_ACTION_NONE, 0}, {20, FAIL_ACTION_ZERO, 0}, {0, 0, 0}};

// Dial, needle and glass, each the child of the one before.
struct FUEL_GAUGE_ELEMENTS {
    // fuel_gauge_elements fills these members by position, so their order here and there must stay
    // the same.
    ELEMENT_STATIC_IMAGE_REC dial;
    ELEMENT_NEEDLE_REC needle;
    ELEMENT_STATIC_IMAGE_REC glass;
};

// One list per depth of the chain, each holding a single element and the null pointer that ends
// it.
struct FUEL_GAUGE_LISTS {
    ELEMENT_HEADER* level_0[2];
    ELEMENT_HEADER* level_1[2];
    ELEMENT_HEADER* level_2[2];
};

// The needle names variable 291, which the host refreshes; the callback computes the value.
constexpr FUEL_GAUGE_ELEMENTS fuel_gauge_elements(GAUGEHDR* gauge, FUEL_GAUGE_LISTS* lists,
                                                  NEEDLE_CALLBACK needle_cb) {
    // Only the addresses of the lists are taken, not their contents, so the elements can be built
    // before the lists are. The nonlinearity count of 7 must match the table above, and both
    // gauges use that one table, so a change to it moves both needles.
    return {
        engine_fuel_image(gauge, 350, dial_flags, lists->level_1),
        {
            .header = {.kind = ELEMENT_NEEDLE,
                       .resource_id = 360,
                       .position = {150, 150},
                       .second_point = {40, 12},
                       .gauge = gauge,
                       .children = lists->level_2,
                       .failures = fuel_quantity_needle_failures,
                       .image_flags = needle_flags},
            .source_var = {.id = module_var::wing_tank_1_level},
            .nonlinearity = fuel_quantity_nonlinearity,
            .nonlinearity_count = 7,
            .max_degrees_per_tick = 0,
            .callback = needle_cb,
        },
        engine_fuel_image(gauge, 370, plate_image_flags, nullptr),
    };
}

constexpr FUEL_GAUGE_LISTS fuel_gauge_lists(FUEL_GAUGE_ELEMENTS* elements) {
    // Level 0 hangs from the gauge header, level 1 from the dial and level 2 from the needle; the
    // glass has no children, which ends the chain.
    return {
        {&elements->dial.header, nullptr},
        {&elements->needle.header, nullptr},
        {&elements->glass.header, nullptr},
    };
}

// Parent, "Fuel gauge TANKS (KG kg)", end of parent, end of list.
struct FUEL_GAUGE_MOUSE {
    // The arguments live beside the rectangles because the tooltip rectangle points at them.
    TOOLTIP_ARG args[2];
    MOUSERECT rects[4];
};

constexpr FUEL_GAUGE_MOUSE fuel_gauge_mouse(const FUEL_GAUGE_MOUSE* self,
                                            TOOLTIP_STRING_CALLBACK tanks,
                                            TOOLTIP_NUMERIC_CALLBACK kg) {
    // The record is returned by value, so self must be the address of the variable being
    // initialised. Any other address would make the tooltip read another record's arguments.
    return {
        {TOOLTIP_ARG_STRING(tanks), TOOLTIP_ARG_NUMERIC(kg)},
        {
            MOUSE_PARENT(0, 0, 0, 0, 0),
            MOUSE_TOOLTIP_TEXT("Fuel gauge %1!s! (%2!d! kg)", 2, self->args),
            MOUSE_PARENT_END,
            MOUSE_END,
        },
    };
}

// What the selector's two positions say.
const char* fuel_selector_tanks() {
    // Any selector value other than 0 counts as fuselage only, here and in fuel_selected_kg, so
    // text and figure match.
    return g_fuel_gauge_selector == 0 ? "Fuselage and Wing tanks" : "Fuselage tanks only";
}

// What a fuel gauge shows: all tanks, or the fuselage tanks alone.
double fuel_selected_kg(double fuselage_kg) {
    // The caller passes its own gauge's fuselage sum, while the total is shared. With 1200 kg in
    // all and 500 kg in the fuselage, selector 0 gives 1200 and selector 1 gives 500.
    return g_fuel_gauge_selector == 0 ? g_fuel_total_kg : fuselage_kg;
}

// Declared ahead because headers, elements and lists point at one another. Each needs only the
// others' addresses, which are constants, so constinit still holds.
extern FUEL_GAUGE_LISTS fuel_quantity_lists;
extern FUEL_GAUGE_MOUSE fuel_quantity_mouse;
extern FUEL_GAUGE_LISTS fuel_quantity_fsx_lists;
extern FUEL_GAUGE_MOUSE fuel_quantity_fsx_mouse;

}  // namespace

// ---- Fuel_Quantity ---------------------------------------------------------------------

GAUGE_HEADER(Fuel_Quantity, 100, fuel_quantity_lists.level_0, fuel_quantity_mouse.rects,
             fuel_quantity_gauge_cb);

namespace {
constinit FUEL_GAUGE_ELEMENTS fuel_quantity_elements =
    fuel_gauge_elements(&Fuel_Quantity, &fuel_quantity_lists, fuel_quantity_needle_cb);
constinit FUEL_GAUGE_LISTS fuel_quantity_lists = fuel_gauge_lists(&fuel_quantity_elements);
// Passes its own address as self, so the tooltip rectangle finds the arguments stored in this same
// record.
constinit FUEL_GAUGE_MOUSE fuel_quantity_mouse =
    fuel_gauge_mouse(&fuel_quantity_mouse, fuel_quantity_tooltip_tanks, fuel_quantity_tooltip_kg);
}  // namespace

// ---- Fuel_Quantity_FSX -----------------------------------------------------------------

GAUGE_HEADER(Fuel_Quantity_FSX, 100, fuel_quantity_fsx_lists.level_0, fuel_quantity_fsx_mouse.rects,
             nullptr);

namespace {
// The same pictures and scale as Fuel_Quantity, with separate records because the callbacks
// differ. This gauge's header has no gauge callback, so its needle callback does all the
// computing.
constinit FUEL_GAUGE_ELEMENTS fuel_quantity_fsx_elements =
    fuel_gauge_elements(&Fuel_Quantity_FSX, &fuel_quantity_fsx_lists, fuel_quantity_fsx_needle_cb);
constinit FUEL_GAUGE_LISTS fuel_quantity_fsx_lists = fuel_gauge_lists(&fuel_quantity_fsx_elements);
constinit FUEL_GAUGE_MOUSE fuel_quantity_fsx_mouse = fuel_gauge_mouse(
    &fuel_quantity_fsx_mouse, fuel_quantity_fsx_tooltip_tanks, fuel_quantity_fsx_tooltip_kg);
}  // namespace

// ---- Fuel_Switch -----------------------------------------------------------------------

namespace {
// Declared ahead for the gauge header, which comes before the elements and rectangles that refer
// to it and its callbacks.
extern ELEMENT_HEADER* fuel_switch_list_0[];
extern MOUSERECT fuel_switch_mouse[];
}  // namespace

GAUGE_HEADER(Fuel_Switch, 20, fuel_switch_list_0, fuel_switch_mouse, fuel_switch_gauge_cb);

namespace {

// The switch's plate, and its lever: icon 0 (390) up, all tanks; icon 1 (391) down,
// fuselage only.
PLATE_WITH_ICON(fuel_switch, Fuel_Switch, 380, 390, 2, module_var::none, plate_image_flags, nullptr,
                fuel_switch_icon_cb)

TOOLTIP_ARG fuel_switch_tooltip_args[] = {
    TOOLTIP_ARG_STRING(fuel_switch_tooltip_position),
};

// A left click anywhere in the 20 by 77 area flips the switch; there are no separate up and down
// halves.
MOUSERECT fuel_switch_mouse[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_TEXT("Fuel gauge switch (%1!s!)", 1, fuel_switch_tooltip_args),
    MOUSE_CHILD_CALLBACK(0, 0, 20, 77, CURSOR_HAND, MOUSE_LEFT_SINGLE, fuel_switch_toggle_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

// ---- state ---------------------------------------------------------------------------

// Kilograms in the two fuselage tanks, as each gauge last computed them.
double fuel_quantity_fuselage_kg = 0.0;
double fuel_quantity_fsx_fuselage_kg = 0.0;
// The host's latest answers in US gallons; each holds its value between updates.
double fuel_quantity_fsx_left_main_gal = 0.0;
double fuel_quantity_fsx_right_main_gal = 0.0;
double fuel_quantity_fsx_left_aux_gal = 0.0;
double fuel_quantity_fsx_right_aux_gal = 0.0;

// The switch click, as the radio sets keep theirs.
RADIO_SET_SOUND fuel_switch_state = {nullptr, nullptr, nullptr, nullptr};

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

// Before each update: the fuselage tanks (the host's auxiliary tanks), then all four.
void GAUGE_CALLBACK fuel_quantity_gauge_cb(GAUGEHDR*, int32_t service_id, uintptr_t) {
    // Other service calls are ignored. Working before the update means that the needle callback,
    // which only reads the stored sums, finds this update's figures.
    if (service_id != PANEL_SERVICE_PRE_UPDATE) return;
    const double wing_1 = read_module_var(module_var::wing_tank_1_level);
    const double wing_2 = read_module_var(module_var::wing_tank_2_level);
    const double fuselage_1 = read_module_var(module_var::fuselage_tank_1_level);
    const double fuselage_2 = read_module_var(module_var::fuselage_tank_2_level);
    // The fuselage sum comes first because the total reuses it. If the fuselage tanks came to 100
    // and 120 kg and the wings to 300 and 310, the stored figures would be 220 and 830.
    fuel_quantity_fuselage_kg = fuel_tank_kg(g_fuselage_tank_1_capacity_kg, fuselage_1) +
                                fuel_tank_kg(g_fuselage_tank_2_capacity_kg, fuselage_2);
    g_fuel_total_kg = fuel_tank_kg(g_wing_tank_1_capacity_kg, wing_1) +
                      fuel_tank_kg(g_wing_tank_2_capacity_kg, wing_2) + fuel_quantity_fuselage_kg;
}

// Does no reading of its own. It shares fuel_selected_kg with the tooltip, so needle and text show
// the same figure for the same selector position.
double GAUGE_CALLBACK fuel_quantity_needle_cb(ELEMENT_NEEDLE_REC*) {
    return fuel_selected_kg(fuel_quantity_fuselage_kg);
}

const char* GAUGE_CALLBACK fuel_quantity_tooltip_tanks(double, uint32_t, const char*, MODULE_VAR*,
                                                       GAUGEHDR*) {
    return fuel_selector_tanks();
}

double GAUGE_CALLBACK fuel_quantity_tooltip_kg(double, uint32_t, const char*, MODULE_VAR*,
                                               GAUGEHDR*) {
    return fuel_selected_kg(fuel_quantity_fuselage_kg);
}

// The newer host gives the tanks in US gallons; its auxiliary tanks are the fuselage's.
double GAUGE_CALLBACK fuel_quantity_fsx_needle_cb(ELEMENT_NEEDLE_REC*) {
    // Asks the host at every needle update, first for the fuselage pair and then for the wing
    // pair. The answers land in static variables, not locals, which is why each keeps its earlier
    // value.
    execute_calculator_code("(A:FUEL TANK LEFT AUX QUANTITY, gallons)",
                            &fuel_quantity_fsx_left_aux_gal);
    execute_calculator_code("(A:FUEL TANK RIGHT AUX QUANTITY, gallons)",
                            &fuel_quantity_fsx_right_aux_gal);
    // Gallons are added before the conversion: 20 and 30 gallons are converted once, as 50.
    fuel_quantity_fsx_fuselage_kg =
        fuel_kg_from_gallons(fuel_quantity_fsx_left_aux_gal + fuel_quantity_fsx_right_aux_gal);
    execute_calculator_code("(A:FUEL TANK LEFT MAIN QUANTITY, gallons)",
                            &fuel_quantity_fsx_left_main_gal);
    execute_calculator_code("(A:FUEL TANK RIGHT MAIN QUANTITY, gallons)",
                            &fuel_quantity_fsx_right_main_gal);
    // Must be stored before the return, since with the selector at 0 fuel_selected_kg hands back
    // this very variable. It is stored in either position, so the low fuel lamp does not depend on
    // the switch.
    g_fuel_total_kg =
        fuel_kg_from_gallons(fuel_quantity_fsx_left_main_gal + fuel_quantity_fsx_right_main_gal) +
        fuel_quantity_fsx_fuselage_kg;
    return fuel_selected_kg(fuel_quantity_fsx_fuselage_kg);
}

// Takes its text from the same selector as Fuel_Quantity, so one switch governs both gauges.
const char* GAUGE_CALLBACK fuel_quantity_fsx_tooltip_tanks(double, uint32_t, const char*,
                                                           MODULE_VAR*, GAUGEHDR*) {
    return fuel_selector_tanks();
}

// The figures of the latest needle update; nothing is asked of the host here.
double GAUGE_CALLBACK fuel_quantity_fsx_tooltip_kg(double, uint32_t, const char*, MODULE_VAR*,
                                                   GAUGEHDR*) {
    return fuel_selected_kg(fuel_quantity_fsx_fuselage_kg);
}

void GAUGE_CALLBACK fuel_switch_gauge_cb(GAUGEHDR*, int32_t service_id, uintptr_t extra_data) {
    // The service calls serve the click sound only; the switch position needs no update work.
    radio_set_sound_service(&fuel_switch_state, service_id, extra_data, WAVE_SWITCH_CLICK);
}

// The selector doubles as the icon number: 0 draws bitmap 390 and 1 draws 391. A new selector
// value would need a picture of its own.
double GAUGE_CALLBACK fuel_switch_icon_cb(ELEMENT_ICON_REC*) { return g_fuel_gauge_selector; }

const char* GAUGE_CALLBACK fuel_switch_tooltip_position(double, uint32_t, const char*, MODULE_VAR*,
                                                        GAUGEHDR*) {
    return fuel_selector_tanks();
}

int32_t GAUGE_CALLBACK fuel_switch_toggle_mouse(CLICK_RECORD*, uint32_t) {
    // Swaps 0 and 1 and leaves any other value as it is, though the click sounds in every case.
    // Gauges and tooltips read the selector afresh, so nobody has to be told of the change.
    if (g_fuel_gauge_selector == 1) {
        g_fuel_gauge_selector = 0;
    } else if (g_fuel_gauge_selector == 0) {
        g_fuel_gauge_selector = 1;
    }
    radio_set_play(&fuel_switch_state);
    return 0;
}
