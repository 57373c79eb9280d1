// The HTTP side of the live cockpit: the page and its assets from memory, the bitmaps and
// sounds of the modules, the frames as server-sent events, the pilot's commands as JSON
// POSTs; every request checked first.
#include "host/serve/http_front.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <arpa/inet.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <iostream>
#include <ostream>

#include "host/core/host_error.h"
#include "host/serve/web_assets.h"

namespace orvex::serve {

namespace {

// The event stream uses both times: a viewer's thread wakes at least every frame_wait to see
// whether the host is stopping, but writes to a quiet stream only once heartbeat has passed, after
// about 20 empty waits.
constexpr auto heartbeat = std::chrono::seconds(10);
constexpr auto frame_wait = std::chrono::milliseconds(500);
constexpr int reconnect_ms = 500;
// How long the devices' thread waits for a control before it looks whether to stop.
constexpr auto device_wait = std::chrono::milliseconds(200);

// Answers with the refusal's status and a JSON body of the form {"error": why}. The replace
// handler puts a substitute character for bytes that are not UTF-8, where the default would throw
// while the refusal is being written.
void refuse(httplib::Response& res, const Refusal& refusal) {
    res.status = refusal.status;
    res.set_content(nlohmann::json{{"error", refusal.why}}.dump(
                        -1, ' ', false, nlohmann::json::error_handler_t::replace),
                    "application/json");
}

void common_headers(httplib::Response& res) {
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_header("Content-Security-Policy",
                   "default-src 'self'; img-src 'self' blob: data:; media-src 'self' blob:; "
                   "frame-ancestors 'none'");
}

// A missing header gives nullopt, so the access check can tell it from one that is there but
// wrong. The token header and the cookie are read this way too, so a repeated one also becomes a
// line break, which no real header value holds.
std::optional<std::string> header(const httplib::Request& req, const char* name) {
    if (!req.has_header(name)) return std::nullopt;
    // A repeated Host or Origin is refused as not matching.
    if (req.get_header_value_count(name) != 1) return std::string("\n");
    return req.get_header_value(name);
}

// The machine's IPv4 addresses other than loopback, as a tablet on the network reaches it.
std::vector<std::string> network_addresses() {
    std::vector<std::string> found;
    ifaddrs* list = nullptr;
    // On failure the list is just empty: the addresses are only printed for the pilot, and the
    // server runs without them.
    if (getifaddrs(&list) != 0) return found;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface without an address is listed with a null pointer.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) == nullptr) continue;
        if (!is_loopback_address(text)) found.emplace_back(text);
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

// Runs the live cockpit until SIGINT, SIGTERM or the end of the server, and returns only when its
// own threads have been joined. The handlers and threads below hold references to this function's
// locals, so nothing of theirs may outlive the call.
void serve_cockpit(Cockpit& cockpit, const ServeOptions& options, std::ostream& out) {
    // SIGINT and SIGTERM are taken by one thread of ours, so that every other thread (the
    // server's, the update loop) runs on undisturbed and stops in order.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    // A new thread inherits the signal mask, so this has to come before any thread is started. One
    // started earlier could take the signal with its default action and end the process at once.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    // Decides two things below: whether a token is asked for, and which addresses are printed.
    const bool loopback = is_loopback_address(options.bind_address);
    LiveCockpit live(cockpit, options.sim, options.flightgear, options.input,
                     [](const std::string& note) { std::cerr << "orvex-panel: " << note << '\n'; });
    httplib::Server server;
    // Each viewer's event stream holds a thread; commands need some beside them.
    server.new_task_queue = [] { return new httplib::ThreadPool(max_viewers + 16); };
    server.set_socket_options([](socket_t socket) {
        httplib::default_socket_options(socket);
        // Answers leave at once: headers and body are written apart, and Nagle's algorithm
        // with delayed acknowledgements would hold each small reply back by tens of ms.
        // Accepted connections take the listening socket's setting.
        const int on = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    });
    // The library turns down a longer body itself, before a handler sees it.
    server.set_payload_max_length(max_body_bytes);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_max_count(1000);

    // Binding is kept apart from listening so that the port is known before the policy and the
    // printed addresses are made from it. A failed bind of either kind ends as -1 and is thrown
    // while no thread of this function runs yet.
    int port = options.port;
    if (port == 0) {
        port = server.bind_to_any_port(options.bind_address);
    } else if (!server.bind_to_port(options.bind_address, port)) {
        port = -1;
    }
    if (port <= 0) {
        throw HostError("cannot listen on " + options.bind_address + " port " +
                        std::to_string(options.port) + " (in use, or not this machine's address)");
    }
    // The policy gets the port really bound, not options.port, which may be 0. On the loopback the
    // token is empty, and the cookie below is then never set.
    const AccessPolicy policy =
        AccessPolicy::for_bind(options.bind_address, port, loopback ? "" : make_access_token());

    // Runs before the routes are looked at, so pages, pictures, events and commands all pass the
    // same check. The common headers are set first so that a refusal carries them as well.
    server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
        common_headers(res);
        const auto host = header(req, "Host");
        const auto origin = header(req, "Origin");
        const auto query_token =
            req.has_param("token") ? std::optional(req.get_param_value("token")) : std::nullopt;
        const auto header_token = header(req, std::string(token_header).c_str());
        const auto cookie = header(req, "Cookie");
        RequestFacts facts;
        facts.host = host;
        facts.origin = origin;
        facts.query_token = query_token;
        facts.header_token = header_token;
        facts.cookie = cookie;
        if (const auto refusal = check_access(policy, facts)) {
            refuse(res, *refusal);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The viewer gets a fixed sentence; what the exception said is not passed on.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res,
                                    std::exception_ptr) {
        refuse(res, Refusal{500, "the host could not answer that"});
    });

