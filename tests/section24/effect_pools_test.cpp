// The impact and hit effects over their pools of ten: a start takes the first free one and shows
// it at the source, an eleventh concurrent one is dropped, and a step hides and pauses it again in
// the tick its animation ends.
#include "game/section24/effect_pools.h"
#include "game/section00/game_heap.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section20/minigame_scene.h"
#include "runtime/native_hooks/world_module.h"
#include "section24_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace effect_pools_test {

using namespace game::section24;
namespace s0 = game::section00;
using Args = std::array<std::uint32_t, 4>;

struct Pool {
    const char* name;
    const EffectPool* pool;
    guest_func start, step, draw;
    std::uint32_t source;  // slot
};

const Pool kPools[] = {
    {"Impact", &kImpactEffects, velm_s24_start_impact_effect, velm_s24_impact_effect_step, velm_s24_draw_impact_effect,
     53},
    {"Hit", &kHitEffects, velm_s24_start_hit_effect, velm_s24_hit_effect_step, velm_s24_draw_hit_effect, 131},
};

class EffectPools : public section24_test::Section24Test, public ::testing::WithParamInterface<Pool> {
protected:
    EffectPools() {
        stand_ins({s0::fn::velm_object_part_set_anim_time, s0::fn::velm_object_part_set_hidden,
                   s0::fn::velm_object_part_set_anim_paused, s0::fn::velm_object_part_advance_anim});
        stand_in(s0::fn::velm_object_part_anim_ended,
                 [this](std::uint8_t*, guest_context* c) { guest_return(c, ended); });
    }
    const EffectPool& pool() const { return *GetParam().pool; }
    std::uint32_t flag(std::uint32_t k) const { return effect_flag(pool(), pool().first + k); }
    Args on(std::uint32_t slot, std::uint32_t value) const { return {s0::objects::record(slot), 0, value, 0}; }
    std::uint32_t ended = 0;
};

TEST_P(EffectPools, AStartShowsTheFirstFreeEffectAtTheSourceFromTimeZero) {
    for (std::uint32_t k = 0; k < 3; ++k) {
        mem.set_s32(flag(k), 1);
    }
    mem.set_s32(flag(4), 1);  // a later running one does not matter
    place(GetParam().source, -41.5f, 18.25f, 903.0f);
    call(GetParam().start, {GetParam().source});
    const std::uint32_t slot = pool().first + 3;
    EXPECT_EQ(mem.s32(flag(3)), 1);
    EXPECT_EQ(x_of(slot), -41.5f);
    EXPECT_EQ(y_of(slot), 18.25f);
    EXPECT_EQ(z_of(slot), 903.0f);
    ASSERT_EQ(calls.calls().size(), 3u);
    EXPECT_EQ(calls.calls()[0].address, s0::fn::velm_object_part_set_anim_time);
    EXPECT_EQ(calls.calls()[0].args, on(slot, 0));
    EXPECT_EQ(calls.calls()[1].address, s0::fn::velm_object_part_set_hidden);
    EXPECT_EQ(calls.calls()[1].args, on(slot, 0));
    EXPECT_EQ(calls.calls()[2].address, s0::fn::velm_object_part_set_anim_paused);
    EXPECT_EQ(calls.calls()[2].args, on(slot, 0));
}

// Seen from (100, -4, 2.5): a running effect 8192 units off along x is drawn, one a unit further,
// or a free one, is not; a far draw-distance setting scales the limit.
TEST_P(EffectPools, ARunningEffectIsDrawnWithinTheScaledDrawDistance) {
    begin_world_draw();
    static float multiplier;
    multiplier = 1.0f;
    velm_native_scale_draw_distance_squared.install([](float d) { return d * multiplier * multiplier; });
    velm_native_distance_has_room.install([] { return true; });
    const std::uint32_t slot = pool().first + 6;
    object(slot).state = 1;
    plant_hidden_model(object(slot).address(), 0x80350000);
    const auto fogs = [this] { return calls_of(game::section20::fn::velm_minigame_apply_fog).size(); };
    for (const auto& [x, running, scale, drawn] :
         {std::tuple{8292.0f, 1, 1.0f, true}, std::tuple{8292.0f, 0, 1.0f, false}, std::tuple{8293.0f, 1, 1.0f, false},
          std::tuple{8293.0f, 1, 2.0f, true}}) {
        const std::size_t before = fogs();
        place(slot, x, -4.0f, 2.5f);
        mem.set_s32(flag(6), running);
        multiplier = scale;
        call(GetParam().draw, {slot});
        EXPECT_EQ(fogs() - before, drawn ? 1u : 0u) << x << " " << running << " " << scale;
    }
}

