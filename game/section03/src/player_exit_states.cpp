// The defeats, the pit fall and the area exit. Each control runs a short timed sequence: a fade or
// a wipe, then the world's area change, in-world screen C, or the exit to another game mode. These
// control routines run no guard chain.
#include "game/section03/player_exit_states.h"
#include "game/section03/pending.h"

#include "game/section00/damaged_data.h"
#include "game/section00/screen_fade.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_state_steps.h"
#include "game/section03/stage_setup.h"
#include "runtime/guest_call.h"

#include <algorithm>
#include <cstdint>

using namespace game::section03;

namespace {

enum class Pose { kLooping, kHeld, kPaused };

struct EndEntry {
    PlayerEntry entry;  // its animation kKeepAnimation: the current one goes on
    Pose pose;
    bool resets_frame_counter;
    std::uint32_t voice;
    std::uint32_t notify_site;
};

constexpr EndEntry kDefeat{{player_state::kDefeat, 34, true, player_effect::kPlain},
                           Pose::kHeld,
                           true,
                           player_voice::kDefeat,
                           site::kPlayerDefeatEntrySite};
constexpr EndEntry kPitFall{{player_state::kPitFall, 27, false, player_effect::kHit},
                            Pose::kLooping,
                            false,
                            player_voice::kPitFall,
                            site::kPlayerPitFallEntrySite};
constexpr EndEntry kDefeat52{
    {52, 27, false, player_effect::kHit}, Pose::kLooping, false, player_voice::kDefeat, site::kPlayerDefeat52EntrySite};
constexpr EndEntry kDefeat53{
    {53, 8, false, player_effect::kHit}, Pose::kPaused, false, player_voice::kDefeat, site::kPlayerDefeat53EntrySite};
constexpr EndEntry kDefeat54{
    {54, 27, false, player_effect::kHit}, Pose::kLooping, false, player_voice::kDefeat, site::kPlayerDefeat54EntrySite};
constexpr EndEntry kDefeat55{
    {55, 27, false, player_effect::kHit}, Pose::kLooping, false, player_voice::kDefeat, site::kPlayerDefeat55EntrySite};
constexpr EndEntry kDefeat56{{56, kKeepAnimation, false, player_effect::kHit},
                             Pose::kLooping,
                             false,
                             player_voice::kDefeat,
                             site::kPlayerDefeat56EntrySite};

constexpr std::int32_t kFlightExitAnimation = 9;
constexpr std::int32_t kWalkExitAnimation = 3;
constexpr std::int16_t kDefeatWaitTicks = 20;
constexpr std::int16_t kFadeTicks = 16;
constexpr std::uint32_t kExitFadeStep = 16;
constexpr std::uint32_t kScreenC = 2;
constexpr std::uint32_t kAfterDefeat = 1;
constexpr std::uint32_t kAfterPitFall = 2;
constexpr std::uint32_t kLeaveWorldDefeated = 1;
constexpr std::uint32_t kLeaveWorldThroughExit = 0;
constexpr std::uint32_t kReturnTransition = 4;
constexpr std::uint32_t kExitTransition = 2;
constexpr std::uint32_t kReplacementTransition = 1;
constexpr std::int16_t kExitWipeTicks = 10;
constexpr std::uint32_t kExitWipeKind = 1;
constexpr std::int16_t kExitPhaseLimit = 100;
constexpr float kExitWalkSpeed = 10.0f;

// The first word of an exit table entry: the destination area, or -1 to leave the world.
constexpr std::int32_t kLeaveWorld = -1;
constexpr std::uint32_t kExitEntrySize = 8;
// `velm_player_exit_message`: -1 takes the exit as its table says.
constexpr std::int32_t kTakeExit = -1;

// The objects, then the projectiles, stop while the player walks out.
constexpr std::uint32_t kFreeze = 0;
constexpr std::uint32_t kFirstObjectSlot = 30;
constexpr std::uint32_t kPoolEnd = 600;

void enter_end(std::uint8_t* rdram, guest_context* ctx, const EndEntry& e) {
    const PlayerStateSteps s{rdram, ctx};
    s.set_state(e.entry.state);
    if (e.entry.animation != kKeepAnimation) {
        s.set_animation(e.entry.animation);
    }
    if (e.pose == Pose::kHeld) {
        s.hold_animation();
    } else if (e.pose == Pose::kPaused) {
        s.set_animation_paused(kPartFlagSet);
    }
    s.start_effect(e.entry.effect);
    s.work().state_counter = 0;
    if (e.resets_frame_counter) {
        s.work().step_flag = 0;
    }
    s.clear_airborne();
    s.play_voice(e.voice);
    s.preview(e.notify_site);
}

void dark_fade(std::uint8_t* rdram, guest_context* ctx, const PlayerStateSteps& s) {
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(0u).arg(kExitFadeStep).call(velm_fade_set_colour);
    GuestCall{rdram, ctx}.call(velm_fade_out_start);
    s.work().step_flag = 0;
}

// Counts the frame counter; true on the tick it passes the fade's length.
bool fade_done(const PlayerStateSteps& s) {
    const velm_player_work_block work = s.work();
    work.step_flag = static_cast<std::int16_t>(work.step_flag + 1);
    return work.step_flag > kFadeTicks;
}

bool party_alive(std::uint8_t* rdram, guest_context* ctx) {
    return GuestCall{rdram, ctx}.call(velm_party_count_alive).v0() != 0;
}

void leave_world(std::uint8_t* rdram, guest_context* ctx, std::uint32_t mode) {
    GuestCall{rdram, ctx}.arg(mode).call(velm_world_exit_to_mode);
}

void open_screen_c(std::uint8_t* rdram, guest_context* ctx, std::uint32_t argument) {
    GuestCall{rdram, ctx}.arg(kScreenC).arg(argument).call_at(fn::velm_world_open_screen);
}

std::int32_t exit_replacement_area(std::uint8_t* rdram, guest_context* ctx) {
    return GuestCall{rdram, ctx}.call(velm_player_exit_message).s_v0();
}

// The exit the event test took, by the low byte of the exit number, in the current area's table.
std::uint32_t exit_entry(const PlayerStateSteps& s) {
    const GuestMemory mem = s.mem();
    const velm_area_record area{mem, mem.u32(velm_world_globals::kCurrentArea)};
    const std::uint32_t exit = mem.u8(velm_player_globals::kExitNumberLowByte);
    return game::section00::record_word(mem, area.exit_table.address(), kExitEntrySize * (exit + 1),
                                        {"velm_player_exit_control", "area record"}) +
           kExitEntrySize * exit;
}

void take_exit(std::uint8_t* rdram, guest_context* ctx, const PlayerStateSteps& s, std::int16_t phase) {
    const std::uint32_t entry = exit_entry(s);
    if (s.mem().s32(entry) == kLeaveWorld) {
        if (phase == 0) {
            leave_world(rdram, ctx, kLeaveWorldThroughExit);
        }
        return;
    }
    if (phase == 0) {
        GuestCall{rdram, ctx}.call(velm_wipe_reset);
        GuestCall{rdram, ctx}.arg(static_cast<std::uint32_t>(kExitWipeTicks)).arg(kExitWipeKind).call(velm_wipe_start);
    } else if (phase == kExitWipeTicks) {
        GuestCall{rdram, ctx}.arg(entry).arg(kExitTransition).call(velm_world_request_area_change);
    }
}

// Another area than the table's: a white fade, then that area, asked for again at its end.
void enter_replacement_area(std::uint8_t* rdram, guest_context* ctx, std::int16_t phase) {
    if (phase == 0) {
        GuestCall{rdram, ctx}.arg(255u).arg(255u).arg(255u).arg(kExitFadeStep).call(velm_fade_set_colour);
        GuestCall{rdram, ctx}.call(velm_fade_out_start);
    } else if (phase == kFadeTicks) {
        const std::int32_t area = exit_replacement_area(rdram, ctx);
        GuestCall{rdram, ctx}.arg(area).arg(kReplacementTransition).call(velm_world_request_area_number);
    }
}

}  // namespace

