// Where the cockpit's datagrams to an outside simulator go: a UDP port on Linux. The
// cockpit core sends through this interface without knowing the socket.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace orvex {

class DatagramSender {
public:
    DatagramSender() = default;
    virtual ~DatagramSender() = default;
    DatagramSender(const DatagramSender&) = delete;
    DatagramSender& operator=(const DatagramSender&) = delete;

    // Sends one datagram: false when the system did not take it (nothing listens, the
    // network is down). Never throws: a lost datagram is counted by the caller.
    [[nodiscard]] virtual bool send(std::span<const std::byte> datagram) = 0;
    // Where it sends, for messages: "127.0.0.1:5506".
    [[nodiscard]] virtual std::string where() const = 0;
};

}  // namespace orvex
