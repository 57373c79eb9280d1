// Where an outside simulator's datagrams come in: a UDP port of this machine on Linux.
// The cockpit core reads them through this interface without knowing the socket.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orvex {

class DatagramReceiver {
public:
    DatagramReceiver() = default;
    virtual ~DatagramReceiver() = default;
    DatagramReceiver(const DatagramReceiver&) = delete;
    DatagramReceiver& operator=(const DatagramReceiver&) = delete;

    struct Received {
        size_t size = 0;         // bytes of the buffer filled
        bool truncated = false;  // the datagram was longer than the buffer; the rest is gone
    };
    // The next datagram that waits, without waiting, or nullopt when none does. Throws
    // HostError when the port fails.
    [[nodiscard]] virtual std::optional<Received> receive(std::span<std::byte> buffer) = 0;
    // Waits at most that long for a datagram: true when one waits.
    [[nodiscard]] virtual bool wait(std::chrono::milliseconds timeout) = 0;
    // The port it listens on (the system's choice when it was asked for port 0).
    [[nodiscard]] virtual uint16_t port() const = 0;
    // Where it listens, for messages: "127.0.0.1:5505".
    [[nodiscard]] virtual std::string where() const = 0;
};

}  // namespace orvex