    for (const WebAsset& asset : web_assets()) {
        // The asset is captured by copy, since the loop's reference is gone by the time a request
        // comes.
        server.Get(std::string(asset.path), [&, asset](const httplib::Request& req,
                                                        httplib::Response& res) {
            if (asset.path == "/" && !policy.token.empty() && req.has_param("token")) {
                // The token given once in the address is carried by a cookie from then on.
                res.set_header("Set-Cookie", std::string(token_cookie) + "=" + policy.token +
                                                 "; Path=/; HttpOnly; SameSite=Strict");
            }
            // The browser may keep the page but has to ask again before using it.
            res.set_header("Cache-Control", "no-cache");
            res.set_content(std::string(asset.bytes), std::string(asset.type));
        });
    }

    // Shared by the picture, atlas and sound routes. Only a found resource gets the long cache
    // time; a 404 leaves without it, so a browser is not told to keep the miss for a day.
    const auto bytes_or_404 = [](httplib::Response& res, std::optional<std::string> bytes,
                                 const char* type) {
        if (!bytes) {
            refuse(res, Refusal{404, "no such resource"});
            return;
        }
        // Addressed by the host's run, so a rebuilt module's pictures are fetched anew.
        res.set_header("Cache-Control", "public, max-age=86400, immutable");
        res.set_content(std::move(*bytes), type);
    };
    // At most 9 digits: 999999999 still fits an int32_t, so the casts in the routes lose nothing.
    // The routes' patterns admit 1 to 9 digits and nothing else, which is why they can use the
    // result without testing it.
    const auto number = [](const std::string& text) -> std::optional<int64_t> {
        if (text.empty() || text.size() > 9) return std::nullopt;
        return std::stoll(text);
    };
    server.Get(R"(/bitmaps/(\d{1,9})/(\d{1,9})\.png)",
               [&](const httplib::Request& req, httplib::Response& res) {
                   bytes_or_404(res,
                                live.bitmap_png(static_cast<size_t>(*number(req.matches[1])),
                                                static_cast<int32_t>(*number(req.matches[2]))),
                                "image/png");
               });
    server.Get(R"(/atlas/(\d{1,9})/(\d{1,9})\.rgba)",
               [&](const httplib::Request& req, httplib::Response& res) {
                   const auto sheet =
                       live.atlas_gzip(static_cast<size_t>(*number(req.matches[1])),
                                       static_cast<size_t>(*number(req.matches[2])));
                   // Every browser takes gzip; a client that asks for nothing else gets it too.
                   if (sheet) res.set_header("Content-Encoding", "gzip");
                   bytes_or_404(res, sheet, "application/octet-stream");
               });
    server.Get(R"(/backgrounds/(\d{1,9})\.png)",
               [&](const httplib::Request& req, httplib::Response& res) {
                   bytes_or_404(res, live.background_png(static_cast<size_t>(*number(req.matches[1]))),
                                "image/png");
               });
    server.Get(R"(/sounds/(\d{1,9})/(\d{1,9})\.wav)",
               [&](const httplib::Request& req, httplib::Response& res) {
                   bytes_or_404(res,
                                live.sound_wave(static_cast<size_t>(*number(req.matches[1])),
                                                static_cast<int32_t>(*number(req.matches[2]))),
                                "audio/wav");
               });
    server.Get("/layout", [&](const httplib::Request&, httplib::Response& res) {
        // The layout belongs to this run of the host, so no copy may be kept.
        res.set_header("Cache-Control", "no-store");
        res.set_content(live.layout(), "application/json");
    });

