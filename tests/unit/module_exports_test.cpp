// The module's two exports as a host first sees them: values, catalogue order and the
// shared compass header.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "host/core/instance/host_texts.h"
#include "module/gauge_records.h"

namespace {

// What the test expects of one gauge header. The list test compares these rows, index by index,
// with the headers that the loaded module exports.
struct CatalogueEntry {
    int position;  // 1-based, as the catalogue numbers it
    std::string_view name;
    int width_mm;
    // Only the presence of a callback is compared, not which function it is.
    bool has_gauge_callback;
};

// The catalogue in order.
constexpr std::array<CatalogueEntry, 84> catalogue = {
    {{1, "Registration", 150, true},
     {2, "Engine_On", 30, true},
     {3, "Map_Toggle", 19, false},
     {4, "Kneeboard_Toggle", 19, false},
     {5, "ATC_Toggle", 19, false},
     {6, "Invisible_Toggle", 19, true},
     {7, "Radios_Toggle", 19, true},
     {8, "GPS_Toggle", 19, true},
     {9, "Throttle_Toggle", 19, true},
     {10, "Compass_Toggle", 19, true},
     {11, "Close_Subpanel", 19, true},
     {12, "Landing_View_Toggle", 19, true},
     {13, "Electricity_Toggle", 19, true},
     {14, "Fuel_Zoom", 19, true},
     {15, "Autopilot_Toggle", 19, true},
     {16, "IFR_Panel_Toggle", 19, true},
     {17, "VFR_Panel_Toggle", 19, true},
     {18, "Nav_Instruments_Toggle", 19, true},
     {19, "Clock_Toggle", 19, true},
     {20, "Radio_ADF", 100, true},
     {21, "Radio_NAV1", 100, true},
     {22, "Radio_NAV2", 100, true},
     {23, "Radio_IFF_XPDR", 100, true},
     {24, "Radio_COM", 100, true},
     {25, "Autopilot", 100, true},
     {26, "Vertical_Speed", 100, false},
     {27, "Gyromagnetic_Compass", 120, false},
     {28, "ADF_Indicator", 100, false},
     {29, "Altimeter", 100, false},
     {30, "Turn_Coordinator", 100, false},
     {31, "Airspeed", 100, false},
     {32, "Attitude", 100, false},
     {33, "Vertical_Speed_Alti", 100, false},
     {34, "VOR_Indicator", 100, false},
     {35, "DME", 100, true},
     {36, "Gyromagnetic_Compass", 120, false},
     {37, "Gyromagnetic_Compass_Small", 120, false},
     {38, "Calibrated_Airspeed", 100, false},
     {39, "Tachometer_N1", 100, false},
     {40, "Tachometer_CN1", 100, false},
     {41, "Tachometer_N2", 100, false},
     {42, "Tachometer_CN2", 100, false},
     {43, "Hydraulic_Pressure", 100, false},
     {44, "EGT_Indicator", 100, false},
     {45, "Triple_Indicator", 100, false},
     {46, "Fuel_Quantity", 100, true},
     {47, "Throttle_Quadrant", 150, false},
     {48, "Fuel_Quantity_FSX", 100, false},
     {49, "Whiskey_Compass", 76, false},
     {50, "Breguet_Timer", 100, false},
     {51, "Gunsight", 30, true},
     {52, "Machmeter", 100, false},
     {53, "Accelerometer", 100, false},
     {54, "Breguet_Timer_Small", 100, false},
     {55, "Cabin_Altitude", 100, false},
     {56, "Voltmeter", 100, false},
     {57, "Battery_Bus_Ammeter", 100, false},
     {58, "Fuel_Switch", 20, true},
     {59, "Gear_Lever", 40, false},
     {60, "Battery_Generator_Switch", 17, true},
     {61, "Drop_Tanks_Switch", 30, true},
     {62, "Roll_Trim_Switch", 40, false},
     {63, "Rudder_Trim_Switch", 40, false},
     {64, "Fuel_Valve", 30, true},
     {65, "Flaps_Lever", 33, false},
     {66, "Pitch_Trim_Switch", 40, false},
     {67, "Parking_Brake", 52, true},
     {68, "Speed_Brake_Light", 20, false},
     {69, "Gear_Lights", 40, false},
     {70, "Gear_Warning_Light", 80, false},
     {71, "Fire_Light", 40, false},
     {72, "Low_Fuel_Level_Light", 30, false},
     {73, "Low_Fuel_Press_Light", 32, false},
     {74, "Generator_Light", 30, false},
     {75, "Low_Oil_Press_Light", 80, false},
     {76, "Main_Hydr_Press_Light", 40, false},
     {77, "Standby_Hydr_Press_Light", 40, false},
     {78, "Roll_Trim_Light_Left", 20, false},
     {79, "Roll_Trim_Light_Right", 20, false},
     {80, "Rudder_Trim_Light_Left", 20, false},
     {81, "Rudder_Trim_Light_Right", 20, false},
     {82, "Flaps_Light_Unlocked", 30, false},
     {83, "Flaps_Light_Full_Down", 30, false},
     {84, "Flaps_Warning_Light", 80, false}}};

// Counted from 1 like the catalogue's own numbers, so a list index needs one taken off.
constexpr int compass_position = 27;
constexpr int compass_repeat_position = 36;  // the same declaration again

// Index 0 must hold position 1, index 1 position 2, and so on. Run by the static_assert below, it
// stops the build when a row is dropped, doubled or swapped, before the table can be compared with
// the module.
constexpr bool catalogue_is_numbered_in_order() {
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (catalogue[i].position != static_cast<int>(i) + 1) return false;
    }
    return true;
}
static_assert(catalogue_is_numbered_in_order());
// The comparison is strict because the list needs one slot more than it has gauges: 84 entries
// take at least 85.
static_assert(catalogue.size() < GAUGE_LIST_CAPACITY, "room for the closing null");

