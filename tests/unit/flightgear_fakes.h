// FlightGear's side of the source for tests: its packets queued for the cockpit, the
// cockpit's lines of the input protocol kept.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "host/seams/interfaces/datagram_receiver.h"
#include "host/seams/interfaces/datagram_sender.h"
#include "host/core/sim/flightgear_input.h"

namespace orvex::flightgear::fakes {

// Tests push whole datagrams onto waiting, and each receive takes the oldest one off.
class QueuedReceiver final : public DatagramReceiver {
public:
    std::optional<Received> receive(std::span<std::byte> buffer) override {
        if (waiting.empty()) return std::nullopt;
        const std::string datagram = std::move(waiting.front());
        waiting.pop_front();
        // A datagram longer than the buffer is cut and its rest lost, as it has already left the
        // queue: 10 bytes into a buffer of 4 give size 4 and true.
        const size_t size = std::min(datagram.size(), buffer.size());
        std::memcpy(buffer.data(), datagram.data(), size);
        return Received{size, size < datagram.size()};
    }
    // The timeout is ignored, so an empty queue answers at once and no test sleeps.
    bool wait(std::chrono::milliseconds) override { return !waiting.empty(); }
    uint16_t port() const override { return 5505; }
    std::string where() const override { return "127.0.0.1:5505"; }
    std::deque<std::string> waiting;
};

class KeptSender final : public DatagramSender {
public:
    explicit KeptSender(std::vector<std::string>& kept) : kept_(kept) {}
    bool send(std::span<const std::byte> datagram) override {
        kept_.emplace_back(reinterpret_cast<const char*>(datagram.data()), datagram.size());
        return true;
    }
    std::string where() const override { return "127.0.0.1:5506"; }

private:
    // Belongs to the test and must outlive this sender; the lines stay readable there after the
    // sender is handed over.
    std::vector<std::string>& kept_;
};

// A line's fields as the input protocol separates them (its line end left off).
inline std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    std::stringstream in(line.substr(0, line.size() - 1));
    std::string word;
    while (std::getline(in, word, ',')) words.push_back(word);
    // getline gives no word after a final comma, so an empty last field is added here: "a,\n"
    // becomes "a" and "".
    if (line.size() > 1 && line[line.size() - 2] == ',') words.emplace_back();
    return words;
}

inline double field(const std::vector<std::string>& words, InputField f) {
    // A missing field or an empty word throws.
    return std::stod(words.at(static_cast<size_t>(f)));
}

}  // namespace orvex::flightgear::fakes
