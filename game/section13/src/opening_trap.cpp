// Kind 326, the opening trap.
#include "game/section13/opening_trap.h"

#include "game/section13/addresses.h"
#include "game/section13/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"

using namespace game::section13;
using namespace game::stage_overlays;

namespace opening_trap {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr float kWakeRadius = 400.0f;
constexpr float kStayOpenRadius = 600.0f;
constexpr float kDownSpin = 3.0f;
// Part 0's animations: opening, open, closing.
constexpr std::uint32_t kOpeningAnimation = 0;
constexpr std::uint32_t kOpenAnimation = 1;
constexpr std::uint32_t kClosingAnimation = 2;

void set_open_mark(const EnemyKind& k, std::int16_t open) {
    k.call().arg(k.object.address()).arg(static_cast<std::uint32_t>(open)).call_at(fn3::velm_object_work_set_hword_22);
}

}  // namespace opening_trap

void velm_s13_kind326_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace opening_trap;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        k.work.hit_flash = 0;
        turn_object_axes(rdram, ctx, k.object.address());
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    if (k.player_within(kWakeRadius)) {
        k.enter(kTrapOpen);
        // Awake, it takes projectile hits as it did asleep.
        k.work.hit_flash = 1;
    }
}

// The 600-unit test begins only once the opening has ended; the open mark stays 1 through the
// closing until the next opening.
void velm_s13_kind326_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace opening_trap;
    const EnemyKind k{rdram, ctx};
    const GuestField<std::int16_t> phase = k.work.counter[0];
    if (k.first_run()) {
        phase = kTrapOpening;
        k.start_animation(k.object.address(), kOpeningAnimation);
        set_open_mark(k, 0);
    }
    if (phase == kTrapOpening) {
        if (k.animation_ended()) {
            k.start_animation(k.object.address(), kOpenAnimation);
            set_open_mark(k, 1);
            phase = kTrapOpened;
        }
        return;
    }
    if (phase == kTrapOpened && !k.player_within(kStayOpenRadius)) {
        k.start_held_animation(kClosingAnimation);
        k.enter(kTrapClosed);
    }
}

// The scale is compared before it shrinks: one already below the fraction goes at once.
void velm_s13_kind326_state10(std::uint8_t* rdram, guest_context* ctx) {
    using namespace opening_trap;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.call().arg(k.object.address()).arg(0u).arg(1u).call_at(fn0::velm_object_part_set_anim_paused);
    }
    k.object.rotation_x = k.equation(site::kTrapSpinSite, k.wrap(k.object.rotation_x, kDownSpin));
    const double s = k.object.scale_x;
    const double c = k.constant(kTrapShrinkFraction);
    if (s < c) {
        k.destroy();
        return;
    }
    const auto v = static_cast<float>(s - s * c);
    k.object.scale_x = k.equation(site::kTrapShrinkXSite, v);
    k.object.scale_z = k.equation(site::kTrapShrinkZSite, v);
    k.object.scale_y = k.equation(site::kTrapShrinkYSite, v);
}

void velm_s13_kind326_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s13_kind326_behaviour, kRomAddress, velm_s13_kind326_behaviour)) {
        return;
    }
    run_state_routine(k, {{kTrapClosed, velm_s13_kind326_state1},
                          {kTrapOpen, velm_s13_kind326_state2},
                          {kStateDefeated, velm_s13_kind326_state10}});
}
