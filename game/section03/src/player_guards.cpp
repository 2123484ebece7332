// The guards of the player's states. Each answers 1 when it has put the player into another state
// (or stopped its update), and the state routine that asked then ends its tick.
#include "game/section03/player_guards.h"

#include "game/section00/service_wrappers.h"
#include "game/section01/functions.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_collision.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/world_module.h"

#include <cstdint>

using namespace game::section03;
namespace player_globals = game::section03::velm_player_globals;

namespace {

constexpr std::uint32_t kFlightSwitchSound = 260;
// The heading a push surface gives is its parameter in eighths of a turn.
constexpr float kPushDirectionStep = 45.0f;
constexpr std::int32_t kStateSpin = 60;
constexpr std::int32_t kStateCarried = 62;
constexpr std::int16_t kHitsOff = velm_player_work_block::kHitsOff;
constexpr std::int16_t kHitReady = velm_player_work_block::kHitReady;
constexpr std::int16_t kHitPending = velm_player_work_block::kHitPending;

bool standing(const GuestMemory& mem) {
    return (mem.u32(player_globals::kProbeFlags) & player_globals::kProbeGround) != 0;
}

void enter(std::uint8_t* rdram, guest_context* ctx, guest_func entry) { GuestCall{rdram, ctx}.call(entry); }

void health_add(std::uint8_t* rdram, guest_context* ctx, std::int32_t change) {
    GuestCall{rdram, ctx}.arg(change).call(velm_player_health_add);
}

bool flag_set(std::uint8_t* rdram, guest_context* ctx, std::uint32_t flag) {
    return GuestCall{rdram, ctx}.arg(flag).call_at(game::section01::fn::velm_event_flag_test).v0() != 0;
}

void play_flight_switch_sound(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}
        .arg(player_object(GuestMemory{rdram}).address())
        .arg(0u)
        .arg(kFlightSwitchSound)
        .arg(1u)
        .call(velm_object_play_sound);
}

// A hazard surface under the player's feet: a blast (or a pit) whatever the hit state, costing
// health unless the player blinks under protection or hits are off.
bool hazard_surface(std::uint8_t* rdram, guest_context* ctx, std::int32_t code) {
    const GuestMemory mem{rdram};
    const velm_player_work_block work = player_work(mem);
    const velm_player_params params = player_params(mem);
    const velm_object_record player = player_object(mem);
    const std::int16_t hit = work.hit_state;
    if (code == surface_code::kBlastA || code == surface_code::kBlastB || code == surface_code::kBlastC) {
        if (hit > velm_player_work_block::kProtectionStart || hit == kHitReady) {
            health_add(rdram, ctx, -1);
        }
        work.hit_state = kHitPending;
        if (code == surface_code::kBlastA) {
            enter(rdram, ctx, velm_player_enter_blast_a);
            GuestCall{rdram, ctx}.f12(player.x).f14(player.y).arg_float_bits(player.z).call(velm_effect_spawn_d);
        } else if (code == surface_code::kBlastB) {
            enter(rdram, ctx, velm_player_enter_blast_b);
            const std::uint32_t character = game::section00::velm_game_state{mem}.current_character;
            GuestCall{rdram, ctx}
                .f12(player.x)
                .f14(player.y)
                .arg_float_bits(player.z)
                .arg_float_bits(mem.f32(kBlastEffectScales + 4 * character))
                .call(velm_effect_spawn_e);
        } else {
            enter(rdram, ctx, velm_player_enter_blast_c);
        }
        params.float_mode = 0;
        return true;
    }
    if (hit == kHitsOff) {
        GuestCall{rdram, ctx}.arg(1u).call(velm_player_set_update_stop);
        return true;
    }
    health_add(rdram, ctx, -1);
    enter(rdram, ctx, velm_player_enter_pit_fall);
    params.float_mode = 0;
    return true;
}

