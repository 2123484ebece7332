// The effects' spawns: the slot taken, what is loaded and created in order, the place and scale
// taken from the source, the sound by phase, and a full range, whose last effect is released
// before its slot is set up again. And the steps: the release in the step that finds the
// animation ended.
#include "game/section23/effects.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section23/addresses.h"
#include "section23_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace effects_test {

using namespace game::section23;
namespace s0 = game::section00;
using s0::objects::velm_object_record;

class Effects : public section23_test::Section23Test {
protected:
    Effects() {
        stand_ins({s0::fn::velm_s0_8002E5D0, s0::fn::velm_s0_8002E214, s0::fn::velm_object_part_create_model,
                   s0::fn::velm_object_part_start_sprite_anim, s0::fn::velm_object_part_set_animation,
                   s0::fn::velm_object_release_resources, s0::fn::velm_sound_play_effect});
        for (std::uint32_t i = 0; i < kBurstImageCount; ++i) {
            mem.set_s32(kBurstImageItems + 4 * i, 3001 + 7 * static_cast<std::int32_t>(i));
        }
    }
    // A source at (123.5, 50.25, -77.0) of x scale 0.3 (its other axes must not count).
    void plant_source(std::uint32_t slot) const {
        const velm_object_record source{mem, s0::objects::record(slot)};
        source.state = 1;
        source.x = 123.5f;
        source.y = 50.25f;
        source.z = -77.0f;
        source.scale_x = 0.3f;
        source.scale_y = 5.0f;
        source.scale_z = 7.0f;
    }
    void fill(std::uint32_t first, std::uint32_t end) const {
        for (std::uint32_t slot = first; slot < end; ++slot) {
            velm_object_record{mem, s0::objects::record(slot)}.state = 1;
        }
    }
    // The calls to the resource, model and sound services, in order, with their first arguments.
    std::vector<std::array<std::uint32_t, 4>> service_calls() const {
        std::vector<std::array<std::uint32_t, 4>> out;
        for (const test_support::RecordedCall& c : calls.calls()) {
            out.push_back({c.address, c.args[0], c.args[1], c.args[2]});
        }
        return out;
    }
    // The item each load asked for (its fifth argument, on the stack), in order.
    std::vector<std::int32_t> loaded_items() const { return items; }
    std::vector<std::int32_t> items;
};

struct SpawnCase {
    const char* name;
    bool burst;
    std::int32_t phase;
    std::uint32_t busy_end;  // the range is busy from its first slot up to here
    std::uint32_t slot;      // the slot the effect takes
    bool released;
    bool sound;
};

class Spawns : public Effects, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(Spawns, SetTheEffectUpAtItsSource) {
    const SpawnCase& c = GetParam();
    stand_in(s0::fn::velm_s0_8002E214, [this](std::uint8_t*, guest_context* ctx_) {
        items.push_back(mem.s32(static_cast<std::uint32_t>(ctx_->r[reg::sp]) + 16));
    });
    mem.set_s32(kPhase, c.phase);
    const std::uint32_t first = c.burst ? 90 : 120;
    fill(first, c.busy_end);
    constexpr std::uint32_t kSource = 44;
    plant_source(kSource);
    call(c.burst ? velm_s23_spawn_burst : velm_s23_spawn_hit_effect, {kSource});

