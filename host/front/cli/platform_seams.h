// The platform seams the command line stands on: dlopen and the platform library's sound
// device on Linux, LoadLibrary and the module's own DirectSound on Windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "host/seams/interfaces/host_seams.h"

namespace orvex::cli {

std::unique_ptr<ModuleLoader> make_module_loader();

// For the --sound setting: "speakers", "none", or empty when not given. Throws HostError
// for a setting the platform cannot honour (Windows cannot silence the module's DirectSound).
std::unique_ptr<SoundRouter> make_sound_router(std::string_view setting);

// A UDP port of a local IPv4 address for FlightGear's packets. Throws HostError when it
// cannot be had (on Windows, always: the feed is the Linux build's).
std::unique_ptr<DatagramReceiver> make_datagram_receiver(std::string_view address, uint16_t port);
// Where the cockpit sends FlightGear the pilot's actions (the Linux build's, as the feed).
std::unique_ptr<DatagramSender> make_datagram_sender(std::string_view address, uint16_t port);

// All of this platform's seams, for a front end, with the --sound setting.
HostSeams make_host_seams(std::string_view sound_setting);

// Standard output written as on Linux: lines end in "\n" alone, on Windows too.
void write_output_as_is();

}  // namespace orvex::cli