bool pending_hit(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_player_work_block work = player_work(mem);
    const velm_player_params params = player_params(mem);
    const std::int16_t hit = work.hit_state;
    if (hit == kHitsOff) {
        return false;
    }
    if (params.hazard_countdown == 1) {
        GuestCall{rdram, ctx}.call(velm_player_hazard_restart);
        health_add(rdram, ctx, -2);
        work.hit_state = kHitPending;
        enter(rdram, ctx, params.flight_mode != 0 ? velm_player_enter_hurt_flight : velm_player_enter_hurt_ground);
        params.float_mode = 0;
        return true;
    }
    if (hit == velm_player_work_block::kHitWithoutReaction) {
        work.hit_state = kHitReady;
        return false;
    }
    if (hit != kHitPending && hit != velm_player_work_block::kHitPendingOther) {
        return false;
    }
    if (params.delayed_hit == 1) {
        enter(rdram, ctx, velm_player_enter_hurt_delayed);
        const velm_object_record player = player_object(mem);
        GuestCall{rdram, ctx}.f12(player.x).f14(player.y).arg_float_bits(player.z).call(velm_effect_spawn_f);
    } else if (params.flight_mode != 0) {
        enter(rdram, ctx, velm_player_enter_hurt_flight);
    } else if ((params.air_flags & velm_player_params::kAirborneBit) != 0) {
        enter(rdram, ctx, velm_player_enter_hurt_air);
    } else {
        enter(rdram, ctx, velm_player_enter_hurt_ground);
    }
    params.float_mode = 0;
    return true;
}

bool take_exit(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_s32(player_globals::kExitNumber, mem.s32(player_globals::kGroundParam));
    if (GuestCall{rdram, ctx}.call(velm_player_exit_message).s_v0() == kExitRefused) {
        return false;
    }
    enter(rdram, ctx, velm_player_enter_exit);
    return true;
}

bool surface_acts(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t code = mem.s32(player_globals::kContactCode);
    const bool has_exits = velm_area_exits{mem, mem.u32(velm_world_globals::kCurrentArea)}.exit_table != 0;
    const std::int32_t state = player_object(mem).state;
    switch (code) {
        case surface_code::kExitStanding:
        case surface_code::kExitStandingOther:
            return has_exits && standing(mem) && take_exit(rdram, ctx);
        case surface_code::kFlightStart:
            return has_exits && take_exit(rdram, ctx);
        case surface_code::kPush:
            if (!standing(mem)) {
                return false;
            }
            if (velm_native_preview_hook(rdram, ctx, site::kPushSurfaceSite) == 0) {
                enter(rdram, ctx, velm_player_enter_push);
            }
            player_work(mem).heading = static_cast<float>(mem.s32(player_globals::kGroundParam)) * kPushDirectionStep;
            return true;
        case surface_code::kSpin:
            if (state == kStateSpin) {
                return false;
            }
            enter(rdram, ctx, velm_player_enter_spin);
            return true;
        case surface_code::kCarried:
            if (!standing(mem) || state == kStateCarried) {
                return false;
            }
            enter(rdram, ctx, velm_player_enter_carried);
            return true;
        default:
            return false;
    }
}

// The exits that the story holds back: the event area to go to in their place while the story's
// flags say so.
struct HeldExit {
    std::int16_t area;
    std::uint8_t exit;
    std::int32_t event_area;
    std::uint32_t flag;
    bool while_set;
};
constexpr HeldExit kHeldExits[] = {
    {169, 0, 356, 17, false},  {187, 1, 364, 122, false}, {252, 2, 358, 90, false},
    {236, 1, 365, 123, false}, {270, 0, 366, 124, false}, {303, 1, 368, 126, false},
};

std::int32_t exit_replacement(std::uint8_t* rdram, guest_context* ctx, std::int16_t area, std::uint8_t exit) {
    if (area == 189 && exit == 6) {
        return !flag_set(rdram, ctx, 40) && !flag_set(rdram, ctx, 123) ? 357 : kExitTaken;
    }
    if (area == 153 && exit == 0) {
        return flag_set(rdram, ctx, 1) && !flag_set(rdram, ctx, 3) ? 352 : kExitTaken;
    }
    if (area == 150 && exit < 12) {
        // The area's exits open once flags 4 to 8 are all set, which sets flag 9.
        if (flag_set(rdram, ctx, 126)) {
            return kExitRefused;
        }
        for (std::uint32_t flag = 4; flag <= 8; ++flag) {
            if (!flag_set(rdram, ctx, flag)) {
                return kExitRefused;
            }
        }
        GuestCall{rdram, ctx}.arg(9u).call_at(game::section01::fn::velm_event_flag_set);
        return kExitTaken;
    }
    for (const HeldExit& held : kHeldExits) {
        if (area == held.area && exit == held.exit) {
            return flag_set(rdram, ctx, held.flag) == held.while_set ? held.event_area : kExitTaken;
        }
    }
    return kExitTaken;
}

}  // namespace

