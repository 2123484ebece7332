// The item kinds' run routines, by the patterns they share: an immediate change, a stage object's
// reaction (one target or every object of a kind) while the rest of the world is frozen, a room or
// area change behind a screen wipe, and a freeze with a wait. A reaction lasts until the stage
// object reports its end through the done word.
#include "game/section03/item_use_runs.h"

#include "game/section00/service_wrappers.h"
#include "game/section00/sound_interface.h"
#include "game/section01/game_state.h"
#include "game/section03/addresses.h"
#include "game/section03/area_changes.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section03/pickup_states.h"
#include "game/section03/player_parts.h"
#include "game/section03/player_records.h"
#include "game/section03/screen_wipe.h"
#include "game/section03/stage_setup.h"
#include "item_use_steps.h"

#include <cstdint>
#include <initializer_list>

using namespace game::section03;

namespace {

constexpr std::int32_t kNotConsumed = -1;
constexpr std::uint32_t kWipeTransition = 3;
constexpr std::uint32_t kHealSound = 230;

void finish(const ItemUseSteps& s, std::int32_t consumed_kind, std::int32_t units = 1) {
    if (consumed_kind != kNotConsumed) {
        s.consume(consumed_kind, units);
    }
    s.end();
}

void resume_and_finish(const ItemUseSteps& s, std::int32_t consumed_kind, std::int32_t units = 1) {
    s.set_world_running(1);
    finish(s, consumed_kind, units);
}

// The target, when there is one (and, where `only_below_reaction`, while it is not reacting yet),
// goes into `state` and alone keeps running in the frozen world.
void start_target_reaction(const ItemUseSteps& s, std::int32_t state, bool only_below_reaction) {
    if (s.use.phase != 0 || s.use.target == 0) {
        return;
    }
    const velm_object_record target = s.target();
    if (only_below_reaction && target.state >= kReactionState) {
        return;
    }
    s.enter(target, state);
    s.set_world_running(0);
    s.let_run(target);
    s.advance();
}

void target_reaction(const ItemUseSteps& s, std::int32_t state, bool only_below_reaction, std::int32_t consumed_kind,
                     std::int32_t units = 1) {
    start_target_reaction(s, state, only_below_reaction);
    if (s.use.done != 0) {
        resume_and_finish(s, consumed_kind, units);
    }
}

// As the target reaction, with every object of `kind` reacting.
void group_reaction(const ItemUseSteps& s, std::int32_t kind, std::int32_t state, std::int32_t consumed_kind) {
    if (s.use.phase == 0 && s.use.target != 0 && s.target().state < kReactionState) {
        s.set_world_running(0);
        for (std::uint32_t found = s.find_by_kind(0, kind); found != 0; found = s.find_by_kind(found, kind)) {
            s.enter(s.record(found), state);
            s.let_run(s.record(found));
        }
        s.advance();
    }
    if (s.use.done != 0) {
        resume_and_finish(s, consumed_kind);
    }
}

// Every object of `kind` (whose state is below `state_limit`) goes into `state`.
void every_of_kind(const ItemUseSteps& s, std::int32_t kind, std::int32_t state, std::int32_t state_limit,
                   bool restart) {
    for (std::uint32_t found = s.find_by_kind(0, kind); found != 0; found = s.find_by_kind(found, kind)) {
        const velm_object_record object = s.record(found);
        if (object.state < state_limit) {
            if (restart) {
                s.enter(object, state);
            } else {
                object.state = state;
            }
        }
    }
}

void immediate_target_state(const ItemUseSteps& s, std::int32_t consumed_kind, bool only_below_reaction) {
    if (s.use.target != 0 && (!only_below_reaction || s.target().state < kReactionState)) {
        s.enter(s.target(), kReactionState);
    }
    finish(s, consumed_kind);
}

// Freeze; after 30 ticks a 10-tick wipe; 10 ticks on the change; 10 more and the world resumes.
template <typename Change>
void wipe_and_change(const ItemUseSteps& s, Change change) {
    switch (s.use.phase) {
        case 0:
            s.set_world_running(0);
            s.advance();
            break;
        case 1:
            if (s.waited(30)) {
                s.call().call(velm_wipe_reset);
                s.call().arg(10u).arg(kWipeTransition).call(velm_wipe_start);
                s.advance();
            }
            break;
        case 2:
            if (s.waited(10)) {
                s.advance();
                change();
            }
            break;
        case 3:
            if (s.waited(10)) {
                s.set_world_running(1);
                s.end();
            }
            break;
        default:
            break;
    }
}

// The room change of a wiping kind, by the area (any area when `area` is kAnyArea).
constexpr std::int16_t kAnyArea = -1;
struct RoomChange {
    std::int16_t area;
    std::int32_t flag;
    bool set;
    std::uint32_t room;
};

void change_room(const ItemUseSteps& s, std::initializer_list<RoomChange> changes) {
    for (const RoomChange& c : changes) {
        if (c.area == kAnyArea || c.area == s.area()) {
            if (c.set) {
                s.set_flag(c.flag);
            } else {
                s.clear_flag(c.flag);
            }
            s.call().arg(c.room).arg(kWipeTransition).call(velm_world_request_room_change);
            return;
        }
    }
}

void wipe_to_room(const ItemUseSteps& s, std::initializer_list<RoomChange> changes) {
    wipe_and_change(s, [&] { change_room(s, changes); });
}

// Freeze; after `wait` ticks the step runs every tick from the next on.
template <typename Step>
void freeze_then_each_tick(const ItemUseSteps& s, std::int16_t wait, Step step) {
    if (s.use.phase == 0) {
        s.set_world_running(0);
        s.advance();
    } else if (s.use.phase == 1) {
        if (s.waited(wait)) {
            s.advance();
        }
    } else {
        step();
    }
}

void heal(const ItemUseSteps& s, std::int32_t amount) {
    s.call().arg(amount).call(velm_player_health_add);
    s.call().arg(s.player().address()).arg(0u).arg(kHealSound).arg(1u).call(velm_object_play_sound);
}

}  // namespace

