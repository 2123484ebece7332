// The creature's parts and what flies or fades on its own: the flourish hidden at its spawn point
// and played once, the gate's openings and its wait for the dive, the follower part, the seeker's
// rise and chase, the shot, the puff and the burst.
#include "game/section36/parts.h"
#include "game/section03/effect_creators.h"
#include "game/section36/projectiles_and_effects.h"
#include "section36_world.h"

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace section36_parts_test {
namespace {

using namespace section36_test;
using namespace game::section36;

constexpr double kDegrees = std::numbers::pi / 180.0;
// The creature the gate and the follower part belong to: pool slot 50, its work block after the
// children's.
constexpr std::int16_t kCreatureSlot = 50;
constexpr std::uint32_t kCreatureWork = 0x80560000;
constexpr std::uint32_t kCreatedWork = 0x80560200;

class Section36Parts : public Section36World {
protected:
    Section36Parts() {
        stand_ins({fn3::velm_effect_spawn_b, fn3::velm_object_set_scale, fn3::velm_current_object_destroy_with_drop});
        object.state = 1;
        work.first_call = 0;
        object.x = 100.0f;
        object.y = 500.0f;
        object.z = 300.0f;
        creature.work = kCreatureWork;
        mem.fill(kCreatureWork, 0, 0xF4);
        velm_object_record{mem, stage_overlay_test::child_pool::kGroupRecord}.work = kCreatedWork;
        mem.fill(kCreatedWork, 0, 0xF4);
    }
    // The sine as the console's single-precision library gives it at the angles these kinds ask.
    void real_sine() {
        stand_in(fn0::velm_sinf, [](std::uint8_t*, guest_context* c) {
            guest_set_fpr_s(c, 0, static_cast<float>(std::sin(static_cast<double>(guest_fpr_s(c, 12)))));
        });
    }
    std::vector<bool> hidden_parts() const {
        std::vector<bool> asked;
        for (const auto& c : calls_to(fn0::velm_object_part_set_hidden)) {
            asked.push_back(c.args[2] != 0);
        }
        return asked;
    }
    std::int16_t counter(std::uint32_t n) const { return work.counter[n]; }
    std::vector<float> scales_set() const {
        std::vector<float> found;
        for (const auto& c : calls_to(fn3::velm_object_set_scale)) {
            found.push_back(std::bit_cast<float>(c.args[2]));
        }
        return found;
    }

    velm_object_record creature{mem, game::section03::object_record_address(kCreatureSlot)};
};

TEST_F(Section36Parts, TheFlourishIsCreatedHiddenAtItsSpawnPoint) {
    mem.set_s16(0x8021BE02, -120);
    mem.set_s16(0x8021BE04, 35);
    mem.set_s16(0x8021BE06, 640);
    mem.set_s16(0x8021BE08, 270);
    call().call_at(fn::velm_s36_spawn_hidden);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, kFlourishList);
    EXPECT_EQ(groups[0].x, -120.0f);
    EXPECT_EQ(groups[0].y, 35.0f);
    EXPECT_EQ(groups[0].z, 640.0f);
    EXPECT_EQ(groups[0].yaw, 270.0f);
    EXPECT_EQ(hidden_parts(), (std::vector<bool>{true}));
    const velm_object_work made{mem, kCreatedWork};
    EXPECT_EQ(made.draw_parameter, 1);
    EXPECT_EQ(made.draw_variant, 1);
}

TEST_F(Section36Parts, NoFlourishMadeLeavesNothingToHide) {
    pool_full = true;
    call().call_at(fn::velm_s36_spawn_hidden);
    EXPECT_TRUE(hidden_parts().empty());
}

TEST_F(Section36Parts, TheFlourishPlaysShownWithItsTwoSoundsAndHidesAgainAtItsEnd) {
    object.state = 2;
    tick(fn::velm_s36_flourish_behaviour);
    tick(fn::velm_s36_flourish_behaviour);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{258, 266}));
    EXPECT_EQ(hidden_parts(), (std::vector<bool>{false}));
    ended = 1;
    tick(fn::velm_s36_flourish_behaviour);
    EXPECT_EQ(hidden_parts(), (std::vector<bool>{false, true}));
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.first_call, 0);
    // Idle in state 1, it waits for the next stage change.
    tick(fn::velm_s36_flourish_behaviour);
    EXPECT_EQ(sounds().size(), 2u);
}

