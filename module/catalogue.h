// The gauge headers the module declares, by catalogue name.
#ifndef ORVEX_MODULE_CATALOGUE_H
#define ORVEX_MODULE_CATALOGUE_H

#include "module/gauge_records.h"

// These are declarations only; each header needs one definition elsewhere, which the GAUGE_HEADER
// macro in module/declare.h can write. That macro also makes gauge_name from the identifier, so
// renaming a gauge here and there changes the name the host reads. The headers are not const
// because the host fills in fields such as parameters and host_context.
extern GAUGEHDR Registration;
extern GAUGEHDR Engine_On;
extern GAUGEHDR Map_Toggle;
extern GAUGEHDR Kneeboard_Toggle;
extern GAUGEHDR ATC_Toggle;
extern GAUGEHDR Invisible_Toggle;
extern GAUGEHDR Radios_Toggle;
extern GAUGEHDR GPS_Toggle;
extern GAUGEHDR Throttle_Toggle;
extern GAUGEHDR Compass_Toggle;
extern GAUGEHDR Close_Subpanel;
extern GAUGEHDR Landing_View_Toggle;
extern GAUGEHDR Electricity_Toggle;
extern GAUGEHDR Fuel_Zoom;
extern GAUGEHDR Autopilot_Toggle;
extern GAUGEHDR IFR_Panel_Toggle;
extern GAUGEHDR VFR_Panel_Toggle;
extern GAUGEHDR Nav_Instruments_Toggle;
extern GAUGEHDR Clock_Toggle;
extern GAUGEHDR Radio_ADF;
extern GAUGEHDR Radio_NAV1;
extern GAUGEHDR Radio_NAV2;
extern GAUGEHDR Radio_IFF_XPDR;
extern GAUGEHDR Radio_COM;
extern GAUGEHDR Autopilot;
extern GAUGEHDR Vertical_Speed;
extern GAUGEHDR Gyromagnetic_Compass;
extern GAUGEHDR ADF_Indicator;
extern GAUGEHDR Altimeter;
extern GAUGEHDR Turn_Coordinator;
extern GAUGEHDR Airspeed;
extern GAUGEHDR Attitude;
extern GAUGEHDR Vertical_Speed_Alti;
extern GAUGEHDR VOR_Indicator;
extern GAUGEHDR DME;
// A header of its own, apart from Gyromagnetic_Compass, since a header holds just one default
// width, one element list and one mouse list.
extern GAUGEHDR Gyromagnetic_Compass_Small;
extern GAUGEHDR Calibrated_Airspeed;
extern GAUGEHDR Hydraulic_Pressure;
extern GAUGEHDR Whiskey_Compass;
extern GAUGEHDR Breguet_Timer;
extern GAUGEHDR Gunsight;
extern GAUGEHDR Machmeter;
extern GAUGEHDR Accelerometer;
extern GAUGEHDR Breguet_Timer_Small;
extern GAUGEHDR Cabin_Altitude;
extern GAUGEHDR Voltmeter;
extern GAUGEHDR Battery_Bus_Ammeter;
extern GAUGEHDR Battery_Generator_Switch;
extern GAUGEHDR Generator_Light;
extern GAUGEHDR Low_Oil_Press_Light;
extern GAUGEHDR Main_Hydr_Press_Light;
extern GAUGEHDR Standby_Hydr_Press_Light;
extern GAUGEHDR Throttle_Quadrant;
extern GAUGEHDR Gear_Lever;
extern GAUGEHDR Roll_Trim_Switch;
extern GAUGEHDR Rudder_Trim_Switch;
extern GAUGEHDR Flaps_Lever;
extern GAUGEHDR Pitch_Trim_Switch;
extern GAUGEHDR Parking_Brake;
extern GAUGEHDR Speed_Brake_Light;
extern GAUGEHDR Gear_Lights;
extern GAUGEHDR Gear_Warning_Light;
extern GAUGEHDR Fire_Light;
// Left and right are separate headers, so each light has its own element list and callback.
extern GAUGEHDR Roll_Trim_Light_Left;
extern GAUGEHDR Roll_Trim_Light_Right;
extern GAUGEHDR Rudder_Trim_Light_Left;
extern GAUGEHDR Rudder_Trim_Light_Right;
extern GAUGEHDR Flaps_Light_Unlocked;
extern GAUGEHDR Flaps_Light_Full_Down;
// A gauge added here must also fit the linkage table, whose gauge_header_ptr has 85 entries: 84
// positions and the closing null.
extern GAUGEHDR Flaps_Warning_Light;

#endif
