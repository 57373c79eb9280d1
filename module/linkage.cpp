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
void GAUGE_CALLBACK module_deinit() {}

}  // namespace

extern "C" {

MODULE_EXPORT GAUGESIMPORT ImportTable = {PANEL_SERVICES_IDENTIFIER, nullptr, 0, nullptr};

// The gauge list in catalogue order, holding the gauges built so far, then null.
MODULE_EXPORT GAUGESLINKAGE Linkage = {
    MODULE_IDENTIFIER,
    module_init,
    module_deinit,
    0,
    0,
    MODULE_VERSION,
    {
        &Engine_On,                   // 2
        &Radio_NAV1,                  // 21
        &Radio_NAV2,                  // 22
        &Vertical_Speed,              // 26
        &Gyromagnetic_Compass,        // 27
        &Altimeter,                   // 29
        &Turn_Coordinator,            // 30
        &Airspeed,                    // 31
        &Attitude,                    // 32
        &Vertical_Speed_Alti,         // 33
        &VOR_Indicator,               // 34
        &Gyromagnetic_Compass,        // 36, the same declaration as 27
        &Gyromagnetic_Compass_Small,  // 37
        &Calibrated_Airspeed,         // 38
        &Whiskey_Compass,             // 49
        &Gunsight,                    // 51
        &Machmeter,                   // 52
        &Accelerometer,               // 53
        &Cabin_Altitude,              // 55
        nullptr,
    },
};

#if defined(_WIN32)
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif

}  // extern "C"
