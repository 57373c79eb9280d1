// The HTTP side of the live cockpit: the page and its assets from memory, the bitmaps and
// sounds of the modules, the frames as server-sent events, the pilot's commands as JSON
// POSTs; every request checked first.
//
// One thread runs every connection (epoll): it reads requests through the bounded reader,
// answers what is in memory at once, hands what touches the cockpit or encodes to a few
// workers, and writes each new frame to every viewer that has taken the last. A slow or
// idle client costs its socket and nothing else: no thread waits on it, a viewer that has
// not taken its last event is skipped and later sent the present, and a client that holds
// connections without finishing requests loses them to the deadline and, when it holds
// too many, to the next connection of its address.
#include "host/front/serve/http_front.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <ostream>
#include <span>
#include <thread>
#include <unordered_map>

#include "host/core/cockpit/host_error.h"
#include "host/front/serve/http_request.h"
#include "host/front/serve/qr_code.h"
#include "host/front/serve/web_assets.h"

namespace orvex::serve {

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::shared_ptr<const std::string>;

constexpr auto heartbeat = std::chrono::seconds(10);
constexpr auto sweep_period = std::chrono::milliseconds(100);
constexpr int reconnect_ms = 500;
constexpr int listen_backlog = 1024;
// Commands have threads of their own, so that a click never waits behind an encoding.
constexpr size_t resource_workers = 4;
constexpr size_t command_workers = 2;
constexpr size_t accepts_per_wake = 64;
constexpr size_t read_chunk = 16384;
constexpr size_t viewer_discard_bytes = 4096;  // what a viewer sends after its request
// What the kernel holds of one connection's replies (it doubles this for its own
// bookkeeping): room for a network's round trip, where the default grows to 4 MB, which
// clients that ask and never read would make the machine's TCP memory.
constexpr int send_buffer_bytes = 128 * 1024;
// After a last reply, what the client still sends is read and dropped for a while before
// the socket closes: closed with unread bytes, the socket would reset the connection and
// the client could lose the reply (a 431 that says why) before reading it.
constexpr size_t linger_bytes = 256 * 1024;
constexpr auto linger_time = std::chrono::seconds(2);
constexpr uint64_t listener_id = 0;
constexpr uint64_t wake_id = 1;
// How long the devices' thread waits for a control before it looks whether to stop.
constexpr auto device_wait = std::chrono::milliseconds(200);

// A file descriptor, closed with its owner.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_ = -1;
};

Bytes bytes_of(std::string text) { return std::make_shared<const std::string>(std::move(text)); }

struct Reply {
    int status = 200;
    std::string type;
    std::string headers;  // more header lines, each ending in CRLF
    Bytes body;
};

Reply refusal_reply(const Refusal& refusal) {
    return {refusal.status, "application/json", "",
            bytes_of(nlohmann::json{{"error", refusal.why}}.dump(
                -1, ' ', false, nlohmann::json::error_handler_t::replace))};
}

constexpr std::string_view common_headers =
    "X-Content-Type-Options: nosniff\r\n"
    "X-Frame-Options: DENY\r\n"
    "Referrer-Policy: no-referrer\r\n"
    "Content-Security-Policy: default-src 'self'; img-src 'self' blob: data:; "
    "media-src 'self' blob:; frame-ancestors 'none'\r\n"
    // Every answer is whole: no byte ranges, so no request can ask for a body many times.
    "Accept-Ranges: none\r\n";

std::string status_line(int status) {
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(status_text(status)) + "\r\n";
}

std::string reply_head(const Reply& reply, bool close) {
    std::string head = status_line(reply.status);
    head += common_headers;
    if (!reply.type.empty()) head += "Content-Type: " + reply.type + "\r\n";
    head += reply.headers;
    head += "Content-Length: " + std::to_string(reply.body ? reply.body->size() : 0) + "\r\n";
    if (close) head += "Connection: close\r\n";
    return head + "\r\n";
}

// "/PREFIX" N "/" M "SUFFIX" with N, M of 1 to 9 digits.
std::optional<uint64_t> read_number(std::string_view& text) {
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0 || digits > 9) return std::nullopt;
    uint64_t value = 0;
    std::from_chars(text.data(), text.data() + digits, value);
    text.remove_prefix(digits);
    return value;
}
std::optional<std::pair<uint64_t, uint64_t>> two_numbers(std::string_view path,
                                                         std::string_view prefix,
                                                         std::string_view suffix) {
    if (!path.starts_with(prefix)) return std::nullopt;
    path.remove_prefix(prefix.size());
    const auto first = read_number(path);
    if (!first || !path.starts_with('/')) return std::nullopt;
    path.remove_prefix(1);
    const auto second = read_number(path);
    if (!second || path != suffix) return std::nullopt;
    return std::pair{*first, *second};
}
std::optional<uint64_t> one_number(std::string_view path, std::string_view prefix,
                                   std::string_view suffix) {
    if (!path.starts_with(prefix)) return std::nullopt;
    path.remove_prefix(prefix.size());
    const auto number = read_number(path);
    if (!number || path != suffix) return std::nullopt;
    return number;
}

// "2,2,1,0,...": how much the page shrinks each gauge's bitmaps, 0 to the most the
// drawing shrinks by; nullopt for anything else, or more than a panel has gauges.
std::optional<std::vector<int>> shrink_list(std::string_view text) {
    constexpr size_t most_gauges = 4096;
    constexpr uint64_t most_shrink = 64;
    std::vector<int> shrinks;
    while (!text.empty()) {
        const auto shrink = read_number(text);
        if (!shrink || *shrink > most_shrink || shrinks.size() >= most_gauges) return std::nullopt;
        shrinks.push_back(static_cast<int>(*shrink));
        if (text.empty()) break;
        if (text.front() != ',') return std::nullopt;
        text.remove_prefix(1);
        if (text.empty()) return std::nullopt;
    }
    return shrinks;
}

