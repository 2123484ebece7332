// Kind 398, the circling creature.
#include "game/section16/circling_creature.h"

#include "game/section00/math.h"
#include "game/section03/object_pool.h"
#include "game/section16/addresses.h"
#include "game/section16/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

using namespace game::section16;
using namespace game::stage_overlays;

namespace circling_creature {

constexpr float kStartAngle = 180.0f;
constexpr float kInnerRate = 1.2f;
constexpr float kInnerRadius = 1900.0f;
constexpr float kOuterRadius = 3200.0f;
constexpr float kInnerScale = 1.5f;
constexpr std::uint32_t kDownSound = 274;
constexpr std::uint32_t kDownAnimation = 2;
constexpr float kSinking = -5.0f;
constexpr std::int16_t kSinkingFrames = 30;
constexpr float kAlongThePath = 90.0f;

struct Fields {
    explicit Fields(const EnemyKind& k)
        : phase(k.work.counter[0]),
          frames(k.work.counter[1]),
          angle(k.work.value_float[4]),
          rate(k.work.value_float[5]),
          radius(k.work.value_float[6]) {}
    GuestField<std::int16_t> phase;
    GuestField<std::int16_t> frames;
    GuestField<float> angle;
    GuestField<float> rate;
    GuestField<float> radius;
};

// One step along the circle about x 0, z 0, facing along the path; the position is written
// directly, the horizontal velocity unused.
void circle(const StageObject& k) {
    const Fields f{k};
    f.angle = k.equation(site::kCirclerAngleSite, k.wrap(f.angle, f.rate));
    const double radians = k.constant(kCirclerRadians);
    const auto a = static_cast<float>(static_cast<double>(f.angle) * radians);
    k.object.x = k.equation(site::kCirclerXSite, f.radius * k.sin(a));
    k.object.z = k.equation(site::kCirclerZSite, f.radius * k.cos(a));
    if (f.rate > 0.0f) {
        k.object.rotation_y = k.equation(site::kCirclerYawSite, k.wrap(f.angle, kAlongThePath));
    } else if (f.rate < 0.0f) {
        k.object.rotation_y = k.equation(site::kCirclerYawSite, k.wrap(f.angle, -kAlongThePath));
    }
}

}  // namespace circling_creature

// Its circle by its spawn height: the inner one only at exactly 0.
void velm_s16_kind398_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circling_creature;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (!k.first_run()) {
        return;
    }
    f.angle = kStartAngle;
    const bool inner = k.object.y == 0.0f;
    k.start_animation(k.object.address(), inner ? 0 : 1);
    f.rate = inner ? kInnerRate : -kInnerRate;
    f.radius = inner ? kInnerRadius : kOuterRadius;
    if (inner) {
        k.object.scale_x = kInnerScale;
        k.object.scale_y = kInnerScale;
        k.object.scale_z = kInnerScale;
    }
}

// Down: slowing along its circle until its last animation ends, then sinking 31 frames and gone.
void velm_s16_kind398_state10(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circling_creature;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.play_sound(kDownSound);
        k.start_held_animation(kDownAnimation);
        f.frames = 0;
        f.phase = 0;
    }
    if (f.phase == 0) {
        f.rate = k.equation(site::kCirclerDecaySite,
                            static_cast<float>(static_cast<double>(f.rate) * k.constant(kCirclerDecay)));
        if (k.animation_ended()) {
            f.rate = 0.0f;
            k.work.velocity_y = kSinking;
            f.phase = 1;
        }
    } else if (f.phase == 1) {
        f.frames = static_cast<std::int16_t>(f.frames + 1);
        if (f.frames > kSinkingFrames) {
            k.destroy();
        }
    }
}

void velm_s16_kind398_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s16_kind398_behaviour, kRomAddress, velm_s16_kind398_behaviour)) {
        return;
    }
    run_state_routine(k, {{kStateFirst, velm_s16_kind398_state1}, {kStateDefeated, velm_s16_kind398_state10}});
    // The down state's last frame destroys the creature: its record is free and its work block back
    // on the heap, so the circle is not stepped on them.
    if (k.mem().u32(game::section03::kCurrentObject) != 0 && k.object.state != velm_object_record::kFree) {
        circling_creature::circle(k);
    }
}
