// Altitude readouts of five digits (Vertical_Speed_Alti's, the autopilot's held altitude),
// shared with the tests.
#ifndef ORVEX_GAUGES_COMMON_ALTITUDE_READOUT_H
#define ORVEX_GAUGES_COMMON_ALTITUDE_READOUT_H

#include <stddef.h>

// Highest and lowest altitudes a readout shows as they are; beyond them it holds its end
// value, as a five-digit counter would, so that "%5.0f" never passes 5 characters.
constexpr double altitude_readout_highest_ft = 99999.0;
constexpr double altitude_readout_lowest_ft = -9999.0;

// The readout text "%5.0f" and then unit (" ft", or "" for none) for an altitude, into a
// buffer of size bytes (always terminated, never overrun).
void format_altitude_readout(char* text, size_t size, double altitude_ft, const char* unit);

#endif