// The machine's IPv4 addresses other than loopback, as a tablet on the network reaches it.
std::vector<std::string> network_addresses() {
    std::vector<std::string> found;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return found;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) == nullptr) continue;
        if (!is_loopback_address(text)) found.emplace_back(text);
    }
    freeifaddrs(list);
    return found;
}

std::string peer_address(const sockaddr_storage& peer) {
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text, sizeof text);
    } else if (peer.ss_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr, text,
                  sizeof text);
    }
    return text;
}

// The listening socket. Only SO_REUSEADDR (a restarted host binds while the last one's
// connections linger): never SO_REUSEPORT, so a second host on the port is refused rather
// than handed half the requests.
Fd listen_on(const std::string& address, int port, int& bound_port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0) return {};
    Fd listener;
    for (const addrinfo* ai = found; ai != nullptr && listener.get() < 0; ai = ai->ai_next) {
        Fd socket_fd(::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                              ai->ai_protocol));
        if (socket_fd.get() < 0) continue;
        const int on = 1;
        setsockopt(socket_fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Answers leave at once: small replies are not held back for acknowledgements.
        // Accepted connections take the listening socket's setting.
        setsockopt(socket_fd.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (::bind(socket_fd.get(), ai->ai_addr, ai->ai_addrlen) != 0) continue;
        if (::listen(socket_fd.get(), listen_backlog) != 0) continue;
        sockaddr_storage local{};
        socklen_t length = sizeof local;
        getsockname(socket_fd.get(), reinterpret_cast<sockaddr*>(&local), &length);
        bound_port = ntohs(local.ss_family == AF_INET6
                               ? reinterpret_cast<const sockaddr_in6&>(local).sin6_port
                               : reinterpret_cast<const sockaddr_in&>(local).sin_port);
        listener = std::move(socket_fd);
    }
    freeaddrinfo(found);
    return listener;
}

// Room for every connection the limits allow, when the process may have it.
void allow_descriptors(size_t wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= wanted) return;
    limit.rlim_cur = std::min<rlim_t>(wanted, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
}

