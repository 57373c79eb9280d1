// Datagrams to a UDP port of a dotted IPv4 address (the loopback unless the front end
// names another), from a socket of the system's choosing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "host/core/cockpit/host_error.h"
#include "host/seams/posix/posix_seams.h"

namespace orvex {

namespace {

// Holds a destination and an unbound socket; the system gives the socket a local port at the first
// send.
class UdpSender final : public DatagramSender {
public:
    UdpSender(std::string_view address, uint16_t port)
        : where_(std::string(address) + ":" + std::to_string(port)) {
        to_.sin_family = AF_INET;
        to_.sin_port = htons(port);
        // Checked before the socket is opened, so this throw leaves nothing to close.
        if (::inet_pton(AF_INET, std::string(address).c_str(), &to_.sin_addr) != 1) {
            throw HostError("cannot send to UDP " + where_ + ": no IPv4 address");
        }
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            throw HostError("cannot open a UDP socket for " + where_ + " (" +
                            std::system_category().message(errno) + ")");
        }
    }
    ~UdpSender() override { ::close(fd_); }

    // True only when the whole datagram was handed to the system, which does not mean that it
    // arrived. Apart from an interrupted call, which is repeated, a failure gives false and the
    // datagram is not kept. That includes a full send buffer: the socket is non-blocking, so the
    // caller is never held up waiting for room.
    bool send(std::span<const std::byte> datagram) override {
        for (;;) {
            const ssize_t sent = ::sendto(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL,
                                          reinterpret_cast<const sockaddr*>(&to_), sizeof to_);
            if (sent >= 0) return static_cast<size_t>(sent) == datagram.size();
            if (errno != EINTR) return false;
        }
    }

    std::string where() const override { return where_; }

private:
    std::string where_;
    // The address and port are kept in network byte order, ready for each sendto.
    sockaddr_in to_{};
    int fd_ = -1;
};

}  // namespace

std::unique_ptr<DatagramSender> make_udp_sender(std::string_view address, uint16_t port) {
    return std::make_unique<UdpSender>(address, port);
}

}  // namespace orvex