class GateTest : public Section36Parts {
protected:
    // The creature's phase, which the gate's second opening sets to let it out.
    std::int16_t released() const { return velm_object_work{mem, kCreatureWork}.counter[0]; }
    GateTest() {
        work.parent = kCreatureSlot;
        for (const std::uint32_t factor : {0x802228F0u, 0x802228F8u}) {
            mem.set_f64(factor, kDegrees);
        }
        // The jump table's cases lie inside the overlay's code.
        for (std::uint32_t i = 0; i < kGatePhases; ++i) {
            mem.set_u32(kGatePhaseTable + 4 * i, kRamAddress + 8 * i);
        }
        real_sine();
    }
    void ticks(std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) {
            tick(fn::velm_s36_gate_behaviour);
        }
    }
};

TEST_F(GateTest, AGateWithoutAParentNeverOpens) {
    work.parent = -1;
    object.scale_x = 0.5f;
    ticks(20);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(object.scale_x, 0.5f);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(GateTest, TheGateOpensInFifteenFramesFacingTheArenasCentre) {
    object.z = -10.0f;
    ticks(14);
    EXPECT_EQ(counter(kGatePhase), 0);
    ticks(1);
    EXPECT_EQ(counter(kGateAngle), 90);
    EXPECT_EQ(counter(kGatePhase), 1);
    EXPECT_EQ(object.scale_x, 1.0f);
    EXPECT_EQ(object.scale_y, 1.0f);
    EXPECT_EQ(object.scale_z, 1.0f);
    EXPECT_EQ(object.rotation_y, 0.0f);
    EXPECT_EQ(object.rotation_x, 310.0f);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{238}));
}

TEST_F(GateTest, ItFacesTheOtherWayFromTheFarSide) {
    ticks(1);
    EXPECT_EQ(object.rotation_y, 180.0f);
    EXPECT_EQ(object.rotation_x, 50.0f);
}

class GateWait : public GateTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(GateWait, TheGateClosesOnlyWhenTheCreaturesStateIsExactlyFour) {
    work.first_call = 1;
    work.counter[kGatePhase] = 1;
    work.counter[kGateAngle] = 90;
    creature.state = GetParam();
    ticks(1);
    EXPECT_EQ(counter(kGatePhase), GetParam() == 4 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(CreatureStates, GateWait, ::testing::Values(3, 4, 5, 14, 0x10004));

TEST_F(GateTest, ClosedTenFramesItOpensAgainAtDoubleSizeReleasesTheCreatureAndEnds) {
    work.first_call = 1;
    work.counter[kGatePhase] = 1;
    work.counter[kGateAngle] = 90;
    creature.state = 4;
    // Closing: the frame it sees the dive, then 90 to 180, then hidden.
    ticks(16);
    EXPECT_EQ(counter(kGatePhase), 2);
    EXPECT_EQ(hidden_parts(), (std::vector<bool>{true}));
    ticks(10);
    EXPECT_EQ(counter(kGatePhase), 3);
    EXPECT_EQ(hidden_parts(), (std::vector<bool>{true, false}));
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{238}));
    ticks(14);
    EXPECT_EQ(released(), 0);
    ticks(1);
    EXPECT_EQ(object.scale_x, 2.0f);
    EXPECT_EQ(released(), 1);
    EXPECT_EQ(counter(kGatePhase), 4);
    // Held 30 frames wide open, then it closes to 180 and ends.
    ticks(29);
    EXPECT_EQ(counter(kGatePhase), 4);
    ticks(15);
    EXPECT_EQ(object.state, 1);
    ticks(1);
    EXPECT_EQ(object.state, 10);
    // Its end waits until the creature lets it go.
    ticks(1);
    EXPECT_EQ(destroyed(), 0u);
    work.parent = -1;
    ticks(1);
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(GateTest, APatchedPhaseTableWordEndsThroughTheSwitchError) {
    work.first_call = 1;
    mem.set_u32(kGatePhaseTable + 8, 0x80100000);
    work.counter[kGatePhase] = 2;
    EXPECT_EXIT((::dup2(STDERR_FILENO, STDOUT_FILENO), ticks(1)), ::testing::ExitedWithCode(1),
                "Switch-case out of bounds in velm_s36_remaining_8021EA44");
}

TEST_F(GateTest, APhaseOutsideTheTableDoesNothing) {
    work.first_call = 1;
    work.counter[kGatePhase] = 5;
    object.scale_x = 0.25f;
    ticks(3);
    EXPECT_EQ(counter(kGatePhase), 5);
    EXPECT_EQ(object.scale_x, 0.25f);
}

TEST_F(Section36Parts, TheFollowerPartKeepsToItsParentsPlaceAndAngles) {
    work.parent = kCreatureSlot;
    creature.x = 1.5f;
    creature.y = -2.5f;
    creature.z = 600.0f;
    creature.rotation_y = 91.0f;
    creature.rotation_x = 7.0f;
    tick(fn::velm_s36_follower_behaviour);
    EXPECT_EQ(object.x, 1.5f);
    EXPECT_EQ(object.y, -2.5f);
    EXPECT_EQ(object.z, 600.0f);
    EXPECT_EQ(object.rotation_y, 91.0f);
    EXPECT_EQ(object.rotation_x, 7.0f);
    std::vector<std::uint32_t> scripts;
    for (const auto& c : calls_to(fn0::velm_object_part_start_sprite_anim)) {
        scripts.push_back(c.args[2]);
    }
    EXPECT_EQ(scripts, (std::vector<std::uint32_t>{0x802226C0, 0x802226D8, 0x802226F0}));
    work.parent = -1;
    creature.x = 9.0f;
    tick(fn::velm_s36_follower_behaviour);
    EXPECT_EQ(object.x, 1.5f);
    object.state = 10;
    tick(fn::velm_s36_follower_behaviour);
    EXPECT_EQ(calls_to(fn3::velm_current_object_destroy_with_drop).size(), 1u);
}

// The seeker's growth, a double float cannot hold: from 0.1 the double sums stop past full size at
// 1.15 after seven frames, where sums of 0.15f land on 1.0 exactly after six and stop there
// (worked out step by step in single and double precision).
constexpr double kSeekerGrowth = 0.15;

class SeekerTest : public Section36Parts {
protected:
    SeekerTest() {
        mem.set_f64(0x80222900, kSeekerGrowth);
        mem.set_f64(0x80222908, kDegrees);
        mem.set_f64(0x80222910, 0.5);
        real_sine();
        draws = {2};
        turned = 33.0f;
    }
};

TEST_F(SeekerTest, ASeekerRisesFromMinus100To200InEighteenFramesAfterItsDelay) {
    tick(fn::velm_s36_seeker_behaviour);
    EXPECT_EQ(counter(kSeekerPhase), 0);
    EXPECT_EQ(object.scale_x, 0.1f);
    tick(fn::velm_s36_seeker_behaviour);
    EXPECT_EQ(counter(kSeekerPhase), 1);
    EXPECT_EQ(sounds_played(), (std::vector<PlayedSound>{{0, 235, 0}}));
    // It turns toward the player only once it rises.
    EXPECT_EQ(object.rotation_y, 33.0f);
    float last = -100.0f;
    for (int frame = 1; frame <= 17; ++frame) {
        tick(fn::velm_s36_seeker_behaviour);
        EXPECT_GT(object.y, last) << frame;
        EXPECT_LT(object.y, 200.0f) << frame;
        last = object.y;
        EXPECT_EQ(counter(kSeekerPhase), 1) << frame;
    }
    tick(fn::velm_s36_seeker_behaviour);
    EXPECT_EQ(object.y, 200.0f);
    EXPECT_EQ(counter(kSeekerPhase), 2);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(object.scale_x.get()), 0x3F933333u);
}

