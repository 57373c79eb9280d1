// The platform's sound device: what it refuses, the ring-buffer lock, the play log, and the
// speakers output through OpenAL (its null backend here, so no sound card is needed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/host_platform.h"

namespace {

int window = 0;  // only its address matters
// One 8-bit channel makes a frame of one byte, so 22050 frames a second come to 22050 bytes a
// second and a block align of 1. A buffer's size in bytes is then also its length in frames.
const PLATFORM_WAVE_FORMAT pcm_8_bit{PLATFORM_WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 8, 0};
const PLATFORM_WAVE_FORMAT ms_adpcm{PLATFORM_WAVE_FORMAT_MS_ADPCM, 2, 22050, 22311, 16, 4, 32};

// The description keeps a pointer to the caller's format, not a copy, so the format must outlive
// the description. Binding a temporary format here would leave a dangling pointer.
PLATFORM_SOUND_BUFFER_DESCRIPTION description_of(const PLATFORM_WAVE_FORMAT& format,
                                                 uint32_t bytes) {
    PLATFORM_SOUND_BUFFER_DESCRIPTION description{};
    description.size = PLATFORM_SOUND_BUFFER_DESCRIPTION_SIZE;
    description.flags = 0x80E0;
    description.buffer_bytes = bytes;
    description.format = &format;
    return description;
}

// Each test starts with an empty play log and one device that already has its cooperative level,
// and ends with a count of live objects. Any object a test makes outside device_ and buffer_ must
// be released by the test itself, or the count in TearDown fails.
class SoundDevice : public testing::Test {
protected:
    void SetUp() override {
        // The log is reached without a device, so plays from an earlier test could still be in it
        // and would upset the counts expected here.
        drain_log();
        open(PLATFORM_SOUND_OUTPUT_RECORDED_ANY);
    }

    // Sizing the vector by the current count lets a single take empty the log. The plays
    // themselves are thrown away.
    static void drain_log() {
        std::vector<PLATFORM_RECORDED_PLAY> plays(platform_sound_recorded_play_count());
        platform_sound_take_recorded_plays(plays.data(), plays.size());
    }
    void TearDown() override {
        // Either pointer may be null here, because some tests create no buffer and others release
        // an object early and clear the member. Both release calls are relied on to accept that.
        platform_sound_buffer_release(buffer_);
        platform_sound_device_release(device_);
        // The selected output outlives the device, so a test that chose the PCM-only or the
        // speakers output would otherwise pass its choice on to the next one.
        platform_sound_select_output(PLATFORM_SOUND_OUTPUT_RECORDED_ANY);
        const PLATFORM_SOUND_OBJECT_COUNTS left = platform_sound_object_counts();
        EXPECT_EQ(left.devices + left.buffers, 0u);
    }

    // The output has to be selected before the device is created, and the cooperative level set
    // before any buffer is made. A failed assertion leaves only this helper: when it was called
    // from SetUp, GoogleTest skips the test body, but when a test calls it midway, the body
    // carries on.
    void open(PLATFORM_SOUND_OUTPUT output) {
        platform_sound_select_output(output);
        ASSERT_EQ(platform_sound_create_device(&device_), PLATFORM_SOUND_OK);
        ASSERT_EQ(platform_sound_set_cooperative_level(device_, &window, 1), PLATFORM_SOUND_OK);
    }

    // Hands back the result code so that tests can expect refusals. It writes to buffer_ without
    // releasing what is there, so a test must release a first buffer before successfully creating
    // a second.
    int32_t create(const PLATFORM_WAVE_FORMAT& format, uint32_t bytes) {
        const auto description = description_of(format, bytes);
        return platform_sound_create_buffer(device_, &description, &buffer_);
    }

