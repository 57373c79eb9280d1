// The module's sound routines over the platform's recorded outputs: the three shipped
// sounds, the module-wide silencing after a failure, the release that happens whatever the
// switch says, and malformed WAVE resources that must leave the module up and silent.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <ostream>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "module/gauge_records.h"
#include "module/host_services.h"
#include "module/sound.h"
#include "platform/posix/host_platform.h"
#include "platform/posix/resource_directory.h"
#include "tests/unit/riff_builder.h"

// The module instance handle of these tests is this executable: the platform finds the
// resources here, as it finds them in the module through the host's dlopen handle.
extern "C" {
// C linkage keeps the symbol's name unmangled and default visibility keeps it exported, so a
// lookup by name through a dlopen handle can find it. It starts empty; use_resources points it at
// a test's resources.
__attribute__((visibility("default"))) MODULE_RESOURCE_DIRECTORY ResourceDirectory = {0, nullptr};
}

namespace {

using orvex::test::Bytes;
using orvex::test::chunk;
using orvex::test::concat;
using orvex::test::container;
using orvex::test::riff_wave;

// An unreadable file is reported but does not stop the test: the result is then empty, and the
// checks on the loaded size fail as well.
Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes shipped_wave(uint32_t id) {
    return read_file(std::filesystem::path(ORVEX_WAVE_DIR) / (std::to_string(id) + ".wav"));
}

// Empties the log as it reads it, so a second call returns just the plays made since the first.
// The resize trims the vector to the number actually handed over.
std::vector<PLATFORM_RECORDED_PLAY> take_plays() {
    std::vector<PLATFORM_RECORDED_PLAY> plays(platform_sound_recorded_play_count());
    plays.resize(platform_sound_take_recorded_plays(plays.data(), plays.size()));
    return plays;
}

int host_window = 0;  // only its address matters

// Plays the part of host and module for the sound routines: it registers a host window, supplies a
// module handle and holds one device slot and one buffer slot. Tests fill the slots through
// install, and TearDown releases them and checks that nothing is left alive.
class SoundRoutines : public testing::Test {
protected:
    void SetUp() override {
        // The switch is shared by the whole module and tests that provoke a failure leave it at 0,
        // so each test has to turn it on again.
        g_sound_enabled = 1;
        platform_sound_select_output(PLATFORM_SOUND_OUTPUT_RECORDED_ANY);
        platform_register_top_level_window("FS98MAIN", &host_window);
        platform_sound_set_calling_gauge("Radio_COM");
        take_plays();
        // A null path makes dlopen return a handle to the running program itself, which is where
        // ResourceDirectory is defined.
        module_ = dlopen(nullptr, RTLD_NOW);
        ASSERT_NE(module_, nullptr);
    }

    void TearDown() override {
        // The slots are released through the module's own routines, which have to work here even
        // when the test has left the switch at 0.
        sound_release_buffer(&buffer_);
        sound_release_device(&device_);
        // The directory points into entries_ and held_, which are destroyed with the fixture.
        // Clearing it keeps the next test from finding dangling pointers.
        ResourceDirectory = {0, nullptr};
        platform_unregister_top_level_window("FS98MAIN");
        dlclose(module_);
        const PLATFORM_SOUND_OBJECT_COUNTS left = platform_sound_object_counts();
        EXPECT_EQ(left.devices, 0u) << "a device outlived its release";
        EXPECT_EQ(left.buffers, 0u) << "a buffer outlived its release";
    }

    // The module's resources from now on, each held flush against an unreadable page.
    void use_resources(const std::vector<std::pair<uint32_t, Bytes>>& resources) {
        entries_.clear();
        held_.clear();
        for (const auto& [id, bytes] : resources) {
            // Each entry stores a raw pointer into a GuardedBytes object. Holding those objects by
            // unique_ptr keeps their addresses fixed while the vector grows.
            held_.push_back(std::make_unique<orvex::test::GuardedBytes>(bytes));
            entries_.push_back(MODULE_RESOURCE{0, "WAVE", id, RESOURCE_LANGUAGE_FRENCH,
                                               held_.back()->data(), held_.back()->size()});
        }
        // The address of the entries is taken only after the loop, because a push_back may move
        // the array.
        ResourceDirectory = {static_cast<uint32_t>(entries_.size()), entries_.data()};
    }

