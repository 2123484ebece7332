// Kind 388, the circling creature.
#include "game/section07/circling_creature.h"

#include "chain_steps.h"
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
constexpr std::int16_t kWobbleStep = 20;
constexpr std::int16_t kWobbleEnd = 360;
constexpr float kWobble = 30.0f;

constexpr std::uint16_t kReactionsToTransform = 6;

bool in_standing_area(const EnemyKind& k) { return velm_area_number(k.mem()) == kStandingArea; }

}  // namespace circling_creature

void velm_s7_kind388_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circling_creature;
    const GuestMemory mem{rdram};
    if (velm_stage_progress(mem) != 1) {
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
    const auto back_to = k.work.value_float[4];
    if (k.first_run()) {
        k.start_animation(k.object.address(), 3);
        back_to = in_standing_area(k) ? k.object.rotation_y.get()
                                      : k.wrap(static_cast<float>(k.work.counter[7].get()), kTangent);
        k.work.heading = k.object.rotation_y.get();
        k.work.counter[0] = 0;
    }
    if (face_and_return(k, back_to, site::kCirclerTalkHeadingSite, site::kCirclerTalkYawSite)) {
        k.enter(in_standing_area(k) ? kCirclerIdle : kCirclerCircle);
    }
}

void velm_s7_kind388_reaction(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circling_creature;
    const EnemyKind k{rdram, ctx};
    // In area 170 a reaction is only a wobble, and it does not count.
    if (k.work.first_call == 0 && in_standing_area(k)) {
        k.enter(kCirclerWobble);
        return;
    }
    // The turn back resumes the circle, or the spin where a circle has just ended.
    react(k, {kReactionsToTransform, kKind388AlternateScript, kKind389List, kKind389Script, 2,
              k.work.counter[7] == 0 ? kCirclerSpin : kCirclerCircle, site::kCirclerReactionHeadingSite,
              site::kCirclerReactionYawSite});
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
