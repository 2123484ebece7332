// Kind 288, the stationary child spawner.
#include "game/section32/child_spawner.h"

#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section32/addresses.h"
#include "game/stage_overlays/enemy_frame.h"
#include "runtime/guest_frame.h"

using namespace game::section32;
using namespace game::stage_overlays;

namespace child_spawner {

constexpr float kWakeRadius = 900.0f;
constexpr std::int16_t kCycleFrames = 31;
constexpr std::int16_t kReleaseAt = 30;
constexpr float kReleaseFrame = 27.0f;
constexpr FramePoint kChildPoint{0.0f, -100.0f, 180.0f};
constexpr std::int16_t kSlots = 5;

enum State : std::int32_t { kSettle = 1, kRelease = 2 };
enum Animation : std::uint32_t { kRest = 0, kOpen = 1, kFall = 2 };
// The work counters.
constexpr std::size_t kKeepHeading = 0;  // +0x34: the settle copies the yaw while it is 0
constexpr std::size_t kCycle = 1;        // +0x36
constexpr std::size_t kSlot = 2;         // +0x38
constexpr std::size_t kPhase = 3;        // +0x3A: 1 while the release animation runs

void animate(const EnemyKind& k, Animation a) { k.start_animation(k.object.address(), a); }

void stand_still(const EnemyKind& k) {
    k.work.velocity_y = 0.0f;
    k.set_velocity_from_heading();
}

// Both probes under the spawner, the second's heights replacing the first's; the height taken from
// the second where it found its second height, else the ground where the first found one.
void settle_height(const EnemyKind& k) {
    GuestStackFrame frame{k.context(), 8};
    const game::section03::velm_probe_heights heights{k.mem(), frame.local(0)};
    const auto probe = [&](std::uint32_t routine) {
        return k.call()
                   .arg(k.object.address())
                   .arg(heights.ground.address())
                   .arg(heights.second.address())
                   .arg_float_bits(0.0f)
                   .arg_float_bits(0.0f)
                   .arg_float_bits(0.0f)
                   .call_at(routine)
                   .v0() == 1;
    };
    const bool here = probe(game::section03::fn::velm_object_probe_collision);
    const bool next = probe(game::section03::fn::velm_object_probe_next_position);
    if (next) {
        k.object.y = heights.second;
    } else if (here) {
        k.object.y = heights.ground;
    }
}

void release_child_at(const EnemyKind& k, std::int16_t slot) {
    const FramePoint at = k.point_in_frame(k.object.rotation_y, {k.object.x, k.object.y, k.object.z}, kChildPoint);
    const std::uint32_t child = k.call()
                                    .arg(k.object.address())
                                    .arg(static_cast<std::uint32_t>(slot))
                                    .arg(kReleasedChildList)
                                    .arg_float_bits(at.x)
                                    .arg_float_bits(at.y)
                                    .arg_float_bits(at.z)
                                    .arg_float_bits(0.0f)
                                    .call_at(game::section03::fn::velm_object_create_child)
                                    .v0();
    if (child != 0) {
        k.call().arg(child).arg(0u).arg(1u).call_at(game::section03::fn::velm_object_work_set_byte_2c);
        k.turn_axes(child);
    }
}

void detach(const EnemyKind& k, std::int32_t slot) {
    k.call()
        .arg(k.object.address())
        .arg(static_cast<std::uint32_t>(slot))
        .call_at(game::section03::fn::velm_object_detach_child);
}

}  // namespace child_spawner

using namespace child_spawner;

// A hit on the spawner flashes or defeats it; a hit on its child in slot i flashes or defeats that
// child, which a defeat also lets go.
void velm_s32_k288_message(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    const std::int32_t slot = k.mem().s32(game::section03::kHitPart);
    if (slot == game::section03::kNoHitPart) {
        if (code == kContactHit) {
            k.flash_on_hit();
        } else if (code == kContactLastHitPoint) {
            k.end_by_contact(kStateDefeated);
        }
        return;
    }
    if (slot < 0 || slot >= game::section03::velm_object_work::kLinks) {
        return;
    }
    const std::uint32_t record = k.pool_record(k.work.child[static_cast<std::uint32_t>(slot)]);
    if (record == 0) {
        return;
    }
    const velm_object_record child{k.mem(), record};
    const velm_object_work child_work{k.mem(), static_cast<std::uint32_t>(child.work)};
    if (code == kContactHit) {
        child_work.hit_flash = kHitFlashTicks;
    } else if (code == kContactLastHitPoint) {
        child.state = kStateDefeated;
        child_work.first_call = 0;
        child_work.hit_flash = 0;
        detach(k, slot);
    }
}

void velm_s32_k288_settle(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        if (k.work.counter[kKeepHeading] == 0) {
            k.work.heading = k.object.rotation_y;
        }
        k.work.speed = 0.0f;
        settle_height(k);
        k.start_held_animation(kRest);
    }
    if (k.player_within(kWakeRadius)) {
        k.enter(kRelease);
    }
    stand_still(k);
}

void velm_s32_k288_release(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto cycle = k.work.counter[kCycle];
    const auto slot = k.work.counter[kSlot];
    const auto phase = k.work.counter[kPhase];
    if (k.first_run()) {
        cycle = 0;
        phase = 0;
        animate(k, kRest);
    }
    if (!k.player_within(kWakeRadius)) {
        k.enter(kSettle);
    }
    cycle = static_cast<std::int16_t>(cycle + 1);
    if (cycle >= kCycleFrames) {
        cycle = 0;
    }
    if (phase == 0) {
        if (cycle >= kReleaseAt) {
            slot = 0;
            while (slot < kSlots && k.work.child[static_cast<std::uint32_t>(static_cast<std::int16_t>(slot))] != -1) {
                slot = static_cast<std::int16_t>(slot + 1);
            }
            if (slot < kSlots) {
                phase = 1;
                k.start_held_animation(kOpen);
            }
        }
    } else if (phase == 1) {
        if (k.frame_reached(kReleaseFrame, frame_site(kSectionNumber, kReleaseFrameTest))) {
            release_child_at(k, slot);
        }
        if (k.animation_ended()) {
            cycle = 0;
            phase = 0;
        }
    }
    stand_still(k);
}

void velm_s32_k288_defeat(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.stop();
        k.work.counter[kCycle] = 0;
        animate(k, kFall);
    }
    const auto slot = k.work.counter[kSlot];
    for (slot = 0; slot < kSlots; slot = static_cast<std::int16_t>(slot + 1)) {
        if (k.work.child[static_cast<std::uint32_t>(static_cast<std::int16_t>(slot))] != -1) {
            detach(k, slot);
        }
    }
    if (k.animation_ended()) {
        k.destroy();
    }
}

void velm_s32_k288_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s32_k288_update, kRomAddress, velm_s32_k288_update)) {
        return;
    }
    switch (k.object.state) {
        case kSettle:
            k.call().call(velm_s32_k288_settle);
            break;
        case kRelease:
            k.call().call(velm_s32_k288_release);
            break;
        case kStateDefeated:
            k.call().call(velm_s32_k288_defeat);
            break;
        default:
            break;
    }
}
