// Kind 387, the first creature of the chain.
#include "game/section07/first_creature.h"

#include "game/section00/progress_record.h"
#include "game/section03/world_module.h"
#include "game/section07/addresses.h"
#include "game/section07/hook_sites.h"
#include "level_steps.h"

using namespace game::section07;
using namespace game::stage_overlays;

namespace first_creature {

constexpr float kStandAbove = 35.0f;
constexpr std::uint32_t kTalkSound = 283;
constexpr std::int16_t kIdleBase = 50;
constexpr std::int32_t kIdleSpread = 50;
constexpr float kFacePlayerTurn = 30.0f;
constexpr std::uint16_t kReactionsToTransform = 4;
constexpr float kEffectBelow = 30.0f;
constexpr float kNextAbove = 15.0f;
constexpr std::int16_t kNextAt = 35;
constexpr std::int16_t kGoneAt = 55;

void transform(const EnemyKind& k, const GuestField<std::int16_t>& count) {
    count = static_cast<std::int16_t>(count + 1);
    if (count == kNextAt) {
        const std::uint32_t next = create_here(k, kKind388List, kNextAbove);
        if (next != 0) {
            k.call()
                .arg(next)
                .arg(2u)
                .arg(kKind388Script)
                .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
        }
        k.call().arg(k.object.address()).arg(0u).arg(1u).call_at(game::section00::fn::velm_object_part_set_hidden);
    }
    if (count >= kGoneAt) {
        velm_stage_progress(k.mem()) = 1;
        velm_reaction_count(k.mem()) = 0;
        k.destroy();
    }
}

}  // namespace first_creature

namespace game::section07 {

// The game state's halfwords at 0x801B3748, 0x801B3760 and 0x801B36B8.
GuestField<std::uint16_t> velm_stage_progress(GuestMemory mem) {
    return GuestField<std::uint16_t>{mem, game::section00::velm_game_state{mem}.halfword_d.address()};
}
GuestField<std::uint16_t> velm_reaction_count(GuestMemory mem) {
    return GuestField<std::uint16_t>{mem, game::section00::velm_game_state{mem}.halfword_e.address()};
}
GuestField<std::int16_t> velm_area_number(GuestMemory mem) {
    return GuestField<std::int16_t>{mem, game::section00::velm_game_state{mem}.current_area_number.address()};
}

}  // namespace game::section07

void velm_s7_kind387_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace first_creature;
    const GuestMemory mem{rdram};
    if (velm_stage_progress(mem) != 0) {
        return;
    }
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind387List, false);
    if (created == 0) {
        return;
    }
    // It stands 35 above the ground the probe finds under it.
    const float ground = ground_under(rdram, ctx, created);
    velm_object_record{mem, created}.y = ground + kStandAbove;
}

void velm_s7_kind387_contact(std::uint8_t* rdram, guest_context* ctx) {
    using namespace first_creature;
    const EnemyKind k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kCreatureTalk) {
        return;
    }
    play_in_slot(k, 0, kTalkSound);
    k.call().arg(kKind387Message).call_at(game::section03::fn::velm_world_show_message);
    k.enter(kCreatureTalk);
}

void velm_s7_kind387_idle(std::uint8_t* rdram, guest_context* ctx) {
    using namespace first_creature;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[0];
    const auto timer = k.work.counter[1];
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
        show_script(k, 2, kKind387IdleScript);
        phase = 0;
        timer = static_cast<std::int16_t>(kIdleBase + k.random_below(kIdleSpread));
    }
    if (phase == 0) {
        timer = static_cast<std::int16_t>(timer - 1);
        if (timer <= 0 && k.animation_ended()) {
            k.play_script_once(2, kKind387VariantScript);
            k.start_held_animation(1);
            phase = 1;
        }
    } else if (phase == 1 && k.animation_ended()) {
        // The idle starts over with a new timer.
        k.work.first_call = 0;
    }
}

void velm_s7_kind387_talk(std::uint8_t* rdram, guest_context* ctx) {
    using namespace first_creature;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[0];
    const auto back_to = k.work.value_float[4];
    if (k.first_run()) {
        k.start_animation(k.object.address(), 2);
        phase = 0;
        k.work.heading = k.object.rotation_y.get();
        back_to = k.object.rotation_y.get();
    }
    if (phase == 0) {
        k.work.heading = k.turn_toward_player(kFacePlayerTurn);
        if (k.call().call_at(game::section03::fn::velm_world_message_pending).v0() == 0) {
            phase = 1;
        }
    } else if (phase == 1) {
        if (turn_back_to(k, back_to, site::kCreatureTurnBackSite)) {
            k.enter(kCreatureIdle);
        }
    }
    k.object.rotation_y = k.equation(site::kCreatureYawSite, k.work.heading);
}

void velm_s7_kind387_reaction(std::uint8_t* rdram, guest_context* ctx) {
    using namespace first_creature;
    const EnemyKind k{rdram, ctx};
    const auto count = k.work.counter[0];
    if (k.first_run()) {
        k.start_animation(k.object.address(), 2);
        velm_reaction_count(k.mem()) = static_cast<std::uint16_t>(velm_reaction_count(k.mem()) + 1);
        count = 0;
    }
    if (count != 0) {
        transform(k, count);
        return;
    }
    if (!k.animation_ended()) {
        return;
    }
    if (velm_reaction_count(k.mem()) < kReactionsToTransform) {
        k.enter(kCreatureIdle);
        return;
    }
    show_script(k, 2, kKind387TransformScript);
    create_here(k, kTransformEffectList, -kEffectBelow);
    count = 1;
}

void velm_s7_kind387_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s7_kind387_behaviour, kRomAddress, velm_s7_kind387_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kCreatureIdle:
            k.call().call(velm_s7_kind387_idle);
            break;
        case kCreatureTalk:
            k.call().call(velm_s7_kind387_talk);
            break;
        case kCreatureReaction:
            k.call().call(velm_s7_kind387_reaction);
            break;
        default:
            break;
    }
}
