// Kind 327, the turning launcher: its sides with their bounds, the shots each side makes, the held
// shot let go at full size, on the way back to watching and going down, the carrier's flag and
// item, and its shaking, smoking shrink.
#include "game/section13/hook_sites.h"
#include "game/section13/turning_launcher.h"
#include "section13_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section13_launcher_test {

using namespace section13_test;
namespace site = game::section13::site;

class LauncherTest : public Section13World {
protected:
    LauncherTest() { player_distance = 100.0f; }
    void tick_n(int n) {
        for (int i = 0; i < n; ++i) {
            tick(fn::velm_s13_kind327_behaviour);
        }
    }
    // The player at `d` degrees from the facing of a launcher facing 0.
    void player_at(float d) { player_angle = 360.0f - d; }
    velm_object_work held_work() const { return work_of(child(0)); }
};

TEST_F(LauncherTest, ItWatches30FramesThenTurnsAQuarterTurnAndWatchesAgain) {
    enter(1);
    player_distance = 5000.0f;
    for (int frame = 1; frame <= 39; ++frame) {
        tick(fn::velm_s13_kind327_behaviour);
    }
    EXPECT_EQ(object.rotation_y, 90.0f);
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(object.state, 1) << "the player far off";
    player_distance = 400.0f;
    tick(fn::velm_s13_kind327_behaviour);
    EXPECT_EQ(object.state, 2);
}

TEST_F(LauncherTest, ThePlayerNearDuringTheTurnDoesNotStopIt) {
    enter(1);
    player_distance = 5000.0f;
    tick_n(30);
    player_distance = 100.0f;
    tick_n(9);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(object.rotation_y, 90.0f);
    EXPECT_EQ(g_world_equation_sites, std::vector<std::uint32_t>(9, site::kWatchTurnSite));
}

struct SideCase {
    float d;
    enum { kStraight, kHeld, kNeither } side;
};

class LauncherSideTest : public LauncherTest, public ::testing::WithParamInterface<SideCase> {};

// 40 frames at one place: the straight side fires on its 40th, the held side raises its first shot
// on its first; in front or behind nothing leaves.
TEST_P(LauncherSideTest, TheSidesIncludeTheirBounds) {
    const SideCase& c = GetParam();
    enter(2);
    player_at(c.d);
    tick(fn::velm_s13_kind327_behaviour);
    EXPECT_EQ(created.size(), c.side == SideCase::kHeld ? 1u : 0u);
    tick_n(38);
    EXPECT_TRUE(groups.empty());
    tick(fn::velm_s13_kind327_behaviour);
    if (c.side == SideCase::kStraight) {
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].list, game::section13::kStraightShotList);
        EXPECT_EQ(groups[0].x, -100.0f);
        EXPECT_EQ(groups[0].y, 270.0f);
        EXPECT_EQ(groups[0].z, 300.0f);
        EXPECT_EQ(groups[0].yaw, 270.0f);
        EXPECT_EQ(calls_to(fn3::velm_object_group_join).size(), 1u);
        EXPECT_EQ(frame_turns, (std::vector<FrameTurn>{{0.0f, 0.0f, 1.0f, 0.0f}})) << "the launcher's frame";
    } else {
        EXPECT_TRUE(groups.empty());
    }
    if (c.side == SideCase::kHeld) {
        ASSERT_EQ(created.size(), 1u) << "none while the first is held";
        EXPECT_EQ(created[0].list, game::section13::kHeldShotList);
        EXPECT_EQ(created[0].index, 0u);
        EXPECT_EQ(created[0].yaw, 0.0f);
    }
    EXPECT_EQ(work.counter[1], c.side == SideCase::kNeither ? 40 : 0) << "only frames in front or behind count";
}

INSTANTIATE_TEST_SUITE_P(Directions, LauncherSideTest,
                         ::testing::Values(SideCase{70.0f, SideCase::kStraight}, SideCase{110.0f, SideCase::kStraight},
                                           SideCase{69.0f, SideCase::kNeither}, SideCase{111.0f, SideCase::kNeither},
                                           SideCase{250.0f, SideCase::kHeld}, SideCase{290.0f, SideCase::kHeld},
                                           SideCase{249.0f, SideCase::kNeither}, SideCase{291.0f, SideCase::kNeither}));

