// Synthesizes the module's three WAVE resources: a switch click, a parking-brake ratchet
// and a radio selector click, as RIFF files with their fixed formats, sizes and chunk order.
//
// Each sound is a mechanical event: a short noise burst (the impact) rings a few damped
// resonances (the metal parts), which is what makes a click sound like a click.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double sample_rate_hz = 22050.0;

// ---- synthesis -------------------------------------------------------------------------

// Deterministic white noise in [-1, 1], so every build makes the same bytes.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / static_cast<double>(uint64_t{1} << 52) - 1.0;
    }

private:
    uint64_t state_;
};

// One ringing part: a two-pole resonator at frequency_hz whose ring falls by 1/e in decay_s.
struct Mode {
    double frequency_hz;
    double decay_s;
    double gain;
};

// An impact at start_s: a noise burst of burst_s (falling by 1/e in burst_decay_s) that
// rings the given modes, plus a little of the burst itself for the sharp front.
struct Strike {
    double start_s;
    double amplitude;
    double burst_s;
    double burst_decay_s;
    double direct;
    std::vector<Mode> modes;
};

void add_strike(std::vector<double>& out, const Strike& strike, Noise& noise) {
    const auto start = static_cast<size_t>(strike.start_s * sample_rate_hz);
    if (start >= out.size()) return;
    const auto burst = static_cast<size_t>(strike.burst_s * sample_rate_hz) + 1;
    std::vector<double> excitation(out.size() - start, 0.0);
    for (size_t i = 0; i < burst && i < excitation.size(); ++i) {
        excitation[i] = noise.next() *
                        std::exp(-static_cast<double>(i) / sample_rate_hz / strike.burst_decay_s);
    }
    // Each mode rings to its own gain at its loudest, so the mix is what the table says
    // whatever a mode's pitch and ring.
    std::vector<double> ring(excitation.size());
    for (const Mode& mode : strike.modes) {
        const double r = std::exp(-1.0 / (mode.decay_s * sample_rate_hz));
        const double w = 2.0 * std::numbers::pi * mode.frequency_hz / sample_rate_hz;
        const double a1 = 2.0 * r * std::cos(w);
        const double a2 = -r * r;
        double y1 = 0.0;
        double y2 = 0.0;
        double loudest = 0.0;
        for (size_t i = 0; i < excitation.size(); ++i) {
            const double y = a1 * y1 + a2 * y2 + excitation[i];
            y2 = y1;
            y1 = y;
            ring[i] = y;
            loudest = std::max(loudest, std::abs(y));
        }
        if (loudest == 0.0) continue;
        for (size_t i = 0; i < ring.size(); ++i) {
            out[start + i] += strike.amplitude * mode.gain * ring[i] / loudest;
        }
    }
    for (size_t i = 0; i < excitation.size(); ++i) {
        out[start + i] += strike.amplitude * strike.direct * excitation[i];
    }
}

// Scales to the given peak and fades the last fade_s to silence.
void finish(std::vector<double>& samples, double peak, double fade_s) {
    double highest = 0.0;
    for (const double s : samples) highest = std::max(highest, std::abs(s));
    if (highest > 0.0) {
        for (double& s : samples) s *= peak / highest;
    }
    const auto fade = std::min(samples.size(), static_cast<size_t>(fade_s * sample_rate_hz));
    for (size_t i = 0; i < fade; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(fade);
        samples[samples.size() - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * t);
    }
}

// A toggle switch: the lever snaps over centre and hits its stop, then bounces once.
std::vector<double> switch_click(size_t count) {
    std::vector<double> out(count, 0.0);
    Noise noise(0x5157C11C);
    const std::vector<Mode> lever = {
        {2400.0, 0.0060, 1.0},
        {4100.0, 0.0035, 0.8},
        {7000.0, 0.0015, 0.6},
        {900.0, 0.0120, 0.35},
    };
    add_strike(out, {0.0020, 1.00, 0.0012, 0.00030, 0.30, lever}, noise);
    add_strike(out, {0.0095, 0.35, 0.0008, 0.00025, 0.30, lever}, noise);
    finish(out, 0.85, 0.010);
    return out;
}

