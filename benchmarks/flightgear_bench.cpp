// FlightGear's packets: reading one line, and one datagram through the loopback port into
// the feed and onto the aircraft's state, as every update of a cockpit on the feed does;
// and the other way, one pilot's action made into a line and sent to FlightGear's port.
#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include <array>
#include <chrono>
#include <memory>

#include "host/seams/posix/posix_seams.h"
#include "host/core/sim/flightgear_source.h"
#include "host/core/sim/simulation.h"
#include "module/sim_numbers.h"
#include "tests/unit/flightgear_lines.h"
#include "tests/unit/udp_sender.h"

namespace {

namespace fg = orvex::flightgear;

std::string line_at(double time_s) {
    auto values = fg::lines::typical_values();
    values[static_cast<size_t>(fg::Field::elapsed_s)] = time_s;
    return fg::lines::line_of(values) + "\n";
}

void BM_ParsePacket(benchmark::State& state) {
    const std::string line = line_at(100);
    const auto bytes = std::as_bytes(std::span(line.data(), line.size()));
    for (auto _ : state) {
        const fg::ParseResult result = fg::parse_packet(bytes);
        benchmark::DoNotOptimize(std::get_if<fg::Packet>(&result));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_ParsePacket);

// Send, receive, read, take and put onto the state: what one packet costs the host (the
// send is the test's, FlightGear's in flight).
void BM_PacketThroughThePort(benchmark::State& state) {
    auto receiver = orvex::make_udp_receiver(0);
    const orvex::testing_udp::UdpSender sender(receiver->port());
    fg::Feed feed;
    orvex::AircraftState aircraft;
    double time_s = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string line = line_at(time_s += 0.05);
        state.ResumeTiming();
        sender.send(line);
        fg::drain(*receiver, feed);
        if (feed.latest()) fg::apply_packet(*feed.latest(), aircraft);
        benchmark::DoNotOptimize(aircraft.altitude_ft);
    }
    if (feed.counts().taken != static_cast<uint64_t>(state.iterations())) {
        state.SkipWithError("a packet was not taken");
    }
}
BENCHMARK(BM_PacketThroughThePort);

// A pilot's click on the NAV1 radio with FlightGear flying: the key event through the
// model, the line made and sent through a loopback port (that FlightGear would read).
void BM_PilotActionToFlightGear(benchmark::State& state) {
    auto feed_port = orvex::make_udp_receiver(0);
    auto flightgear_port = orvex::make_udp_receiver(0);
    const orvex::testing_udp::UdpSender sender(feed_port->port());
    const uint16_t port = feed_port->port();
    orvex::Simulation sim;
    auto source = std::make_unique<fg::FlightGearSource>(
        std::move(feed_port), orvex::make_udp_sender("127.0.0.1", flightgear_port->port()));
    fg::FlightGearSource* flightgear = source.get();
    sim.set_source(std::move(source));
    sim.choose(orvex::parse_sim_choice("flightgear:" + std::to_string(port)));
    sender.send(line_at(1));
    flightgear->wait_for_packet(std::chrono::seconds(5));
    sim.step(1.0 / 18);
    std::array<std::byte, 512> line{};
    for (auto _ : state) {
        sim.send_key_event(key_event::nav1_whole_mhz_up, 0);  // wraps within the band
        state.PauseTiming();
        while (flightgear_port->receive(line)) {
        }
        state.ResumeTiming();
    }
    if (flightgear->sent().failed != 0) state.SkipWithError("a line was not sent");
}
BENCHMARK(BM_PilotActionToFlightGear);

}  // namespace

BENCHMARK_MAIN();