    // Writes bytes from offset 0 the way the module does.
    int32_t fill(const std::vector<uint8_t>& bytes) {
        void* r1 = nullptr;
        void* r2 = nullptr;
        uint32_t n1 = 0;
        uint32_t n2 = 0;
        const auto size = static_cast<uint32_t>(bytes.size());
        if (const int32_t locked =
                platform_sound_buffer_lock(buffer_, 0, size, &r1, &n1, &r2, &n2, 0);
            locked != PLATFORM_SOUND_OK) {
            return locked;
        }
        // Copying the first region alone is enough because the lock starts at offset 0: up to the
        // buffer's size nothing wraps and n2 stays 0. A fill from a later offset would need the
        // second region too.
        std::memcpy(r1, bytes.data(), n1);
        // The unlock's result is passed on because that is where the platform reads the bytes: a
        // compressed block that cannot be decoded is reported here, not by the lock.
        return platform_sound_buffer_unlock(buffer_, r1, n1, r2, n2);
    }

    // A test that releases device_ or buffer_ itself must set the member to null afterwards, or
    // TearDown releases the same object twice.
    PLATFORM_SOUND_DEVICE* device_ = nullptr;
    PLATFORM_SOUND_BUFFER* buffer_ = nullptr;
};

TEST_F(SoundDevice, ADeviceRefusesAWindowlessOrUnknownCooperationAndBuffersBeforeIt) {
    // A separate device is needed because SetUp has already given device_ its cooperative level.
    // This one is unknown to TearDown, so the test releases it at the end.
    PLATFORM_SOUND_DEVICE* fresh = nullptr;
    ASSERT_EQ(platform_sound_create_device(&fresh), PLATFORM_SOUND_OK);
    const auto description = description_of(pcm_8_bit, 64);
    PLATFORM_SOUND_BUFFER* buffer = nullptr;
    EXPECT_NE(platform_sound_create_buffer(fresh, &description, &buffer), PLATFORM_SOUND_OK);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(platform_sound_set_cooperative_level(fresh, nullptr, 1),
              PLATFORM_SOUND_ERROR_INVALID_PARAM);
    EXPECT_EQ(platform_sound_set_cooperative_level(fresh, &window, 0),
              PLATFORM_SOUND_ERROR_INVALID_PARAM);
    EXPECT_EQ(platform_sound_set_cooperative_level(fresh, &window, 5),
              PLATFORM_SOUND_ERROR_INVALID_PARAM);
    platform_sound_device_release(fresh);
}

// The lower limit is pinned from both sides: 3 bytes are refused and 4 accepted. The upper side is
// tried with 0x10000000, which is 268435456 bytes. A missing format gives the bad-format code,
// while a wrong size gives the invalid-parameter code.
TEST_F(SoundDevice, BufferSizesAndDescriptionsOutsideTheLimitsAreRefused) {
    EXPECT_EQ(create(pcm_8_bit, 3), PLATFORM_SOUND_ERROR_INVALID_PARAM);
    EXPECT_EQ(create(pcm_8_bit, 0x10000000), PLATFORM_SOUND_ERROR_INVALID_PARAM);
    auto description = description_of(pcm_8_bit, 64);
    description.size = 20;
    EXPECT_EQ(platform_sound_create_buffer(device_, &description, &buffer_),
              PLATFORM_SOUND_ERROR_INVALID_PARAM);
    description = description_of(pcm_8_bit, 64);
    description.format = nullptr;
    EXPECT_EQ(platform_sound_create_buffer(device_, &description, &buffer_),
              PLATFORM_SOUND_ERROR_BAD_FORMAT);
    // The refusals so far must have left the slot null, otherwise the successful create below
    // would overwrite a live buffer.
    EXPECT_EQ(buffer_, nullptr);
    EXPECT_EQ(create(pcm_8_bit, 4), PLATFORM_SOUND_OK);
}

TEST_F(SoundDevice, ALockPastTheEndWrapsRoundToTheStart) {
    ASSERT_EQ(create(pcm_8_bit, 8), PLATFORM_SOUND_OK);
    void* r1 = nullptr;
    void* r2 = nullptr;
    uint32_t n1 = 0;
    uint32_t n2 = 0;
    // Four bytes from offset 6 of an 8-byte buffer are bytes 6 and 7, then 0 and 1. So each region
    // has 2 bytes, and the second begins at the buffer's start, 6 bytes below the first.
    ASSERT_EQ(platform_sound_buffer_lock(buffer_, 6, 4, &r1, &n1, &r2, &n2, 0), PLATFORM_SOUND_OK);
    EXPECT_EQ(n1, 2u);
    EXPECT_EQ(n2, 2u);
    EXPECT_EQ(static_cast<uint8_t*>(r1) - static_cast<uint8_t*>(r2), 6);
    // This refused lock is given the same output variables, and the unlocks below still use r1 and
    // r2. A failed lock must therefore leave them as they were.
    EXPECT_EQ(platform_sound_buffer_lock(buffer_, 0, 1, &r1, &n1, &r2, &n2, 0),
              PLATFORM_SOUND_ERROR_GENERIC)
        << "locked already";
    uint8_t foreign[4] = {};
    // Neither a foreign pointer nor a length of 3 for the 2-byte region may end the lock. The
    // correct unlock that follows succeeds only because the buffer is still locked after both
    // refusals.
    EXPECT_EQ(platform_sound_buffer_unlock(buffer_, foreign, 2, r2, 2),
              PLATFORM_SOUND_ERROR_INVALID_PARAM);
    EXPECT_EQ(platform_sound_buffer_unlock(buffer_, r1, 3, r2, 2),
              PLATFORM_SOUND_ERROR_INVALID_PARAM);
    EXPECT_EQ(platform_sound_buffer_unlock(buffer_, r1, 2, r2, 2), PLATFORM_SOUND_OK);
    EXPECT_EQ(platform_sound_buffer_unlock(buffer_, r1, 2, r2, 2), PLATFORM_SOUND_ERROR_GENERIC);

    // Offset 8 is one past the last byte, 9 bytes is more than the whole buffer, and a length of 0
    // is refused as well. The last case asks for bytes 4 to 11, so 4 bytes would wrap, but there
    // are no outputs to receive the second region.
    EXPECT_EQ(platform_sound_buffer_lock(buffer_, 8, 1, &r1, &n1, &r2, &n2, 0),
              PLATFORM_SOUND_ERROR_INVALID_PARAM);
    EXPECT_EQ(platform_sound_buffer_lock(buffer_, 0, 9, &r1, &n1, &r2, &n2, 0),
              PLATFORM_SOUND_ERROR_INVALID_PARAM);
    EXPECT_EQ(platform_sound_buffer_lock(buffer_, 0, 0, &r1, &n1, &r2, &n2, 0),
              PLATFORM_SOUND_ERROR_INVALID_PARAM);
    EXPECT_EQ(platform_sound_buffer_lock(buffer_, 4, 8, &r1, &n1, nullptr, nullptr, 0),
              PLATFORM_SOUND_ERROR_INVALID_PARAM)
        << "a wrap needs somewhere to go";
}

TEST_F(SoundDevice, PositionAndPlayArgumentsAreChecked) {
    ASSERT_EQ(create(pcm_8_bit, 8), PLATFORM_SOUND_OK);
    EXPECT_EQ(platform_sound_buffer_set_position(buffer_, 7), PLATFORM_SOUND_OK);
    EXPECT_EQ(platform_sound_buffer_set_position(buffer_, 8), PLATFORM_SOUND_ERROR_INVALID_PARAM);
    // The second argument must be 0, and 2 is not an accepted flag. Looping is accepted, so
    // TearDown releases the buffer after a looping play was started.
    EXPECT_EQ(platform_sound_buffer_play(buffer_, 1, 0), PLATFORM_SOUND_ERROR_INVALID_PARAM);
    EXPECT_EQ(platform_sound_buffer_play(buffer_, 0, 2), PLATFORM_SOUND_ERROR_INVALID_PARAM);
    EXPECT_EQ(platform_sound_buffer_play(buffer_, 0, PLATFORM_SOUND_PLAY_LOOPING),
              PLATFORM_SOUND_OK);
}

TEST_F(SoundDevice, ABufferOutlivesItsDevicesRelease) {
    ASSERT_EQ(create(pcm_8_bit, 8), PLATFORM_SOUND_OK);
    platform_sound_device_release(device_);
    device_ = nullptr;
    EXPECT_EQ(fill(std::vector<uint8_t>(8, 0x90)), PLATFORM_SOUND_OK);
    EXPECT_EQ(platform_sound_buffer_play(buffer_, 0, 0), PLATFORM_SOUND_OK);
}

TEST_F(SoundDevice, TheLogKeepsTheLatestPlaysAndHandsThemOverOldestFirst) {
    ASSERT_EQ(create(pcm_8_bit, 8), PLATFORM_SOUND_OK);
    const std::string long_name(100, 'g');
    platform_sound_set_calling_gauge(long_name.c_str());
    // With the play after the loop there are PLATFORM_RECORDED_PLAYS_KEPT + 6 plays, so the six
    // oldest drop out. The last one is made with no gauge name set, which makes it easy to
    // recognise at the end of the log.
    for (int i = 0; i < PLATFORM_RECORDED_PLAYS_KEPT + 5; ++i) {
        ASSERT_EQ(platform_sound_buffer_play(buffer_, 0, 0), PLATFORM_SOUND_OK);
    }
    platform_sound_set_calling_gauge(nullptr);
    ASSERT_EQ(platform_sound_buffer_play(buffer_, 0, 0), PLATFORM_SOUND_OK);
    EXPECT_EQ(platform_sound_recorded_play_count(), size_t{PLATFORM_RECORDED_PLAYS_KEPT});

    std::vector<PLATFORM_RECORDED_PLAY> plays(PLATFORM_RECORDED_PLAYS_KEPT);
    // Taking two entries first shows that a partial take removes the oldest and leaves the rest.
    // The second take then returns the kept number less 2, so its last entry is at the kept number
    // less 3: the play without a gauge name, logged as an empty string.
    EXPECT_EQ(platform_sound_take_recorded_plays(plays.data(), 2), 2u);
    EXPECT_EQ(std::strlen(plays[0].gauge), PLATFORM_GAUGE_NAME_BYTES - 1u) << "cut to fit";
    EXPECT_EQ(platform_sound_take_recorded_plays(plays.data(), plays.size()),
              PLATFORM_RECORDED_PLAYS_KEPT - 2u);
    EXPECT_STREQ(plays[PLATFORM_RECORDED_PLAYS_KEPT - 3].gauge, "");
    EXPECT_EQ(platform_sound_recorded_play_count(), 0u);
}

TEST_F(SoundDevice, OnlyTheAnyOutputTakesMsAdpcmAndItDecodesOnUnlock) {
    ASSERT_EQ(create(ms_adpcm, 16), PLATFORM_SOUND_OK);
    std::vector<uint8_t> block = {0, 0, 16, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x12, 0x34};
    EXPECT_EQ(fill(block), PLATFORM_SOUND_OK);
    block[0] = 7;  // no such predictor
    EXPECT_EQ(fill(block), PLATFORM_SOUND_ERROR_BAD_FORMAT);
    // Buffer and device are released and cleared first because open and create overwrite the
    // members. The new output applies to the device made after it is selected.
    platform_sound_buffer_release(buffer_);
    buffer_ = nullptr;
    platform_sound_device_release(device_);
    device_ = nullptr;

    open(PLATFORM_SOUND_OUTPUT_RECORDED_PCM);
    EXPECT_EQ(create(ms_adpcm, 16), PLATFORM_SOUND_ERROR_BAD_FORMAT);
    EXPECT_EQ(create(pcm_8_bit, 16), PLATFORM_SOUND_OK);
}

TEST(SoundDeviceOutputs, NoneMakesNoDevice) {
    platform_sound_select_output(PLATFORM_SOUND_OUTPUT_NONE);
    // Starting from a non-null value shows that a failed create clears the slot itself. The
    // pointer is not a real device and must not be used as one.
    auto* device = reinterpret_cast<PLATFORM_SOUND_DEVICE*>(&window);
    EXPECT_EQ(platform_sound_create_device(&device), PLATFORM_SOUND_ERROR_NO_DRIVER);
    EXPECT_EQ(device, nullptr);
    platform_sound_select_output(PLATFORM_SOUND_OUTPUT_RECORDED_ANY);
}

// OpenAL reads its driver list once, when first called: each test below sets it first.
class Speakers : public SoundDevice {
protected:
    // This replaces the base SetUp rather than calling it, since that would open a device on the
    // recorded output and open would then overwrite device_.
    void SetUp() override {
        setenv("ALSOFT_CONF", "/dev/null", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);  // OpenAL's silent backend: no sound card needed
        drain_log();
        open(PLATFORM_SOUND_OUTPUT_SPEAKERS);
    }
};

TEST_F(Speakers, PlayPcmAndDecodedMsAdpcmAndPlayOnWhenPlayedAgain) {
    ASSERT_EQ(create(pcm_8_bit, 2205), PLATFORM_SOUND_OK);
    std::vector<uint8_t> tone(2205);
    // Ten samples at 0x40 and ten at 0xC0 form a square wave around 0x80, the middle of unsigned
    // 8-bit sound. A period of 20 samples at 22050 a second is about 1100 Hz, and the 2205 bytes
    // last a tenth of a second.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<uint8_t>(i % 20 < 10 ? 0x40 : 0xC0);
    ASSERT_EQ(fill(tone), PLATFORM_SOUND_OK);
    EXPECT_EQ(platform_sound_buffer_set_position(buffer_, 100), PLATFORM_SOUND_OK);
    EXPECT_EQ(platform_sound_buffer_play(buffer_, 0, 0), PLATFORM_SOUND_OK);
    EXPECT_EQ(platform_sound_buffer_play(buffer_, 0, 0), PLATFORM_SOUND_OK);

    // A second device shares the one OpenAL session.
    PLATFORM_SOUND_DEVICE* second = nullptr;
    ASSERT_EQ(platform_sound_create_device(&second), PLATFORM_SOUND_OK);
    ASSERT_EQ(platform_sound_set_cooperative_level(second, &window, 1), PLATFORM_SOUND_OK);
    const auto description = description_of(ms_adpcm, 16);
    PLATFORM_SOUND_BUFFER* compressed = nullptr;
    ASSERT_EQ(platform_sound_create_buffer(second, &description, &compressed), PLATFORM_SOUND_OK);
    void* r1 = nullptr;
    void* r2 = nullptr;
    uint32_t n1 = 0;
    uint32_t n2 = 0;
    ASSERT_EQ(platform_sound_buffer_lock(compressed, 0, 16, &r1, &n1, &r2, &n2, 0),
              PLATFORM_SOUND_OK);
    const uint8_t block[16] = {0, 0, 16, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x12, 0x34};
    std::memcpy(r1, block, sizeof block);
    EXPECT_EQ(platform_sound_buffer_unlock(compressed, r1, n1, r2, n2), PLATFORM_SOUND_OK);
    EXPECT_EQ(platform_sound_buffer_play(compressed, 0, 0), PLATFORM_SOUND_OK);
    platform_sound_device_release(second);  // the buffer still holds the session
    EXPECT_EQ(platform_sound_buffer_play(compressed, 0, 0), PLATFORM_SOUND_OK);
    platform_sound_buffer_release(compressed);
    EXPECT_EQ(platform_sound_recorded_play_count(), 0u) << "speakers log nothing";
}

TEST(SpeakersMissing, ADeviceCannotBeMadeWithoutAnOutput) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: OpenAL not yet started
    // The child exits with 0 only if the create reports no driver and leaves the pointer null. The
    // environment and output chosen in the block stay in the child, so other tests do not see
    // them.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_CONF", "/dev/null", 1);
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            platform_sound_select_output(PLATFORM_SOUND_OUTPUT_SPEAKERS);
            PLATFORM_SOUND_DEVICE* device = nullptr;
            const int32_t created = platform_sound_create_device(&device);
            std::exit(created == PLATFORM_SOUND_ERROR_NO_DRIVER && device == nullptr ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
