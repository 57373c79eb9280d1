// The host's platform seams on Windows: modules loaded with LoadLibrary, their resources
// read with the resource functions, the main window a real (hidden) window, and sounds
// left to the DirectSound device inside the module.
#pragma once

#include <memory>

#include "host/seams/interfaces/module_library.h"
#include "host/seams/interfaces/sound_router.h"

namespace orvex {

std::unique_ptr<ModuleLoader> make_load_library_loader();
std::unique_ptr<SoundRouter> make_direct_sound_router();

}  // namespace orvex