void velm_player_contact_guard(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t code = mem.s32(player_globals::kContactCode);
    const bool hazard = code == surface_code::kBlastA || code == surface_code::kBlastB ||
                        code == surface_code::kBlastC || code == surface_code::kPit;
    bool changed;
    if (hazard && standing(mem)) {
        changed = hazard_surface(rdram, ctx, code);
    } else {
        changed = GuestArgs{rdram, ctx}.s32(0) != 1 && pending_hit(rdram, ctx);
    }
    guest_return(ctx, changed ? 1 : 0);
}

void velm_s3_core_801C2E94(std::uint8_t* rdram, guest_context* ctx) {
    bool changed = GuestCall{rdram, ctx}.call(velm_player_support_spring).v0() != 0;
    if (!changed && game::section00::velm_game_state{GuestMemory{rdram}}.surfaces_off == 0) {
        changed = surface_acts(rdram, ctx);
    }
    guest_return(ctx, changed ? 1 : 0);
}

void velm_player_exit_message(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint8_t exit = mem.u8(player_globals::kExitNumberLowByte);
    guest_return_s32(ctx,
                     exit_replacement(rdram, ctx, game::section00::velm_game_state{mem}.current_area_number, exit));
}

void velm_player_flight_enter_guard(std::uint8_t* rdram, guest_context* ctx) {
    if (player_params(GuestMemory{rdram}).flight_mode == 0) {
        guest_return(ctx, 0);
        return;
    }
    enter(rdram, ctx, velm_player_enter_flight_stand);
    GuestCall{rdram, ctx}.call(velm_player_mode_items);
    play_flight_switch_sound(rdram, ctx);
    guest_return(ctx, 1);
}

void velm_player_flight_leave_guard(std::uint8_t* rdram, guest_context* ctx) {
    if (player_params(GuestMemory{rdram}).flight_mode != 0) {
        guest_return(ctx, 0);
        return;
    }
    enter(rdram, ctx, velm_player_enter_free_state);
    GuestCall{rdram, ctx}.call(velm_player_mode_items);
    play_flight_switch_sound(rdram, ctx);
    guest_return(ctx, 1);
}

// Items 11 and 12 work in both modes, 9 and 10 only in flight, the others only on the ground.
void velm_player_mode_items(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_player_params params = player_params(mem);
    const game::section00::velm_game_state state{mem};
    const std::int32_t item = state.current_item;
    bool drop;
    if (params.flight_mode != 0) {
        drop = item < 9 || item > 12;
        GuestCall{rdram, ctx}.call(velm_player_hazard_restart);
    } else {
        params.hazard_countdown = 0;
        drop = item == 9 || item == 10;
    }
    if (drop) {
        state.current_item = 0;
        GuestCall{rdram, ctx}.arg(player_object(mem).address()).arg(0u).call(velm_player_model_apply_parts);
    }
}

void velm_player_hazard_restart(std::uint8_t* rdram, guest_context*) {
    const velm_player_params params = player_params(GuestMemory{rdram});
    if (params.hazard_off == 0) {
        params.hazard_countdown = kHazardCountdownStart;
    }
}

void velm_player_support_spring(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_player_params params = player_params(mem);
    const std::int32_t slot = params.support_slot;
    bool sprung = false;
    if (slot != velm_player_params::kNoObject) {
        const velm_object_record support{mem, object_record_address(slot)};
        if (support.state != velm_object_record::kFree) {
            const velm_object_work support_work{mem, support.work};
            const std::int32_t kind = support_work.kind;
            if (kind == params.support_kind && kind == kSpringKind) {
                enter(rdram, ctx, velm_player_enter_jump);
                params.high_jump = 1;
                support_work.counter[0] = 1;
                sprung = true;
            }
        }
    }
    guest_return(ctx, sprung ? 1 : 0);
}
