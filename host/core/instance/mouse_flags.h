// What each mouse flag means to the simulator, which delivers them: a press, the repeats
// while a button stays down, moves with the left button held, a release. The module's
// declarations name two of these values after what its descriptions call them (left and
// right release); a host delivers them as below.
#pragma once

#include <cstdint>

#include "module/gauge_records.h"

namespace orvex::mouse_flag {

inline constexpr uint32_t right_press = 0x80000000u;
inline constexpr uint32_t left_press = 0x20000000u;
inline constexpr uint32_t left_drag = 0x00800000u;    // moved with the left button held
inline constexpr uint32_t down_repeat = 0x00200000u;  // again and again while a button is down
inline constexpr uint32_t right_release = 0x00080000u;
inline constexpr uint32_t left_release = 0x00020000u;

static_assert(MOUSE_LEFT_SINGLE == left_press && MOUSE_RIGHT_SINGLE == right_press);
// What the declarations call left and right release is what a host repeats and drags with.
static_assert(MOUSE_LEFT_RELEASE == down_repeat && MOUSE_RIGHT_RELEASE == left_drag);

}  // namespace orvex::mouse_flag
