// Kinds 272 and 273, the hanging chain: the drop's three arcs, the swing's growing amplitude, the
// return home that waits again without a second set of segments, the segments' spacing, the
// contact routine's hits on head and segment, and a segment count no spawn point can push past
// the child list.
#include "game/section05/hanging_chain.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "section05_fixture.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section05_hanging_chain_test {

namespace fn3 = game::section03::fn;
using namespace game::section05;

constexpr std::uint32_t kHead = 0x8022F0EC;
constexpr std::uint32_t kSegment = 0x8022F56C;

class HangingChainTest : public section05_test::Section05Test {
protected:
    HangingChainTest() {
        stand_ins({fn3::velm_object_create_child, fn3::velm_object_set_vertical_motion, fn3::velm_object_detach_child,
                   fn3::velm_object_fall_and_land});
        stand_in(fn3::velm_object_player_within_xz_radius, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = player_distance < std::bit_cast<float>(static_cast<std::uint32_t>(c->r[5])) ? 1 : 0;
        });
        mem.set_f64(kChainDropScale, 1.0);
        mem.set_f64(kChainBounceScale, 2.0);
        mem.set_f64(kChainSettleScale, 0.5);
        mem.set_f64(kChainSwingScale, 1.0);
        mem.set_f64(kChainRollScale, 0.5);
        mem.set_f64(kChainAngleScale, 1.0);
        mem.set_f64(kChainReturnGrowth, 4.0);
        work.home_x = 100;
        work.home_y = 500;
        work.home_z = -300;
        work.counter[8] = 4;
        sine = 0.3f;
    }
    void tick() { call().call_at(kHead); }
};

TEST_F(HangingChainTest, TheDropRunsItsThreeArcsInStepsOf15ThenSwings) {
    object.state = 2;
    work.first_call = 0;
    player_distance = 300.0f;
    // By hand: 500 - 160 x 0.3, then 120 x 0.3 and 80 x 0.3 less, each in single precision.
    const float ends[] = {std::bit_cast<float>(0x43E20000u), std::bit_cast<float>(0x43D00000u),
                          std::bit_cast<float>(0x43C40000u)};
    std::vector<float> expected_arguments;
    for (int a = 15; a <= 90; a += 15) {
        expected_arguments.push_back(static_cast<float>(a));
    }
    for (int a = 195; a <= 360; a += 15) {
        expected_arguments.push_back(static_cast<float>(a) * 2.0f);
    }
    for (int a = 555; a <= 720; a += 15) {
        expected_arguments.push_back(static_cast<float>(a) * 0.5f);
    }
    for (int t = 1; t <= 30; ++t) {
        tick();
        EXPECT_EQ(object.y, t <= 6 ? ends[0] : t <= 18 ? ends[1] : ends[2]) << "tick " << t;
        EXPECT_EQ(work.first_call, t < 30 ? 1 : 2) << "tick " << t;
    }
    EXPECT_EQ(sine_arguments, expected_arguments);
    EXPECT_EQ(work.value_float[4], ends[0]);
    EXPECT_EQ(work.value_float[5], ends[1]);
    EXPECT_EQ(work.counter[1], 720);
    EXPECT_EQ(calls_to(game::section00::fn::velm_object_play_sound).size(), 1u);
}

TEST_F(HangingChainTest, TheSwingsAmplitudeGrowsByFiveEvery18TicksUpTo45) {
    object.state = 2;
    work.first_call = 2;
    work.counter[3] = 10;
    player_distance = 300.0f;
    for (int t = 1; t <= 130; ++t) {
        tick();
        ASSERT_EQ(work.counter[2], 10 * t % 360) << "tick " << t;
        ASSERT_EQ(work.counter[3], std::min(45, 10 + 5 * (t / 18))) << "tick " << t;
    }
    // The swing angle of the last tick: amplitude 45 (reached on tick 126) times the sine.
    EXPECT_EQ(work.value_float[7], 45.0f * 0.3f);
}

TEST_F(HangingChainTest, TheReturnSnapsHomeAndWaitsWithoutCreatingItsSegmentsAgain) {
    object.state = 2;
    work.first_call = 2;
    work.counter[3] = 10;
    work.value_float[6] = 0.5f;
    player_distance = 1000.0f;
    tick();
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.first_call, 1);
    EXPECT_EQ(object.x, 100.0f);
    EXPECT_EQ(object.y, 500.0f);
    EXPECT_EQ(object.z, -300.0f);
    EXPECT_EQ(object.rotation_z, 0.0f);
    EXPECT_EQ(work.value_float[6], 2.0f);
    tick();
    EXPECT_TRUE(calls_to(fn3::velm_object_create_child).empty());
}