// A few threads for the requests that wait on the cockpit's lock or encode: the event
// loop never does.
class Workers {
public:
    using Job = std::function<void()>;
    explicit Workers(size_t count) {
        for (size_t i = 0; i < count; ++i) threads_.emplace_back([this] { run(); });
    }
    ~Workers() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        ready_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    void post(Job job) {
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        ready_.notify_one();
    }

private:
    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
                if (stop_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

class Server {
public:
    Server(LiveCockpit& live, const ServeOptions& options, AccessPolicy policy, Fd listener)
        : live_(live),
          options_(options),
          limits_(options.limits),
          policy_(std::move(policy)),
          listener_(std::move(listener)),
          epoll_(epoll_create1(EPOLL_CLOEXEC)),
          wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
          resources_(resource_workers),
          commands_(command_workers) {
        if (epoll_.get() < 0 || wake_.get() < 0) throw HostError("cannot watch connections");
        watch(listener_.get(), EPOLLIN, listener_id);
        watch(wake_.get(), EPOLLIN, wake_id);
        for (const WebAsset& asset : web_assets()) {
            assets_.emplace(std::string(asset.path),
                            Asset{std::string(asset.type), bytes_of(std::string(asset.bytes))});
        }
        layout_ = bytes_of(live_.layout());
    }

    // The page of the addresses' QR codes (GET /qr), shown only to this computer: a
    // request from loopback or from one of `own` (the machine's addresses), by the
    // instructor when there is an instructor's seat.
    void serve_qr_page(std::string html, std::vector<std::string> own) {
        qr_page_ = bytes_of(std::move(html));
        own_addresses_ = std::move(own);
    }

    // Serves until the cockpit stops.
    void run() {
        std::thread frames([this] { watch_frames(); });
        std::array<epoll_event, 256> events{};
        auto last_sweep = Clock::now();
        while (!live_.stopping()) {
            // Requests already in hand: a look at the sockets, not a wait.
            const int n = epoll_wait(epoll_.get(), events.data(), static_cast<int>(events.size()),
                                     pending_.empty() ? static_cast<int>(sweep_period.count()) : 0);
            if (n < 0 && errno != EINTR) break;
            for (int i = 0; i < n; ++i) {
                const uint64_t id = events[static_cast<size_t>(i)].data.u64;
                const uint32_t what = events[static_cast<size_t>(i)].events;
                if (id == listener_id) {
                    accept_all();
                } else if (id == wake_id) {
                    uint64_t count = 0;
                    [[maybe_unused]] const auto ignored = ::read(wake_.get(), &count, sizeof count);
                } else {
                    on_ready(id, what);
                }
            }
            take_finished();
            serve_pending();
            fan_out();
            if (const auto now = Clock::now(); now - last_sweep >= sweep_period) {
                sweep(now);
                last_sweep = now;
            }
        }
        wake();
        frames.join();
        connections_.clear();  // every stream ends with its socket
    }

    void wake() {
        const uint64_t one = 1;
        [[maybe_unused]] const auto ignored = ::write(wake_.get(), &one, sizeof one);
    }

private:
    enum class State { reading, working, writing, viewer, lingering };
    struct Piece {
        Bytes bytes;
        size_t offset = 0;
    };
    struct Connection {
        uint64_t id = 0;
        Fd fd;
        std::string address;
        RequestReader reader;
        State state = State::reading;
        std::deque<Piece> out;
        bool close_after = false;
        bool counted = true;   // in the per-address and total counts (a viewer is not)
        bool pending = false;  // in pending_: its next request is read on the next turn
        size_t dropped = 0;    // bytes read and dropped while lingering
        Clock::time_point waiting_since;
        Clock::time_point last_progress;
        uint32_t interest = 0;
        // A viewer's: what it was last sent (shared with every viewer sent the same).
        std::shared_ptr<const ViewerState> seen;
        Clock::time_point last_event;
    };
    struct Asset {
        std::string type;
        Bytes bytes;
    };
    struct Finished {
        uint64_t id = 0;
        Reply reply;
        bool close = false;
        bool head_only = false;
    };

    void watch(int fd, uint32_t events, uint64_t id) {
        epoll_event event{};
        event.events = events;
        event.data.u64 = id;
        epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, fd, &event);
    }

    void set_interest(Connection& c) {
        // Input only while it is read: a client that closed its side while its reply is
        // made or sent would otherwise wake the loop without end.
        uint32_t wanted = 0;
        if ((c.state == State::reading && c.reader.room() > 0) || c.state == State::viewer ||
            c.state == State::lingering) {
            wanted |= EPOLLIN | EPOLLRDHUP;
        }
        if (!c.out.empty()) wanted |= EPOLLOUT;
        if (wanted == c.interest) return;
        c.interest = wanted;
        epoll_event event{};
        event.events = wanted;
        event.data.u64 = c.id;
        epoll_ctl(epoll_.get(), EPOLL_CTL_MOD, c.fd.get(), &event);
    }

    RequestReader::EarlyCheck early_check() const {
        // A wrong token in the address is refused before a header is read.
        return [this](const HttpRequest& request) -> std::optional<Refusal> {
            return check_request_line(policy_, request.query_value("token"));
        };
    }

    // When every connection is busy: the one that began its exchange first of the address
    // that holds the most, if that is more than the newcomer's address holds with it. So
    // clients that read their replies slowly or not at all, from many addresses, do not
    // keep out one that holds few.
    Connection* oldest_of_busiest(const std::string& newcomer) {
        const std::string* busiest = nullptr;
        size_t most = 0;
        for (const auto& [address, count] : by_address_) {
            if (count > most) {
                most = count;
                busiest = &address;
            }
        }
        const auto held = by_address_.find(newcomer);
        if (busiest == nullptr || most <= (held == by_address_.end() ? 0 : held->second) + 1)
            return nullptr;
        Connection* oldest = nullptr;
        for (auto& [id, c] : connections_) {
            if (!c->counted || c->address != *busiest) continue;
            if (oldest == nullptr || c->waiting_since < oldest->waiting_since) oldest = c.get();
        }
        return oldest;
    }

    // The connection of that address (or of any) that has waited longest for a request of
    // its own: a browser's idle one, or one that trickles its head.
    Connection* oldest_waiting(const std::string* address) {
        Connection* oldest = nullptr;
        for (auto& [id, c] : connections_) {
            const bool done = c->state == State::lingering;
            if (!done && (c->state != State::reading || !c->out.empty())) continue;
            if (address != nullptr && c->address != *address) continue;
            // One that is only lingering goes first.
            if (oldest == nullptr || (done && oldest->state != State::lingering) ||
                (done == (oldest->state == State::lingering) &&
                 c->waiting_since < oldest->waiting_since)) {
                oldest = c.get();
            }
        }
        return oldest;
    }

    void accept_all() {
        for (size_t i = 0; i < accepts_per_wake; ++i) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            Fd fd(accept4(listener_.get(), reinterpret_cast<sockaddr*>(&peer), &length,
                          SOCK_NONBLOCK | SOCK_CLOEXEC));
            if (fd.get() < 0) {
                if (errno == EMFILE || errno == ENFILE) {
                    // Out of descriptors before the limits: the connection that has waited
                    // longest for a request makes room, as it does at the limit of connections.
                    if (Connection* evicted = oldest_waiting(nullptr)) {
                        close(evicted->id);
                        continue;
                    }
                }
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                    // Out of descriptors: the waiting ones stay queued until the next sweep
                    // rather than waking the loop again and again.
                    accept_paused_ = true;
                    set_listener(0);
                }
                return;
            }
            std::string address = peer_address(peer);
            // Over a limit, the newcomer takes the place of the connection that has waited
            // longest for a request; when every one is busy, it is turned away.
            if (const auto held = by_address_.find(address);
                held != by_address_.end() && held->second >= limits_.per_address) {
                Connection* evicted = oldest_waiting(&address);
                if (evicted == nullptr) continue;
                close(evicted->id);
            }
            if (counted_ >= limits_.total) {
                Connection* evicted = oldest_waiting(nullptr);
                if (evicted == nullptr) evicted = oldest_of_busiest(address);
                if (evicted == nullptr) continue;
                close(evicted->id);
            }
            setsockopt(fd.get(), SOL_SOCKET, SO_SNDBUF, &send_buffer_bytes,
                       sizeof send_buffer_bytes);
            auto c = std::make_unique<Connection>();
            c->id = next_id_++;
            c->fd = std::move(fd);
            c->address = std::move(address);
            c->reader = RequestReader(RequestLimits{}, early_check());
            c->waiting_since = c->last_progress = Clock::now();
            ++by_address_[c->address];
            ++counted_;
            c->interest = EPOLLIN | EPOLLRDHUP;
            watch(c->fd.get(), c->interest, c->id);
            connections_.emplace(c->id, std::move(c));
        }
    }

    void uncount(Connection& c) {
        if (!c.counted) return;
        c.counted = false;
        --counted_;
        if (auto found = by_address_.find(c.address); found != by_address_.end()) {
            if (--found->second == 0) by_address_.erase(found);
        }
    }

    void close(uint64_t id) {
        const auto found = connections_.find(id);
        if (found == connections_.end()) return;
        Connection& c = *found->second;
        uncount(c);
        if (c.state == State::viewer) {
            --viewers_;
            if (auto held = viewers_by_address_.find(c.address);
                held != viewers_by_address_.end()) {
                if (--held->second == 0) viewers_by_address_.erase(held);
            }
        }
        epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, c.fd.get(), nullptr);
        connections_.erase(found);
    }

    void on_ready(uint64_t id, uint32_t what) {
        auto found = connections_.find(id);
        if (found == connections_.end()) return;
        Connection& c = *found->second;
        // An error, or both directions closed: nothing more can be sent.
        if ((what & (EPOLLERR | EPOLLHUP)) != 0) return close(id);
        if ((what & EPOLLOUT) != 0 && !flush(c)) return;
        if ((what & (EPOLLIN | EPOLLRDHUP)) != 0) read_from(c);
    }

    void read_from(Connection& c) {
        std::array<char, read_chunk> buffer{};
        if (c.state == State::lingering) {
            const ssize_t n = ::recv(c.fd.get(), buffer.data(), buffer.size(), 0);
            if (n > 0) c.dropped += static_cast<size_t>(n);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR) ||
                c.dropped > linger_bytes) {
                close(c.id);
            }
            return;
        }
        if (c.state == State::viewer) {
            // Nothing more is asked on a stream: what comes is read and dropped, a bounded
            // amount a wake.
            const ssize_t n =
                ::recv(c.fd.get(), buffer.data(), std::min(buffer.size(), viewer_discard_bytes), 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) close(c.id);
            return;
        }
        if (c.state != State::reading) return;
        const size_t room = std::min(buffer.size(), c.reader.room());
        if (room == 0) return set_interest(c);
        const ssize_t n = ::recv(c.fd.get(), buffer.data(), room, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return close(c.id);
        if (n < 0) return;
        c.reader.feed(std::string_view(buffer.data(), static_cast<size_t>(n)));
        serve_next(c);
    }

    // Reads the next request of a connection that is ready for one, and answers it.
    void serve_next(Connection& c) {
        const uint64_t id = c.id;
        switch (c.reader.next()) {
            case RequestReader::Status::more:
                if (c.reader.wants_continue()) {
                    c.reader.continue_sent();
                    send(c, bytes_of("HTTP/1.1 100 Continue\r\n\r\n"));
                    if (!flush(c)) return;
                }
                set_interest(c);
                return;
            case RequestReader::Status::refused:
                answer(c, refusal_reply(c.reader.refusal()), true, false);
                return;
            case RequestReader::Status::request: break;
        }
        HttpRequest request = c.reader.take();
        if (connections_.contains(id)) dispatch(c, std::move(request));
    }

    void send(Connection& c, Bytes bytes) {
        if (bytes && !bytes->empty()) c.out.push_back({std::move(bytes), 0});
    }

    void answer(Connection& c, const Reply& reply, bool close, bool head_only) {
        c.state = State::writing;
        c.close_after = close;
        send(c, bytes_of(reply_head(reply, close)));
        if (!head_only) send(c, reply.body);
        c.last_progress = Clock::now();
        flush(c);
    }

    // Writes what it can; false when the connection is gone.
    bool flush(Connection& c) {
        const uint64_t id = c.id;
        while (!c.out.empty()) {
            std::array<iovec, 8> parts{};
            size_t count = 0;
            for (const Piece& piece : c.out) {
                if (count == parts.size()) break;
                parts[count].iov_base = const_cast<char*>(piece.bytes->data() + piece.offset);
                parts[count].iov_len = piece.bytes->size() - piece.offset;
                ++count;
            }
            msghdr message{};
            message.msg_iov = parts.data();
            message.msg_iovlen = count;
            const ssize_t sent = ::sendmsg(c.fd.get(), &message, MSG_NOSIGNAL);
            if (sent < 0) {
                if (errno == EAGAIN || errno == EINTR) break;
                close(id);
                return false;
            }
            c.last_progress = Clock::now();
            auto left = static_cast<size_t>(sent);
            while (left > 0 && !c.out.empty()) {
                Piece& piece = c.out.front();
                const size_t rest = piece.bytes->size() - piece.offset;
                if (left < rest) {
                    piece.offset += left;
                    left = 0;
                } else {
                    left -= rest;
                    c.out.pop_front();
                }
            }
        }
        if (!c.out.empty()) {
            set_interest(c);
            return true;
        }
        return drained(c);
    }

    // All of a connection's reply is sent: the next request, or the next event.
    bool drained(Connection& c) {
        if (c.state == State::writing) {
            if (c.close_after) {
                // Our side ends it, and the client is given a moment to see that.
                ::shutdown(c.fd.get(), SHUT_WR);
                c.state = State::lingering;
                c.waiting_since = Clock::now();
                set_interest(c);
                return true;
            }
            c.state = State::reading;
            c.waiting_since = Clock::now();
            if (!c.pending) {
                c.pending = true;
                pending_.push_back(c.id);  // a request sent behind this one
            }
            set_interest(c);
            return true;
        }
        if (c.state == State::viewer && latest_ && (!c.seen || c.seen->seq < latest_->seq)) {
            send_event(c, *latest_);
            if (!c.out.empty()) return flush(c);
        }
        set_interest(c);
        return true;
    }

    // A request being answered, and how its reply is sent.
    struct Exchange {
        Connection& c;
        const HttpRequest& request;
        bool close = false;
        bool head_only = false;
    };
    // A page answered at its exact path (for GET and HEAD).
    struct PageRoute {
        std::string_view path;
        void (Server::*serve)(const Exchange& x);
    };
    static std::span<const PageRoute> page_routes() {
        static constexpr PageRoute routes[] = {
            {"/qr", &Server::serve_qr},
            {"/layout", &Server::serve_layout},
            {"/events", &Server::serve_events},
        };
        return routes;
    }
    // A picture or sound at "PREFIX" N ["/" M] "SUFFIX", fetched beside the loop. Addressed by
    // the host's run, so a rebuilt module's pictures are fetched anew.
    struct ResourceRoute {
        std::string_view prefix;
        std::string_view suffix;
        bool two_numbers;
        std::string_view type;
        std::string_view headers;
        Bytes (*fetch)(LiveCockpit& live, uint64_t first, uint64_t second);
    };
    static std::span<const ResourceRoute> resource_routes() {
        static constexpr ResourceRoute routes[] = {
            {"/bitmaps/", ".png", true, "image/png", "",
             [](LiveCockpit& live, uint64_t module, uint64_t id) {
                 return live.bitmap_png(module, static_cast<int32_t>(id));
             }},
            // An atlas's sheet, by the atlas's number (its layout's). Every browser takes
            // gzip; a client that asks for nothing else gets it too.
            {"/atlas/", ".rgba", true, "application/octet-stream", "Content-Encoding: gzip\r\n",
             [](LiveCockpit& live, uint64_t atlas, uint64_t sheet) {
                 return live.atlas_gzip(atlas, sheet);
             }},
            {"/backgrounds/", ".png", false, "image/png", "",
             [](LiveCockpit& live, uint64_t window, uint64_t) {
                 return live.background_png(window);
             }},
            {"/sounds/", ".wav", true, "audio/wav", "",
             [](LiveCockpit& live, uint64_t module, uint64_t id) {
                 return live.sound_wave(module, static_cast<int32_t>(id));
             }},
        };
        return routes;
    }

    void dispatch(Connection& c, HttpRequest request) {
        const Exchange x{c, request, !request.keep_alive, request.method == Method::head};
        if (const auto refusal = check_access(policy_, request_facts(request))) {
            return answer(c, refusal_reply(*refusal), x.close, x.head_only);
        }
        if (request.method == Method::post) return run_command(x);
        if (const auto asset = assets_.find(request.path); asset != assets_.end()) {
            return serve_asset(x, asset->second);
        }
        for (const PageRoute& route : page_routes()) {
            if (request.path == route.path) return (this->*route.serve)(x);
        }
        if (serve_atlas_layout(x)) return;
        for (const ResourceRoute& route : resource_routes()) {
            if (serve_resource(x, route)) return;
        }
        refuse_unknown(x);
    }

    void refuse_unknown(const Exchange& x) {
        answer(x.c, refusal_reply(Refusal{404, "no such resource"}), x.close, x.head_only);
    }

    // The command is read here, run beside the loop (it waits for the cockpit).
    void run_command(const Exchange& x) {
        const HttpRequest& request = x.request;
        const auto type = request.header("content-type");
        auto command = read_command(request.path, type ? *type : std::string_view{}, request.body);
        if (const auto* refusal = std::get_if<Refusal>(&command)) {
            return answer(x.c, refusal_reply(*refusal), x.close, false);
        }
        const Seat seat = seat_of(policy_, request_facts(request));
        if (instructors_command(std::get<Command>(command)) && seat == Seat::panel_only) {
            return answer(x.c,
                          refusal_reply(Refusal{403,
                                                "the instructor's seat sets that, not "
                                                "the pilot's panel"}),
                          x.close, false);
        }
        work(commands_, x.c, x.close, false,
             [this, seat, command = std::get<Command>(std::move(command))] {
                 const auto reply = live_.run(command, seat);
                 if (const auto* refusal = std::get_if<Refusal>(&reply)) {
                     return refusal_reply(*refusal);
                 }
                 return Reply{200, "application/json", "Cache-Control: no-store\r\n",
                              bytes_of(std::get<std::string>(reply))};
             });
    }

    void serve_asset(const Exchange& x, const Asset& asset) {
        Reply reply{200, asset.type, "Cache-Control: no-cache\r\n", asset.bytes};
        if (x.request.path == "/" && !policy_.token.empty() && x.request.query_value("token")) {
            // The token given once in the address is carried by a cookie from then on, the
            // instructor's by a cookie of its own.
            const bool instructor = seat_of(policy_, request_facts(x.request)) == Seat::instructor;
            reply.headers +=
                "Set-Cookie: " + std::string(instructor ? instructor_cookie : token_cookie) + "=" +
                (instructor ? policy_.instructor_token : policy_.token) +
                "; Path=/; HttpOnly; SameSite=Strict\r\n";
        }
        answer(x.c, reply, x.close, x.head_only);
    }

    void serve_qr(const Exchange& x) {
        if (!qr_page_) return refuse_unknown(x);
        const bool here = is_loopback_address(x.c.address) ||
                          std::find(own_addresses_.begin(), own_addresses_.end(), x.c.address) !=
                              own_addresses_.end();
        if (!here || seat_of(policy_, request_facts(x.request)) == Seat::panel_only) {
            return answer(x.c,
                          refusal_reply(Refusal{403,
                                                "the QR codes are shown on the computer "
                                                "that serves the cockpit, to its pilot "
                                                "or instructor"}),
                          x.close, x.head_only);
        }
        answer(x.c, {200, "text/html; charset=utf-8", "Cache-Control: no-store\r\n", qr_page_},
               x.close, x.head_only);
    }

    void serve_layout(const Exchange& x) {
        answer(x.c, {200, "application/json", "Cache-Control: no-store\r\n", layout_}, x.close,
               x.head_only);
    }

    void serve_events(const Exchange& x) {
        if (x.request.method != Method::get) return refuse_unknown(x);
        start_viewer(x.c, seat_of(policy_, request_facts(x.request)));
    }

    // "/atlas/" MODULE ".json?shrink=S,S,...[&small=1]": the atlas of a module's bitmaps
    // as the page draws them, made beside the loop (its sheets go on being made after).
    // False when the path is not this.
    bool serve_atlas_layout(const Exchange& x) {
        const auto module = one_number(x.request.path, "/atlas/", ".json");
        if (!module) return false;
        const auto shrinks = shrink_list(x.request.query_value("shrink").value_or(""));
        if (!shrinks) {
            answer(x.c, refusal_reply(Refusal{400, "shrink: a list of numbers, one per gauge"}),
                   x.close, x.head_only);
            return true;
        }
        const bool small = x.request.query_value("small") == "1";
        work(resources_, x.c, x.close, x.head_only,
             [this, module = *module, shrinks = *shrinks, small] {
                 const auto layout = live_.atlas_layout(module, shrinks, small);
                 if (!layout)
                     return refusal_reply(
                         Refusal{404, "no such module, or not one shrink per gauge"});
                 return Reply{200, "application/json", "Cache-Control: no-store\r\n",
                              bytes_of(*layout)};
             });
        return true;
    }

    // False when the path is not the route's.
    bool serve_resource(const Exchange& x, const ResourceRoute& route) {
        std::optional<std::pair<uint64_t, uint64_t>> ids;
        if (route.two_numbers) {
            ids = two_numbers(x.request.path, route.prefix, route.suffix);
        } else if (const auto number = one_number(x.request.path, route.prefix, route.suffix)) {
            ids = std::pair<uint64_t, uint64_t>{*number, 0};
        }
        if (!ids) return false;
        work(resources_, x.c, x.close, x.head_only, [this, ids = *ids, &route] {
            Bytes bytes = route.fetch(live_, ids.first, ids.second);
            if (!bytes) return refusal_reply(Refusal{404, "no such resource"});
            return Reply{
                200, std::string(route.type),
                "Cache-Control: public, max-age=86400, immutable\r\n" + std::string(route.headers),
                std::move(bytes)};
        });
        return true;
    }

    void work(Workers& workers, Connection& c, bool close, bool head_only,
              std::function<Reply()> job) {
        c.state = State::working;
        set_interest(c);
        workers.post([this, id = c.id, close, head_only, job = std::move(job)] {
            Reply reply;
            try {
                reply = job();
            } catch (const std::exception&) {
                reply = refusal_reply(Refusal{500, "the host could not answer that"});
            }
            {
                const std::lock_guard lock(finished_mutex_);
                finished_.push_back({id, std::move(reply), close, head_only});
            }
            wake();
        });
    }

    void take_finished() {
        std::vector<Finished> done;
        {
            const std::lock_guard lock(finished_mutex_);
            done.swap(finished_);
        }
        for (Finished& f : done) {
            const auto found = connections_.find(f.id);
            if (found == connections_.end() || found->second->state != State::working) continue;
            answer(*found->second, f.reply, f.close, f.head_only);
        }
    }

    void start_viewer(Connection& c, Seat seat) {
        if (const auto held = viewers_by_address_.find(c.address);
            held != viewers_by_address_.end() && held->second >= limits_.viewers_per_address) {
            Connection* oldest = nullptr;
            for (auto& [id, other] : connections_) {
                if (other->state == State::viewer && other->address == c.address &&
                    (oldest == nullptr || other->id < oldest->id)) {
                    oldest = other.get();
                }
            }
            if (oldest != nullptr) close(oldest->id);
        }
        if (viewers_ >= options_.max_viewers) {
            return answer(c, refusal_reply(Refusal{503, "too many viewers"}), true, false);
        }
        ++viewers_;
        ++viewers_by_address_[c.address];
        uncount(c);
        c.state = State::viewer;
        // The stream's end is the connection's: no length, closed with the host.
        send(c, bytes_of(status_line(200) + std::string(common_headers) +
                         "Content-Type: text/event-stream\r\nCache-Control: no-store\r\n"
                         "Connection: close\r\n\r\n"));
        // Which seat this page is, before its layout: the panel only hides the instructor's
        // controls (they are refused to it all the same).
        const std::string_view seat_name = seat == Seat::instructor   ? "instructor"
                                           : seat == Seat::panel_only ? "panel"
                                                                      : "pilot";
        send(c, bytes_of("retry: " + std::to_string(reconnect_ms) +
                         "\nevent: seat\ndata: {\"seat\":\"" + std::string(seat_name) +
                         "\"}\n\nevent: layout\ndata: " + *layout_ + "\n\n"));
        c.last_event = c.last_progress = Clock::now();
        flush(c);
    }

    // What a viewer is sent of a frame; every viewer that was last sent the same frame is
    // sent the same bytes, made once.
    void send_event(Connection& c, const Frame& frame) {
        const uint64_t from = c.seen ? c.seen->seq : 0;
        auto made = events_.find(from);
        if (made == events_.end()) {
            ViewerState state = c.seen ? *c.seen : ViewerState{};
            std::string event = LiveCockpit::frame_event(frame, state);
            made = events_
                       .emplace(from,
                                Event{event.empty() ? Bytes{} : bytes_of("data: " + event + "\n\n"),
                                      std::make_shared<const ViewerState>(std::move(state))})
                       .first;
        }
        c.seen = made->second.after;
        if (made->second.text) {
            send(c, made->second.text);
            c.last_event = Clock::now();
        }
    }

    // Each new frame to the viewers that took the last.
    void fan_out() {
        std::shared_ptr<const Frame> frame;
        {
            const std::lock_guard lock(frame_mutex_);
            frame = newest_;
        }
        if (!frame || (latest_ && latest_->seq == frame->seq)) return;
        latest_ = frame;
        events_.clear();
        std::vector<uint64_t> ready;
        for (auto& [id, c] : connections_) {
            if (c->state == State::viewer && c->out.empty()) ready.push_back(id);
        }
        for (const uint64_t id : ready) {
            if (Connection* c = find(id)) {
                send_event(*c, *frame);
                flush(*c);
            }
        }
    }

    void watch_frames() {
        uint64_t seq = 0;
        while (!live_.stopping()) {
            auto frame = live_.wait_frame(seq, std::chrono::milliseconds(500));
            if (frame && frame->seq != seq) {
                seq = frame->seq;
                {
                    const std::lock_guard lock(frame_mutex_);
                    newest_ = std::move(frame);
                }
                wake();
            }
        }
        wake();
    }

    // Deadlines: requests that do not come in time, replies and streams that do not move,
    // quiet streams' heartbeats.
    void sweep(Clock::time_point now) {
        std::vector<uint64_t> late;
        std::vector<uint64_t> timed_out;
        std::vector<uint64_t> quiet;
        for (auto& [id, c] : connections_) {
            if (!c->out.empty()) {
                if (now - c->last_progress > limits_.write_stall) late.push_back(id);
            } else if (c->state == State::reading &&
                       now - c->waiting_since > limits_.request_deadline) {
                (c->reader.in_request() ? timed_out : late).push_back(id);
            } else if (c->state == State::lingering && now - c->waiting_since > linger_time) {
                late.push_back(id);
            } else if (c->state == State::viewer && now - c->last_event > heartbeat) {
                quiet.push_back(id);
            }
        }
        for (const uint64_t id : late) close(id);
        for (const uint64_t id : timed_out) {
            if (Connection* c = find(id)) {
                answer(*c, refusal_reply(Refusal{408, "the request did not come in time"}), true,
                       false);
            }
        }
        for (const uint64_t id : quiet) {
            if (Connection* c = find(id)) {
                // A comment, so idle proxies keep the stream open.
                send(*c, bytes_of(":\n\n"));
                c->last_event = now;
                flush(*c);
            }
        }
        if (accept_paused_) {
            accept_paused_ = false;
            set_listener(EPOLLIN);
        }
    }

    Connection* find(uint64_t id) {
        const auto found = connections_.find(id);
        return found == connections_.end() ? nullptr : found->second.get();
    }

    void set_listener(uint32_t events) {
        epoll_event event{};
        event.events = events;
        event.data.u64 = listener_id;
        epoll_ctl(epoll_.get(), EPOLL_CTL_MOD, listener_.get(), &event);
    }

    // Connections whose reply was sent and whose next request may already be in hand: read
    // here rather than from inside the write, so pipelined requests do not nest. One request
    // each a turn: a connection that has sent thousands holds no other up, the listener and
    // the other connections are looked at between two of its requests.
    void serve_pending() {
        std::vector<uint64_t> ids;
        ids.swap(pending_);
        for (const uint64_t id : ids) {
            Connection* c = find(id);
            if (c == nullptr) continue;
            c->pending = false;
            if (c->state == State::reading) serve_next(*c);
        }
    }

    struct Event {
        Bytes text;
        std::shared_ptr<const ViewerState> after;
    };

    LiveCockpit& live_;
    const ServeOptions& options_;
    ConnectionLimits limits_;
    AccessPolicy policy_;
    Bytes qr_page_;
    std::vector<std::string> own_addresses_;
    Fd listener_;
    Fd epoll_;
    Fd wake_;
    std::unordered_map<std::string, Asset> assets_;
    Bytes layout_;
    std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections_;
    std::unordered_map<std::string, size_t> by_address_;
    size_t counted_ = 0;
    size_t viewers_ = 0;
    std::unordered_map<std::string, size_t> viewers_by_address_;
    bool accept_paused_ = false;
    std::vector<uint64_t> pending_;
    uint64_t next_id_ = wake_id + 1;
    std::mutex finished_mutex_;
    std::vector<Finished> finished_;
    std::mutex frame_mutex_;
    std::shared_ptr<const Frame> newest_;         // from the frame watcher
    std::shared_ptr<const Frame> latest_;         // the one the viewers are being sent
    std::unordered_map<uint64_t, Event> events_;  // of latest_, by the frame a viewer had
    // Last: their threads end before what they touch.
    Workers resources_;
    Workers commands_;
};

}  // namespace