struct ReleaseCase {
    float scale;
    bool released;
};

class HeldShotReleaseTest : public LauncherTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(HeldShotReleaseTest, TheHeldShotIsLetGoAtFullSize) {
    enter(2);
    player_at(270.0f);
    tick(fn::velm_s13_kind327_behaviour);
    ASSERT_EQ(created.size(), 1u);
    held_work().value_float[4] = GetParam().scale;
    tick(fn::velm_s13_kind327_behaviour);
    const auto detached = calls_to(fn3::velm_object_detach_child);
    EXPECT_EQ(detached.size(), GetParam().released ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Scales, HeldShotReleaseTest,
                         ::testing::Values(ReleaseCase{0.99999994f, false}, ReleaseCase{1.0f, true},
                                           ReleaseCase{1.2f, true}));

TEST_F(LauncherTest, ThePlayerBeyond750SendsItBackToWatchingAndLetsTheHeldShotGo) {
    enter(2);
    player_at(270.0f);
    tick(fn::velm_s13_kind327_behaviour);
    player_distance = 750.0f;
    tick(fn::velm_s13_kind327_behaviour);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), 1u);
}

// After 80 frames in front the launcher turns 10 degrees a frame for nine frames, whatever the
// player's distance, and fires at a side meanwhile.
TEST_F(LauncherTest, TheFiringQuarterTurnRunsNineFramesOnceStarted) {
    enter(2);
    player_at(0.0f);
    tick_n(79);
    EXPECT_EQ(object.rotation_y, 0.0f);
    player_distance = 5000.0f;
    tick_n(9);
    EXPECT_EQ(object.rotation_y, 90.0f);
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(object.state, 2);
    tick(fn::velm_s13_kind327_behaviour);
    EXPECT_EQ(object.state, 1) << "the turn over, the distance counts again";
}

struct ContactCase {
    std::int32_t code;
    std::int32_t part;
    bool with_child;
    std::int32_t state;
    std::int16_t flash;
    std::int32_t child_state;
};

class LauncherContactTest : public LauncherTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(LauncherContactTest, TheLastHitPointOfTheHeldShotSendsTheShotDownAlone) {
    const ContactCase& c = GetParam();
    enter(2);
    work.first_call = 1;
    work.hit_flash = 5;
    std::uint32_t held = 0;
    if (c.with_child) {
        held = make_child(object, 0);
        work_of(velm_object_record{mem, held}).hit_flash = 7;
    }
    touch(fn::velm_s13_kind327_contact, c.code, c.part);
    EXPECT_EQ(object.state, c.state);
    EXPECT_EQ(work.hit_flash, c.flash);
    if (c.with_child) {
        const velm_object_record shot{mem, held};
        EXPECT_EQ(shot.state, c.child_state);
        EXPECT_EQ(work_of(shot).hit_flash, c.child_state == 10 ? 0 : 7);
        EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), c.child_state == 10 ? 1u : 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Contacts, LauncherContactTest,
                         ::testing::Values(ContactCase{1, -1, true, 2, 30, 1}, ContactCase{0, -1, true, 10, 0, 1},
                                           ContactCase{0, 0, true, 2, 5, 10}, ContactCase{3, 0, true, 2, 5, 1},
                                           ContactCase{0, 1, true, 2, 5, 1}));

// A last hit point reported on the held shot's part while the launcher holds none (its slot -1)
// names no record: the record before the pool is left alone and nothing is let go.
TEST_F(LauncherTest, TheHeldShotsLastHitPointWithNoHeldShotWritesNothing) {
    const std::uint32_t before_pool = game::section03::object_record_address(0) - game::section03::kObjectRecordSize;
    mem.set_s32(before_pool + 0x94, 77);
    enter(2);
    touch(fn::velm_s13_kind327_contact, 0, 0);
    EXPECT_EQ(mem.s32(before_pool + 0x94), 77);
    EXPECT_EQ(object.state, 2);
    EXPECT_TRUE(calls_to(fn3::velm_object_detach_child).empty());
}