// A parking-brake handle pulled out: the pawl ticks over the ratchet teeth, a little slower
// as the pull tightens, over the grind of the cable, and the handle comes home with a clunk.
std::vector<double> parking_brake_ratchet(size_t count) {
    std::vector<double> out(count, 0.0);
    Noise noise(0xB4A4E20);
    const std::vector<Mode> pawl = {
        {3200.0, 0.0040, 1.0},
        {5600.0, 0.0020, 0.7},
        {1500.0, 0.0080, 0.4},
    };
    double at_s = 0.015;
    for (int tooth = 0; tooth < 12; ++tooth) {
        const double wobble = 0.8 + 0.4 * (0.5 + 0.5 * noise.next());
        add_strike(out, {at_s, 0.6 * wobble, 0.0006, 0.00020, 0.20, pawl}, noise);
        at_s += 0.026 + 0.0008 * tooth;
    }
    // The cable's grind: quiet low-passed noise over the pull, swelling and falling.
    const auto pull_end = static_cast<size_t>(0.39 * sample_rate_hz);
    double smooth = 0.0;
    for (size_t i = 0; i < pull_end && i < out.size(); ++i) {
        smooth += 0.25 * (noise.next() - smooth);
        const double t = static_cast<double>(i) / static_cast<double>(pull_end);
        out[i] += 0.10 * smooth * std::sin(std::numbers::pi * t);
    }
    const std::vector<Mode> stop = {
        {600.0, 0.0150, 1.0},
        {1800.0, 0.0080, 0.6},
        {3300.0, 0.0040, 0.5},
    };
    add_strike(out, {0.400, 1.00, 0.0015, 0.00050, 0.15, stop}, noise);
    finish(out, 0.85, 0.012);
    return out;
}

// A rotary selector: the detent ball drops into its notch, crisp and short; the two
// channels differ slightly, as two ears would hear the panel.
std::vector<std::array<double, 2>> radio_selector_click(size_t count) {
    std::array<std::vector<double>, 2> channels;
    Noise noise(0x5E1EC7);
    const std::array<std::vector<Mode>, 2> detent = {{
        {{5200.0, 0.0025, 1.0}, {3100.0, 0.0040, 0.7}, {8500.0, 0.0010, 0.5}},
        {{5000.0, 0.0025, 1.0}, {3300.0, 0.0038, 0.8}, {8200.0, 0.0010, 0.4}},
    }};
    for (size_t c = 0; c < 2; ++c) {
        channels[c].assign(count, 0.0);
        const double delay_s = c == 0 ? 0.0 : 0.0001;
        add_strike(channels[c], {0.0015 + delay_s, 1.0, 0.0004, 0.00012, 0.25, detent[c]}, noise);
        add_strike(channels[c], {0.0060 + delay_s, 0.4, 0.0003, 0.00010, 0.20, detent[c]}, noise);
    }
    double highest = 0.0;
    for (const auto& channel : channels) {
        for (const double s : channel) highest = std::max(highest, std::abs(s));
    }
    std::vector<std::array<double, 2>> frames(count);
    for (size_t i = 0; i < count; ++i) {
        for (size_t c = 0; c < 2; ++c) frames[i][c] = channels[c][i] * 0.8 / highest;
    }
    const size_t fade = static_cast<size_t>(0.004 * sample_rate_hz);
    for (size_t i = 0; i < fade; ++i) {
        const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fade);
        for (auto& s : frames[count - 1 - i]) s *= g;
    }
    return frames;
}

// ---- encoding ----------------------------------------------------------------------------

std::vector<uint8_t> to_unsigned_8_bit(std::span<const double> samples) {
    std::vector<uint8_t> out;
    out.reserve(samples.size());
    for (const double s : samples) {
        out.push_back(static_cast<uint8_t>(std::clamp(std::lround(s * 127.0) + 128, 0L, 255L)));
    }
    return out;
}

int16_t to_16_bit(double s) {
    return static_cast<int16_t>(std::clamp(std::lround(s * 32767.0), -32768L, 32767L));
}

// MS-ADPCM with the standard predictor set; the decoder side is the same arithmetic.
constexpr std::array<std::array<int32_t, 2>, 7> adpcm_coefficients = {{
    {256, 0},
    {512, -256},
    {0, 0},
    {192, 64},
    {240, 0},
    {460, -208},
    {392, -232},
}};
constexpr std::array<int32_t, 16> adpcm_adaptation = {
    230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230,
};