std::vector<std::string> listening_lines(const std::string& bind_address, int port,
                                         const std::string& token,
                                         const std::vector<std::string>& network) {
    const std::string suffix = ":" + std::to_string(port) + "/";
    if (token.empty()) {
        return {"orvex-panel: the live cockpit is at http://" +
                (bind_address == "localhost" ? std::string("127.0.0.1") : bind_address) + suffix};
    }
    const std::string with_token = suffix + "?token=" + token;
    const bool every_address = bind_address == "0.0.0.0" || bind_address == "::";
    if (!every_address) {
        // It listens there alone: loopback does not reach it.
        const std::string shown =
            bind_address.find(':') != std::string::npos ? "[" + bind_address + "]" : bind_address;
        return {"orvex-panel: the live cockpit is at http://" + shown + with_token};
    }
    std::vector<std::string> lines{"orvex-panel: the live cockpit is at http://127.0.0.1" +
                                   with_token};
    for (const std::string& address : network) {
        lines.push_back("orvex-panel: on the network: http://" + address + with_token);
    }
    return lines;
}

namespace {

// SIGINT and SIGTERM are taken by one thread of ours, so that every other thread (the
// server's, the update loop) runs on undisturbed and stops in order.
sigset_t block_stop_signals() {
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    return stop_signals;
}

// The host's game controllers, read as they move; what they say of themselves is told on
// standard error.
std::thread read_devices(LiveCockpit& live, InputDevices* input) {
    return std::thread([&live, input] {
        while (!live.stopping()) {
            const std::vector<input::ControlEvent> events = input->read(device_wait);
            for (const std::string& note : input->take_notes()) {
                std::cerr << "orvex-panel: " << note << '\n';
            }
            if (input->take_lost()) live.release_controls(input::ControlSource::device);
            live.report_controls(events);
        }
    });
}

// Where the cockpit is served: the port it got, who may come, and the addresses a tablet
// on the network reaches it at.
struct Served {
    const ServeOptions& options;
    int port = 0;
    const AccessPolicy& policy;
    bool every_address = false;
    std::vector<std::string> network;
};

// What, address: each address a tablet opens off loopback, with its token.
using TabletCodes = std::vector<std::pair<std::string, std::string>>;

TabletCodes tablet_codes(const Served& served) {
    const ServeOptions& options = served.options;
    TabletCodes codes;
    const std::vector<std::string> reached =
        served.every_address ? served.network : std::vector<std::string>{options.bind_address};
    const auto url = [&](const std::string& where, const std::string& token) {
        return "http://" + (where.find(':') != std::string::npos ? "[" + where + "]" : where) +
               ":" + std::to_string(served.port) + "/?token=" + token;
    };
    for (const std::string& where : reached) {
        codes.emplace_back("the pilot's panel", url(where, served.policy.token));
    }
    if (options.instructor) {
        for (const std::string& where : reached) {
            codes.emplace_back("the instructor's seat", url(where, served.policy.instructor_token));
        }
    }
    return codes;
}

// The page of the codes, for this computer's screen.
std::string qr_page(const TabletCodes& codes) {
    std::string page =
        "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Orvex live "
        "cockpit: addresses</title></head><body><h1>Open the live cockpit on a tablet</h1><p>Point "
        "the "
        "tablet's camera at a code; it opens the address with its token.</p>";
    for (const auto& [what, address] : codes) {
        if (const std::optional<QrSymbol> symbol = qr_symbol(address)) {
            page += "<figure>" + qr_svg(*symbol, 6) + "<figcaption>" + what + ": " + address +
                    "</figcaption></figure>";
        }
    }
    page += "</body></html>";
    return page;
}

// The addresses, the instructor's beside them, and the codes drawn in the terminal.
void print_addresses(std::ostream& out, const Served& served, const TabletCodes& codes) {
    const ServeOptions& options = served.options;
    const AccessPolicy& policy = served.policy;
    for (const std::string& line :
         listening_lines(options.bind_address, served.port, policy.token, served.network)) {
        out << line << '\n';
    }
    if (options.instructor) {
        // The same addresses with the instructor's token.
        for (std::string line : listening_lines(options.bind_address, served.port,
                                                policy.instructor_token, served.network)) {
            for (const auto& [pilot, instructor] :
                 {std::pair<std::string_view, std::string_view>{"the live cockpit is at",
                                                                "the instructor's seat is at"},
                  {"on the network:", "the instructor's seat on the network:"}}) {
                if (const size_t at = line.find(pilot); at != std::string::npos) {
                    line.replace(at, pilot.size(), instructor);
                }
            }
            out << line << '\n';
        }
    }
    for (const auto& [what, address] : codes) {
        if (const std::optional<QrSymbol> symbol = qr_symbol(address)) {
            out << "orvex-panel: " << what << " at " << address << ", for a tablet's camera:\n"
                << qr_terminal(*symbol);
        }
    }
    if (!codes.empty()) {
        out << "orvex-panel: the codes on this computer's screen: http://"
            << (served.every_address ? std::string("127.0.0.1") : options.bind_address) << ":"
            << served.port
            << "/qr?token=" << (options.instructor ? policy.instructor_token : policy.token)
            << '\n';
    }
    out.flush();
}

}  // namespace

