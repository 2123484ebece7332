// The bomb's launch under the lockstep stand-in for the recorder: which records the bomb and its
// shadow take, what their work blocks start with, the launch point by character, and what a full
// record table or an empty heap leaves.
#include "../section00/trig_constants.h"
#include "game/section00/game_heap.h"
#include "game/section00/math.h"
#include "game/section00/resource_manager.h"
#include "game/section28/bomb_launch.h"
#include "section28_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace launch_test {

using namespace section28_test;
namespace s0 = game::section00;
namespace fn = game::section28::fn;

constexpr std::uint32_t kHeap = 0x80600000;
constexpr std::uint32_t kHeapBytes = 0x20000;
constexpr std::uint32_t kLaunchOffsets = 0x801C85C0;
constexpr std::uint32_t kBusyWorks = 0x80480000;

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class Launch : public Section28Test {
protected:
    Launch() {
        lockstep.expect_routines(velm_section28_definition(), recorded_routines());
        section00_test::plant_trig_constants(mem);
        call(velm_heap_init, {kHeap, kHeapBytes});
        next_asset_ = 60;
        bomb_model_ = plant_item(0x212, true);
        bomb_second_ = plant_item(0x213);
        shadow_model_ = plant_item(0x307, true);
        // Six rows of launch offsets, each value its own.
        for (std::int16_t row = 0; row < 6; ++row) {
            mem.set_s16(kLaunchOffsets + 6 * row + 0, static_cast<std::int16_t>(10 * row + 1));
            mem.set_s16(kLaunchOffsets + 6 * row + 2, static_cast<std::int16_t>(-10 * row - 2));
            mem.set_s16(kLaunchOffsets + 6 * row + 4, static_cast<std::int16_t>(10 * row + 3));
        }
        place_thrower(2, -150.5f, 20.25f, 160.75f, 0.0f);
        work(2).heading = 123.0f;  // the movement heading, which the bomb does not take
    }
    static std::uint32_t record(std::uint32_t k) { return s0::objects::record(k); }
    s28::velm_s28_object_work work_at(std::uint32_t k) const { return {mem, mem.u32(record(k) + 0x98)}; }
    void place_thrower(std::uint32_t p, float x, float y, float z, float yaw) const {
        mem.set_f32(actor_record(p) + 0x00, x);
        mem.set_f32(actor_record(p) + 0x04, y);
        mem.set_f32(actor_record(p) + 0x08, z);
        mem.set_f32(actor_record(p) + 0x10, yaw);
    }
    void make_busy(std::uint32_t from, std::uint32_t to) const {
        for (std::uint32_t k = from; k <= to; ++k) {
            mem.set_u32(record(k) + 0x94, 1);
            mem.set_u32(record(k) + 0x98, kBusyWorks + 0x100 * k);
        }
    }
    std::uint16_t first_resource(std::uint32_t k, std::uint32_t list) const {
        return mem.u16(s0::velm_object_record{mem, record(k)}.list(list));
    }
    // One throw by player p under the stand-in: the routine's result.
    std::uint32_t launch(std::uint32_t p) {
        std::uint32_t result = 0;
        test_support::run_as_caller(lockstep, ctx, [&] {
            result = call(velm_s28_spawn_thrown_object, {p, s28::player_state_address(p)}).v0();
        });
        return result;
    }

    test_support::MinigameLockstep lockstep;
    std::uint32_t bomb_model_ = 0;
    std::uint32_t bomb_second_ = 0;
    std::uint32_t shadow_model_ = 0;
};

TEST_F(Launch, TheBombAndItsShadowStartTogetherWithTheThrowsMotion) {
    struct Case {
        std::int32_t strength;
        float speed;
        float rise;
    };
    for (const Case& c : {Case{1, 30.0f, 35.0f}, Case{0, 20.0f, 25.0f}, Case{-7, 30.0f, 35.0f}}) {
        SCOPED_TRACE(c.strength);
        for (std::uint32_t k = 10; k < 60; ++k) {
            mem.set_u32(record(k) + 0x94, 0);
        }
        player(2).strong_throw = c.strength;
        place_thrower(2, -150.5f, 20.25f, 160.75f, 247.5f);
        EXPECT_EQ(launch(2), 1u);
        ASSERT_EQ(mem.u32(record(10) + 0x94), 1u);
        ASSERT_EQ(mem.u32(record(11) + 0x94), 1u);
        EXPECT_EQ(mem.u32(record(12) + 0x94), 0u);
        const s28::velm_s28_object_work bomb = work_at(10);
        const s28::velm_s28_object_work shadow = work_at(11);
        EXPECT_NE(bomb.address(), 0u);
        EXPECT_NE(shadow.address(), bomb.address());
        EXPECT_EQ(bomb.kind, 0);
        EXPECT_EQ(shadow.kind, 2);
        EXPECT_EQ(bomb.hit_state, 1);
        EXPECT_EQ(shadow.hit_state, 0);
        EXPECT_EQ(bomb.owner, 2);
        // Along the thrower's yaw, not its movement heading.
        EXPECT_EQ(bomb.heading, 247.5f);
        for (const std::uint32_t w : {bomb.address(), shadow.address()}) {
            EXPECT_EQ(mem.f32(w + 0x00), c.speed);
            EXPECT_EQ(mem.f32(w + 0x04), 247.5f);
            EXPECT_EQ(mem.f32(w + 0x14), c.rise);
            EXPECT_EQ(mem.f32(w + 0x1C), 4.0f);
        }
        for (const std::uint32_t axis : {0x9Cu, 0xA0u, 0xA4u}) {
            EXPECT_EQ(mem.u32(record(11) + axis), mem.u32(record(10) + axis));
        }
        EXPECT_EQ(first_resource(10, 1), bomb_model_);
        EXPECT_EQ(first_resource(10, 4), bomb_second_);
        EXPECT_EQ(first_resource(11, 1), shadow_model_);
        // The shadow turns in the order 0, 1, 2.
        const s0::velm_object_record turned{mem, record(11)};
        for (std::uint8_t step = 0; step < 3; ++step) {
            EXPECT_EQ(turned.rotation_axis_order(step), step);
        }
    }
}

