// Was a sound heard? Compares what a sound server's monitor captured (raw signed 16-bit
// mono samples) with the WAVE file that may have been played. Heard: after a given point
// the capture holds a burst at least half as loud and half as long as the file's own, and
// nothing as loud lies before that point (so it is the sound played, not noise that was
// there already). Silent: nothing after the point reaches a tenth of the file's peak.
//
//   orvex-capture-level --wave FILE.wav --rate HZ [--after BYTES] [--expect heard|silent]
//                       CAPTURE.raw
//
// Prints the figures as one JSON line; exit status 0 when the capture is as expected
// (default: heard), 1 when not, 2 on error.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Samples {
    std::vector<double> values;  // in [-1, 1]
    double rate_hz = 0;
};

std::vector<unsigned char> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read '" + path + "'");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t little_endian(std::span<const unsigned char> bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

// A PCM WAVE file, mono, 8 bits (unsigned) or 16 bits (signed).
Samples read_wave(const std::string& path) {
    const std::vector<unsigned char> file = read_file(path);
    const std::span<const unsigned char> bytes(file);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        throw std::runtime_error("'" + path + "' is not a RIFF WAVE file");
    }
    std::optional<std::span<const unsigned char>> format;
    std::optional<std::span<const unsigned char>> data;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = little_endian(bytes, at + 4, 4);
        if (size > bytes.size() - at - 8) break;
        const auto chunk = bytes.subspan(at + 8, size);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) format = chunk;
        if (std::memcmp(bytes.data() + at, "data", 4) == 0) data = chunk;
        at += 8 + size + (size & 1);
    }
    if (!format || format->size() < 16 || !data) {
        throw std::runtime_error("'" + path + "' has no whole fmt and data chunks");
    }
    const uint32_t tag = little_endian(*format, 0, 2);
    const uint32_t channels = little_endian(*format, 2, 2);
    const uint32_t bits = little_endian(*format, 14, 2);
    if (tag != 1 || channels != 1 || (bits != 8 && bits != 16)) {
        throw std::runtime_error("'" + path + "' is not 8- or 16-bit mono PCM");
    }
    Samples samples;
    samples.rate_hz = little_endian(*format, 4, 4);
    if (bits == 8) {
        for (const unsigned char byte : *data) samples.values.push_back((byte - 128.0) / 128.0);
    } else {
        for (size_t i = 0; i + 1 < data->size(); i += 2) {
            const auto value = static_cast<int16_t>(little_endian(*data, i, 2));
            samples.values.push_back(value / 32768.0);
        }
    }
    return samples;
}

Samples read_capture(const std::string& path, double rate_hz, size_t from_byte) {
    const std::vector<unsigned char> file = read_file(path);
    Samples samples;
    samples.rate_hz = rate_hz;
    for (size_t i = from_byte & ~size_t{1}; i + 1 < file.size(); i += 2) {
        const auto value = static_cast<int16_t>(file[i] | (file[i + 1] << 8));
        samples.values.push_back(value / 32768.0);
    }
    return samples;
}

double peak_of(std::span<const double> values) {
    double peak = 0;
    for (const double value : values) peak = std::max(peak, std::abs(value));
    return peak;
}

// Seconds from the first to the last sample at or above threshold (0 when none is).
double length_above(const Samples& samples, double threshold) {
    const auto loud = [threshold](double value) { return std::abs(value) >= threshold; };
    const auto first = std::find_if(samples.values.begin(), samples.values.end(), loud);
    if (first == samples.values.end()) return 0;
    const auto last = std::find_if(samples.values.rbegin(), samples.values.rend(), loud);
    return static_cast<double>(std::distance(first, last.base())) / samples.rate_hz;
}

int run(int argc, char** argv) {
    std::string wave_path;
    std::string capture_path;
    double rate_hz = 0;
    size_t after_byte = 0;
    bool expect_heard = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(std::string(word) + " needs a value");
            return argv[++i];
        };
        if (word == "--wave") {
            wave_path = value();
        } else if (word == "--rate") {
            rate_hz = std::stod(value());
        } else if (word == "--after") {
            after_byte = std::stoul(value());
        } else if (word == "--expect") {
            const std::string expected = value();
            if (expected != "heard" && expected != "silent") {
                throw std::runtime_error("--expect heard or silent, not '" + expected + "'");
            }
            expect_heard = expected == "heard";
        } else {
            capture_path = word;
        }
    }
    if (wave_path.empty() || capture_path.empty() || !(rate_hz > 0)) {
        throw std::runtime_error(
            "usage: orvex-capture-level --wave FILE.wav --rate HZ [--after BYTES] "
            "[--expect heard|silent] CAPTURE.raw");
    }
    const Samples wave = read_wave(wave_path);
    const double wave_peak = peak_of(wave.values);
    // The burst is what stands above a tenth of the sound's own peak.
    const double threshold = wave_peak / 10;
    const double wave_length_s = length_above(wave, threshold);

    const Samples before = read_capture(capture_path, rate_hz, 0);
    const size_t before_count = std::min(before.values.size(), after_byte / 2);
    const double before_peak = peak_of(std::span(before.values).first(before_count));
    const Samples after = read_capture(capture_path, rate_hz, after_byte);
    const double peak = peak_of(after.values);
    const double length_s = length_above(after, threshold);

    const bool heard =
        before_peak < threshold && peak >= wave_peak / 2 && length_s >= wave_length_s / 2;
    const bool silent = peak < threshold;
    std::printf(
        "{\"heard\":%s,\"silent\":%s,\"peak\":%.4f,\"length_s\":%.4f,\"captured_s\":%.3f,"
        "\"before_peak\":%.4f,\"wave_peak\":%.4f,\"wave_length_s\":%.4f,\"threshold\":%.4f}\n",
        heard ? "true" : "false", silent ? "true" : "false", peak, length_s,
        static_cast<double>(before.values.size()) / rate_hz, before_peak, wave_peak, wave_length_s,
        threshold);
    return (expect_heard ? heard : silent) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvex-capture-level: %s\n", error.what());
        return 2;
    }
}
