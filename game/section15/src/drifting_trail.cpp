// Kind 340, the trail kind 339 leaves behind it.
#include "game/section15/addresses.h"
#include "game/section15/hook_sites.h"
#include "game/section15/weaving_trailer.h"
#include "kind_steps.h"
#include "runtime/guest_arith.h"

using namespace game::section15;
using namespace game::stage_overlays;

namespace drifting_trail {

constexpr float kDriftSpeed = 7.0f;
constexpr float kDriftRise = 10.0f;
// A random heading spread (the game's draw of a negative range) and pitch, height and size.
constexpr std::int32_t kSpread = -15;
constexpr std::int32_t kLowestPitch = 100;
constexpr std::int32_t kPitches = 40;
constexpr std::int32_t kHeights = 50;
constexpr std::int32_t kSizes = 4;
constexpr std::int32_t kSmallestSize = 2;
constexpr std::int32_t kWaveStarts = 360;
constexpr float kWaveStep = 60.0f;
constexpr float kSwing = 30.0f;
constexpr float kTopPitch = 250.0f;
constexpr float kPitchStep = 10.0f;
constexpr std::int16_t kLifeTicks = 15;
constexpr std::uint32_t kProbeMode = 3;
constexpr float kProbeAhead = 5.0f;
constexpr float kFloorBelow = 5.0f;

struct Fields {
    explicit Fields(const EnemyKind& k)
        : ended(k.work.counter[1]), growing(k.work.counter[2]), life(k.work.counter[3]), wave(k.work.counter[4]) {}
    GuestField<std::int16_t> ended;
    GuestField<std::int16_t> growing;
    GuestField<std::int16_t> life;
    GuestField<std::int16_t> wave;
};

constexpr Pulse kPulse{
    kKind340PulseGrowth,        kKind340PulseShrink,        kKind340PulseFloor,           kKind340PulseTop,
    site::kDriftPulseGrowXSite, site::kDriftPulseGrowYSite, site::kDriftPulseShrinkXSite, site::kDriftPulseShrinkYSite};

void start(const EnemyKind& k, const Fields& f) {
    f.life = 0;
    f.ended = 0;
    f.growing = 1;
    f.wave = static_cast<std::int16_t>(k.random_below(kWaveStarts));
    k.work.speed = kDriftSpeed;
    k.work.heading = k.wrap(k.object.rotation_y, 180.0f);
    k.work.heading = k.wrap(k.work.heading, static_cast<float>(k.random_below(kSpread)));
    k.work.vertical_speed = kDriftRise;
    k.work.pitch = static_cast<float>(kLowestPitch + k.random_below(kPitches));
    k.object.y = k.object.y + static_cast<float>(k.random_below(kHeights));
    const auto scale = static_cast<float>((k.random_below(kSizes) + kSmallestSize) * k.constant(kKind340ScaleUnit));
    k.object.scale_y = scale;
    k.object.scale_x = scale;
}

}  // namespace drifting_trail

void velm_s15_kind340_drift(std::uint8_t* rdram, guest_context* ctx) {
    using namespace drifting_trail;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        start(k, f);
    }
    f.wave = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(f.wave.get()), kWaveStep)));
    const float swing = kSwing * k.sin(static_cast<float>(f.wave * k.constant(kKind340WaveFactor)));
    k.work.heading = k.equation(site::kDriftSwingSite, k.wrap(k.work.heading, swing));
    if (k.work.pitch < kTopPitch) {
        k.work.pitch = k.equation(site::kDriftPitchSite, k.wrap(k.work.pitch, kPitchStep));
    }
    pulse(k, f.growing, kPulse);
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    f.life = static_cast<std::int16_t>(f.life + 1);
    if (f.life == kLifeTicks) {
        f.ended = 1;
    }
    if (k.has_contact() || k.move_blocked(kProbeMode, kProbeAhead, {0.0f, 0.0f, 0.0f}) ||
        k.probe_floor(-kFloorBelow).result != 0) {
        f.ended = 1;
    }
    if (f.ended == 1) {
        k.enter(kStateDefeated);
    }
}

void velm_s15_kind340_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s15_kind340_behaviour, kRomAddress, velm_s15_kind340_behaviour)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s15_kind340_drift);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_current_object_clear_and_destroy);
    }
}