struct AdpcmState {
    int32_t predictor = 0;
    int32_t step = 16;
    int32_t sample_1 = 0;
    int32_t sample_2 = 0;

    // Codes one sample; returns the 4-bit code and moves on as the decoder will.
    uint8_t encode(int32_t wanted, int64_t* squared_error) {
        const auto& c = adpcm_coefficients[static_cast<size_t>(predictor)];
        const int32_t predicted = (sample_1 * c[0] + sample_2 * c[1]) / 256;
        const double ideal = static_cast<double>(wanted - predicted) / step;
        const auto code = static_cast<int32_t>(std::clamp(std::lround(ideal), -8L, 7L));
        const int32_t sample = std::clamp(predicted + code * step, -32768, 32767);
        *squared_error += int64_t{sample - wanted} * (sample - wanted);
        sample_2 = sample_1;
        sample_1 = sample;
        const auto nibble = static_cast<uint8_t>(code & 0x0f);
        step = std::max(16, adpcm_adaptation[nibble] * step / 256);
        return nibble;
    }
};

// The block header state that codes one channel's samples best, tried over every
// predictor and a range of starting steps.
AdpcmState best_start(std::span<const int16_t> samples) {
    AdpcmState best;
    int64_t best_error = INT64_MAX;
    for (int32_t predictor = 0; predictor < 7; ++predictor) {
        for (int32_t step = 16; step <= 4096; step *= 2) {
            AdpcmState trial{predictor, step, samples[1], samples[0]};
            int64_t error = 0;
            for (size_t i = 2; i < samples.size(); ++i) trial.encode(samples[i], &error);
            if (error < best_error) {
                best_error = error;
                best = AdpcmState{predictor, step, samples[1], samples[0]};
            }
        }
    }
    return best;
}

void put_16(std::vector<uint8_t>& out, int32_t value) {
    const auto u = static_cast<uint16_t>(value);
    out.push_back(static_cast<uint8_t>(u & 0xff));
    out.push_back(static_cast<uint8_t>(u >> 8));
}

void put_32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// One stereo block of frames_per_block frames (the sound, then silence).
std::vector<uint8_t> adpcm_stereo_block(std::span<const std::array<double, 2>> frames,
                                        size_t frames_per_block) {
    std::array<std::vector<int16_t>, 2> samples;
    for (size_t c = 0; c < 2; ++c) {
        samples[c].assign(frames_per_block, 0);
        for (size_t i = 0; i < frames.size() && i < frames_per_block; ++i) {
            samples[c][i] = to_16_bit(frames[i][c]);
        }
    }
    std::array<AdpcmState, 2> state = {best_start(samples[0]), best_start(samples[1])};
    std::vector<uint8_t> block;
    for (const auto& s : state) block.push_back(static_cast<uint8_t>(s.predictor));
    for (const auto& s : state) put_16(block, s.step);
    for (const auto& s : state) put_16(block, s.sample_1);
    for (const auto& s : state) put_16(block, s.sample_2);
    int64_t error = 0;
    for (size_t i = 2; i < frames_per_block; ++i) {
        const uint8_t left = state[0].encode(samples[0][i], &error);
        const uint8_t right = state[1].encode(samples[1][i], &error);
        block.push_back(static_cast<uint8_t>(left << 4 | right));
    }
    return block;
}

// ---- the RIFF file -------------------------------------------------------------------------

struct Chunk {
    std::string_view id;
    std::vector<uint8_t> data;
};

