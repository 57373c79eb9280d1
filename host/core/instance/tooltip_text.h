// Tooltip texts: numbered argument inserts and calculator inserts, to UTF-8.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "host/core/sim/calculator.h"

namespace orvex {

// What a tooltip argument callback gave: a number, or Windows-1252 text.
using TooltipArgument = std::variant<double, std::string>;

// Widths and precisions beyond this are cut to it: a tooltip is one short line.
inline constexpr int max_tooltip_field = 64;

// Formats a module's tooltip text (Windows-1252 bytes) and returns UTF-8. Inserts:
//   %N!fmt!  argument N (from 1) with printf conversion fmt: flags "-+ 0#", width,
//            precision, one of d i u x X f F e E g G s; integer conversions take the
//            number truncated toward zero. A bare %N is %N!s!.
//   %(CODE)  evaluates CODE (up to the balancing parenthesis) with the calculator and
//            pushes its stack onto the tooltip's.
//   %{if} pops the top and, when it is 0, skips to the matching %{else} or %{end}.
//   %!fmt!   formats the top of the tooltip's stack, leaving it there.
//   %%       a percent sign.
// An insert that is malformed, names a missing argument, finds the stack empty or holds
// failing code is left as written, so the fault shows where it is.
[[nodiscard]] std::string format_tooltip_text(std::string_view text,
                                              std::span<const TooltipArgument> arguments,
                                              const AVariableLookup& lookup = {});

}  // namespace orvex
