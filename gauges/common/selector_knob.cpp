// Selector knobs: the step an event makes and the wrap round 0/359.
#include "gauges/common/selector_knob.h"

#include "module/gauge_records.h"

// The left flag is tested first, so an event carrying both flags turns one degree.
int32_t selector_knob_step_deg(uint32_t mouse_flags) {
    if ((mouse_flags & MOUSE_LEFT_SINGLE) != 0) return 1;
    if ((mouse_flags & MOUSE_RIGHT_SINGLE) != 0) return 10;
    return 0;
}

// Every step but 1 turns by ten, so a step of 0 must be dropped before the call. Down ten from 5
// gives 355.
int32_t selector_knob_turned(int32_t h_deg, int32_t step_deg, SELECTOR_KNOB_SIDE side) {
    if (side == selector_knob_down) {
        if (step_deg == 1) return h_deg > 0 ? h_deg - 1 : 359;
        return h_deg >= 10 ? h_deg - 10 : h_deg + 350;
    }
    if (step_deg == 1) return h_deg < 359 ? h_deg + 1 : 0;
    return h_deg <= 349 ? h_deg + 10 : h_deg - 350;
}