std::vector<uint8_t> riff_wave(const std::vector<Chunk>& chunks) {
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
    for (const Chunk& chunk : chunks) {
        body.insert(body.end(), chunk.id.begin(), chunk.id.end());
        put_32(body, static_cast<uint32_t>(chunk.data.size()));
        body.insert(body.end(), chunk.data.begin(), chunk.data.end());
        if (chunk.data.size() % 2 != 0) body.push_back(0);  // chunks are word-aligned
    }
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    put_32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// A "LIST" of form "INFO" naming the sound and its maker.
Chunk info_list(std::string_view name) {
    std::vector<uint8_t> data = {'I', 'N', 'F', 'O'};
    const auto add = [&data](std::string_view id, std::string_view text) {
        data.insert(data.end(), id.begin(), id.end());
        put_32(data, static_cast<uint32_t>(text.size() + 1));
        data.insert(data.end(), text.begin(), text.end());
        data.push_back(0);
        if ((text.size() + 1) % 2 != 0) data.push_back(0);
    };
    add("INAM", name);
    add("ISFT", "Orvex Instruments sound generator");
    return {"LIST", std::move(data)};
}

// 16 bytes: 8-bit mono PCM, no extension size.
Chunk pcm_8_bit_mono_format() {
    std::vector<uint8_t> data;
    put_16(data, 1);                                      // PCM
    put_16(data, 1);                                      // channels
    put_32(data, static_cast<uint32_t>(sample_rate_hz));  // samples per second
    put_32(data, static_cast<uint32_t>(sample_rate_hz));  // bytes per second
    put_16(data, 1);                                      // block align
    put_16(data, 8);                                      // bits per sample
    return {"fmt ", std::move(data)};
}

// 18 bytes and 32 extra: samples per block, then the seven coefficient pairs.
Chunk adpcm_stereo_format(uint32_t block_bytes, uint32_t frames_per_block) {
    std::vector<uint8_t> data;
    put_16(data, 2);  // MS-ADPCM
    put_16(data, 2);  // channels
    put_32(data, static_cast<uint32_t>(sample_rate_hz));
    put_32(data, static_cast<uint32_t>(sample_rate_hz) * block_bytes / frames_per_block);
    put_16(data, static_cast<int32_t>(block_bytes));
    put_16(data, 4);   // bits per sample
    put_16(data, 32);  // extra format bytes
    put_16(data, static_cast<int32_t>(frames_per_block));
    put_16(data, static_cast<int32_t>(adpcm_coefficients.size()));
    for (const auto& pair : adpcm_coefficients) {
        put_16(data, pair[0]);
        put_16(data, pair[1]);
    }
    return {"fmt ", std::move(data)};
}

Chunk fact(uint32_t frames) {
    std::vector<uint8_t> data;
    put_32(data, frames);
    return {"fact", std::move(data)};
}

bool write_file(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "orvex_wave_generator: cannot write '%s'\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvex_wave_generator OUTPUT_DIRECTORY\n");
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        std::fprintf(stderr, "orvex_wave_generator: cannot create '%s': %s\n", directory.c_str(),
                     ec.message().c_str());
        return 1;
    }

    constexpr size_t click_samples = 1914;
    constexpr size_t ratchet_samples = 10304;
    constexpr size_t selector_frames = 679;
    constexpr uint32_t selector_block_bytes = 1024;
    constexpr uint32_t selector_frames_per_block = (selector_block_bytes - 2 * 7) * 2 / 2 + 2;

    // 10: fmt, data, then a LIST.
    const auto click = to_unsigned_8_bit(switch_click(click_samples));
    const auto file_10 =
        riff_wave({pcm_8_bit_mono_format(), {"data", click}, info_list("Switch click")});
    // 20: a LIST before fmt, then data.
    const auto ratchet = to_unsigned_8_bit(parking_brake_ratchet(ratchet_samples));
    const auto file_20 =
        riff_wave({info_list("Parking brake ratchet"), pcm_8_bit_mono_format(), {"data", ratchet}});
    // 30: one MS-ADPCM block; the fact chunk tells how many of its frames are the sound.
    const auto block =
        adpcm_stereo_block(radio_selector_click(selector_frames), selector_frames_per_block);
    if (block.size() != selector_block_bytes) {
        std::fprintf(stderr, "orvex_wave_generator: the selector block came to %zu bytes\n",
                     block.size());
        return 1;
    }
    const auto file_30 =
        riff_wave({adpcm_stereo_format(selector_block_bytes, selector_frames_per_block),
                   fact(selector_frames),
                   {"data", block},
                   info_list("Radio selector click")});

    const bool written = write_file(directory / "10.wav", file_10) &&
                         write_file(directory / "20.wav", file_20) &&
                         write_file(directory / "30.wav", file_30);
    return written ? 0 : 1;
}