    const std::uint32_t effect = s0::objects::record(c.slot);
    const velm_object_record record{mem, effect};
    EXPECT_EQ(record.state.get(), 1);
    std::vector<std::array<std::uint32_t, 4>> expected;
    if (c.released) {
        expected.push_back({s0::fn::velm_object_release_resources, effect, 0xFFFF, 0});
    }
    const std::uint32_t lists[] = {1, 2, 3};
    for (std::uint32_t k = 0; k < (c.burst ? 3u : 2u); ++k) {
        expected.push_back({s0::fn::velm_s0_8002E5D0, effect, lists[k], k == 2 ? 16u : 1u});
    }
    expected.push_back({s0::fn::velm_s0_8002E214, effect, 1, 0});
    expected.push_back({s0::fn::velm_s0_8002E214, effect, 2, 0});
    for (std::uint32_t i = 0; c.burst && i < 16; ++i) {
        expected.push_back({s0::fn::velm_s0_8002E214, effect, 3, i});
    }
    expected.push_back({s0::fn::velm_object_part_create_model, effect, 0, 0});
    if (c.burst) {
        expected.push_back({s0::fn::velm_object_part_start_sprite_anim, effect, 2, 0x801C8408});
    }
    expected.push_back({s0::fn::velm_object_part_set_animation, effect, 0, 0});
    if (c.sound) {
        expected.push_back({s0::fn::velm_sound_play_effect, c.burst ? 279u : 233u, 1, 0});
    }
    std::vector<std::array<std::uint32_t, 4>> got = service_calls();
    for (auto& call_ : got) {
        if (call_[0] == s0::fn::velm_sound_play_effect || call_[0] == s0::fn::velm_object_release_resources) {
            call_[3] = 0;  // not an argument of these
        }
    }
    EXPECT_EQ(got, expected);
    std::vector<std::int32_t> items_expected{c.burst ? 1269 : 2857, c.burst ? 1270 : 2858};
    for (std::int32_t i = 0; c.burst && i < 16; ++i) {
        items_expected.push_back(3001 + 7 * i);
    }
    EXPECT_EQ(loaded_items(), items_expected);
    // A burst stands 100 times the source's x scale ahead of it: 123.5 + 0.3 × 100.0 in single
    // precision is 153.5.
    EXPECT_EQ(record.x.get(), c.burst ? 153.5f : 123.5f);
    EXPECT_EQ(record.y.get(), 50.25f);
    EXPECT_EQ(record.z.get(), -77.0f);
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(record.scale(axis).get(), 0.6f) << axis;
    }
}

const SpawnCase kSpawnCases[] = {
    {"BurstInPlay", true, kPhasePlay, 90, 90, false, true},
    {"BurstTakesTheFirstFreeSlot", true, kPhasePlay, 93, 93, false, true},
    {"BurstAfterPlayIsSilent", true, kPhaseGlide, 90, 90, false, false},
    {"BurstBeforePlayIsSilent", true, kPhaseReady, 90, 90, false, false},
    {"BurstOnAFullRangeReleasesTheLast", true, kPhasePlay, 100, 99, true, true},
    {"HitEffectInAnyPhase", false, kPhaseResult, 120, 120, false, true},
    {"HitEffectTakesTheFirstFreeSlot", false, kPhasePlay, 127, 127, false, true},
    {"HitEffectOnAFullRangeReleasesTheLast", false, kPhasePlay, 130, 129, true, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, Spawns, ::testing::ValuesIn(kSpawnCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An effect goes in the step that finds its animation ended, with every flag bit; until then it
// only runs on. A free slot is left alone.
TEST_F(Effects, AStepReleasesTheEffectOnceItsAnimationEnded) {
    std::uint32_t ended = 0;
    stand_in(s0::fn::velm_object_part_anim_ended, [&](std::uint8_t*, guest_context* c) { guest_return(c, ended); });
    stand_ins({s0::fn::velm_object_part_advance_anim, s0::fn::velm_object_part_sprite_anim_step});
    const std::uint32_t burst = s0::objects::record(96);
    velm_object_record{mem, burst}.state = 1;
    call(velm_s23_burst_step, {96});
    EXPECT_EQ(count_of(s0::fn::velm_object_release_resources), 0u);
    const auto advance = calls_of(s0::fn::velm_object_part_advance_anim);
    ASSERT_EQ(advance.size(), 1u);
    EXPECT_EQ(advance[0].args[0], burst);
    EXPECT_EQ(advance[0].args[2], std::bit_cast<std::uint32_t>(3.0f));
    EXPECT_EQ(calls_of(s0::fn::velm_object_part_sprite_anim_step)[0].args[1], 2u);
    ended = 1;
    call(velm_s23_burst_step, {96});
    ASSERT_EQ(count_of(s0::fn::velm_object_release_resources), 1u);
    EXPECT_EQ(calls_of(s0::fn::velm_object_release_resources)[0].args[1], 0xFFFFu);
    velm_object_record{mem, burst}.state = 0;  // as the release leaves it
    call(velm_s23_burst_step, {96});
    call(velm_s23_hit_effect_step, {125});
    EXPECT_EQ(count_of(s0::fn::velm_object_part_advance_anim), 2u);
    EXPECT_EQ(count_of(s0::fn::velm_object_part_sprite_anim_step), 2u);
}

}  // namespace effects_test