class LauncherDownTest : public LauncherTest {
protected:
    LauncherDownTest() {
        mem.set_f64(game::section13::kLauncherEffectThreshold, 0.5);
        mem.set_f64(game::section13::kLauncherEffectScale, 0.125);
        mem.set_f64(game::section13::kLauncherEndThreshold, 0.1);
        mem.set_f64(game::section13::kLauncherShrinkStep, 0.3);
        enter(10);
        object.rotation_y = 45.0f;
    }
};

TEST_F(LauncherDownTest, ACarrierSetsFlag29AndDropsTheItem100AboveItself) {
    work.counter[8] = 29;
    const velm_object_record held{mem, make_child(object, 0)};
    tick(fn::velm_s13_kind327_behaviour);
    EXPECT_EQ(held.state, 10);
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), 1u);
    EXPECT_EQ(flags_set(), std::vector<std::uint32_t>{29});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, game::section13::kCarriedItemList);
    EXPECT_EQ(groups[0].x, 100.0f);
    EXPECT_EQ(groups[0].y, 300.0f);
    EXPECT_EQ(groups[0].z, 300.0f);
    EXPECT_EQ(groups[0].yaw, 45.0f);
    EXPECT_EQ(velm_object_record(mem, kGroupRecord).state, 1);
    EXPECT_EQ(calls_to(fn3::velm_pickup_apply_kind_scale).size(), 1u);
    tick(fn::velm_s13_kind327_behaviour);
    EXPECT_EQ(groups.size(), 1u) << "only on the first down frame";
}

// A carried flag a patched spawn point put past the game state's flags names no flag: nothing is
// set and no item dropped, and the launcher still goes down.
TEST_F(LauncherDownTest, ACarriedFlagPastTheGameStatesFlagsIsSkipped) {
    work.counter[8] = 32000;
    tick(fn::velm_s13_kind327_behaviour);
    EXPECT_TRUE(flags_set().empty());
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(part_scales().size(), 1u);
}

TEST_F(LauncherDownTest, ALauncherCarryingNothingDropsNothing) {
    tick(fn::velm_s13_kind327_behaviour);
    EXPECT_TRUE(flags_set().empty());
    EXPECT_TRUE(groups.empty());
}

// Scale 1.0 less 0.3 a frame (the doubles here): 0.7, 0.4, 0.09999994, then gone below 0.1; the
// height +10 on odd counts and -10 on even ones, the smoke on the count 2 while the scale is above
// 0.5, which restarts the count.
TEST_F(LauncherDownTest, ItShakesSmokesOnceAndShrinksAway) {
    draws = {-50, 120, 30, 6};
    std::vector<float> heights;
    for (int t = 0; t < 4; ++t) {
        tick(fn::velm_s13_kind327_behaviour);
        heights.push_back(object.y);
    }
    EXPECT_EQ(heights, (std::vector<float>{210.0f, 200.0f, 210.0f, 200.0f}));
    EXPECT_EQ(part_scales(), (std::vector<float>{std::bit_cast<float>(0x3F333333u), std::bit_cast<float>(0x3ECCCCCCu),
                                                 std::bit_cast<float>(0x3DCCCCCAu)}));
    EXPECT_EQ(destroyed(), 1u);
    EXPECT_EQ(draw_limits, (std::vector<std::int32_t>{-200, 300, -200, 20}));
    const auto effects = calls_to(fn3::velm_effect_spawn);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(std::bit_cast<float>(effects[0].args[2]), 330.0f);
    EXPECT_EQ(std::bit_cast<float>(effects[0].args[3]), 2.0f);
    EXPECT_EQ(g_world_equation_sites,
              (std::vector<std::uint32_t>{site::kLauncherShakeSite, site::kLauncherShrinkSite, site::kLauncherShakeSite,
                                          site::kLauncherShrinkSite, site::kLauncherShakeSite,
                                          site::kLauncherShrinkSite, site::kLauncherShakeSite}));
}

}  // namespace section13_launcher_test
