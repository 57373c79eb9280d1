// Selector knobs that set a course or a heading in whole degrees: a left press turns them one
// degree, a right press ten, wrapping round 0/359.
#ifndef ORVEX_GAUGES_COMMON_SELECTOR_KNOB_H
#define ORVEX_GAUGES_COMMON_SELECTOR_KNOB_H

#include <stdint.h>

enum SELECTOR_KNOB_SIDE : int32_t { selector_knob_down, selector_knob_up };

// How far the event turns the knob: 1 for a left press, 10 for a right press, 0 for any
// other event (the release of a left click does nothing).
int32_t selector_knob_step_deg(uint32_t mouse_flags);

// The setting after turning from whole degrees h by step (1 or 10) to side, always within
// 0..359 for a setting within 0..360.
int32_t selector_knob_turned(int32_t h_deg, int32_t step_deg, SELECTOR_KNOB_SIDE side);

#endif