void velm_item_run_0(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    if (s.use.phase == 0) {
        s.set_world_running(0);
        s.advance();
    } else if (s.waited(20)) {
        heal(s, 2);
        resume_and_finish(s, 0);
    }
}

void velm_item_run_1(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    freeze_then_each_tick(s, 20, [&] {
        if (s.waited(5)) {
            heal(s, 1);
        }
        const GuestMemory mem = s.mem();
        const std::int32_t c = game::section00::velm_game_state{mem}.current_character;
        if (game::section00::velm_game_state{mem}.health(c) ==
            game::section01::velm_character_record{mem, c}.maximum_health) {
            resume_and_finish(s, 1);
        }
    });
}

// The use ends when the target's own behaviour takes it out of its reaction.
void velm_item_run_5(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    if (s.use.phase == 0) {
        start_target_reaction(s, kReactionState, true);
    } else if (s.use.phase == 1 && s.target().state < kReactionState) {
        resume_and_finish(s, 5);
    }
}

void velm_item_run_6(std::uint8_t* rdram, guest_context* ctx) {
    target_reaction(ItemUseSteps{rdram, ctx}, kReactionState, true, 6);
}

void velm_item_run_8(std::uint8_t* rdram, guest_context* ctx) {
    immediate_target_state(ItemUseSteps{rdram, ctx}, 8, false);
}

void velm_item_run_9(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    s.set_flag(69);
    finish(s, 9);
}

void velm_item_run_10(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    s.set_flag(71);
    finish(s, 10);
}

void velm_item_run_11(std::uint8_t* rdram, guest_context* ctx) {
    immediate_target_state(ItemUseSteps{rdram, ctx}, 11, false);
}

void velm_item_run_12(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::uint32_t kDestinationArea = 361;
    const ItemUseSteps s{rdram, ctx};
    s.set_flag(96);
    s.consume(12);
    s.call().arg(kDestinationArea).arg(1u).call(velm_world_request_area_number);
    s.end();
}

void velm_item_run_13(std::uint8_t* rdram, guest_context* ctx) {
    target_reaction(ItemUseSteps{rdram, ctx}, 200, false, 13);
}

void velm_item_run_15(std::uint8_t* rdram, guest_context* ctx) {
    group_reaction(ItemUseSteps{rdram, ctx}, 582, kReactionState, 15);
}

void velm_item_run_16(std::uint8_t* rdram, guest_context* ctx) {
    target_reaction(ItemUseSteps{rdram, ctx}, kReactionState, false, 16);
}

void velm_item_run_17(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::int32_t kUnits = 3;
    target_reaction(ItemUseSteps{rdram, ctx}, 200, false, 17, kUnits);
}

// The destination is the parameter's record in the current area's destination list.
void velm_item_run_22(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    wipe_and_change(s, [&] {
        const velm_area_record area{s.mem(), s.mem().u32(velm_world_globals::kCurrentArea)};
        const std::uint32_t destination =
            area.exit_table + static_cast<std::uint32_t>(velm_area_record::kDestinationSize * s.use.parameter);
        s.call().arg(destination).arg(kWipeTransition).call(velm_world_request_area_change);
    });
}

