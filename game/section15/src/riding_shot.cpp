// Kind 333, the riding shot.
#include "game/section15/riding_shot.h"

#include "game/section03/object_pool.h"
#include "game/section15/addresses.h"
#include "game/section15/hook_sites.h"
#include "kind_steps.h"
#include "runtime/guest_arith.h"

using namespace game::section15;
using namespace game::stage_overlays;

namespace riding_shot {

constexpr float kFlightSpeed = 25.0f;
constexpr float kSideOffset = 96.0f;
constexpr float kRideHeight = 86.0f;
constexpr float kRideAhead = 84.0f;
constexpr float kWaveStep = 20.0f;
constexpr float kWaveHeight = 20.0f;
constexpr std::uint32_t kProbeMode = 3;
constexpr float kProbeAhead = 20.0f;
constexpr float kFloorBelow = 20.0f;
constexpr std::int32_t kWaveStarts = 360;

struct Fields {
    explicit Fields(const EnemyKind& k)
        : side(k.work.counter[0]),
          launched(k.work.counter[1]),
          ended(k.work.counter[2]),
          wave(k.work.counter[3]),
          growing(k.work.counter[4]) {}
    GuestField<std::int16_t> side;
    GuestField<std::int16_t> launched;
    GuestField<std::int16_t> ended;
    GuestField<std::int16_t> wave;
    GuestField<std::int16_t> growing;
};

constexpr Pulse kPulse{
    kKind333PulseGrowth,        kKind333PulseShrink,        kKind333PulseFloor,           0,
    site::kRiderPulseGrowXSite, site::kRiderPulseGrowYSite, site::kRiderPulseShrinkXSite, site::kRiderPulseShrinkYSite};

void set_size(const EnemyKind& k, float scale) {
    k.object.scale_y = scale;
    k.object.scale_x = scale;
}

void launch(const EnemyKind& k, const Fields& f) {
    k.work.speed = kFlightSpeed;
    f.launched = 1;
    set_size(k, 1.0f);
    k.work.hit_flash = 1;
}

// At its side of the parent, facing as the parent does.
void ride(const EnemyKind& k, const Fields& f) {
    const velm_object_record parent{k.mem(), game::section03::object_record_address(k.work.parent)};
    const float side = f.side != 0 ? kSideOffset : -kSideOffset;
    const FramePoint at =
        k.point_in_frame(parent.rotation_y, {parent.x, parent.y, parent.z}, {side, kRideHeight, kRideAhead});
    k.object.x = at.x;
    k.object.y = at.y;
    k.object.z = at.z;
    k.object.rotation_y = parent.rotation_y;
    k.work.heading = parent.rotation_y;
}

void grow(const EnemyKind& k) {
    if (k.object.scale_x < 1.0f) {
        const auto scale = static_cast<float>(k.object.scale_x + k.constant(kKind333Growth));
        k.object.scale_x = k.equation(site::kRiderGrowXSite, scale);
        k.object.scale_y = k.equation(site::kRiderGrowYSite, scale);
    }
}

void fly(const EnemyKind& k, const Fields& f) {
    f.wave = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(f.wave.get()), kWaveStep)));
    k.work.pitch = k.equation(site::kRiderWaveSite,
                              kWaveHeight * k.sin(static_cast<float>(f.wave * k.constant(kKind333WaveFactor))));
    k.work.pitch = wrapped_pitch(k, k.work.pitch, site::kRiderPitchWrapSite);
    pulse(k, f.growing, kPulse);
    if (k.has_contact()) {
        f.ended = 1;
    }
}

}  // namespace riding_shot

void velm_s15_kind333_ride_and_fly(std::uint8_t* rdram, guest_context* ctx) {
    using namespace riding_shot;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        f.growing = 0;
        f.ended = 0;
        f.launched = 0;
        f.wave = static_cast<std::int16_t>(k.random_below(kWaveStarts));
        k.work.hit_flash = 0;
        set_size(k, 0.0f);
    }
    // A replay of the routine takes the ride or the launch whatever the flag says, and no growth.
    const bool replay = velm_native_enemy_original_replay_active();
    if (f.launched == 0 || replay) {
        if (k.work.parent == -1) {
            launch(k, f);
        } else {
            ride(k, f);
            if (replay) {
                return;
            }
            grow(k);
        }
    }
    if (f.launched == 1) {
        fly(k, f);
    }
    k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
    if (f.launched == 1 &&
        (k.move_blocked(kProbeMode, kProbeAhead, {0.0f, 0.0f, 0.0f}) || k.probe_floor(-kFloorBelow).result != 0)) {
        f.ended = 1;
    }
    if (f.ended == 1) {
        k.enter(kStateDefeated);
    }
}

void velm_s15_kind333_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s15_kind333_behaviour, kRomAddress, velm_s15_kind333_behaviour)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s15_kind333_ride_and_fly);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_current_object_clear_and_destroy);
    }
}
