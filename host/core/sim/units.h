// The model's units: every conversion between the physical units the aircraft's state
// keeps and the units the cockpit's variables and FlightGear's properties count in,
// written once. The raw variables' scales are module_scale's (module/sim_numbers.h).
#pragma once

#include <numbers>

#include "module/sim_numbers.h"

namespace orvex::units {

inline constexpr double rad_per_deg = std::numbers::pi / 180.0;

inline constexpr double m_per_ft = 0.3048;
inline constexpr double ft_per_m = 1.0 / m_per_ft;
inline constexpr double m_per_s_per_kt = 1852.0 / 3600.0;
inline constexpr double ft_per_nm = 6076.12;
inline constexpr double ft_s_per_kt = ft_per_nm / 3600.0;
inline constexpr double ft_min_per_m_s = 60.0 / m_per_ft;
inline constexpr double kg_per_lb = module_scale::kg_per_lb;
inline constexpr double psi_per_bar = 14.5038;
// Fuel as the cockpit's gauges weigh it.
inline constexpr double lb_per_gallon = module_scale::fuel_lb_per_gallon;
inline constexpr double kg_per_gallon = lb_per_gallon * kg_per_lb;
static_assert(kg_per_gallon == 6.7 * 0.4536);

}  // namespace orvex::units
