// The --sim choice the front ends share.
#include "host/sim/sim_source.h"

#include "host/core/host_error.h"
#include "host/text/printable.h"

namespace orvex {

SimChoice parse_sim_choice(std::string_view text) {
    if (text == "builtin") return {SimKind::builtin, std::string(text)};
    if (text == "none") return {SimKind::none, std::string(text)};
    throw HostError("expected " + std::string(sim_choice_help) + ", got '" + printable(text) + "'");
}

}  // namespace orvex
