#pragma once
// Section 17's kinds on the stage objects' world (../stage_overlays/stage_object_world.h): the
// children made, the fall, the random source and the flat player test answer as the case sets
// them; a small game heap holds one trail of 60 entries, and a swimmer's head stands in pool slot
// 60 with its seven segments in slots 61-67.

#include "../stage_overlays/stage_object_world.h"
#include "game/section00/game_heap.h"
#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_orientation.h"

#include <array>
#include <cstdint>
#include <deque>

namespace section17_world {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;
using game::section00::velm_object_record;
using game::section03::velm_object_work;
using stage_overlay_test::bits;

class Section17Test : public stage_overlay_test::StageObjectWorldTest {
protected:
    static constexpr std::int32_t kHeadSlot = 60;
    static constexpr std::uint32_t kHeadWork = 0x80520000;
    static constexpr std::uint32_t kSegmentWork = 0x80521000;  // segment i's block at + 0x100 i
    static constexpr std::uint32_t kHeap = 0x80530000;
    static constexpr std::uint32_t kHeapSize = 0x700;
    static constexpr std::uint32_t kLargestTrail = 1200;

    Section17Test() : StageObjectWorldTest(velm_section17_definition()) {
        stand_ins({fn0::velm_object_part_start_sprite_anim, fn3::velm_object_detach_child,
                   fn3::velm_object_destroy_with_drop, fn0::velm_object_part_set_hidden,
                   fn0::velm_object_set_rotation_axis_order, fn3::velm_object_set_vertical_motion,
                   fn3::velm_object_set_velocity_from_heading_pitch, fn0::velm_object_stop_sound});
        call(velm_heap_init, {kHeap, kHeapSize});
        trail = call(velm_heap_alloc, {kLargestTrail}).v0();
        answer(fn3::velm_object_fall_and_land, landed);
        stand_in(fn0::velm_random_below, [this](std::uint8_t*, guest_context* c) {
            random_limits.push_back(static_cast<std::int32_t>(c->r[4]));
            std::int32_t v = 0;
            if (!randoms.empty()) {
                v = randoms.front();
                randoms.pop_front();
            }
            c->r[2] = static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
        });
        stand_in(fn3::velm_object_player_within_xz_radius, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = player_flat_distance < std::bit_cast<float>(static_cast<std::uint32_t>(c->r[5])) ? 1 : 0;
        });
        stand_in(fn3::velm_object_create_child, [this](std::uint8_t*, guest_context* c) {
            const auto i = static_cast<std::int32_t>(c->r[5]);
            c->r[2] = i >= 1 && i <= 7 && !missing[static_cast<std::size_t>(i)] ? segment(i).address() : 0;
        });
        head.work = kHeadWork;
        head.state = 1;
        for (std::int32_t i = 1; i <= 7; ++i) {
            segment(i).work = segment_work(i).address();
            segment(i).state = 1;
        }
    }

    velm_object_record segment(std::int32_t i) const {
        return velm_object_record{mem, game::section03::object_record_address(kHeadSlot + i)};
    }
    velm_object_work segment_work(std::int32_t i) const {
        return velm_object_work{mem, kSegmentWork + 0x100u * static_cast<std::uint32_t>(i)};
    }
    // The head becomes the current object, its segments its children 1-7.
    void make_head_current() const {
        mem.set_u32(game::section03::kCurrentObject, head.address());
        mem.set_u32(game::section03::kCurrentWork, head.work);
        for (std::int32_t i = 0; i < 8; ++i) {
            head_work.child[static_cast<std::uint32_t>(i)] = i == 0 ? -1 : static_cast<std::int16_t>(kHeadSlot + i);
        }
    }
    void make_current(const velm_object_record& r) const {
        mem.set_u32(game::section03::kCurrentObject, r.address());
        mem.set_u32(game::section03::kCurrentWork, r.work);
    }
    // Trail entry `n`, field `f` (x, y, z, yaw, pitch) of the trail at `at`.
    std::uint32_t trail_field(std::int32_t n, std::uint32_t f) const { return trail_field_of(trail, n, f); }
    static std::uint32_t trail_field_of(std::uint32_t at, std::int32_t n, std::uint32_t f) {
        return at + 20u * static_cast<std::uint32_t>(n) + 4u * f;
    }
    // True when the heap block at `block` is free: the allocation, which takes the lowest of the
    // smallest free blocks that fit, hands it out again.
    bool block_free(std::uint32_t block) {
        const std::uint32_t again = call(velm_heap_alloc, {kLargestTrail}).v0();
        if (again != 0) {
            call(velm_heap_free, {again});
        }
        return again == block;
    }
    // The heap left with no room for a trail.
    void fill_heap() {
        for (int n = 0; n < 200 && call(velm_heap_alloc, {16}).v0() != 0; ++n) {
        }
    }
    // The arguments of the calls to `address` since the last forget_calls(), argument `arg` of each.
    std::vector<std::uint32_t> recent_args(std::uint32_t address, std::size_t arg) const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(address)) {
            found.push_back(c.args[arg]);
        }
        return found;
    }

    const velm_object_record head{mem, game::section03::object_record_address(kHeadSlot)};
    const velm_object_work head_work{mem, kHeadWork};
    std::uint32_t trail = 0;
    std::uint32_t landed = 0;
    float player_flat_distance = 5000.0f;
    std::deque<std::int32_t> randoms;
    std::vector<std::int32_t> random_limits;
    std::array<bool, 8> missing{};
};

}  // namespace section17_world
