// The host's own tooltip and help texts, by number.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex {

// The text for a host tooltip number or help id; a number the host does not know gets a
// neutral text rather than nothing, so a tooltip never vanishes.
std::string_view host_text(uint32_t id);
// Whether the host has a text of its own for that number (not the neutral one).
bool has_host_text(uint32_t id);

}  // namespace orvex
