// Kind 390, the last creature of the chain.
#include "game/section07/last_creature.h"

#include "chain_steps.h"
#include "game/section00/object_parts.h"
#include "game/section03/world_module.h"
#include "game/section07/addresses.h"
#include "game/section07/first_creature.h"
#include "game/section07/flying_creature.h"
#include "game/section07/hook_sites.h"
#include "level_steps.h"

using namespace game::section07;
using namespace game::stage_overlays;

namespace last_creature {

constexpr float kAboveGround = 50.0f;
constexpr std::int16_t kBlinkBase = 50;
constexpr std::int32_t kBlinkSpread = 50;
constexpr std::uint32_t kTalkSound = 283;
constexpr FramePoint kGiftAt{-25.0f, 0.0f, 40.0f};
constexpr std::int32_t kGiftState = 4;
constexpr std::int16_t kReverseAt = 10;
constexpr float kReverseRate = -3.0f;
constexpr float kUp = 270.0f;
constexpr float kFirstRise = 5.0f;
constexpr float kFacePlayerTurn = 30.0f;
constexpr float kSpinStep = 5.0f;
constexpr std::int16_t kGoneAbove = 2000;
constexpr float kReturnX = 3000.0f;
constexpr float kReturnHeight = 1310.0f;
constexpr float kReturnSpeed = 50.0f;
constexpr float kReturnHeading = 270.0f;
constexpr float kGlideSpeed = 10.0f;

constexpr JumpTable kArrivalJumps{
    "velm_s7_level1_80222900", 0x802229D4, kKind390ArrivalJumps, 5, kRamAddress, kCodeEnd};

void show_message(const EnemyKind& k, std::uint32_t message) {
    k.call().arg(message).call_at(game::section03::fn::velm_world_show_message);
}

bool message_closed(const EnemyKind& k) {
    return k.call().call_at(game::section03::fn::velm_world_message_pending).v0() == 0;
}

// A gift of `list` at (-25, 0, 40) in the creature's own frame, in its state 4 and at zero size.
void place_gift(const EnemyKind& k, std::uint32_t list) {
    const FramePoint at = k.point_in_frame(k.object.rotation_y, {k.object.x, k.object.y, k.object.z}, kGiftAt);
    const std::uint32_t gift = k.create_group(list, at, k.object.rotation_y);
    if (gift == 0) {
        return;
    }
    const velm_object_record record{k.mem(), gift};
    record.state = kGiftState;
    record.scale_x = 0.0f;
    record.scale_y = 0.0f;
    record.scale_z = 0.0f;
}

// From the tenth tick the animation plays back from its end; true once it is back at frame 0,
// where it stops.
bool played_back(const EnemyKind& k, std::uint32_t frame_pc) {
    const auto ticks = k.work.counter[1];
    ticks = static_cast<std::int16_t>(ticks + 1);
    if (ticks == kReverseAt) {
        k.start_animation(k.object.address(), 3);
        k.call()
            .arg(k.object.address())
            .arg_float_bits(kReverseRate)
            .call_at(game::section03::fn::velm_object_set_anim_rate);
        const float length = k.call()
                                 .arg(k.object.address())
                                 .arg(0u)
                                 .call_at(game::section00::fn::velm_object_part_get_anim_length)
                                 .f0();
        k.call()
            .arg(k.object.address())
            .arg(0u)
            .arg_float_bits(length)
            .call_at(game::section00::fn::velm_object_part_set_anim_time);
        return false;
    }
    if (!k.frame_reached(0.0f, frame_site(7, frame_pc))) {
        return false;
    }
    pause_animation(k, 1);
    return true;
}

// The animation `animation` at its normal rate, held and running.
void resume(const EnemyKind& k, std::uint32_t animation) {
    k.start_animation(k.object.address(), animation);
    k.call().arg(k.object.address()).arg_float_bits(0.0f).call_at(game::section03::fn::velm_object_set_anim_rate);
    k.hold_animation();
    pause_animation(k, 0);
}

void take_off(const EnemyKind& k) {
    k.start_animation(k.object.address(), 2);
    k.work.pitch = kUp;
    k.work.vertical_speed = kFirstRise;
}

// True when the arrival ends with the creature destroyed.
bool arrival_step(const EnemyKind& k, const GuestField<std::int16_t>& step) {
    switch (step.get()) {
        case 0:
            if (k.animation_ended()) {
                place_gift(k, kArrivalGiftList);
                step = 1;
            }
            break;
        case 1:
            if (played_back(k, site::kLastArrivalFrameSite)) {
                step = 2;
            }
            break;
        case 2:
            if (message_closed(k)) {
                resume(k, 1);
                step = 3;
            }
            break;
        case 3:
            if (k.animation_ended()) {
                take_off(k);
                step = 4;
            }
            break;
        default:
            return fly_off(k, k.work.value_float[4],
                           {site::kLastArrivalSpinSite, site::kLastArrivalRiseSite, site::kLastArrivalShrinkSite,
                            kKind390ArrivalGrowth, kKind390ArrivalShrink});
    }
    return false;
}

// High above home it stops rising and shrinks; once gone it reappears far off and glides home.
void trip_out(const EnemyKind& k, const GuestField<std::int16_t>& step, const GuestField<float>& scale) {
    k.object.rotation_y = k.equation(site::kLastTripSpinSite, k.wrap(k.object.rotation_y, kSpinStep));
    k.work.vertical_speed =
        k.equation(site::kLastTripRiseSite, static_cast<float>(k.work.vertical_speed + k.constant(kKind390TripGrowth)));
    if (k.object.y <= static_cast<float>(k.work.home_y + kGoneAbove)) {
        return;
    }
    const auto shrunk = static_cast<float>(scale - k.constant(kKind390TripShrink));
    k.work.vertical_speed = 0.0f;
    scale = k.equation(site::kLastTripShrinkSite, shrunk);
    if (k.constant(kKind390TripShrink) > static_cast<double>(shrunk)) {
        k.object.x = kReturnX;
        k.object.y = kReturnHeight;
        k.work.speed = kReturnSpeed;
        k.object.rotation_y = kReturnHeading;
        k.work.heading = kReturnHeading;
        step = 2;
    }
}

void glide_home(const EnemyKind& k, const GuestField<float>& scale) {
    if (scale < 1.0f) {
        scale = k.equation(site::kLastTripRegrowSite, static_cast<float>(scale + k.constant(kKind390TripRegrowth)));
    }
    if (k.work.speed > kGlideSpeed) {
        k.work.speed = k.equation(site::kLastTripSlowingSite, k.work.speed - 2.0f);
    }
    const auto home_x = static_cast<float>(k.work.home_x.get());
    const float dx = home_x - k.object.x;
    const float dz = static_cast<float>(k.work.home_z.get()) - k.object.z;
    if (dx * dx + dz * dz <= k.work.speed * k.work.speed) {
        k.object.x = home_x;
        k.work.speed = 0.0f;
        k.enter(kLastIdle);
    }
}

}  // namespace last_creature

