// The altitude readout of Vertical_Speed_Alti, shared with the tests.
#ifndef ORVEX_GAUGES_FLIGHT_VERTICAL_SPEED_H
#define ORVEX_GAUGES_FLIGHT_VERTICAL_SPEED_H

#include <stddef.h>

// Highest and lowest altitudes the readout shows as they are; beyond them it holds its end
// value, as a five-digit counter would, so that "%5.0f ft" never passes 8 characters.
constexpr double altitude_readout_highest_ft = 99999.0;
constexpr double altitude_readout_lowest_ft = -9999.0;

// The readout text "%5.0f ft" for an altitude, into a buffer of size bytes (always
// terminated, never overrun).
void format_altitude_readout(char* text, size_t size, double altitude_ft);

#endif
