// The artificial horizon's sphere geometry, shared with the painter.
#ifndef ORVEX_GAUGES_FLIGHT_ATTITUDE_H
#define ORVEX_GAUGES_FLIGHT_ATTITUDE_H

// The sphere moves 2 pixels per degree of pitch and stops at +-45 degrees.
constexpr double attitude_sphere_px_per_deg = 2.0;
constexpr double attitude_pitch_limit_deg = 45.0;

#endif
