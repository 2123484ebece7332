// The targets a hit removes at once: in the tick the hit flag is set, a multiple of 11 starts a
// burst and a common target a hit effect at its place, and the target is released; unhit, nothing.
#include "game/section24/target_removal.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section24/bursts.h"
#include "game/section24/effect_pools.h"
#include "section24_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace target_removal_test {

using namespace game::section24;
namespace s0 = game::section00;

struct RemovalCase {
    const char* name;
    guest_func step;
    std::uint32_t slot;
    std::uint32_t effect_slot;  // where its effect shows
};

const RemovalCase kRemovals[] = {
    {"MultipleOf11Bursts", velm_s24_target11_step, 132, kFirstBurst},
    {"CommonTargetGivesAHitEffect", velm_s24_common_target_step, 133, kHitEffects.first},
};

class TargetRemoval : public section24_test::Section24Test, public ::testing::WithParamInterface<RemovalCase> {
protected:
    TargetRemoval() {
        stand_ins({s0::fn::velm_s0_8002E5D0, s0::fn::velm_s0_8002E214, s0::fn::velm_object_part_create_model,
                   s0::fn::velm_object_part_start_sprite_anim, s0::fn::velm_object_part_set_animation,
                   s0::fn::velm_object_part_set_anim_time, s0::fn::velm_object_part_set_hidden,
                   s0::fn::velm_object_part_set_anim_paused, s0::fn::velm_object_release_resources});
        place(GetParam().slot, 600.0f, 12.5f, -1400.0f);
        object(GetParam().slot).state = 1;
    }
    void step(std::int32_t hit) {
        mem.set_s32(item_record(GetParam().slot), hit);
        call(GetParam().step, {GetParam().slot, s0::objects::record(GetParam().slot), item_record(GetParam().slot)});
    }
};

TEST_P(TargetRemoval, AnUnhitTargetStays) {
    step(0);
    EXPECT_TRUE(calls.calls().empty());
}

TEST_P(TargetRemoval, AHitTargetGivesWayToItsEffectAndIsReleased) {
    step(1);
    const RemovalCase& c = GetParam();
    EXPECT_EQ(x_of(c.effect_slot), 600.0f);
    EXPECT_EQ(z_of(c.effect_slot), -1400.0f);
    const std::vector<test_support::RecordedCall> released = calls_of(s0::fn::velm_object_release_resources);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].args[0], s0::objects::record(c.slot));
    EXPECT_EQ(released[0].args[1], 0xFFFFu);
    EXPECT_EQ(called_addresses().back(), s0::fn::velm_object_release_resources);
}

// A target of 31 hit in frame f (0 here): armed in f, spinning 12 degrees a frame in f + 1 to
// f + 19 (from 350.0: 2.0, 14.0, ... 218.0), bursting and released in f + 20.
class SpinningTarget : public section24_test::Section24Test {
protected:
    static constexpr std::uint32_t kSlot = 155;
    SpinningTarget() {
        stand_ins({s0::fn::velm_s0_8002E5D0, s0::fn::velm_s0_8002E214, s0::fn::velm_object_part_create_model,
                   s0::fn::velm_object_part_start_sprite_anim, s0::fn::velm_object_part_set_animation,
                   s0::fn::velm_object_part_advance_anim, s0::fn::velm_object_release_resources});
        place(kSlot, -200.0f, 3.0f, 400.0f);
        object(kSlot).state = 1;
        object(kSlot).rotation_y = 350.0f;
        mem.set_s32(item_record(kSlot) + 8, 0);
    }
    void frame() { call(velm_s24_target31_step, {kSlot, s0::objects::record(kSlot), item_record(kSlot)}); }
};

TEST_F(SpinningTarget, UnhitItOnlyPlaysItsAnimation) {
    frame();
    const std::vector<std::uint32_t> expected{s0::fn::velm_object_part_advance_anim};
    EXPECT_EQ(called_addresses(), expected);
    EXPECT_EQ(object(kSlot).rotation_y, 350.0f);
}

TEST_F(SpinningTarget, AHitArmsTheSpinThatBurstsTwentyFramesLater) {
    mem.set_s32(item_record(kSlot), 1);
    frame();
    EXPECT_EQ(mem.s32(item_record(kSlot) + 8), 20);
    const std::vector<test_support::RecordedCall> spin = calls_of(s0::fn::velm_object_part_set_animation);
    ASSERT_EQ(spin.size(), 1u);
    EXPECT_EQ(spin[0].args, (std::array<std::uint32_t, 4>{s0::objects::record(kSlot), 0, 1, 0}));
    EXPECT_EQ(object(kSlot).rotation_y, 350.0f);
    float yaw = 350.0f;
    for (std::int32_t f = 1; f < 20; ++f) {
        frame();
        yaw = yaw + 12.0f >= 360.0f ? yaw + 12.0f - 360.0f : yaw + 12.0f;
        EXPECT_EQ(object(kSlot).rotation_y, yaw) << f;
        EXPECT_EQ(mem.s32(item_record(kSlot) + 8), 20 - f);
        EXPECT_TRUE(calls_of(s0::fn::velm_object_release_resources).empty()) << f;
    }
    EXPECT_EQ(yaw, 218.0f);
    frame();
    EXPECT_EQ(mem.s32(item_record(kSlot) + 8), 0);
    EXPECT_EQ(object(kSlot).rotation_y, 218.0f);
    const std::vector<test_support::RecordedCall> released = calls_of(s0::fn::velm_object_release_resources);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].args[0], s0::objects::record(kSlot));
    // The burst stands 70.0 above the target, which stands on the ground.
    EXPECT_EQ(y_of(kFirstBurst), 73.0f);
    EXPECT_EQ(calls_of(s0::fn::velm_object_part_advance_anim).size(), 21u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TargetRemoval, ::testing::ValuesIn(kRemovals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace target_removal_test
