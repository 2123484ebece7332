// Kind 299, the throwers' projectile: it rides at its thrower's hand growing until released, then
// flies at the player with its heading and pitch weaving.
#include "game/section04/addresses.h"
#include "game/section04/hook_sites.h"
#include "game/section04/throwers.h"
#include "runtime/guest_arith.h"
#include "thrower_steps.h"

using namespace game::section04;
using namespace game::stage_overlays;

namespace weaving_projectile {

constexpr float kHeldScale = 0.6f;
constexpr float kHeldPartScale = 0.2f;
constexpr std::int16_t kFirstPhase = 90;
constexpr FramePoint kHand{-5.0f, -160.0f, 40.0f};
constexpr float kFlightSpeed = 15.0f;
constexpr std::uint32_t kLaunchSound = 238;
constexpr float kPhaseStep = 20.0f;
constexpr float kWeave = 20.0f;
constexpr std::uint32_t kProbeMode = 3;
constexpr float kProbeAhead = 25.0f;
constexpr float kFloorBelow = 25.0f;

struct Fields {
    explicit Fields(const EnemyKind& k)
        : phase(k.work.counter[0]),
          launched(k.work.counter[1]),
          hit(k.work.counter[2]),
          mirrored(k.work.counter[8]),
          heading(k.work.value_float[4]),
          pitch(k.work.value_float[5]),
          part_scale(k.work.value_float[6]) {}
    GuestField<std::int16_t> phase;
    GuestField<std::int16_t> launched;
    GuestField<std::int16_t> hit;
    // The weave's sense, which the thrower gave.
    GuestField<std::int16_t> mirrored;
    // The heading and pitch at launch, about which it weaves.
    GuestField<float> heading;
    GuestField<float> pitch;
    GuestField<float> part_scale;
};

void launch(const EnemyKind& k, const Fields& f) {
    k.object.scale_x = 1.0f;
    k.object.scale_y = 1.0f;
    k.object.scale_z = 1.0f;
    k.set_scale(1.0f);
    k.start_animation(k.object.address(), 0);
    k.work.speed = kFlightSpeed;
    f.heading = k.work.heading;
    k.work.pitch = limited_throw_pitch(k.folded_pitch_to_player());
    f.launched = 1;
    k.work.hit_flash = 1;
    f.pitch = k.work.pitch;
    k.play_sound(kLaunchSound);
}

// False when a replay ends the tick here.
bool ride(const EnemyKind& k, const Fields& f, bool replay) {
    const velm_object_record parent{k.mem(), game::section03::object_record_address(k.work.parent)};
    const FramePoint at = k.point_in_frame(parent.rotation_y, {parent.x, parent.y, parent.z}, kHand);
    k.object.x = at.x;
    k.object.y = at.y;
    k.object.z = at.z;
    k.work.heading = parent.rotation_y;
    if (replay) {
        return false;
    }
    k.object.rotation_y = parent.rotation_y;
    const double limit = k.constant(kProjectileGrowthLimit);
    if (static_cast<double>(k.object.scale_x) < limit) {
        float scale = static_cast<float>(k.object.scale_x + k.constant(kProjectileScaleStep));
        scale = k.equation(site::kProjectileGrowXSite, scale);
        k.object.scale_x = scale;
        scale = k.equation(site::kProjectileGrowZSite, scale);
        k.object.scale_z = scale;
        scale = k.equation(site::kProjectileGrowYSite, scale);
        k.object.scale_y = scale;
    }
    if (static_cast<double>(f.part_scale) < limit) {
        f.part_scale = k.equation(site::kProjectileGrowPartSite,
                                  static_cast<float>(f.part_scale + k.constant(kProjectilePartScaleStep)));
        k.set_scale(f.part_scale);
    }
    return true;
}

void fly(const EnemyKind& k, const Fields& f) {
    if (k.has_contact()) {
        f.hit = 1;
    }
    f.phase = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(f.phase.get()), kPhaseStep)));
    const bool mirrored = f.mirrored != 0;
    const std::int32_t swing = mirrored ? -f.phase : f.phase.get();
    const double factor = k.constant(mirrored ? kProjectileMirroredWeaveFactor : kProjectileWeaveFactor);
    k.work.heading = k.equation(site::kProjectileWeaveHeadingSite,
                                k.wrap(f.heading, kWeave * k.sin(static_cast<float>(swing * factor))));
    k.work.pitch = k.equation(
        site::kProjectileWeavePitchSite,
        k.wrap(f.pitch, kWeave * k.sin(static_cast<float>(f.phase * k.constant(kProjectilePitchWeaveFactor)))));
    k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
    if (k.move_blocked(kProbeMode, kProbeAhead, {0.0f, 0.0f, 0.0f})) {
        f.hit = 1;
    }
    if (k.floor_within(kFloorBelow)) {
        f.hit = 1;
    }
}

}  // namespace weaving_projectile

void velm_s4_kind299_flight(std::uint8_t* rdram, guest_context* ctx) {
    using namespace weaving_projectile;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        f.hit = 0;
        f.launched = 0;
        f.pitch = 0.0f;
        f.heading = 0.0f;
        f.phase = kFirstPhase;
        k.work.hit_flash = 0;
        k.object.scale_z = kHeldScale;
        k.object.scale_y = kHeldScale;
        k.object.scale_x = kHeldScale;
        f.part_scale = kHeldPartScale;
    }
    const bool replay = velm_native_enemy_original_replay_active();
    if (replay || f.launched == 0) {
        if (k.work.parent == -1) {
            launch(k, f);
            fly(k, f);
        } else if (!ride(k, f, replay)) {
            return;
        }
    } else {
        fly(k, f);
    }
    if (f.hit == 1) {
        k.enter(kStateDefeated);
    }
}

void velm_s4_kind299_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s4_kind299_behaviour, kRomAddress, velm_s4_kind299_behaviour)) {
        return;
    }
    if (k.object.state == kProjectileRiding) {
        k.call().call(velm_s4_kind299_flight);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_current_object_clear_and_destroy);
    }
}