void velm_item_run_23(std::uint8_t* rdram, guest_context* ctx) {
    target_reaction(ItemUseSteps{rdram, ctx}, kReactionState, true, kNotConsumed);
}

void velm_item_run_25(std::uint8_t* rdram, guest_context* ctx) {
    wipe_to_room(ItemUseSteps{rdram, ctx}, {{250, 83, true, 0x801FE700}, {276, 104, true, 0x801FF060}});
}

void velm_item_run_27(std::uint8_t* rdram, guest_context* ctx) {
    group_reaction(ItemUseSteps{rdram, ctx}, 65, kReactionState, kNotConsumed);
}

void velm_item_run_29(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    every_of_kind(s, 520, kReactionState, kReactionState, true);
    s.end();
}

void velm_item_run_30(std::uint8_t* rdram, guest_context* ctx) {
    wipe_to_room(ItemUseSteps{rdram, ctx}, {{285, 112, true, kArea285LaterRoom}});
}

void velm_item_run_33(std::uint8_t* rdram, guest_context* ctx) {
    target_reaction(ItemUseSteps{rdram, ctx}, kReactionState, false, kNotConsumed);
}

void velm_item_run_34(std::uint8_t* rdram, guest_context* ctx) {
    wipe_to_room(ItemUseSteps{rdram, ctx}, {{281, 109, true, 0x801FEB50}});
}

// Parameter 1: the check has already switched the player's reduced form.
void velm_item_run_35(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::int32_t kReducedByCheck = 1;
    constexpr std::int32_t kHeldState = 6;
    const ItemUseSteps s{rdram, ctx};
    if (s.use.parameter == kReducedByCheck) {
        s.end();
        return;
    }
    if (s.use.phase == 0 && s.use.target != 0) {
        s.call().arg(s.use.target).arg(1u).call(velm_object_work_set_byte_dd);
    }
    target_reaction(s, kHeldState, false, kNotConsumed);
}

void velm_item_run_36(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    s.mem().set_u8(kKind321Untouchable, 1);
    s.end();
}

// The reward appears at the place the check found, already being collected.
void velm_item_run_37(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::uint32_t kRewardList = game::section03::kPickup113List;
    constexpr std::int32_t kCollectedState = 10;
    struct Place {
        std::int16_t area;
        float x, y, z;
    };
    constexpr Place kPlaces[] = {{189, -1050.0f, 50.0f, 3600.0f}, {237, -3450.0f, 50.0f, -3050.0f}};
    const ItemUseSteps s{rdram, ctx};
    for (const Place& p : kPlaces) {
        if (p.area != s.area()) {
            continue;
        }
        const std::uint32_t created = s.call()
                                          .arg(kRewardList)
                                          .arg_float_bits(p.x)
                                          .arg_float_bits(p.y)
                                          .arg_float_bits(p.z)
                                          .arg_float_bits(0.0f)
                                          .call(velm_object_create_group)
                                          .v0();
        if (created != 0) {
            const velm_object_record reward = s.record(created);
            reward.state = kCollectedState;
            velm_object_work{s.mem(), reward.work}.hit_flash = 0;
            s.call().arg(created).call(velm_pickup_apply_kind_scale);
        }
    }
    s.end();
}

void velm_item_run_38(std::uint8_t* rdram, guest_context* ctx) {
    wipe_to_room(ItemUseSteps{rdram, ctx}, {{kAnyArea, 10, true, 0x801FEA60}});
}

void velm_item_run_39(std::uint8_t* rdram, guest_context* ctx) {
    wipe_to_room(ItemUseSteps{rdram, ctx},
                 {{160, 20, true, 0x801FEA90}, {159, 20, true, 0x801FEAC0}, {277, 105, true, 0x801FF150}});
}

// The check started the reaction; it ends once its object has come near.
void velm_item_run_42(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    if (s.call().arg(568).arg_float_bits(1000.0f).call(velm_object_find_kind_near_player).v0() != 0) {
        s.use.done = 1;
    }
    if (s.use.done != 0) {
        s.set_world_running(1);
        s.end();
    }
}

