// The module's two exports: the linkage record with the gauge catalogue, and the import
// table the host fills with its panel services.
#include "module/catalogue.h"
#include "module/gauge_records.h"
#include "module/module_export.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

// All module state is static data with initial values: nothing to build or free.
void GAUGE_CALLBACK module_init() {}
// Does nothing, as no memory or handle is held that would have to be given back. It must still
// exist, because Linkage stores its address next to that of module_init. State that changes while
// the module runs, such as the user_data mark in the button headers, is not reset here; code that
// comes to allocate something would have to free it in this function.
void GAUGE_CALLBACK module_deinit() {}

}  // namespace

extern "C" {

// Starts with its identifier and otherwise null or zero members, and is not const because the host
// writes to it. Until that has happened panels is null, and slot() in host_services.cpp would read
// through a null pointer, so no service wrapper may run earlier, for example from a static
// initialiser. The extern "C" block gives the symbol an unmangled name to be looked up by, and it
// must agree with the extern declaration in host_services.cpp.
MODULE_EXPORT GAUGESIMPORT ImportTable = {PANEL_SERVICES_IDENTIFIER, nullptr, 0, nullptr};

// The gauge list: the whole catalogue in order (27 and 36 share one declaration), then null.
MODULE_EXPORT GAUGESLINKAGE Linkage = {
    MODULE_IDENTIFIER,
    module_init,
    module_deinit,
    0,
    0,
    MODULE_VERSION,
    {
        &Registration,                // 1
        &Engine_On,                   // 2
        &Map_Toggle,                  // 3
        &Kneeboard_Toggle,            // 4
        &ATC_Toggle,                  // 5
        &Invisible_Toggle,            // 6
        &Radios_Toggle,               // 7
        &GPS_Toggle,                  // 8
        &Throttle_Toggle,             // 9
        &Compass_Toggle,              // 10
        &Close_Subpanel,              // 11
        &Landing_View_Toggle,         // 12
        &Electricity_Toggle,          // 13
        &Fuel_Zoom,                   // 14
        &Autopilot_Toggle,            // 15
        &IFR_Panel_Toggle,            // 16
        &VFR_Panel_Toggle,            // 17
        &Nav_Instruments_Toggle,      // 18
        &Clock_Toggle,                // 19
        &Radio_ADF,                   // 20
        &Radio_NAV1,                  // 21
        &Radio_NAV2,                  // 22
        &Radio_IFF_XPDR,              // 23
        &Radio_COM,                   // 24
        &Autopilot,                   // 25
        &Vertical_Speed,              // 26
        &Gyromagnetic_Compass,        // 27
        &ADF_Indicator,               // 28
        &Altimeter,                   // 29
        &Turn_Coordinator,            // 30
        &Airspeed,                    // 31
        &Attitude,                    // 32
        &Vertical_Speed_Alti,         // 33
        &VOR_Indicator,               // 34
        &DME,                         // 35
        &Gyromagnetic_Compass,        // 36, the same declaration as 27
        &Gyromagnetic_Compass_Small,  // 37
        &Calibrated_Airspeed,         // 38
        &Tachometer_N1,               // 39
        &Tachometer_CN1,              // 40
        &Tachometer_N2,               // 41
        &Tachometer_CN2,              // 42
        &Hydraulic_Pressure,          // 43
        &EGT_Indicator,               // 44
        &Triple_Indicator,            // 45
        &Fuel_Quantity,               // 46
        &Throttle_Quadrant,           // 47
        &Fuel_Quantity_FSX,           // 48
        &Whiskey_Compass,             // 49
        &Breguet_Timer,               // 50
        &Gunsight,                    // 51
        &Machmeter,                   // 52
        &Accelerometer,               // 53
        &Breguet_Timer_Small,         // 54
        &Cabin_Altitude,              // 55
        &Voltmeter,                   // 56
        &Battery_Bus_Ammeter,         // 57
        &Fuel_Switch,                 // 58
        &Gear_Lever,                  // 59
        &Battery_Generator_Switch,    // 60
        &Drop_Tanks_Switch,           // 61
        &Roll_Trim_Switch,            // 62
        &Rudder_Trim_Switch,          // 63
        &Fuel_Valve,                  // 64
        &Flaps_Lever,                 // 65
        &Pitch_Trim_Switch,           // 66
        &Parking_Brake,               // 67
        &Speed_Brake_Light,           // 68
        &Gear_Lights,                 // 69
        &Gear_Warning_Light,          // 70
        &Fire_Light,                  // 71
        &Low_Fuel_Level_Light,        // 72
        &Low_Fuel_Press_Light,        // 73
        &Generator_Light,             // 74
        &Low_Oil_Press_Light,         // 75
        &Main_Hydr_Press_Light,       // 76
        &Standby_Hydr_Press_Light,    // 77
        &Roll_Trim_Light_Left,        // 78
        &Roll_Trim_Light_Right,       // 79
        &Rudder_Trim_Light_Left,      // 80
        &Rudder_Trim_Light_Right,     // 81
        &Flaps_Light_Unlocked,        // 82
        &Flaps_Light_Full_Down,       // 83
        &Flaps_Warning_Light,         // 84
        nullptr,
    },
};

#if defined(_WIN32)
// Accepts every load and unload notice without doing any work. Returning FALSE while the process
// attaches would make Windows refuse to load the module. Panel services must not be called from
// here: this runs before the load call returns to the host, so the host cannot yet have filled
// ImportTable. It also runs under the loader lock, where loading other libraries or waiting for
// threads can deadlock.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif

}  // extern "C"
