// The segmented swimmers' trail, spawn, contact and end.
#include "game/section17/swimmer_trail.h"

#include "game/section00/game_heap.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_pool.h"
#include "game/stage_overlays/slot_b_frame.h"

using game::stage_overlays::StageObject;
using game::stage_overlays::velm_object_record;
using game::stage_overlays::velm_object_work;

namespace swimmer_trail {

constexpr float kDefeatJumpSpeed = 15.0f;
constexpr float kDefeatGravity = 5.0f;
constexpr float kFallProbe = -100.0f;
constexpr float kRiseProbe = 100.0f;

void store_entry(const game::section17::velm_trail_entry& entry, const velm_object_record& r) {
    entry.x = r.x;
    entry.y = r.y;
    entry.z = r.z;
    entry.yaw = r.rotation_y;
    entry.pitch = r.rotation_x;
}

std::uint32_t create_segment(const StageObject& k, const velm_object_record& head, std::int32_t i, std::uint32_t list) {
    return k.call()
        .arg(head.address())
        .arg(static_cast<std::uint32_t>(i))
        .arg(list)
        .arg_float_bits(head.x)
        .arg_float_bits(head.y)
        .arg_float_bits(head.z)
        .arg_float_bits(0.0f)
        .call_at(game::section03::fn::velm_object_create_child)
        .v0();
}

void free_trail(const StageObject& k) {
    k.call().arg(game::section17::trail_of(k.work)).call(velm_heap_free);
    game::section17::trail_of(k.work) = 0;
}

}  // namespace swimmer_trail

namespace game::section17 {

void spawn_swimmer(const StageObject& k, const SwimmerShape& shape) {
    const std::uint32_t created =
        game::stage_overlays::spawn_group_at_spawn_point(k.rdram(), k.context(), shape.head_list, false);
    if (created == 0) {
        return;
    }
    const velm_object_record head{k.mem(), created};
    const velm_object_work work{k.mem(), head.work};
    work.counter[kTrailIndex] = 0;
    const auto bytes = static_cast<std::uint32_t>(shape.entries) * velm_trail_entry::kSize;
    const std::uint32_t trail = k.call().arg(bytes).call(velm_heap_alloc).v0();
    trail_of(work) = trail;
    if (trail == 0) {
        // No room on the heap: a head without its trail could lead no body.
        k.call().arg(created).call_at(game::section03::fn::velm_object_destroy_with_drop);
        return;
    }
    for (std::int16_t n = 0; n < shape.entries; ++n) {
        swimmer_trail::store_entry(trail_entry(k.mem(), trail, n), head);
    }
    k.turn_axes(created);
    if (shape.hidden) {
        k.set_part_hidden(created, 0, true);
    }
    for (std::int32_t i = 1; i <= kBodySegments; ++i) {
        const std::uint32_t segment =
            swimmer_trail::create_segment(k, head, i, i == kBodySegments ? shape.tail_list : shape.segment_list);
        if (segment == 0) {
            continue;
        }
        k.turn_axes(segment);
        if (shape.hidden) {
            k.set_part_hidden(segment, 0, true);
        }
        const velm_object_work s{k.mem(), velm_object_record{k.mem(), segment}.work};
        s.counter[kSegmentNumber] = static_cast<std::int16_t>(i);
        s.counter[kSpacingSelector] = shape.spacing_selector;
    }
}

void trail_step(const StageObject& k, std::int16_t entries, const TrailSites& sites) {
    const std::uint32_t trail = trail_of(k.work);
    if (trail == 0) {
        return;
    }
    // An index a patch left outside the ring starts it again at 0.
    const auto next = static_cast<std::int16_t>(k.work.counter[kTrailIndex] + 1);
    const std::int16_t index = next >= entries || next < 0 ? 0 : next;
    k.work.counter[kTrailIndex] = index;
    const velm_trail_entry entry = trail_entry(k.mem(), trail, index);
    entry.x = k.equation(sites.x, k.object.x);
    entry.y = k.equation(sites.y, k.object.y);
    entry.z = k.equation(sites.z, k.object.z);
    entry.yaw = k.equation(sites.yaw, k.object.rotation_y);
    entry.pitch = k.equation(sites.pitch, k.object.rotation_x);
}

void free_trail_when_shrinking(const StageObject& k) {
    if (k.work.grow_mode == game::section03::kShrinkOut && trail_of(k.work) != 0) {
        swimmer_trail::free_trail(k);
    }
}

void swimmer_contact(const StageObject& k, std::int32_t first_child) {
    const std::int32_t code = k.contact_code();
    if (code == game::stage_overlays::kContactHit) {
        k.flash_on_body_hit();
        return;
    }
    if (code != game::stage_overlays::kContactLastHitPoint) {
        return;
    }
    k.end_by_contact(game::stage_overlays::kStateDefeated);
    for (std::int32_t i = first_child; i <= kBodySegments; ++i) {
        const std::uint32_t segment = k.pool_record(k.work.child[static_cast<std::uint32_t>(i)]);
        if (segment == 0) {
            continue;
        }
        const velm_object_record r{k.mem(), segment};
        r.state = game::stage_overlays::kStateDefeated;
        if (r.work != 0) {
            const velm_object_work w{k.mem(), r.work};
            w.first_call = 0;
            w.hit_flash = 0;
        }
        k.call()
            .arg(k.object.address())
            .arg(static_cast<std::uint32_t>(i))
            .call_at(game::section03::fn::velm_object_detach_child);
    }
}

void start_defeat_jump(const StageObject& k) {
    game::stage_overlays::set_vertical_motion(k, swimmer_trail::kDefeatJumpSpeed, swimmer_trail::kDefeatGravity);
}

bool fell_to_rest(const StageObject& k) {
    return game::stage_overlays::fall_and_land(k, swimmer_trail::kFallProbe, swimmer_trail::kRiseProbe) != 0;
}

void fall_then_go(const StageObject& k) {
    if (!fell_to_rest(k)) {
        return;
    }
    swimmer_trail::free_trail(k);
    k.destroy();
}

void set_body_hidden(const StageObject& k, bool hidden) {
    k.set_part_hidden(hidden);
    for (std::int32_t i = 1; i <= kBodySegments; ++i) {
        const std::uint32_t segment = k.pool_record(k.work.child[static_cast<std::uint32_t>(i)]);
        if (segment != 0) {
            k.set_part_hidden(segment, 0, hidden);
        }
    }
}

void set_velocity_from_heading_pitch(const StageObject& k) {
    k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
}

}  // namespace game::section17