void velm_s7_kind390_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace last_creature;
    const GuestMemory mem{rdram};
    if (velm_stage_progress(mem) != 3) {
        return;
    }
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind390List, false);
    if (created == 0) {
        return;
    }
    const velm_object_record record{mem, created};
    record.y = ground_under(rdram, ctx, created) + kAboveGround;
    record.state = kLastIdle;
    velm_object_work{mem, record.work}.counter[8] = 0;
}

void velm_s7_kind390_contact(std::uint8_t* rdram, guest_context* ctx) {
    using namespace last_creature;
    const EnemyKind k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state != kLastIdle) {
        return;
    }
    play_in_slot(k, 0, kTalkSound);
    k.work.first_call = 0;
    if (velm_area_number(k.mem()) == kGreetingArea) {
        show_message(k, kKind390ArrivalMessage);
        k.object.state = kLastTalk;
    } else if (k.work.counter[8] != 0) {
        show_message(k, kKind390GiftMessage);
        k.object.state = kLastGive;
    } else {
        show_message(k, kKind390TalkMessage);
        k.object.state = kLastTalk;
    }
}

void velm_s7_level1_80222900(std::uint8_t* rdram, guest_context* ctx) {
    using namespace last_creature;
    const EnemyKind k{rdram, ctx};
    const auto step = k.work.counter[0];
    if (k.first_run()) {
        show_script(k, 2, kKind390Script);
        k.work.vertical_speed = 0.0f;
        k.work.counter[1] = 0;
        step = 0;
        k.work.value_float[4] = 1.0f;
        play_in_slot(k, 0, kTalkSound);
        show_message(k, kKind390ArrivalMessage);
        k.start_held_animation(3);
    }
    if (step < 5 && jump_table_has_case(k.mem(), kArrivalJumps, step) && arrival_step(k, step)) {
        return;
    }
    k.set_vertical_velocity_from_pitch();
}

void velm_s7_kind390_idle(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
        show_script(k, 2, kKind390Script);
    }
}

