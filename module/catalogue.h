// The gauge headers the module declares, by catalogue name.
#ifndef ORVEX_MODULE_CATALOGUE_H
#define ORVEX_MODULE_CATALOGUE_H

#include "module/gauge_records.h"

extern GAUGEHDR Engine_On;
extern GAUGEHDR Radio_NAV1;
extern GAUGEHDR Radio_NAV2;
extern GAUGEHDR Vertical_Speed;
extern GAUGEHDR Gyromagnetic_Compass;
extern GAUGEHDR Altimeter;
extern GAUGEHDR Turn_Coordinator;
extern GAUGEHDR Airspeed;
extern GAUGEHDR Attitude;
extern GAUGEHDR Vertical_Speed_Alti;
extern GAUGEHDR VOR_Indicator;
extern GAUGEHDR Gyromagnetic_Compass_Small;
extern GAUGEHDR Calibrated_Airspeed;
extern GAUGEHDR Whiskey_Compass;
extern GAUGEHDR Gunsight;
extern GAUGEHDR Machmeter;
extern GAUGEHDR Accelerometer;
extern GAUGEHDR Cabin_Altitude;

#endif