void serve_cockpit(Cockpit& cockpit, const ServeOptions& options, std::ostream& out) {
    sigset_t stop_signals = block_stop_signals();
    const bool loopback = is_loopback_address(options.bind_address);
    int port = 0;
    Fd listener = listen_on(options.bind_address, options.port, port);
    if (listener.get() < 0) {
        throw HostError("cannot listen on " + options.bind_address + " port " +
                        std::to_string(options.port) + " (in use, or not this machine's address)");
    }
    allow_descriptors(options.max_viewers + options.limits.total + 64);
    LiveCockpit live(cockpit, options.flightgear, options.input,
                     [](const std::string& note) { std::cerr << "orvex-panel: " << note << '\n'; });
    // With an instructor's seat every address has a token, loopback too: a pilot's page on
    // this machine must not be the instructor's.
    AccessPolicy policy = AccessPolicy::for_bind(
        options.bind_address, port, loopback && !options.instructor ? "" : make_access_token());
    if (options.instructor) policy.instructor_token = make_access_token();
    Server server(live, options, policy, std::move(listener));

    std::atomic<bool> signalled = false;
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stop_signals, &signal);
        signalled = true;
        live.stop();
        server.wake();
    });
    live.start();
    std::thread devices;
    if (options.devices != nullptr) devices = read_devices(live, options.devices);
    Served served{.options = options, .port = port, .policy = policy};
    served.every_address = options.bind_address == "0.0.0.0" || options.bind_address == "::";
    if (served.every_address) served.network = network_addresses();
    // Off loopback, each address a tablet opens with its token as a QR code: here, and on
    // a page for this computer's screen.
    TabletCodes codes;
    if (!loopback) {
        codes = tablet_codes(served);
        server.serve_qr_page(qr_page(codes), network_addresses());
    }
    print_addresses(out, served, codes);
    server.run();
    // The cockpit stopped: by our signal thread, or on its own after an error.
    if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();  // it has stopped the cockpit: one thread joins the update loop
    if (devices.joinable()) devices.join();
}

}  // namespace orvex::serve
