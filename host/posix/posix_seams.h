// The host's platform seams on Linux: modules loaded with dlopen, their resources read
// from the directory they export, sounds routed through the platform library's device.
#pragma once

#include <memory>

#include "host/seams/module_library.h"
#include "host/seams/sound_router.h"

namespace orvex {

std::unique_ptr<ModuleLoader> make_dlopen_loader();
std::unique_ptr<SoundRouter> make_platform_sound_router(Audible audible);

}  // namespace orvex
