// Kind 388, the circling creature.
#include "game/section07/circling_creature.h"

#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section03/world_module.h"
#include "game/section07/addresses.h"
#include "game/section07/first_creature.h"
#include "game/section07/hook_sites.h"
#include "level_steps.h"
#include "runtime/guest_arith.h"

using namespace game::section07;
using namespace game::stage_overlays;

namespace circling_creature {

constexpr float kAboveGround = 50.0f;
constexpr std::int16_t kBlinkBase = 50;
constexpr std::int32_t kBlinkSpread = 50;
constexpr std::uint32_t kTalkSound = 283;
constexpr float kRadius = 200.0f;
constexpr float kCircleStep = 2.0f;
constexpr float kTangent = 90.0f;
constexpr float kSpinStep = 3.0f;
constexpr float kFacePlayerTurn = 30.0f;
constexpr std::uint16_t kReactionsToTransform = 6;
constexpr float kEffectBelow = 45.0f;
constexpr std::int16_t kNextAt = 35;
constexpr std::int16_t kGoneAfter = 54;
constexpr std::int16_t kWobbleStep = 20;
constexpr std::int16_t kWobbleEnd = 360;
constexpr float kWobble = 30.0f;

bool in_standing_area(const EnemyKind& k) {
    return game::section00::velm_game_state{k.mem()}.current_area_number == kStandingArea;
}

bool message_closed(const EnemyKind& k) {
    return k.call().call_at(game::section03::fn::velm_world_message_pending).v0() == 0;
}

// Faces the player while the message is open, then turns back to `back_to`; true once back.
bool face_and_return(const EnemyKind& k, const GuestField<std::int16_t>& step, float back_to,
                     std::uint32_t heading_site, std::uint32_t yaw_site) {
    if (step == 0) {
        k.work.heading = k.turn_toward_player(kFacePlayerTurn);
        if (message_closed(k)) {
            step = 1;
        }
    }
    const bool back = step == 1 && turn_back_to(k, back_to, heading_site);
    k.object.rotation_y = k.equation(yaw_site, k.work.heading);
    return back;
}

void transform(const EnemyKind& k, const GuestField<std::int16_t>& ticks) {
    ticks = static_cast<std::int16_t>(ticks + 1);
    if (ticks == kNextAt) {
        const std::uint32_t next = create_here(k, kKind389List, 0.0f);
        if (next != 0) {
            k.call()
                .arg(next)
                .arg(2u)
                .arg(kKind389Script)
                .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
        }
        k.call().arg(k.object.address()).arg(0u).arg(1u).call_at(game::section00::fn::velm_object_part_set_hidden);
    }
}

}  // namespace circling_creature

void velm_s7_kind388_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circling_creature;
    const GuestMemory mem{rdram};
    if (stage_progress(mem) != 1) {
        return;
    }
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind388List, false);
    if (created == 0) {
        return;
    }
    const velm_object_record record{mem, created};
    record.y = ground_under(rdram, ctx, created) + kAboveGround;
    record.state = kCirclerCircle;
    const velm_object_work work{mem, record.work};
    work.counter[8] = static_cast<std::int16_t>(
        kBlinkBase + GuestCall{rdram, ctx}.arg(kBlinkSpread).call_at(game::section00::fn::velm_random_below).s_v0());
    work.counter[7] = 0;
}

void velm_s7_kind388_contact(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circling_creature;
    const EnemyKind k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kCirclerTalk) {
        return;
    }
    play_in_slot(k, 0, kTalkSound);
    k.call().arg(kKind388Message).call_at(game::section03::fn::velm_world_show_message);
    k.enter(kCirclerTalk);
}

void velm_s7_kind388_idle(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
        show_script(k, 2, kKind388Script);
    }
}

void velm_s7_kind388_circle(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circling_creature;
    const EnemyKind k{rdram, ctx};
    const auto angle = k.work.counter[7];
    if (k.first_run()) {
        k.start_animation(k.object.address(), 1);
        show_script(k, 2, kKind388Script);
    }
    angle = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(angle.get()), kCircleStep)));
    k.object.x = static_cast<float>(k.work.home_x.get());
    k.object.z = static_cast<float>(k.work.home_z.get());
    const auto turn = static_cast<float>(angle * k.constant(kKind388CircleFactor));
    k.object.x = k.equation(site::kCirclerXSite, k.object.x + kRadius * k.sin(turn));
    k.object.z = k.equation(site::kCirclerZSite,
                            k.object.z + kRadius * k.call().f12(turn).call_at(game::section00::fn::velm_cosf).f0());
    k.object.rotation_y = k.equation(site::kCirclerYawSite, k.wrap(static_cast<float>(angle.get()), kTangent));
    if (angle == 0) {
        k.enter(kCirclerSpin);
    }
}

