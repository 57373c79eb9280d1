// Datagrams from a UDP port: a non-blocking IPv4 socket, on the loopback (which only this
// machine's programs reach) unless the front end names another local address.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "host/core/cockpit/host_error.h"
#include "host/seams/posix/posix_seams.h"

namespace orvex {

namespace {

std::string system_message(int error) { return std::system_category().message(error); }

// Owns one bound socket from the end of the constructor to the destructor. A constructor that
// throws gets no destructor call, so it has to close what it opened itself.
class UdpReceiver final : public DatagramReceiver {
public:
    UdpReceiver(uint16_t port, std::string_view address)
        : port_(port), address_(address), where_(address_ + ":" + std::to_string(port)) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        // inet_pton takes dotted addresses only, so a name such as "localhost" ends here too. It
        // needs a terminated string, which address_ is and a string_view need not be.
        if (::inet_pton(AF_INET, address_.c_str(), &local.sin_addr) != 1) {
            throw HostError("cannot listen on UDP " + where_ + ": no IPv4 address");
        }
        // SOCK_NONBLOCK lets receive() come back at once when nothing has arrived; SOCK_CLOEXEC
        // keeps the socket out of programs this process starts.
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            throw HostError("cannot open a UDP socket for " + where_ + " (" +
                            system_message(errno) + ")");
        }
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
            // Kept before close, which may overwrite errno.
            const int error = errno;
            ::close(fd_);
            throw HostError("cannot listen on UDP " + where_ + " (" + system_message(error) + ")");
        }
        socklen_t length = sizeof local;
        // With port 0 the system has chosen one at bind; it is asked for here so that port() and
        // where() name the real one.
        if (port == 0 && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) == 0) {
            port_ = ntohs(local.sin_port);
            where_ = address_ + ":" + std::to_string(port_);
        }
    }
    ~UdpReceiver() override { ::close(fd_); }

    std::optional<Received> receive(std::span<std::byte> buffer) override {
        for (;;) {
            // MSG_TRUNC: the datagram's whole length, so that one cut short is known as such.
            const ssize_t length = ::recv(fd_, buffer.data(), buffer.size(), MSG_TRUNC);
            if (length >= 0) {
                const auto whole = static_cast<size_t>(length);
                // A datagram of 1500 bytes read into a buffer of 1024 gives a length of 1500, so
                // the result is 1024 bytes, marked as cut short. A length of 0 is an empty
                // datagram, not the end of anything.
                return Received{std::min(whole, buffer.size()), whole > buffer.size()};
            }
            if (errno == EINTR) continue;
            // Nothing is waiting, which is no error: the caller can use wait() and try again.
            if (errno == EAGAIN || errno == EWOULDBLOCK) return std::nullopt;
            throw HostError("reading UDP " + where_ + ": " + system_message(errno));
        }
    }

    bool wait(std::chrono::milliseconds timeout) override {
        pollfd watched{fd_, POLLIN, 0};
        // The deadline is set once, so a signal that interrupts poll does not start the wait
        // afresh: of 200 ms, interrupted after 150, at most 50 are left. The rest is held at 0 or
        // above because poll takes a negative timeout as no limit.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            const int ready =
                ::poll(&watched, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
            // Readiness may also mean an error pending on the socket; receive() then reports it.
            if (ready >= 0) return ready > 0;
            if (errno != EINTR) {
                throw HostError("waiting on UDP " + where_ + ": " + system_message(errno));
            }
        }
    }

    uint16_t port() const override { return port_; }
    std::string where() const override { return where_; }

private:
    uint16_t port_;
    std::string address_;
    // Built from address_ in the constructor, so it must stay declared after it: members are
    // initialised in the order of declaration.
    std::string where_;
    int fd_ = -1;
};

}  // namespace

std::unique_ptr<DatagramReceiver> make_udp_receiver(uint16_t port, std::string_view address) {
    return std::make_unique<UdpReceiver>(port, address);
}

}  // namespace orvex
