// The module's two exports as a host first sees them: values, catalogue order and the
// shared compass header.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "module/gauge_records.h"

namespace {

// The catalogue in order; the module holds the gauges built so far in this order.
constexpr std::array<std::string_view, 84> catalogue = {
    "Registration", "Engine_On", "Map_Toggle", "Kneeboard_Toggle", "ATC_Toggle",
    "Invisible_Toggle", "Radios_Toggle", "GPS_Toggle", "Throttle_Toggle", "Compass_Toggle",
    "Close_Subpanel", "Landing_View_Toggle", "Electricity_Toggle", "Fuel_Zoom",
    "Autopilot_Toggle", "IFR_Panel_Toggle", "VFR_Panel_Toggle", "Nav_Instruments_Toggle",
    "Clock_Toggle", "Radio_ADF", "Radio_NAV1", "Radio_NAV2", "Radio_IFF_XPDR", "Radio_COM",
    "Autopilot", "Vertical_Speed", "Gyromagnetic_Compass", "ADF_Indicator", "Altimeter",
    "Turn_Coordinator", "Airspeed", "Attitude", "Vertical_Speed_Alti", "VOR_Indicator", "DME",
    "Gyromagnetic_Compass", "Gyromagnetic_Compass_Small", "Calibrated_Airspeed",
    "Tachometer_N1", "Tachometer_CN1", "Tachometer_N2", "Tachometer_CN2", "Hydraulic_Pressure",
    "EGT_Indicator", "Triple_Indicator", "Fuel_Quantity", "Throttle_Quadrant",
    "Fuel_Quantity_FSX", "Whiskey_Compass", "Breguet_Timer", "Gunsight", "Machmeter",
    "Accelerometer", "Breguet_Timer_Small", "Cabin_Altitude", "Voltmeter",
    "Battery_Bus_Ammeter", "Fuel_Switch", "Gear_Lever", "Battery_Generator_Switch",
    "Drop_Tanks_Switch", "Roll_Trim_Switch", "Rudder_Trim_Switch", "Fuel_Valve", "Flaps_Lever",
    "Pitch_Trim_Switch", "Parking_Brake", "Speed_Brake_Light", "Gear_Lights",
    "Gear_Warning_Light", "Fire_Light", "Low_Fuel_Level_Light", "Low_Fuel_Press_Light",
    "Generator_Light", "Low_Oil_Press_Light", "Main_Hydr_Press_Light", "Standby_Hydr_Press_Light",
    "Roll_Trim_Light_Left", "Roll_Trim_Light_Right", "Rudder_Trim_Light_Left",
    "Rudder_Trim_Light_Right", "Flaps_Light_Unlocked", "Flaps_Light_Full_Down",
    "Flaps_Warning_Light"};

class ModuleExports : public testing::Test {
protected:
    void SetUp() override {
        handle_ = dlopen(ORVEX_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        linkage_ = static_cast<GAUGESLINKAGE*>(dlsym(handle_, "Linkage"));
        imports_ = static_cast<GAUGESIMPORT*>(dlsym(handle_, "ImportTable"));
        ASSERT_NE(linkage_, nullptr);
        ASSERT_NE(imports_, nullptr);
    }
    void TearDown() override {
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
    EXPECT_EQ(linkage_->status, 0u);
    EXPECT_EQ(linkage_->module_version, 0x900u);
    EXPECT_EQ(imports_->panels_id, 0x0Fu);
    EXPECT_EQ(imports_->panels, nullptr);  // the host fills it; the file holds null
    EXPECT_EQ(imports_->end_id, 0u);
    EXPECT_EQ(imports_->end_ptr, nullptr);
    // The entries do nothing, and make no service call through the still-empty table.
    linkage_->module_init();
    linkage_->module_deinit();
}

TEST_F(ModuleExports, GaugesFollowTheCatalogueAndTheListEndsWithOneNull) {
    std::vector<GAUGEHDR*> gauges;
    size_t i = 0;
    for (; i < GAUGE_LIST_CAPACITY && linkage_->gauge_header_ptr[i] != nullptr; ++i) {
        gauges.push_back(linkage_->gauge_header_ptr[i]);
    }
    ASSERT_LT(i, static_cast<size_t>(GAUGE_LIST_CAPACITY)) << "no closing null";
    ASSERT_FALSE(gauges.empty());
    size_t position = 0;  // where in the catalogue the previous gauge stood
    std::set<GAUGEHDR*> distinct;
    std::set<std::string> names;
    GAUGEHDR* compass = nullptr;
    for (GAUGEHDR* header : gauges) {
        const std::string name = header->gauge_name;
        while (position < catalogue.size() && catalogue[position] != name) ++position;
        ASSERT_LT(position, catalogue.size()) << name << " is out of catalogue order";
        ++position;
        EXPECT_EQ(header->gauge_header_version, 800u) << name;
        EXPECT_EQ(header->size_y_mm, 0) << name;
        EXPECT_NE(header->mouse_rect, nullptr) << name;
        if (name == "Gyromagnetic_Compass") {
            if (compass != nullptr) {
                EXPECT_EQ(header, compass) << "both positions share one declaration";
            }
            compass = header;
        }
        if (distinct.insert(header).second) {
            EXPECT_TRUE(names.insert(name).second) << name << " is declared twice";
        }
    }
    if (compass != nullptr) {
        EXPECT_EQ(std::count(gauges.begin(), gauges.end(), compass), 2)
            << "Gyromagnetic_Compass sits at positions 27 and 36";
    }
}

}  // namespace