void velm_s7_kind390_excursion(std::uint8_t* rdram, guest_context* ctx) {
    using namespace last_creature;
    const EnemyKind k{rdram, ctx};
    const auto step = k.work.counter[0];
    const auto scale = k.work.value_float[4];
    if (k.first_run()) {
        k.work.vertical_speed = 0.0f;
        k.work.speed = 0.0f;
        k.work.counter[1] = 0;
        step = 0;
        scale = 1.0f;
        k.work.heading = k.object.rotation_y.get();
        k.start_held_animation(1);
    }
    if (step == 0) {
        if (k.animation_ended()) {
            take_off(k);
            step = 1;
        }
    } else if (step == 1) {
        trip_out(k, step, scale);
    } else if (step == 2) {
        glide_home(k, scale);
    }
    k.set_scale(scale);
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
}

void velm_s7_kind390_talk(std::uint8_t* rdram, guest_context* ctx) {
    using namespace last_creature;
    const EnemyKind k{rdram, ctx};
    const auto back_to = k.work.value_float[4];
    if (k.first_run()) {
        k.start_animation(k.object.address(), 4);
        k.work.counter[0] = 0;
        k.work.heading = k.object.rotation_y.get();
        back_to = k.object.rotation_y.get();
    }
    if (face_and_return(k, back_to, site::kLastTalkHeadingSite, site::kLastTalkYawSite)) {
        k.enter(kLastIdle);
    }
}

void velm_s7_kind390_give(std::uint8_t* rdram, guest_context* ctx) {
    using namespace last_creature;
    const EnemyKind k{rdram, ctx};
    const auto step = k.work.counter[0];
    const auto back_to = k.work.value_float[4];
    if (k.first_run()) {
        k.start_held_animation(3);
        k.work.counter[1] = 0;
        step = 0;
        k.work.heading = k.object.rotation_y.get();
        back_to = k.object.rotation_y.get();
    }
    if (step == 0) {
        k.work.heading = k.turn_toward_player(kFacePlayerTurn);
        if (k.animation_ended()) {
            place_gift(k, kOwedGiftList);
            step = 1;
        }
    } else if (step == 1) {
        if (played_back(k, site::kLastGiveFrameSite)) {
            step = 2;
        }
    } else if (step == 2) {
        if (message_closed(k)) {
            resume(k, 0);
            step = 3;
        }
    } else if (step == 3 && turn_back_to(k, back_to, site::kLastGiveHeadingSite)) {
        k.work.heading = back_to.get();
        k.enter(kLastIdle);
        k.work.counter[8] = 0;
    }
    k.object.rotation_y = k.equation(site::kLastGiveYawSite, k.work.heading);
}

void velm_s7_kind390_reaction(std::uint8_t* rdram, guest_context* ctx) {
    using namespace last_creature;
    const EnemyKind k{rdram, ctx};
    const auto back_to = k.work.value_float[4];
    if (k.first_run()) {
        k.start_animation(k.object.address(), 4);
        k.work.counter[0] = 0;
        k.work.heading = k.object.rotation_y.get();
        back_to = k.object.rotation_y.get();
        play_in_slot(k, 0, kTalkSound);
        show_message(k, kKind390ReactionMessage);
    }
    if (face_and_return(k, back_to, site::kLastReactionHeadingSite, site::kLastReactionYawSite)) {
        // A gift is owed at the next talk, after the trip.
        k.work.counter[8] = 1;
        k.enter(kLastExcursion);
    }
}

void velm_s7_kind390_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace last_creature;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s7_kind390_behaviour, kRomAddress, velm_s7_kind390_behaviour)) {
        return;
    }
    const auto blink = k.work.counter[7];
    blink = static_cast<std::int16_t>(blink - 1);
    if (blink <= 0) {
        blink = static_cast<std::int16_t>(kBlinkBase + k.random_below(kBlinkSpread));
        k.play_script_once(2, kKind390BlinkScript);
    }
    switch (k.object.state) {
        case kLastArrival:
            k.call().call(velm_s7_level1_80222900);
            break;
        case kLastExcursion:
            k.call().call(velm_s7_kind390_excursion);
            break;
        case kLastIdle:
            k.call().call(velm_s7_kind390_idle);
            break;
        case kLastTalk:
            k.call().call(velm_s7_kind390_talk);
            break;
        case kLastGive:
            k.call().call(velm_s7_kind390_give);
            break;
        case kLastReaction:
            k.call().call(velm_s7_kind390_reaction);
            break;
        default:
            break;
    }
}
