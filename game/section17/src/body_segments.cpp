// Section 17's body segments, kinds 301, 302, 306 and 307.
#include "game/section17/body_segments.h"

#include "game/section17/addresses.h"
#include "game/section17/hook_sites.h"
#include "game/section17/swimmer_trail.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/native_hook_site.h"

#include <cstdint>

using namespace game::section17;
using game::stage_overlays::StageObject;

namespace body_segments {

// Work halfwords of state 10: the calls waited (+0x34) and whether the jump has begun (+0x36).
constexpr std::uint32_t kWaited = 0;
constexpr std::uint32_t kJumped = 1;
constexpr std::int16_t kLeapingSpacing = 5;
constexpr std::int16_t kLeapingEntries = 40;
constexpr std::int16_t kCirclingSpacing = 8;
constexpr std::int16_t kCirclingEntries = 60;
constexpr std::int16_t kCirclingSelector = 1;
constexpr float kScatterSpeed = 30.0f;

// The value of one field of the trail entry at `entry`, handed to the native layer with the entry in a0.
float follow(const StageObject& k, const velm_trail_entry& entry, const GuestField<float>& field, std::uint32_t site) {
    NativeHookSite at{k.context()};
    at.a0 = entry.address();
    return k.equation(site, field);
}

}  // namespace body_segments

void velm_s17_8023ED5C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace body_segments;
    const StageObject k{rdram, ctx};
    const std::uint32_t parent = k.pool_record(k.work.parent);
    if (parent == 0) {
        return;
    }
    const game::section00::velm_object_record head{k.mem(), parent};
    if (head.work == 0) {
        return;
    }
    const game::section03::velm_object_work head_work{k.mem(), head.work};
    const std::uint32_t trail = trail_of(head_work);
    if (trail == 0) {
        return;  // a head without its trail leads nowhere
    }
    const bool circling = k.work.counter[kSpacingSelector] != 0;
    const std::int16_t entries = circling ? kCirclingEntries : kLeapingEntries;
    const std::int16_t spacing = circling ? kCirclingSpacing : kLeapingSpacing;
    auto behind = static_cast<std::int16_t>(head_work.counter[kTrailIndex] - spacing * k.work.counter[kSegmentNumber]);
    if (behind < 0) {
        behind = static_cast<std::int16_t>(behind + entries);
    }
    // A segment number or head index a patch put out of reach reads nothing outside the ring.
    if (behind < 0 || behind >= entries) {
        return;
    }
    const velm_trail_entry entry = trail_entry(k.mem(), trail, behind);
    k.object.x = follow(k, entry, entry.x, site::kSegmentXSite);
    k.object.y = follow(k, entry, entry.y, site::kSegmentYSite);
    k.object.z = follow(k, entry, entry.z, site::kSegmentZSite);
    k.object.rotation_y = follow(k, entry, entry.yaw, site::kSegmentYawSite);
    k.object.rotation_x = follow(k, entry, entry.pitch, site::kSegmentPitchSite);
}

void velm_s17_8023EE34(std::uint8_t* rdram, guest_context* ctx) {
    using namespace body_segments;
    const StageObject k{rdram, ctx};
    const std::int16_t selector = k.work.counter[kSpacingSelector];
    if (k.first_run()) {
        k.work.counter[kJumped] = 0;
        k.work.counter[kWaited] = 0;
        if (selector != 0) {
            k.work.counter[kSegmentNumber] = 0;
            k.work.speed = kScatterSpeed;
            k.work.heading = static_cast<float>(k.random_below(360));
        } else {
            // The leaping swimmer's segments jump one after the other, tail last.
            k.work.counter[kSegmentNumber] = static_cast<std::int16_t>(2 * k.work.counter[kSegmentNumber]);
        }
        k.stop();
    }
    if (k.work.counter[kJumped] == 0) {
        if (k.work.counter[kWaited] < k.work.counter[kSegmentNumber]) {
            k.work.counter[kWaited] = static_cast<std::int16_t>(k.work.counter[kWaited] + 1);
        } else {
            start_defeat_jump(k);
            k.work.counter[kJumped] = 1;
        }
    }
    if (selector == kCirclingSelector) {
        k.set_velocity_from_heading();
    }
    if (k.work.counter[kJumped] == 1 && fell_to_rest(k)) {
        k.destroy();
    }
}

void velm_s17_8023EFB0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s17_8023EFB0, kRomAddress, velm_s17_8023EFB0)) {
        return;
    }
    game::stage_overlays::run_state_routine(k, {{game::stage_overlays::kStateFirst, velm_s17_8023ED5C},
                                                {game::stage_overlays::kStateDefeated, velm_s17_8023EE34}});
}