    void use_shipped_sounds() {
        use_resources({{10, shipped_wave(10)}, {20, shipped_wave(20)}, {30, shipped_wave(30)}});
    }

    // What a sound gauge does with service 2.
    uint32_t install(uint32_t id, PLATFORM_SOUND_DEVICE** device, PLATFORM_SOUND_BUFFER** buffer) {
        // The result of opening the device is ignored on purpose of the sequence: a failure there
        // turns the switch off, and the load that follows then returns 0. A successful load
        // returns the number of sample bytes, so 0 stands for failure.
        void* window = find_host_window();
        sound_open_device(window, device);
        return sound_load_wave_resource(window, device, buffer, id, module_);
    }
    uint32_t install(uint32_t id) { return install(id, &device_, &buffer_); }

    void* module_ = nullptr;
    PLATFORM_SOUND_DEVICE* device_ = nullptr;
    PLATFORM_SOUND_BUFFER* buffer_ = nullptr;
    // Backing storage for ResourceDirectory and, in held_, for the bytes its entries point to.
    // Both must stay unchanged for as long as the module may look up a resource.
    std::vector<MODULE_RESOURCE> entries_;
    std::vector<std::unique_ptr<orvex::test::GuardedBytes>> held_;
};

TEST_F(SoundRoutines, EachShippedSoundLoadsItsDataAndItsPlaysArePutDownToGaugeAndResource) {
    use_shipped_sounds();
    // The second number of each pair is the size of the sound's sample data, not of its file.
    // Slots and log are emptied at the end of each round, so the next sound starts afresh.
    for (const auto& [id, data_bytes] : {std::pair{10u, 1914u}, {20u, 10304u}, {30u, 1024u}}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(install(id), data_bytes);
        EXPECT_EQ(sound_play(&buffer_, 0), 1);
        EXPECT_EQ(sound_play(&buffer_, 0),
                  1);  // again while it may still play: the device's business
        const auto plays = take_plays();
        ASSERT_EQ(plays.size(), 2u);
        EXPECT_STREQ(plays[0].gauge, "Radio_COM");
        // The resource number is not passed to sound_play, so it has to have been tied to the
        // buffer when the sound was loaded.
        EXPECT_EQ(plays[0].resource_id, id);
        sound_release_buffer(&buffer_);
        sound_release_device(&device_);
        EXPECT_EQ(buffer_, nullptr);
        EXPECT_EQ(device_, nullptr);
    }
    EXPECT_EQ(g_sound_enabled, 1);
}

TEST_F(SoundRoutines, APcmOnlyDeviceRefusesTheCompressedSoundAndEverySoundFallsSilent) {
    platform_sound_select_output(PLATFORM_SOUND_OUTPUT_RECORDED_PCM);
    use_shipped_sounds();
    ASSERT_EQ(install(10), 1914u);  // a switch installed first

    PLATFORM_SOUND_DEVICE* radio_device = nullptr;
    PLATFORM_SOUND_BUFFER* radio_buffer = nullptr;
    // The device is made before the format is refused, which is why this slot ends up with a
    // device but no buffer. The one failure also turns off sound for gauges whose own loading
    // succeeded.
    EXPECT_EQ(install(30, &radio_device, &radio_buffer), 0u);
    EXPECT_EQ(g_sound_enabled, 0);
    EXPECT_EQ(radio_buffer, nullptr);
    ASSERT_NE(radio_device, nullptr);

    // From now on nothing sounds, and the routines touch no slot.
    EXPECT_EQ(sound_play(&buffer_, 0), 0);
    EXPECT_TRUE(take_plays().empty());
    PLATFORM_SOUND_DEVICE* later_device = nullptr;
    EXPECT_EQ(sound_open_device(find_host_window(), &later_device), 0);
    EXPECT_EQ(later_device, nullptr);
    // The two are device_ and radio_device: the refused open added none.
    EXPECT_EQ(platform_sound_object_counts().devices, 2u);

    // The mended release: what was made is given back though the module is silent.
    sound_release_buffer(&radio_buffer);
    sound_release_device(&radio_device);
    EXPECT_EQ(radio_device, nullptr);
    sound_release_buffer(&buffer_);
    EXPECT_EQ(buffer_, nullptr);
    EXPECT_EQ(platform_sound_object_counts().buffers, 0u);
}

TEST_F(SoundRoutines, LoadingWhileSilentLeavesTheBufferSlotAsItIs) {
    use_shipped_sounds();
    // An address that is not a real buffer serves as a marker. It would show any write to the
    // slot, and it must not be released, so it stays in a local variable that TearDown does not
    // touch.
    auto* const sentinel = reinterpret_cast<PLATFORM_SOUND_BUFFER*>(&host_window);
    PLATFORM_SOUND_BUFFER* slot = sentinel;
    g_sound_enabled = 0;
    EXPECT_EQ(sound_load_wave_resource(nullptr, &device_, &slot, 10, module_), 0u);
    EXPECT_EQ(slot, sentinel);
}

TEST_F(SoundRoutines, LoadingWhileOnEmptiesTheBufferSlotBeforeAnythingElse) {
    use_shipped_sounds();
    ASSERT_NE(install(10), 0u);
    ASSERT_NE(buffer_, nullptr);
    use_resources({});  // the resource is missing: the load fails after emptying the slot
    // The slot is filled when this load starts. Checking both the null slot and the buffer count
    // tells a real release from a pointer that was merely overwritten.
    EXPECT_EQ(sound_load_wave_resource(nullptr, &device_, &buffer_, 10, module_), 0u);
    EXPECT_EQ(buffer_, nullptr);
    EXPECT_EQ(g_sound_enabled, 0);
    // The buffer the slot held is given back, not dropped.
    EXPECT_EQ(platform_sound_object_counts().buffers, 0u);
}

TEST_F(SoundRoutines, ASecondInstallationReplacesTheSharedSlotsWithoutLosingObjects) {
    use_shipped_sounds();
    ASSERT_NE(install(10), 0u);
    // The second call receives slots that are already filled. Opening and loading must each
    // release what they replace; otherwise two devices or two buffers would be alive.
    ASSERT_NE(install(10), 0u);  // a second copy of the gauge, same slots
    const PLATFORM_SOUND_OBJECT_COUNTS live = platform_sound_object_counts();
    EXPECT_EQ(live.devices, 1u);
    EXPECT_EQ(live.buffers, 1u);
}

TEST_F(SoundRoutines, NoDeviceSilencesTheModuleAndTheLoadReturnsAtOnce) {
    platform_sound_select_output(PLATFORM_SOUND_OUTPUT_NONE);
    use_shipped_sounds();
    EXPECT_EQ(install(10), 0u);
    EXPECT_EQ(g_sound_enabled, 0);
    EXPECT_EQ(device_, nullptr);
    EXPECT_EQ(buffer_, nullptr);
}

TEST_F(SoundRoutines, WithoutAHostWindowTheDeviceIsDiscardedAndTheModuleSilenced) {
    // The device can be created without a window but not given its cooperative level, so the
    // routine has to release what it has just made. TearDown unregisters the same name again,
    // which must be harmless.
    platform_unregister_top_level_window("FS98MAIN");
    use_shipped_sounds();
    EXPECT_EQ(sound_open_device(find_host_window(), &device_), 0);
    EXPECT_EQ(device_, nullptr);
    EXPECT_EQ(g_sound_enabled, 0);
    EXPECT_EQ(platform_sound_object_counts().devices, 0u);
}

TEST_F(SoundRoutines, ARefusedPlayDiscardsTheBufferAndSilencesTheModule) {
    use_shipped_sounds();
    ASSERT_EQ(install(20), 10304u);
    // The refused play costs the buffer at once, while the device stays in its slot until TearDown
    // releases it.
    EXPECT_EQ(sound_play(&buffer_, 0x2), 0);  // a play flag the device does not know
    EXPECT_EQ(buffer_, nullptr);
    EXPECT_EQ(g_sound_enabled, 0);
    EXPECT_EQ(platform_sound_object_counts().buffers, 0u);
    EXPECT_EQ(sound_play(&buffer_, 0), 0);  // an empty slot plays nothing
}

TEST_F(SoundRoutines, ReleaseGivesBackDeviceAndBufferEvenAfterAnotherGaugeSilencedTheModule) {
    use_shipped_sounds();
    ASSERT_EQ(install(10), 1914u);
    // Setting the switch directly imitates a failure elsewhere while these slots are still full.
    // Playing and loading obey the switch, but release must not, or both objects would leak.
    g_sound_enabled = 0;  // some other gauge's sound failed meanwhile
    sound_release_buffer(&buffer_);
    sound_release_device(&device_);
    EXPECT_EQ(buffer_, nullptr);
    EXPECT_EQ(device_, nullptr);
    const PLATFORM_SOUND_OBJECT_COUNTS left = platform_sound_object_counts();
    EXPECT_EQ(left.devices + left.buffers, 0u);
}

// ---- malformed resources ---------------------------------------------------------------

struct ResourceCase {
    // Also becomes the test's name through the function at the end of the list, so it must be
    // unique and use only letters, digits and underscores.
    std::string name;
    Bytes bytes;
    uint32_t loaded;  // sample bytes loaded, 0 when the module must fall silent
};

// GoogleTest finds this by argument lookup and prints the case's name instead of a dump of the
// structure's bytes.
void PrintTo(const ResourceCase& c, std::ostream* os) { *os << c.name; }

class MalformedWave : public SoundRoutines, public testing::WithParamInterface<ResourceCase> {};

TEST_P(MalformedWave, LoadsOnlyAWellFormedFileAndOtherwiseFallsSilentWithNothingLeft) {
    const ResourceCase& c = GetParam();
    use_resources({{10, c.bytes}});
    EXPECT_EQ(install(10), c.loaded);
    // The switch, the slot and the buffer count must all agree with the load's result. Devices are
    // not counted, because the device opened before the load stays in its slot when the resource
    // is refused.
    EXPECT_EQ(g_sound_enabled, c.loaded != 0 ? 1 : 0);
    EXPECT_EQ(buffer_ != nullptr, c.loaded != 0);
    EXPECT_EQ(platform_sound_object_counts().buffers, c.loaded != 0 ? 1u : 0u);
}

const Bytes format_16 = orvex::test::format_16();
const Bytes samples = orvex::test::samples_8_bit(16);
// Built from the two constants above, which must stay in front of it: objects in one source file
// are initialised in the order they are written.
const Bytes pcm_wave = concat({chunk("fmt ", format_16), chunk("data", samples)});

Bytes format_with(uint32_t channels, uint32_t block_align) {
    orvex::test::FormatFields fields;
    fields.channels = channels;
    fields.block_align = block_align;
    return orvex::test::format_16(fields);
}

// A stereo MS-ADPCM file of one 16-byte block whose predictors are as given.
Bytes adpcm_wave(uint8_t predictor) {
    Bytes format = orvex::test::format_16({2, 2, 22050, 22050, 16, 4});
    // The 32 extra bytes are the two 16-bit fields below, 4 bytes, and fourteen 16-bit
    // coefficients, 28 bytes.
    orvex::test::put_16(format, 32);
    orvex::test::put_16(format, 4);  // frames per block
    orvex::test::put_16(format, 7);
    // Fourteen values make seven coefficient pairs, matching the 7 written above. Valid predictors
    // are therefore 0 to 6, and the case that passes 7 is one past the end.
    for (const int c : {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232}) {
        // Going through uint16_t keeps the two's complement bits of negative values: -256 is
        // written as 0xFF00.
        orvex::test::put_16(format, static_cast<uint32_t>(static_cast<uint16_t>(c)));
    }
    Bytes block = {predictor, predictor, 16, 0, 16, 0, 1, 0, 1, 0, 2, 0, 2, 0, 0x11, 0x22};
    // The 4 in the fact chunk is the number of frames: one block of four frames.
    return riff_wave(
        concat({chunk("fmt ", format), chunk("fact", {4, 0, 0, 0}), chunk("data", block)}));
}

// Drops the last byte but leaves the sizes in the headers alone, so the file claims one byte more
// than it has. The input must not be empty.
Bytes without_last(Bytes bytes) {
    bytes.pop_back();
    return bytes;
}

// A number in the third place of chunk or the fourth of container is the size stated in the
// header, whatever the real length. The sizes near 2^32 catch bounds checks done in 32-bit sums:
// 0xFFFFFFFC plus an 8-byte header wraps to 4, which looks well inside the file. The size of 17
// over 16 samples is the smallest overrun. Cases that expect 15 or 16 show that extra chunks, odd
// lengths with their padding and an 18-byte format are still accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedWave,
    testing::Values(
        ResourceCase{"well_formed", riff_wave(pcm_wave), 16}, ResourceCase{"empty", {}, 0},
        ResourceCase{"shorter_than_a_chunk_header", Bytes{'R', 'I', 'F', 'F', 40, 0, 0}, 0},
        ResourceCase{"riff_header_only", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'},
                     0},
        ResourceCase{"riff_size_past_the_end", container("RIFF", "WAVE", pcm_wave, 1000), 0},
        ResourceCase{"riff_size_near_2_32", container("RIFF", "WAVE", pcm_wave, 0xFFFFFFFC), 0},
        ResourceCase{"riff_one_byte_short", without_last(riff_wave(pcm_wave)), 0},
        ResourceCase{"not_a_wave_form", container("RIFF", "AVI ", pcm_wave), 0},
        ResourceCase{"not_riff", container("RIFX", "WAVE", pcm_wave), 0},
        ResourceCase{"data_size_past_the_end",
                     riff_wave(concat({chunk("fmt ", format_16), chunk("data", samples, 17)})), 0},
        ResourceCase{
            "data_size_near_2_32",
            riff_wave(concat({chunk("fmt ", format_16), chunk("data", samples, 0xFFFFFFFF)})), 0},
        ResourceCase{
            "fmt_size_near_2_32",
            riff_wave(concat({chunk("fmt ", format_16, 0xFFFFFFF0), chunk("data", samples)})), 0},
        ResourceCase{"no_fmt", riff_wave(chunk("data", samples)), 0},
        ResourceCase{"no_data",
                     riff_wave(concat({chunk("fmt ", format_16), orvex::test::info_list()})), 0},
        ResourceCase{"empty_data", riff_wave(concat({chunk("fmt ", format_16), chunk("data", {})})),
                     0},
        // 18 bytes read from a 0-byte "fmt ": the data header and samples make no format.
        ResourceCase{"fmt_size_0", riff_wave(concat({chunk("fmt ", {}), chunk("data", samples)})),
                     0},
        // 14 bytes: the bits per sample come from the "data" id.
        ResourceCase{"fmt_size_14",
                     riff_wave(concat({chunk("fmt ", Bytes(format_16.begin(), format_16.end() - 2)),
                                       chunk("data", samples)})),
                     0},
        ResourceCase{"fmt_size_18",
                     riff_wave(concat({chunk("fmt ", concat({format_16, Bytes{0, 0}})),
                                       chunk("data", samples)})),
                     16},
        ResourceCase{"fmt_at_the_very_end",
                     riff_wave(concat({chunk("data", samples), chunk("fmt ", format_16)})), 0},
        // Chunks are searched forward from "fmt ": a "data" before it is not found.
        ResourceCase{"data_before_an_18_byte_fmt",
                     riff_wave(concat({chunk("data", samples),
                                       chunk("fmt ", concat({format_16, Bytes{0, 0}}))})),
                     0},
        ResourceCase{"zero_channels",
                     riff_wave(concat({chunk("fmt ", format_with(0, 1)), chunk("data", samples)})),
                     0},
        ResourceCase{"zero_block_align",
                     riff_wave(concat({chunk("fmt ", format_with(1, 0)), chunk("data", samples)})),
                     0},
        ResourceCase{
            "lists_before_and_after",
            riff_wave(concat({orvex::test::info_list(), pcm_wave, orvex::test::info_list()})), 16},
        ResourceCase{"odd_sizes",
                     riff_wave(concat({chunk("junk", Bytes{1, 2, 3}), chunk("fmt ", format_16),
                                       chunk("data", orvex::test::samples_8_bit(15)),
                                       orvex::test::info_list()})),
                     15},
        ResourceCase{
            "odd_data_last_without_its_pad",
            without_last(riff_wave(concat({chunk("fmt ", format_16),
                                           chunk("data", orvex::test::samples_8_bit(15))}))),
            0},
        ResourceCase{"ms_adpcm_block", adpcm_wave(0), 16},
        ResourceCase{"ms_adpcm_unknown_predictor", adpcm_wave(7), 0}),
    [](const testing::TestParamInfo<ResourceCase>& param_info) { return param_info.param.name; });

}  // namespace
