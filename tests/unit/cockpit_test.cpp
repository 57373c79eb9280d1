// The cockpit's view of its elements: revisions that move exactly when what an element
// shows changes, and instances that one cockpit names, finds and removes.
#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
}  // namespace orvex
