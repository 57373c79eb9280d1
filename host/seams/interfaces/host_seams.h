// The platform seams a front end's cockpit stands on, made by the command line for the
// system it runs on, so that the front ends themselves name no platform.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/input/input_map.h"
#include "host/seams/interfaces/datagram_receiver.h"
#include "host/seams/interfaces/datagram_sender.h"
#include "host/seams/interfaces/input_devices.h"
#include "host/seams/interfaces/module_library.h"
#include "host/seams/interfaces/sound_router.h"

namespace orvex {

struct HostSeams {
    std::unique_ptr<ModuleLoader> loader;
    std::unique_ptr<SoundRouter> sound;
    // FlightGear's packets in and the pilot's actions out, each a UDP port of a local IPv4
    // address; they throw HostError where the platform has no such feed.
    std::function<std::unique_ptr<DatagramReceiver>(std::string_view address, uint16_t port)>
        datagram_receiver;
    std::function<std::unique_ptr<DatagramSender>(std::string_view address, uint16_t port)>
        datagram_sender;
    // This machine's game controllers ("auto": every one there is), and the names of their
    // axes and buttons that an input map may use.
    std::function<std::unique_ptr<InputDevices>(std::vector<std::string> paths)> input_devices;
    input::CodeOfName input_code_of;
};

}  // namespace orvex
