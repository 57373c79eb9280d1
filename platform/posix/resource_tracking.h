// What the resource functions tell the sound device: which resource a new buffer holds.
#pragma once

#include <cstdint>

namespace orvex::platform {

// The id of the resource this thread found last (0 before any), so that a buffer created
// next can be attributed to it: the sound routines find a WAVE resource, then create the
// buffer that holds it, on the one callback thread.
uint32_t last_found_resource_id();

}  // namespace orvex::platform