// Opens the module by its path for each test and finds its two exported objects by name, as a host
// would. The pointers lead into the loaded module, so they hold only until TearDown closes it.
class ModuleExports : public testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves the module's functions at once, so one that is missing fails here with
        // dlerror's text and not in the middle of a test. RTLD_LOCAL keeps the module's symbols
        // from serving libraries loaded later.
        handle_ = dlopen(ORVEX_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        // The symbol is the table itself and not a function that returns one, so its address is
        // cast directly to the structure.
        linkage_ = static_cast<GAUGESLINKAGE*>(dlsym(handle_, "Linkage"));
        imports_ = static_cast<GAUGESIMPORT*>(dlsym(handle_, "ImportTable"));
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // both pointers without checking them.
        ASSERT_NE(linkage_, nullptr);
        ASSERT_NE(imports_, nullptr);
    }
    void TearDown() override {
        // TearDown runs even when SetUp failed, so the handle can still be null here.
        if (handle_ != nullptr) dlclose(handle_);
    }
    void* handle_ = nullptr;
    GAUGESLINKAGE* linkage_ = nullptr;
    GAUGESIMPORT* imports_ = nullptr;
};

TEST_F(ModuleExports, LinkageAndImportTableHoldTheirValues) {
    EXPECT_EQ(linkage_->module_id, 0x13u);
    EXPECT_NE(linkage_->module_init, nullptr);
    EXPECT_NE(linkage_->module_deinit, nullptr);
    EXPECT_EQ(linkage_->flags, 0u);
    EXPECT_EQ(linkage_->priority, 0u);
    EXPECT_EQ(linkage_->module_version, 0x900u);
    EXPECT_EQ(imports_->panels_id, 0x0Fu);
    EXPECT_EQ(imports_->panels, nullptr);  // the host fills it; the file holds null
    // A zero id with a null pointer closes the import table after its one entry.
    EXPECT_EQ(imports_->end_id, 0u);
    EXPECT_EQ(imports_->end_ptr, nullptr);
    // The entries do nothing, and make no service call through the still-empty table.
    linkage_->module_init();
    linkage_->module_deinit();
}