void velm_s7_kind388_spin(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circling_creature;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.start_animation(k.object.address(), 2);
    }
    k.object.rotation_y = k.equation(site::kCirclerSpinSite, k.wrap(k.object.rotation_y, kSpinStep));
    const std::int32_t way = k.call()
                                 .f12(k.object.rotation_y)
                                 .f14(kTangent)
                                 .arg_float_bits(kSpinStep)
                                 .call_at(game::section03::fn::velm_angle_turn_direction)
                                 .s_v0();
    if (way == 0) {
        k.enter(kCirclerCircle);
    }
}

void velm_s7_kind388_talk(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circling_creature;
    const EnemyKind k{rdram, ctx};
    const auto step = k.work.counter[0];
    const auto back_to = k.work.value_float[4];
    if (k.first_run()) {
        k.start_animation(k.object.address(), 3);
        back_to = in_standing_area(k) ? k.object.rotation_y.get()
                                      : k.wrap(static_cast<float>(k.work.counter[7].get()), kTangent);
        k.work.heading = k.object.rotation_y.get();
        step = 0;
    }
    if (face_and_return(k, step, back_to, site::kCirclerTalkHeadingSite, site::kCirclerTalkYawSite)) {
        k.enter(in_standing_area(k) ? kCirclerIdle : kCirclerCircle);
    }
}

void velm_s7_kind388_reaction(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circling_creature;
    const EnemyKind k{rdram, ctx};
    const auto step = k.work.counter[0];
    const auto ticks = k.work.counter[1];
    const auto back_to = k.work.value_float[4];
    if (k.work.first_call == 0) {
        // In area 170 a reaction is only a wobble, and it does not count.
        if (in_standing_area(k)) {
            k.enter(kCirclerWobble);
            return;
        }
        k.work.first_call = 1;
        ticks = 0;
        step = 0;
        k.work.heading = k.object.rotation_y.get();
        back_to = k.object.rotation_y.get();
        k.start_animation(k.object.address(), 3);
        reaction_count(k.mem()) = static_cast<std::uint16_t>(reaction_count(k.mem()) + 1);
    }
    if (step == 0) {
        k.work.heading = k.turn_toward_player(kFacePlayerTurn);
        if (k.animation_ended()) {
            if (reaction_count(k.mem()) < kReactionsToTransform) {
                step = 1;
            } else {
                show_script(k, 2, kKind388AlternateScript);
                create_here(k, kTransformEffectList, -kEffectBelow);
                step = 2;
            }
        }
    } else if (step == 1) {
        if (turn_back_to(k, back_to, site::kCirclerReactionHeadingSite)) {
            k.enter(k.work.counter[7] == 0 ? kCirclerSpin : kCirclerCircle);
        }
    } else if (step == 2) {
        transform(k, ticks);
        if (ticks > kGoneAfter) {
            stage_progress(k.mem()) = 2;
            reaction_count(k.mem()) = 0;
            k.destroy();
            return;
        }
    }
    k.object.rotation_y = k.equation(site::kCirclerReactionYawSite, k.work.heading);
}

void velm_s7_kind388_wobble(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circling_creature;
    const EnemyKind k{rdram, ctx};
    const auto ticks = k.work.counter[0];
    const auto rest = k.work.value_float[4];
    if (k.first_run()) {
        ticks = 0;
        rest = k.object.rotation_y.get();
        show_script(k, 2, kKind388AlternateScript);
    }
    ticks = static_cast<std::int16_t>(ticks + kWobbleStep);
    k.object.rotation_y = rest.get();
    const float wobble = kWobble * k.sin(static_cast<float>(ticks * k.constant(kKind388WobbleFactor)));
    const float yaw = k.wrap(k.object.rotation_y, wobble);
    k.object.rotation_y = yaw;
    k.object.rotation_y = k.equation(site::kCirclerWobbleSite, yaw == 360.0f ? 0.0f : yaw);
    if (ticks >= kWobbleEnd) {
        k.object.rotation_y = rest.get();
        k.enter(kCirclerIdle);
    }
}

void velm_s7_kind388_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circling_creature;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s7_kind388_behaviour, kRomAddress, velm_s7_kind388_behaviour)) {
        return;
    }
    const auto blink = k.work.counter[8];
    blink = static_cast<std::int16_t>(blink - 1);
    if (blink <= 0) {
        blink = static_cast<std::int16_t>(kBlinkBase + k.random_below(kBlinkSpread));
        k.play_script_once(2, kKind388BlinkScript);
    }
    switch (k.object.state) {
        case kCirclerIdle:
            k.call().call(velm_s7_kind388_idle);
            break;
        case kCirclerCircle:
            k.call().call(velm_s7_kind388_circle);
            break;
        case kCirclerSpin:
            k.call().call(velm_s7_kind388_spin);
            break;
        case kCirclerTalk:
            k.call().call(velm_s7_kind388_talk);
            break;
        case kCirclerReaction:
            k.call().call(velm_s7_kind388_reaction);
            break;
        case kCirclerWobble:
            k.call().call(velm_s7_kind388_wobble);
            break;
        default:
            break;
    }
}