void velm_item_run_44(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::int32_t kRestingState = 10;
    constexpr float kReachSquared = 90000.0f;
    const ItemUseSteps s{rdram, ctx};
    const velm_object_record player = s.player();
    for (const std::int32_t kind : {308, 309, 310}) {
        s.use.target = 0;
        while ((s.use.target = s.find_by_kind(s.use.target, kind)) != 0) {
            const velm_object_record object = s.target();
            const float dx = object.x - player.x;
            const float dy = object.y - player.y;
            const float dz = object.z - player.z;
            if (dx * dx + dy * dy + dz * dz < kReachSquared && object.state != kRestingState) {
                s.enter(object, kRestingState);
            }
        }
    }
    s.end();
}

// A tune plays over the reaction: effects by the counter, 4 ticks after the begin.
void velm_s3_801D3C80(std::uint8_t* rdram, guest_context* ctx) {
    struct Note {
        std::int16_t at;
        std::uint32_t effect;
    };
    constexpr Note kTune[] = {{0, 267},  {5, 268},  {10, 269}, {15, 268}, {20, 267},
                              {25, 267}, {30, 268}, {35, 269}, {40, 268}, {45, 267}};
    constexpr std::int16_t kTuneDelay = 4;
    const ItemUseSteps s{rdram, ctx};
    if (s.use.phase == 0 && s.use.target != 0) {
        s.use.parameter = -1;
    }
    start_target_reaction(s, kReactionState, false);
    const auto n = static_cast<std::int16_t>(s.use.counter - kTuneDelay);
    for (const Note& note : kTune) {
        if (note.at == n) {
            s.call().arg(note.effect).arg(1u).call(velm_sound_play_effect);
        }
    }
    s.use.counter = static_cast<std::int16_t>(s.use.counter + 1);
    if (s.use.done != 0) {
        s.advance();
        if (s.use.phase != 0) {
            s.set_world_running(1);
            s.end();
        }
    }
}

// The room's fog draws back a step each tick until its near value reaches the end.
void velm_item_run_47(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::int16_t kFogNearEnd = 996;
    constexpr std::int16_t kFogNearLast = 995;
    constexpr std::int16_t kFogFarLast = 1000;
    const ItemUseSteps s{rdram, ctx};
    const GuestMemory mem = s.mem();
    freeze_then_each_tick(s, 10, [&] {
        mem.set_s16(velm_world_globals::kFogNear, static_cast<std::int16_t>(mem.s16(velm_world_globals::kFogNear) + 1));
        mem.set_s16(velm_world_globals::kFogFar, static_cast<std::int16_t>(mem.s16(velm_world_globals::kFogFar) + 1));
        // A near value already past the end ends at once rather than holding the world frozen.
        if (mem.s16(velm_world_globals::kFogNear) >= kFogNearEnd) {
            mem.set_s16(velm_world_globals::kFogNear, kFogNearLast);
            mem.set_s16(velm_world_globals::kFogFar, kFogFarLast);
            s.set_flag(89);
            s.set_world_running(1);
            s.end();
        }
    });
}

void velm_item_run_48(std::uint8_t* rdram, guest_context* ctx) {
    immediate_target_state(ItemUseSteps{rdram, ctx}, kNotConsumed, false);
}

void velm_item_run_49(std::uint8_t* rdram, guest_context* ctx) {
    immediate_target_state(ItemUseSteps{rdram, ctx}, kNotConsumed, true);
}

void velm_item_run_50(std::uint8_t* rdram, guest_context* ctx) {
    wipe_to_room(ItemUseSteps{rdram, ctx}, {{281, 109, false, 0x801FEB20}});
}

void velm_item_run_end(std::uint8_t* rdram, guest_context* ctx) { ItemUseSteps{rdram, ctx}.end(); }

void velm_item_run_54(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    const velm_player_params params = player_params(s.mem());
    if (params.float_mode == 0) {
        params.float_mode = 1;
        s.call().call(velm_player_enter_state_63);
        game::section00::velm_game_state{s.mem()}.current_item = 0;
        s.call().arg(s.player().address()).arg(0u).call(velm_player_model_apply_parts);
    }
    s.end();
}

void velm_item_run_56(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::int32_t kOpenState = 10;
    constexpr std::int32_t kAnyState = 0x7FFFFFFF;
    const ItemUseSteps s{rdram, ctx};
    every_of_kind(s, 66, kOpenState, kAnyState, false);
    every_of_kind(s, 67, kOpenState, kAnyState, false);
    s.end();
}

void velm_item_run_59(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    if (s.use.phase == 0) {
        s.set_world_running(0);
        s.advance();
    } else if (s.waited(10)) {
        s.call().arg(0u).call(velm_world_exit_to_mode);
        s.end();
    }
}