TEST_F(ModuleExports, TheGaugeListIsTheWholeCatalogueInOrderThenOneNull) {
    GAUGEHDR* const* list = linkage_->gauge_header_ptr;
    // The search is bounded by the capacity, so a list without a null is not read past its end. In
    // that case end - list is the full capacity and the count below fails.
    const auto* end = std::find(list, list + GAUGE_LIST_CAPACITY, nullptr);
    EXPECT_EQ(static_cast<std::size_t>(end - list), catalogue.size())
        << "gauges before the first null";
    // The count above is only an expectation, so this loop still runs after a mismatch and names
    // the first position that differs.
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const CatalogueEntry& entry = catalogue[i];
        SCOPED_TRACE(testing::Message()
                     << "catalogue position " << entry.position << " " << entry.name);
        // Must stop the test, since the header is dereferenced next.
        ASSERT_NE(list[i], nullptr) << "the list ends early";
        const GAUGEHDR& header = *list[i];
        ASSERT_NE(header.gauge_name, nullptr);
        EXPECT_EQ(std::string_view(header.gauge_name), entry.name);
        EXPECT_EQ(header.gauge_header_version, 800u);
        EXPECT_EQ(header.size_x_mm, entry.width_mm);
        // Only the width is given; the height is zero in every header, which is why the catalogue
        // has no column for it.
        EXPECT_EQ(header.size_y_mm, 0);
        // This checks both directions: a callback where the table says false fails just as a
        // missing one does.
        EXPECT_EQ(header.gauge_callback != nullptr, entry.has_gauge_callback);
        EXPECT_NE(header.elements_list, nullptr);
        EXPECT_NE(header.mouse_rect, nullptr);
    }
    // One null closes the list, and nothing follows it that a host would never reach.
    for (std::size_t i = catalogue.size(); i < GAUGE_LIST_CAPACITY; ++i) {
        EXPECT_EQ(list[i], nullptr) << "list entry " << i << " after the catalogue";
    }
}

TEST_F(ModuleExports, TheCompassPositionsShareOneHeaderAndNoOtherDoes) {
    GAUGEHDR* const* list = linkage_->gauge_header_ptr;
    // Compares addresses, so two separate headers with equal contents would not pass.
    EXPECT_EQ(list[compass_position - 1], list[compass_repeat_position - 1])
        << "positions 27 and 36 point to one Gyromagnetic_Compass declaration";
    // The set merges equal pointers. With 84 entries and one header listed twice, 83 remain; any
    // other sharing would make it fewer.
    const std::set<GAUGEHDR*> distinct(list, list + catalogue.size());
    EXPECT_EQ(distinct.size(), catalogue.size() - 1);
    std::set<std::string_view> names;
    for (GAUGEHDR* header : distinct) {
        ASSERT_NE(header, nullptr);
        // The shared compass header is in the set once, so its two positions do not count as a
        // repeated name. A failed insert means that two different headers carry the same name.
        EXPECT_TRUE(names.insert(header->gauge_name).second)
            << header->gauge_name << " is declared twice";
    }
}

}  // namespace

// Every help id and host tooltip number the module's mouse lists carry, and those a panel's
// 'h' command can give a button, has a text of the host's own: no tooltip falls back to
// the neutral word.
TEST_F(ModuleExports, EveryHelpIdTheModuleUsesHasAHostText) {
    std::set<uint32_t> used;
    // This walk has no bound of its own and relies on the closing null, as the mouse records below
    // rely on their end-of-list kind.
    for (GAUGEHDR* const* header = linkage_->gauge_header_ptr; *header != nullptr; ++header) {
        if ((*header)->mouse_rect == nullptr) continue;
        for (const MOUSERECT* record = (*header)->mouse_rect;
             record->kind != MOUSE_RECORD_END_OF_LIST; ++record) {
            // Zero stands for a record without help text. The set keeps an id shared by several
            // gauges only once.
            if (record->help_id != 0) used.insert(record->help_id);
        }
    }
    // The help names of the panel buttons' parameter strings.
    for (const uint32_t named : {0xab86u, 0xab87u, 0xab88u, 0xab89u, 0xab8au, 0xab8bu}) {
        used.insert(named);
    }
    // Guards against a walk that finds next to nothing and so passes without testing much. The six
    // ids named above cannot reach this alone: more than 20 means that the mouse lists gave at
    // least 15 others.
    EXPECT_GT(used.size(), 20u);
    for (const uint32_t id : used) {
        EXPECT_TRUE(orvex::has_host_text(id)) << std::hex << "0x" << id;
    }
}
