// Section 37's defeat effect (kind 453): its growth toward 7 until past 6, its spin slowing by 1 a
// frame from 20 to 3, its shrink and the area change it asks for only while the party lives.
#include "game/section37/defeat_effect.h"
#include "../stage_overlays/entry_hook_contract.h"
#include "game/section03/area_changes.h"
#include "section37_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section37_test {
namespace {

using namespace game::section37;

class Section37DefeatEffect : public stage_overlay_test::EntryHookContractTest<Section37World> {
protected:
    Section37DefeatEffect() {
        stand_ins(
            {fn3::velm_object_set_scale, fn0::velm_object_part_set_anim_time, fn3::velm_world_request_area_number});
        answer(fn3::velm_party_count_alive, party_alive);
        work.kind = 453;
        mem.set_f64(kDefeatEffectGrowFraction, 0.5);
        mem.set_f64(kDefeatEffectShrinkStep, 0.25);
        mem.set_f64(kDefeatEffectPartShrinkStep, 0.25);
        enter(1);
    }
    void tick() { ChildPoolWorldTest::tick(fn37::velm_s37_defeat_effect_update); }
    float spin() const { return mem.f32(work.address() + 0x5C); }

    std::uint32_t party_alive = 1;
};

TEST_F(Section37DefeatEffect, ATakenOfferChangesNothing) {
    expect_a_taken_offer_changes_nothing(fn37::velm_s37_defeat_effect_update, kRomAddress);
}

TEST_F(Section37DefeatEffect, ItGrowsPastSixThenShrinksAwayAndSendsALivingPartyOn) {
    for (const std::uint32_t alive : {1u, 0u}) {
        party_alive = alive;
        const std::size_t gone = destroyed();
        const std::size_t asked = calls_to(fn3::velm_world_request_area_number).size();
        enter(1);
        object.rotation_y = 0.0f;
        tick();
        const auto shown = calls_to(fn0::velm_object_part_set_anim_time);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().args[2], bits(120.0f));
        // s + (7 - s) x 0.5 from 0.1, in single precision: 3.55, 5.275, 6.1375, copied to z and y.
        const std::uint32_t grown[] = {0x40633333, 0x40a8cccd, 0x40c46666};
        EXPECT_EQ(bits(object.scale_x.get()), grown[0]);
        EXPECT_EQ(bits(object.scale_y.get()), grown[0]);
        EXPECT_EQ(bits(object.scale_z.get()), grown[0]);
        tick();
        tick();
        EXPECT_EQ(bits(object.scale_x.get()), grown[2]);
        // Past 6 it turns to shrinking without growing; then a quarter off the part scale each
        // frame, gone once the part scale is below a quarter.
        tick();
        EXPECT_EQ(bits(object.scale_x.get()), grown[2]);
        tick();
        tick();
        tick();
        EXPECT_EQ(destroyed(), gone);
        EXPECT_EQ(bits(object.scale_x.get()), bits(std::bit_cast<float>(grown[2]) - 0.75f));
        tick();
        EXPECT_EQ(destroyed(), gone + 1);
        const auto areas = calls_to(fn3::velm_world_request_area_number);
        ASSERT_EQ(areas.size(), asked + alive);
        if (alive != 0) {
            EXPECT_EQ(areas.back().args[0], 363u);
            EXPECT_EQ(areas.back().args[1], 1u);
        }
        // The four frames of its shrink set the part scale 0.75, 0.5, 0.25 and 0.
        const auto scales = calls_to(fn3::velm_object_set_scale);
        ASSERT_GE(scales.size(), 4u);
        EXPECT_EQ(scales.back().args[2], bits(0.0f));
        EXPECT_EQ(scales[scales.size() - 4].args[2], bits(0.75f));
    }
}

TEST_F(Section37DefeatEffect, ItsSpinFallsFrom20To3AndStays) {
    mem.set_f64(kDefeatEffectGrowFraction, 0.0);
    float yaw = 0.0f;
    for (int frame = 1; frame <= 25; ++frame) {
        tick();
        const float expected = frame < 17 ? static_cast<float>(20 - frame) : 3.0f;
        yaw += expected;
        ASSERT_EQ(bits(spin()), bits(expected)) << frame;
        ASSERT_EQ(bits(object.rotation_y.get()), bits(yaw)) << frame;
        ASSERT_EQ(bits(object.rotation_x.get()), bits(yaw)) << frame;
    }
    EXPECT_EQ(destroyed(), 0u);
}

}  // namespace
}  // namespace section37_test