TEST_P(EffectPools, AnEleventhConcurrentEffectIsDropped) {
    for (std::uint32_t k = 0; k < kEffectPoolSize; ++k) {
        mem.set_s32(flag(k), 1);
        place(pool().first + k, 5.0f + k, 6.0f, 7.0f);
    }
    place(GetParam().source, -41.5f, 18.25f, 903.0f);
    call(GetParam().start, {GetParam().source});
    EXPECT_TRUE(calls.calls().empty());
    for (std::uint32_t k = 0; k < kEffectPoolSize; ++k) {
        EXPECT_EQ(x_of(pool().first + k), 5.0f + k) << k;
    }
}

struct StepCase {
    const char* name;
    std::int32_t state, running;
    std::uint32_t ended;
    std::int32_t running_after;
    std::vector<std::uint32_t> part_calls;
};

const StepCase kSteps[] = {
    {"Free", 1, 0, 1, 0, {}},
    {"NoObject", 0, 1, 1, 1, {}},
    {"Playing", 1, 1, 0, 1, {s0::fn::velm_object_part_advance_anim}},
    {"Ends",
     1,
     1,
     1,
     0,
     {s0::fn::velm_object_part_advance_anim, s0::fn::velm_object_part_set_anim_time,
      s0::fn::velm_object_part_set_hidden, s0::fn::velm_object_part_set_anim_paused}},
};

TEST_P(EffectPools, AStepPlaysTheEffectAndFreesItInTheTickItEnds) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.name);
        const std::size_t before = calls.calls().size();
        const std::uint32_t slot = pool().first + 6;
        object(slot).state = c.state;
        mem.set_s32(flag(6), c.running);
        ended = c.ended;
        call(GetParam().step, {slot});
        EXPECT_EQ(mem.s32(flag(6)), c.running_after);
        std::vector<std::uint32_t> parts;
        std::vector<Args> args;
        const std::vector<test_support::RecordedCall> made = calls.calls();
        for (std::size_t i = before; i < made.size(); ++i) {
            const test_support::RecordedCall& call = made[i];
            if (call.address != s0::fn::velm_object_part_anim_ended) {
                parts.push_back(call.address);
                args.push_back(call.args);
            }
        }
        EXPECT_EQ(parts, c.part_calls);
        if (!args.empty()) {
            EXPECT_EQ(args[0], on(slot, std::bit_cast<std::uint32_t>(3.0f)));
        }
        if (args.size() == 4) {
            EXPECT_EQ(args[1], on(slot, 0));
            EXPECT_EQ(args[2], on(slot, 1));
            EXPECT_EQ(args[3], on(slot, 1));
        }
    }
}

// The entry's creation runs the real resource manager over items already loaded.
class EffectCreation : public section24_test::Section24Test, public ::testing::WithParamInterface<Pool> {
protected:
    EffectCreation() {
        call(velm_heap_init, {0x80390000, 0x40000});
        const std::int32_t items[] = {GetParam().pool->model_item, GetParam().pool->animation_item};
        for (std::uint32_t i = 0; i < 2; ++i) {
            const s0::velm_asset_record record = s0::asset_records(mem)[100 + i];
            record.data = 0x80300000 + 0x100 * i;
            record.id = items[i];
            record.references = 1;
        }
    }
};

TEST_P(EffectCreation, CreatesTenFreeEffectsAtTheOrigin) {
    const EffectPool& pool = *GetParam().pool;
    for (std::uint32_t k = 0; k < kEffectPoolSize; ++k) {
        mem.set_s32(effect_flag(pool, pool.first + k), 1);
        place(pool.first + k, 1.0f, 2.0f, 3.0f);
    }
    call(pool.first == 70 ? velm_s24_create_impact_effects : velm_s24_create_hit_effects);
    for (std::uint32_t k = 0; k < kEffectPoolSize; ++k) {
        const s0::velm_object_record effect = object(pool.first + k);
        EXPECT_EQ(effect.state, 1);
        EXPECT_EQ(mem.s32(effect_flag(pool, pool.first + k)), 0);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(x_of(pool.first + k)) |
                      std::bit_cast<std::uint32_t>(y_of(pool.first + k)) |
                      std::bit_cast<std::uint32_t>(z_of(pool.first + k)),
                  0u);
        ASSERT_EQ(effect.list_count(1), 1u);
        ASSERT_EQ(effect.list_count(2), 1u);
        EXPECT_EQ(s0::asset_records(mem)[static_cast<std::uint32_t>(mem.s16(effect.list(1)))].id, pool.model_item);
        EXPECT_EQ(s0::asset_records(mem)[static_cast<std::uint32_t>(mem.s16(effect.list(2)))].id, pool.animation_item);
    }
    // The pools lie side by side: the other one is left alone.
    EXPECT_EQ(object(pool.first + kEffectPoolSize).state, 0);
}

INSTANTIATE_TEST_SUITE_P(Pools, EffectCreation, ::testing::ValuesIn(kPools),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Pools, EffectPools, ::testing::ValuesIn(kPools),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace effect_pools_test