void velm_player_enter_defeat(std::uint8_t* rdram, guest_context* ctx) { enter_end(rdram, ctx, kDefeat); }

void velm_player_defeat_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.preview_skips(site::kPlayerDefeatSkipSite)) {
        return;
    }
    const velm_player_work_block work = s.work();
    switch (work.state_counter) {
        case 0:
            work.step_flag = static_cast<std::int16_t>(work.step_flag + 1);
            if (work.step_flag >= kDefeatWaitTicks) {
                work.state_counter = 1;
            }
            break;
        case 1:
            if (party_alive(rdram, ctx)) {
                work.state_counter = 2;
                dark_fade(rdram, ctx, s);
            } else {
                leave_world(rdram, ctx, kLeaveWorldDefeated);
            }
            break;
        case 2:
            if (fade_done(s)) {
                open_screen_c(rdram, ctx, kAfterDefeat);
            }
            break;
        default:
            break;
    }
}

void velm_player_defeat_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.speed_approach(kRestingSpeedLevel);
    s.work().speed = 0.0f;
    s.work().vertical_speed = 0.0f;
    s.level_model();
}

void velm_player_enter_pit_fall(std::uint8_t* rdram, guest_context* ctx) { enter_end(rdram, ctx, kPitFall); }

// With health left the player fades out and comes back at the area's return point, even as the
// last character; the damage test has already taken the health.
void velm_player_pit_fall_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.preview_skips(site::kPlayerPitFallSkipSite)) {
        return;
    }
    const velm_player_work_block work = s.work();
    switch (work.state_counter) {
        case 0:
            if (s.health() != 0) {
                work.state_counter = 2;
                dark_fade(rdram, ctx, s);
            } else if (!party_alive(rdram, ctx)) {
                leave_world(rdram, ctx, kLeaveWorldDefeated);
            } else {
                work.state_counter = 1;
                dark_fade(rdram, ctx, s);
            }
            break;
        case 1:
            if (fade_done(s)) {
                open_screen_c(rdram, ctx, kAfterPitFall);
            }
            break;
        case 2:
            if (fade_done(s)) {
                GuestCall{rdram, ctx}.call(velm_player_reload_for_return);
                GuestCall{rdram, ctx}.arg(kReturnTransition).call(velm_world_request_return_area);
            }
            break;
        default:
            break;
    }
}