TEST_F(SeekerTest, AfterTwentyFramesHoveringItsSpeedGrowsByTwoEveryFrameAsItSinksTowardFifty) {
    work.first_call = 1;
    work.counter[kSeekerPhase] = 2;
    object.y = 200.0f;
    for (int i = 0; i < 20; ++i) {
        tick(fn::velm_s36_seeker_behaviour);
    }
    EXPECT_EQ(counter(kSeekerPhase), 3);
    EXPECT_EQ(work.speed, 6.0f);
    const float expected_heights[3] = {125.0f, 87.5f, 68.75f};
    for (const float height : expected_heights) {
        const float speed = work.speed + 2.0f;
        tick(fn::velm_s36_seeker_behaviour);
        EXPECT_EQ(work.speed, speed);
        EXPECT_EQ(object.y, height);
    }
}

// The sink toward 50 adds (50 - y) times the overlay's double in double precision: with 0.3 the
// fifth and sixth heights come out one float step above what the sum in single gives
// (0x42966BC6, 0x42874B71), worked step by step in both.
TEST_F(SeekerTest, ItsSinkTowardFiftyIsWorkedInDoublePrecision) {
    mem.set_f64(0x80222910, 0.3);
    work.first_call = 1;
    work.counter[kSeekerPhase] = 3;
    work.speed = 6.0f;
    object.y = 200.0f;
    const std::uint32_t expected_heights[] = {0x431B0000, 0x42F70000, 0x42CAE666, 0x42AC07AE, 0x42966BC7, 0x42874B72};
    for (const std::uint32_t height : expected_heights) {
        tick(fn::velm_s36_seeker_behaviour);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(object.y.get()), height);
    }
}

TEST_F(SeekerTest, ItSpinsTenDegreesAFrameAndIsDestroyedOnItsFirstBlockedProbe) {
    object.rotation_x = 355.0f;
    tick(fn::velm_s36_seeker_behaviour);
    EXPECT_EQ(object.rotation_x, 5.0f);
    EXPECT_EQ(destroyed(), 0u);
    blocked = 1;
    tick(fn::velm_s36_seeker_behaviour);
    EXPECT_EQ(destroyed(), 1u);
}