TEST_F(HangingChainTest, TheWaitCreatesItsSegmentsOnceEachWithItsIndexAndCount) {
    work.first_call = 0;
    work.counter[8] = 3;
    constexpr std::uint32_t kSegmentWork = kWork + 0x100;
    const game::section00::velm_object_record segment{mem, game::section03::object_record_address(41)};
    segment.work = kSegmentWork;
    stand_in(fn3::velm_object_create_child, [&](std::uint8_t*, guest_context* c) { c->r[2] = segment.address(); });
    tick();
    tick();
    const auto made = calls_to(fn3::velm_object_create_child);
    ASSERT_EQ(made.size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(made[i].args[1], i);
        EXPECT_EQ(made[i].args[2], kChainSegmentList);
    }
    const game::section03::velm_object_work segment_work{mem, kSegmentWork};
    EXPECT_EQ(segment_work.counter[0], 2);
    EXPECT_EQ(segment_work.counter[8], 3);
}

TEST_F(HangingChainTest, ASegmentCountPastTheChildListCreatesNoMoreThanItHolds) {
    work.first_call = 0;
    work.counter[8] = 200;
    stand_in(fn3::velm_object_create_child, [](std::uint8_t*, guest_context* c) { c->r[2] = 0; });
    tick();
    EXPECT_EQ(calls_to(fn3::velm_object_create_child).size(), 15u);
}

TEST_F(HangingChainTest, ASegmentPlacesItselfByTheSpacingFormulas) {
    // The segment is the fixture's object; its head stands in slot 41.
    constexpr std::uint32_t kHeadWork = kWork + 0x100;
    const game::section00::velm_object_record head{mem, game::section03::object_record_address(41)};
    const game::section03::velm_object_work head_work{mem, kHeadWork};
    head.state = 2;
    head.work = kHeadWork;
    head.x = 130.3f;
    head.y = 50.7f;
    head.z = 260.9f;
    head_work.home_x = 100;
    head_work.home_y = 200;
    head_work.home_z = 300;
    mem.set_f64(kChainSpacingK1, 0.37);
    mem.set_f64(kChainSpacingK2, 1.41);
    work.parent = 41;
    work.counter[0] = 2;
    work.counter[8] = 5;
    call().call_at(kSegment);
    // From a double-precision script of the formulas, each result rounded to single.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(object.x)), 0x42DAA56Au);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(object.y)), 0x42FD4D11u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(object.z)), 0x438FFC10u);
    EXPECT_EQ(work.counter[1], 3);
}

TEST_F(HangingChainTest, ADetachedSegmentKeepsItsPlace) {
    work.parent = -1;
    object.x = 1.5f;
    call().call_at(kSegment);
    EXPECT_EQ(object.x, 1.5f);
    EXPECT_TRUE(calls.calls().empty());
}

struct ChainContact {
    std::int32_t code;
    std::int32_t hit_part;
    std::int32_t state;
    std::int16_t hurt_timer;
    std::int32_t segment_state;
};

class ChainContactTest : public HangingChainTest, public ::testing::WithParamInterface<ChainContact> {};

TEST_P(ChainContactTest, FlashesOnlyForTheHeadAndTakesTheSegmentsDown) {
    const ChainContact& c = GetParam();
    constexpr std::uint32_t kSegmentWork = kWork + 0x100;
    const game::section00::velm_object_record segment{mem, game::section03::object_record_address(41)};
    const game::section03::velm_object_work segment_work{mem, kSegmentWork};
    segment.state = 1;
    segment.work = kSegmentWork;
    segment_work.first_call = 1;
    segment_work.hit_flash = 5;
    work.counter[8] = 3;
    work.child[0] = -1;
    work.child[1] = 41;
    work.child[2] = 700;  // a slot outside the pool, as a patched list could leave it
    work.hit_flash = 7;
    mem.set_u32(game::section03::kContactCode, static_cast<std::uint32_t>(c.code));
    mem.set_s32(game::section03::kHitPart, c.hit_part);
    call().call_at(fn::velm_s5_kind272_contact);
    EXPECT_EQ(object.state, c.state);
    EXPECT_EQ(work.hit_flash, c.hurt_timer);
    EXPECT_EQ(segment.state, c.segment_state);
    EXPECT_EQ(segment_work.first_call, c.segment_state == 10 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Codes, ChainContactTest,
                         ::testing::Values(ChainContact{1, -1, 1, 30, 1}, ChainContact{1, 2, 1, 7, 1},
                                           ChainContact{0, -1, 10, 0, 10}, ChainContact{2, -1, 1, 7, 1},
                                           ChainContact{3, -1, 1, 7, 1}, ChainContact{4, -1, 1, 7, 1}));

}  // namespace section05_hanging_chain_test