void velm_player_slow_brake_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.work().animation_step = kSlowAnimationStep;
    s.speed_approach(kRestingSpeedLevel);
    s.level_model();
}

void velm_player_enter_defeat_52(std::uint8_t* rdram, guest_context* ctx) { enter_end(rdram, ctx, kDefeat52); }

void velm_player_defeat_sequence(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.preview_skips(site::kPlayerDefeatSequenceSkipSite)) {
        return;
    }
    const velm_player_work_block work = s.work();
    if (work.state_counter == 0) {
        if (party_alive(rdram, ctx)) {
            work.state_counter = 1;
            dark_fade(rdram, ctx, s);
        } else {
            leave_world(rdram, ctx, kLeaveWorldDefeated);
        }
    } else if (work.state_counter == 1 && fade_done(s)) {
        open_screen_c(rdram, ctx, kAfterDefeat);
    }
}

void velm_player_enter_defeat_53(std::uint8_t* rdram, guest_context* ctx) { enter_end(rdram, ctx, kDefeat53); }

void velm_player_defeat_sequence_control(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_player_defeat_sequence);
}

void velm_player_defeat_sequence_motion(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_player_slow_brake_motion);
}

void velm_player_enter_defeat_54(std::uint8_t* rdram, guest_context* ctx) { enter_end(rdram, ctx, kDefeat54); }

void velm_player_enter_defeat_55(std::uint8_t* rdram, guest_context* ctx) { enter_end(rdram, ctx, kDefeat55); }

void velm_player_enter_defeat_56(std::uint8_t* rdram, guest_context* ctx) { enter_end(rdram, ctx, kDefeat56); }

void velm_player_enter_exit(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.set_state(player_state::kLeaveArea);
    s.set_animation(s.params().flight_mode != 0 ? kFlightExitAnimation : kWalkExitAnimation);
    s.start_effect(player_effect::kPlain);
    s.work().state_counter = 0;
    s.clear_airborne();
    GuestCall{rdram, ctx}.arg(kFreeze).arg(kFirstObjectSlot).arg(kPoolEnd).call(velm_objects_set_frozen_range);
    GuestCall{rdram, ctx}
        .arg(kFreeze)
        .arg(kFirstProjectileSlot)
        .arg(kFirstObjectSlot)
        .call(velm_objects_set_frozen_range);
    s.preview(site::kPlayerExitEntrySite);
}

// `velm_player_exit_message` answers an area number: the area to enter in place of the exit's.
void velm_player_exit_control(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    if (s.preview_skips(site::kPlayerExitSkipSite)) {
        return;
    }
    const velm_player_work_block work = s.work();
    const std::int16_t phase = work.state_counter;
    if (exit_replacement_area(rdram, ctx) == kTakeExit) {
        take_exit(rdram, ctx, s, phase);
    } else {
        enter_replacement_area(rdram, ctx, phase);
    }
    work.state_counter = std::min<std::int16_t>(static_cast<std::int16_t>(work.state_counter + 1), kExitPhaseLimit);
}

// The player walks on through the exit while the wipe or the fade runs.
void velm_player_exit_motion(std::uint8_t* rdram, guest_context* ctx) {
    const PlayerStateSteps s{rdram, ctx};
    s.work().speed = kExitWalkSpeed;
    s.level_model();
}
