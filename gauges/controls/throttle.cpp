// Throttle, speed brake and fire warning: the throttle lever in its slot, set by a click,
// and the speed-brake and engine-fire lamps.
#include "gauges/controls/throttle.h"

#include "gauges/common/plate.h"
#include "gauges/common/warning_lamp.h"
#include "module/catalogue.h"
#include "module/declare.h"
#include "module/host_services.h"
#include "module/sim_numbers.h"

int32_t GAUGE_CALLBACK throttle_quadrant_mouse(CLICK_RECORD* click, uint32_t mouse_flags);
double GAUGE_CALLBACK speed_brake_light_cb(ELEMENT_ICON_REC* icon);
double GAUGE_CALLBACK fire_light_cb(ELEMENT_ICON_REC* icon);

namespace {
extern ELEMENT_HEADER* throttle_quadrant_list_0[];
extern MOUSERECT throttle_quadrant_mouse_list[];
}  // namespace

// ---- Throttle_Quadrant ---------------------------------------------------------------

GAUGE_HEADER(Throttle_Quadrant, 150, throttle_quadrant_list_0, throttle_quadrant_mouse_list,
             nullptr);

namespace {

// A full lever moves the knob 210 pixels up, from y = 212 (idle) to y = 2.
PLATE_WITH_SLIDER(throttle_quadrant, Throttle_Quadrant, 3390, 4000, 9, 212, 1.0,
                  module_var::throttle_lever_fraction, -210.0)

MOUSERECT throttle_quadrant_mouse_list[] = {
    MOUSE_PARENT(0, 0, 0, 0, 0),
    MOUSE_TOOLTIP_HOST_TEXT(0x31a0),
    MOUSE_CHILD_CALLBACK(9, 2, 109, 329, CURSOR_HAND, MOUSE_LEFT_SINGLE | MOUSE_RIGHT_RELEASE,
                         throttle_quadrant_mouse),
    MOUSE_PARENT_END,
    MOUSE_END,
};

}  // namespace

// ---- the lamps -----------------------------------------------------------------------

WARNING_LAMP_GAUGE(Speed_Brake_Light, 20, module_var::speed_brake_position, speed_brake_light_cb,
                   20, "Speed brake deployed light")
LAMP_GAUGE(Fire_Light, 40, 3210, 3220, 1, module_var::engine_fire, 20, fire_light_cb,
           MOUSE_TOOLTIP_TEXT("Warning light : Fire in engire compartment", 0, nullptr))

namespace {

// The host's full throttle lever.
constexpr double throttle_lever_full = module_scale::extension_full;
// Lit from half extension on.
constexpr double speed_brake_lit_from = module_scale::speed_brake_half_out;

}  // namespace

// ---- callbacks -----------------------------------------------------------------------

// The top of the slot is full power, its bottom idle; the knob follows once the host has
// moved the lever.
int32_t GAUGE_CALLBACK throttle_quadrant_mouse(CLICK_RECORD* click, uint32_t) {
    if (click == nullptr || click->rect == nullptr) return 0;
    const double fraction = throttle_quadrant_fraction(static_cast<double>(click->y),
                                                       static_cast<double>(click->rect->height));
    trigger_key_event(key_event::set_throttle_lever,
                      static_cast<uint32_t>(throttle_lever_full * fraction));
    return 0;
}

double throttle_quadrant_fraction(double y, double h) {
    const double r = 1.0 - y / h;
    if (r <= 0.0) return 0.0;
    if (r < 1.0) return r;
    return 1.0;
}

double GAUGE_CALLBACK speed_brake_light_cb(ELEMENT_ICON_REC* icon) {
    return warning_lamp_icon(icon->source_var.var_value >= speed_brake_lit_from);
}

// 1 (fire) selects the lit lamp, 0 shows none.
double GAUGE_CALLBACK fire_light_cb(ELEMENT_ICON_REC* icon) {
    return icon->source_var.var_value - 1.0;
}