TEST_F(Launch, TheLaunchPointIsTheCharactersOffsetFromTheDrawingPlace) {
    struct Case {
        std::int16_t character;
        std::int16_t row;
    };
    // With yaw 0 each of the three turns scales two rows by the library's cosine of 0, c, and
    // leaves the translation row, so the point is the drawing place plus each offset times c c.
    const float c = call_f(velm_cosf, 0.0f);
    ASSERT_EQ(call_f(velm_sinf, 0.0f), 0.0f);
    const float turn = c * c;
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 5}, Case{6, 0},
                          Case{-1, 0}, Case{0x7FFF, 0}}) {
        SCOPED_TRACE(c.character);
        player(2).character = c.character;
        const std::uint32_t point = 0x80470000;
        lockstep.clear_events();
        call(velm_s28_mini_801C4084, {2, point, point + 4, point + 8});
        lockstep.settle();
        for (const std::string& fault : lockstep.faults()) {
            ADD_FAILURE() << fault;
        }
        const float ox = static_cast<float>(10 * c.row + 1);
        const float oy = static_cast<float>(-10 * c.row - 2);
        const float oz = static_cast<float>(10 * c.row + 3);
        EXPECT_EQ(mem.u32(point + 0), bits(ox * turn + -150.5f));
        EXPECT_EQ(mem.u32(point + 4), bits(oy * turn + 20.25f));
        EXPECT_EQ(mem.u32(point + 8), bits(oz * turn + 160.75f));
    }
}

TEST_F(Launch, TheLaunchPointIsKeptWholeTowardZero) {
    // Row 0 at the origin's offset: the point is the drawing place itself.
    mem.set_s16(kLaunchOffsets + 0, 0);
    mem.set_s16(kLaunchOffsets + 2, 0);
    mem.set_s16(kLaunchOffsets + 4, 0);
    player(2).character = 0;
    place_thrower(2, -12.7f, 40.2f, 5.9f, 0.0f);
    EXPECT_EQ(launch(2), 1u);
    EXPECT_EQ(mem.f32(record(10) + 0x9C), -12.7f);
    EXPECT_EQ(mem.f32(record(10) + 0xA0), 40.2f);
    EXPECT_EQ(mem.f32(record(10) + 0xA4), 5.9f);
    const std::uint32_t w = work_at(10).address();
    EXPECT_EQ(mem.s16(w + 0xBE), -12);
    EXPECT_EQ(mem.s16(w + 0xC0), 40);
    EXPECT_EQ(mem.s16(w + 0xC2), 5);
    EXPECT_EQ(mem.s16(w + 0x22), 0);
}

TEST_F(Launch, AFullTableLeavesTheBombWithoutAShadowOrWithoutABomb) {
    make_busy(10, 58);
    EXPECT_EQ(launch(2), 1u);
    EXPECT_EQ(mem.u32(record(59) + 0x94), 1u);
    EXPECT_EQ(work_at(59).kind, 0);
    EXPECT_EQ(work_at(59).owner, 2);
    // No record for anything more.
    const std::uint32_t sixty = mem.u32(record(60) + 0x94);
    EXPECT_EQ(launch(1), 0u);
    EXPECT_EQ(mem.u32(record(60) + 0x94), sixty);
    EXPECT_EQ(call(velm_s28_find_free_object).v0(), 0u);
    mem.set_u32(record(37) + 0x94, 0);
    EXPECT_EQ(call(velm_s28_find_free_object).v0(), record(37));
}

TEST_F(Launch, AnEmptyHeapGivesTheRecordBack) {
    // A bomb in record 10 as a launch leaves it.
    EXPECT_EQ(launch(2), 1u);
    mem.set_u32(record(11) + 0x94, 0);
    mem.set_u32(record(11) + 0x98, 0);
    // Then nothing more in the heap.
    for (const std::uint32_t size : {244u, 64u, 16u}) {
        while (call(velm_heap_alloc, {size}).v0() != 0) {
        }
    }
    // The shadow's record goes back and the bomb flies on without it.
    lockstep.clear_events();
    EXPECT_EQ(call(velm_s28_spawn_companion_object, {record(10), work_at(10).address()}).v0(), 0u);
    lockstep.settle();
    EXPECT_TRUE(lockstep.faults().empty());
    EXPECT_EQ(mem.u32(record(11) + 0x94), 0u);
    EXPECT_EQ(mem.u32(record(10) + 0x94), 1u);
    // No bomb either: no object, and the record is free again.
    EXPECT_EQ(launch(3), 0u);
    EXPECT_EQ(mem.u32(record(11) + 0x94), 0u);
    EXPECT_EQ(mem.u32(record(11) + 0x98), 0u);
    EXPECT_EQ(call(velm_s28_find_free_object).v0(), record(11));
}

}  // namespace launch_test