    std::atomic<int> viewers = 0;
    server.Get("/events", [&](const httplib::Request&, httplib::Response& res) {
        // fetch_add gives the count before this viewer, so a value of max_viewers means that all
        // places are taken, and the one just added is given back. Counting first and checking
        // after keeps two viewers who arrive together from both taking the last place.
        if (viewers.fetch_add(1) >= max_viewers) {
            viewers.fetch_sub(1);
            refuse(res, Refusal{503, "too many viewers"});
            return;
        }
        res.set_header("Cache-Control", "no-store");
        // The provider is called again and again for one response, long after this handler has
        // returned, so the viewer's state is shared with it rather than kept on the stack.
        auto viewer = std::make_shared<ViewerState>();
        auto last_write = std::make_shared<std::chrono::steady_clock::time_point>();
        res.set_chunked_content_provider(
            "text/event-stream",
            [&, viewer, last_write](size_t offset, httplib::DataSink& sink) {
                // Sent once, at the start of the stream: the delay after which the browser
                // reconnects, then the layout as an event of its own name. Frames follow without a
                // name.
                if (offset == 0 && viewer->seq == 0) {
                    const std::string hello = "retry: " + std::to_string(reconnect_ms) +
                                              "\nevent: layout\ndata: " + live.layout() + "\n\n";
                    if (!sink.write(hello.data(), hello.size())) return false;
                }
                const auto frame = live.wait_frame(viewer->seq, frame_wait);
                // Looked at before the frame is used. Ending the stream here frees the server
                // thread it holds, which the server waits for when it stops.
                if (live.stopping()) {
                    sink.done();
                    return true;
                }
                std::string event = LiveCockpit::frame_event(*frame, *viewer);
                const auto now = std::chrono::steady_clock::now();
                if (event.empty()) {
                    // Returning true without writing keeps the stream open, and the library calls
                    // again for the next frame.
                    if (now - *last_write < heartbeat) return true;
                    event = ":\n\n";  // a comment, so idle proxies keep the stream open
                } else {
                    event = "data: " + event + "\n\n";
                }
                *last_write = now;
                return sink.write(event.data(), event.size());
            },
            [&](bool) { viewers.fetch_sub(1); });
    });

    // One route takes every command path of 1 to 16 small letters. read_command settles which of
    // them exist and whether the body is sound; live.run can still refuse a command that was well
    // formed.
    server.Post(R"(/[a-z]{1,16})", [&](const httplib::Request& req, httplib::Response& res) {
        const auto command =
            read_command(req.path, req.get_header_value("Content-Type"), req.body);
        if (const auto* refusal = std::get_if<Refusal>(&command)) {
            refuse(res, *refusal);
            return;
        }
        const auto reply = live.run(std::get<Command>(command));
        if (const auto* refusal = std::get_if<Refusal>(&reply)) {
            refuse(res, *refusal);
            return;
        }
        res.set_header("Cache-Control", "no-store");
        res.set_content(std::get<std::string>(reply), "application/json");
    });

    // sigwait takes the blocked signal off the queue, so no signal handler is needed and ordinary
    // code can run. The cockpit is stopped before the server so that the event streams see
    // stopping() and let go of their threads.
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stop_signals, &signal);
        live.stop();
        server.stop();
    });
    live.start();
    // The host's game controllers, read as they move; what they say of themselves is told
    // on standard error.
    std::thread devices;
    // Without devices the thread is never started, hence the joinable test at the end.
    if (options.devices != nullptr) {
        devices = std::thread([&live, input = options.devices] {
            while (!live.stopping()) {
                const std::vector<input::ControlEvent> events = input->read(device_wait);
                for (const std::string& note : input->take_notes()) {
                    std::cerr << "orvex-panel: " << note << '\n';
                }
                // When input was lost, a release may have been missed, so the devices' controls
                // are let go first. The events just read are reported after that, so that the
                // release does not undo them.
                if (input->take_lost()) live.release_controls(input::ControlSource::device);
                live.report_controls(events);
            }
        });
    }

    if (loopback) {
        out << "orvex-panel: the live cockpit is at http://"
            << (options.bind_address == "localhost" ? "127.0.0.1" : options.bind_address) << ":"
            << port << "/\n";
    } else {
        out << "orvex-panel: the live cockpit is at http://127.0.0.1:" << port
            << "/?token=" << policy.token << '\n';
        const std::vector<std::string> addresses =
            options.bind_address == "0.0.0.0" ? network_addresses()
                                              : std::vector<std::string>{options.bind_address};
        for (const std::string& address : addresses) {
            out << "orvex-panel: on the network: http://" << address << ":" << port
                << "/?token=" << policy.token << '\n';
        }
    }
    // The next call blocks until the server stops; without the flush the address could sit in the
    // buffer all that time.
    out.flush();
    server.listen_after_bind();
    // The server stopped: by our signal thread, or on its own after an error.
    if (!live.stopping()) {
        live.stop();
        // The stopper thread still sits in sigwait when the server ended by itself. SIGTERM is
        // blocked there, so it does not kill anything: it wakes sigwait, and the join below can
        // finish.
        pthread_kill(stopper.native_handle(), SIGTERM);
    }
    stopper.join();
    // Joined after the stop, which is what ends the devices' loop; it may take until the current
    // read gives up, about 200 ms.
    if (devices.joinable()) devices.join();
}

}  // namespace orvex::serve