// The shot's height on its first frame: at 0 or below it ends at height 0 and stops.
struct ShotHeight {
    float height;
    bool ends;
};

class ShotLanding : public Section36Parts, public ::testing::WithParamInterface<ShotHeight> {};

TEST_P(ShotLanding, AShotEndsAsSoonAsItsHeightReachesZero) {
    object.rotation_y = 123.0f;
    object.rotation_x = 20.0f;
    object.y = GetParam().height;
    tick(fn::velm_s36_shot_behaviour);
    EXPECT_EQ(work.heading, 123.0f);
    EXPECT_EQ(work.pitch, 20.0f);
    EXPECT_EQ(scales_set(), (std::vector<float>{1.0f}));
    EXPECT_EQ(object.state, GetParam().ends ? 10 : 1);
    EXPECT_EQ(work.speed, GetParam().ends ? 0.0f : 25.0f);
    EXPECT_EQ(object.y, GetParam().ends ? 0.0f : GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Heights, ShotLanding,
                         ::testing::Values(ShotHeight{0.5f, false}, ShotHeight{0.0f, true}, ShotHeight{-3.0f, true}));

TEST_F(Section36Parts, AShotEndsAtAWallAndPuffsAtScaleOne) {
    blocked = 1;
    tick(fn::velm_s36_shot_behaviour);
    EXPECT_EQ(object.state, 10);
    tick(fn::velm_s36_shot_behaviour);
    const auto puffs = calls_to(fn3::velm_effect_spawn_b);
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_EQ(std::bit_cast<float>(puffs[0].args[3]), 1.0f);
    EXPECT_EQ(destroyed(), 1u);
}

// The shot's contact routine by contact code: a defeat and the player's touch end it.
struct ShotContact {
    std::int32_t code;
    bool ends;
};

class ShotContacts : public Section36Parts, public ::testing::WithParamInterface<ShotContact> {};

TEST_P(ShotContacts, OnlyADefeatOrTheTouchEndsTheShot) {
    work.first_call = 1;
    work.hit_flash = 4;
    touch(0x8021F344, GetParam().code);
    EXPECT_EQ(object.state, GetParam().ends ? 10 : 1);
    EXPECT_EQ(work.first_call, GetParam().ends ? 0 : 1);
    EXPECT_EQ(work.hit_flash, GetParam().ends ? 0 : 4);
}

INSTANTIATE_TEST_SUITE_P(Codes, ShotContacts,
                         ::testing::Values(ShotContact{0, true}, ShotContact{1, false}, ShotContact{2, false},
                                           ShotContact{3, true}, ShotContact{4, false}));

TEST_F(Section36Parts, APuffShrinksItsModelAndGrowsItsScalesUntilItIsGone) {
    mem.set_f64(0x80222918, 0.1);
    object.scale_x = 0.7f;
    tick(fn::velm_s36_puff_behaviour);
    // 1.0 - 0.1 and 0.7 + 0.1 in double, stored as floats (a single-precision script's words).
    EXPECT_EQ(scales_set(), (std::vector<float>{0.9f}));
    EXPECT_EQ(object.scale_x, 0.8f);
    EXPECT_EQ(object.scale_z, 0.8f);
    EXPECT_EQ(object.scale_y, 0.8f);
    for (int i = 0; i < 7; ++i) {
        tick(fn::velm_s36_puff_behaviour);
    }
    EXPECT_EQ(destroyed(), 0u);
    tick(fn::velm_s36_puff_behaviour);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(scales_set().back()), std::bit_cast<std::uint32_t>(0.09999992698431015f));
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(Section36Parts, TheBurstShrinksFromFrame270UntilItIsGone) {
    mem.set_f64(0x80222920, 1.5);
    float time = 269.5f;
    answer_float(fn0::velm_object_part_get_anim_time, time);
    tick(fn::velm_s36_burst_behaviour);
    EXPECT_EQ(object.scale_x, 3.5f);
    time = 270.0f;
    tick(fn::velm_s36_burst_behaviour);
    EXPECT_EQ(object.scale_x, 2.0f);
    EXPECT_EQ(object.scale_y, 2.0f);
    EXPECT_EQ(object.scale_z, 2.0f);
    tick(fn::velm_s36_burst_behaviour);
    EXPECT_EQ(object.scale_x, 0.5f);
    EXPECT_EQ(destroyed(), 0u);
    tick(fn::velm_s36_burst_behaviour);
    EXPECT_EQ(destroyed(), 1u);
}

}  // namespace
}  // namespace section36_parts_test
