// Kinds 379, 380 and 381, the timed marker groups.
#include "game/section42/marker_groups.h"

#include "game/section42/addresses.h"
#include "game/section42/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

using namespace game::section42;
using namespace game::stage_overlays;

namespace marker_groups {

namespace fn0 = game::section00::fn;

constexpr std::int16_t kLayoutFrames = 80;
constexpr std::int16_t kLastGroupOfCycle = 4;
constexpr std::uint32_t kMarkersPerGroup = 10;
constexpr std::uint32_t kReleasedPerGroup = 5;
constexpr float kShrinkFromFrame = 90.0f;
constexpr std::uint32_t kShrinkSound = 276;

// A group index from the objects' work blocks (which a patched table or spawn point can push past
// the tables): the tables have ten groups.
bool is_group(std::int32_t g) { return g >= 0 && g < kMarkerGroups; }

// Group g's markers on the ground plane, up to its end mark; its first marker carries the group.
void lay_out_group(const StageObject& k, std::int32_t g) {
    const std::uint32_t first = kMarkersPerGroup * static_cast<std::uint32_t>(g);
    for (std::uint32_t i = first; i < first + kMarkersPerGroup; ++i) {
        const velm_floor_point marker{k.mem(), kMarkerPositions + velm_floor_point::kSize * i};
        const std::int16_t x = marker.x;
        const std::int16_t z = marker.z;
        if (x == kGroupEnd && z == kGroupEnd) {
            return;
        }
        const std::uint32_t r = k.create_group(kMarkerList, {static_cast<float>(x), 0.0f, static_cast<float>(z)}, 0.0f);
        if (r == 0) {
            continue;
        }
        k.start_sprite_anim(r, 2, kMarkerScript);
        k.call().arg(r).arg(2u).arg(1u).call_at(fn0::velm_object_part_set_sprite_anim_once);
        k.start_animation(r, 0);
        if (i == first) {
            const velm_object_work w{k.mem(), velm_object_record{k.mem(), r}.work};
            w.counter[8] = 1;
            w.counter[1] = static_cast<std::int16_t>(g);
        }
    }
}

}  // namespace marker_groups

// A marker plays its sprite script once; the group's first releases the group's five objects on
// the ground plane as it goes.
void velm_s42_kind380_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace marker_groups;
    const StageObject k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s42_kind380_behaviour, kRomAddress, velm_s42_kind380_behaviour)) {
        return;
    }
    k.first_run();
    if (k.call().arg(k.object.address()).arg(2u).call_at(fn0::velm_object_part_sprite_anim_ended).v0() == 0) {
        return;
    }
    const std::int32_t g = k.work.counter[1];
    if (k.work.counter[8] == 1 && is_group(g)) {
        const std::uint32_t first = kReleasedPerGroup * static_cast<std::uint32_t>(g);
        for (std::uint32_t i = first; i < first + kReleasedPerGroup; ++i) {
            const velm_release_position at{k.mem(), kReleasePositions + velm_release_position::kSize * i};
            k.create_group(kReleasedList, {static_cast<float>(at.x), 0.0f, static_cast<float>(at.z)},
                           static_cast<float>(at.yaw));
        }
    }
    k.destroy();
}

// One animation with its sound; after frame 90 the scale falls by a step a frame while it is above
// the step, and the object goes at the animation's end.
void velm_s42_kind381_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace marker_groups;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s42_kind381_behaviour, kRomAddress, velm_s42_kind381_behaviour)) {
        return;
    }
    const GuestField<float> scale = k.work.value_float[4];
    if (k.first_run()) {
        k.work.counter[0] = 0;
        scale = 1.0f;
        k.start_animation(k.object.address(), 0);
        k.play_sound(kShrinkSound);
    }
    const double step = k.constant(kKind381ShrinkStep);
    if (k.animation_time() > kShrinkFromFrame && static_cast<double>(scale) > step) {
        scale = k.equation(site::kShrinkingScaleSite, static_cast<float>(static_cast<double>(scale) - step));
        k.set_scale(scale);
        if (static_cast<double>(scale) < k.constant(kKind381Threshold)) {
            k.work.hit_flash = 0;
        }
    }
    if (k.animation_ended()) {
        k.destroy();
    }
}

// The first group in the first frame, then one every 81 frames, through the five groups of its half.
void velm_s42_kind379_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace marker_groups;
    const StageObject k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s42_kind379_behaviour, kRomAddress, velm_s42_kind379_behaviour)) {
        return;
    }
    const GuestField<std::int16_t> frames = k.work.counter[0];
    const GuestField<std::int16_t> next = k.work.counter[1];
    if (k.first_run()) {
        frames = kLayoutFrames;
        next = 0;
        k.set_part_hidden(true);
    }
    if (frames < kLayoutFrames) {
        frames = static_cast<std::int16_t>(frames + 1);
        return;
    }
    frames = 0;
    const std::int32_t g = next + k.work.counter[8];
    if (is_group(g)) {
        lay_out_group(k, g);
    }
    next = static_cast<std::int16_t>(next < kLastGroupOfCycle ? next + 1 : 0);
}
