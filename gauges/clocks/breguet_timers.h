// The chronograph's arithmetic: the timer button's states, the minutes ring's steps and the
// clock setting's minutes, shared with the tests.
#ifndef ORVEX_GAUGES_CLOCKS_BREGUET_TIMERS_H
#define ORVEX_GAUGES_CLOCKS_BREGUET_TIMERS_H

#include <stdint.h>

#include <cmath>

enum : int32_t {
    breguet_timer_reset = 0,
    breguet_timer_running = 1,
    breguet_timer_stopped = 2,
};

constexpr double seconds_per_day = 86400.0;

// The timer button: reset, running, stopped, then reset again.
constexpr int32_t breguet_timer_next_state(int32_t state) {
    return state + 1 >= 3 ? breguet_timer_reset : state + 1;
}

// One step of the minutes ring (+1 counter-clockwise, -1 clockwise). The remainder keeps the
// dividend's sign, so positions run from -59 to 59; p and p +- 60 show the same angle.
constexpr int32_t breguet_timer_ring_step(int32_t ring, int32_t step) { return (ring + step) % 60; }
constexpr double breguet_timer_ring_rotation_deg(int32_t ring) { return ring * 6.0; }

// The time being set, a minute later or earlier, kept within the day.
inline double breguet_timer_minute_later(double set_time_s) {
    const double later = set_time_s + 60.0;
    if (later < seconds_per_day) return later;
    return later - seconds_per_day * std::floor(later / seconds_per_day);
}
constexpr double breguet_timer_minute_earlier(double set_time_s) {
    const double earlier = set_time_s - 60.0;
    return earlier < 0.0 ? earlier + seconds_per_day : earlier;
}

// The hours and whole minutes of a time of day in whole seconds.
struct breguet_clock_time {
    int32_t hours;
    int32_t minutes;
};
constexpr breguet_clock_time breguet_timer_hours_minutes(int32_t seconds) {
    int32_t hour_start = 3600 * (seconds / 3600);
    if (seconds < 0 && hour_start != seconds) hour_start -= 3600;  // floor, not truncation
    return {seconds / 3600, (seconds - hour_start) / 60};
}

static_assert(breguet_timer_next_state(breguet_timer_stopped) == breguet_timer_reset);
static_assert(breguet_timer_ring_step(0, -1) == -1 && breguet_timer_ring_step(59, 1) == 0 &&
              breguet_timer_ring_step(-59, -1) == 0);
static_assert(breguet_timer_hours_minutes(49679).hours == 13 &&
              breguet_timer_hours_minutes(49679).minutes == 47);
static_assert(breguet_timer_minute_earlier(0.0) == 86340.0);

#endif
