// The cockpit's view of its elements: revisions that move exactly when what an element
// shows changes, and instances that one cockpit names, finds and removes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/posix/host_platform.h"
#include "tests/support/test_cockpit.h"

namespace orvex {
namespace {

constexpr int32_t quarter_needle_var = 1;  // the Needles gauge's level-1 needle
constexpr int32_t freeze_key = 5;           // freezes that needle

std::vector<uint64_t> revisions(const GaugeInstance& gauge) {
    std::vector<uint64_t> out;
    for (const ElementView& element : gauge.view()) out.push_back(element.revision);
    return out;
}

struct NeedlesCockpit : ::testing::Test {
    TestCockpit test;
    GaugeInstance& gauge =
        test.cockpit.place(test.cockpit.module(ORVEX_FIXTURE_MODULE), "Needles", "");
};

TEST_F(NeedlesCockpit, RevisionsHoldOverUpdatesThatChangeNothing) {
    test.cockpit.sim().set_module_var(quarter_needle_var, 10);
    test.cockpit.update();
    const std::vector<uint64_t> settled = revisions(gauge);
    test.cockpit.update(25);
    EXPECT_EQ(revisions(gauge), settled);
}

TEST_F(NeedlesCockpit, OnlyTheElementWhoseValueMovesGetsANewRevision) {
    test.cockpit.update();
    std::vector<uint64_t> expected = revisions(gauge);
    test.cockpit.sim().set_module_var(quarter_needle_var, 15);
    test.cockpit.update();
    ++expected[1];
    EXPECT_EQ(revisions(gauge), expected);
    EXPECT_DOUBLE_EQ(std::get<NeedleView>(gauge.view()[1].shows).angle_deg, 135.0);

    // Frozen, the needle shows its last value whatever the variable does.
    test.cockpit.sim().set_failure(freeze_key, true);
    test.cockpit.sim().set_module_var(quarter_needle_var, 25);
    test.cockpit.update(3);
    EXPECT_EQ(revisions(gauge), expected);
}

TEST_F(NeedlesCockpit, VisibilityAloneMovesTheRevision) {
    test.cockpit.update();
    const uint64_t before = gauge.view()[4].revision;
    test.cockpit.sim().set_failure(7, true);  // hides the level-4 needle, value unchanged
    test.cockpit.update();
    EXPECT_FALSE(gauge.view()[4].drawn);
    EXPECT_EQ(gauge.view()[4].revision, before + 1);
}

TEST(Cockpit, NamesFindsAndRemovesInstances) {
    TestCockpit test;
    LoadedModule& module = test.cockpit.module(ORVEX_FIXTURE_MODULE);
    EXPECT_EQ(&test.cockpit.module(ORVEX_FIXTURE_MODULE), &module) << "a module loads once";
    EXPECT_EQ(test.cockpit.place(module, "Needles", "").name(), "Needles");
    EXPECT_EQ(test.cockpit.place(module, "Needles", "").name(), "Needles#2");
    EXPECT_THROW(test.cockpit.place(module, "Nothing", ""), HostError);
    test.cockpit.destroy("Needles");
    EXPECT_EQ(test.cockpit.find("Needles"), nullptr);
    ASSERT_NE(test.cockpit.find("Needles#2"), nullptr);
    EXPECT_THROW(test.cockpit.destroy("Needles"), HostError);
    EXPECT_EQ(test.cockpit.instances().size(), 1u);
}

// The host's sound setting decides where live sounds go; the bench's recorded routes
// record whatever the setting.
TEST(SoundRoutes, TheSettingTakesEffectOnEveryRoute) {
    struct Case {
        Audible audible;
        SoundRoute route;
        PLATFORM_SOUND_OUTPUT output;
    };
    const Case cases[] = {
        {Audible::speakers, SoundRoute::live, PLATFORM_SOUND_OUTPUT_SPEAKERS},
        {Audible::nowhere, SoundRoute::live, PLATFORM_SOUND_OUTPUT_NONE},
        {Audible::speakers, SoundRoute::recorded_pcm, PLATFORM_SOUND_OUTPUT_RECORDED_PCM},
        {Audible::nowhere, SoundRoute::recorded_any, PLATFORM_SOUND_OUTPUT_RECORDED_ANY},
        {Audible::speakers, SoundRoute::no_device, PLATFORM_SOUND_OUTPUT_NONE},
    };
    for (const Case& c : cases) {
        const auto router = make_platform_sound_router(c.audible);
        router->route(c.route);
        EXPECT_EQ(platform_sound_selected_output(), c.output)
            << "setting " << static_cast<int>(c.audible) << ", route " << static_cast<int>(c.route);
    }
}

TEST(SoundRoutes, ABenchRunThatIsHeardStillRecordsItsPlays) {
    // OpenAL's silent backend stands in for speakers, so the heard voices really play.
    setenv("ALSOFT_DRIVERS", "null", 1);
    const auto loader = make_dlopen_loader();
    const auto heard = make_platform_sound_router(Audible::speakers);
    Cockpit cockpit(*loader, *heard);
    cockpit.sound().route(SoundRoute::recorded_any);
    GaugeInstance& gauge = cockpit.place(cockpit.module(ORVEX_FIXTURE_MODULE), "Click_Sound", "");
    cockpit.connect();
    cockpit.update();
    (void)cockpit.sound().take_plays();
    gauge.mouse({10, 10, MouseButton::left, MouseAction::press});
    const std::vector<RecordedPlay> plays = cockpit.sound().take_plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].gauge, "Click_Sound");
}

}  // namespace
}  // namespace orvex
