// The walking townsfolk's spawn, contact and behaviour routines: each hands its kind's row to the
// step that all eight kinds share. Kind 21's contact and behaviour and its standing variant's
// spawn take its standing states 200 and 201 too.
#include "game/section08/townsfolk.h"

#include "game/section03/world_module.h"
#include "game/section08/townsfolk_talks.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "townsfolk_steps.h"

using namespace game::section08;

namespace {

// Kind 21's messages: from its walking states, and from its standing states 200-299.
constexpr std::uint32_t kKind21StandingMessage = 0x802331E8;
constexpr std::uint32_t kKind21StandingStatesEnd = 300;

}  // namespace

void velm_s8_8022DC04(std::uint8_t* rdram, guest_context* ctx) { townsfolk_spawn(rdram, ctx, kTownsfolk13); }
void velm_s8_8022DD94(std::uint8_t* rdram, guest_context* ctx) { townsfolk_contact(rdram, ctx, kTownsfolk13); }
void velm_s8_8022E480(std::uint8_t* rdram, guest_context* ctx) { townsfolk_behaviour(rdram, ctx, kTownsfolk13); }

void velm_s8_8022E564(std::uint8_t* rdram, guest_context* ctx) { townsfolk_spawn(rdram, ctx, kTownsfolk14); }
void velm_s8_8022E6F4(std::uint8_t* rdram, guest_context* ctx) { townsfolk_contact(rdram, ctx, kTownsfolk14); }
void velm_s8_8022ED78(std::uint8_t* rdram, guest_context* ctx) { townsfolk_behaviour(rdram, ctx, kTownsfolk14); }

void velm_s8_8022EE5C(std::uint8_t* rdram, guest_context* ctx) { townsfolk_spawn(rdram, ctx, kTownsfolk15); }
void velm_s8_8022EFC4(std::uint8_t* rdram, guest_context* ctx) { townsfolk_contact(rdram, ctx, kTownsfolk15); }
void velm_s8_8022F648(std::uint8_t* rdram, guest_context* ctx) { townsfolk_behaviour(rdram, ctx, kTownsfolk15); }

void velm_s8_8022F72C(std::uint8_t* rdram, guest_context* ctx) { townsfolk_spawn(rdram, ctx, kTownsfolk16); }
void velm_s8_8022F8AC(std::uint8_t* rdram, guest_context* ctx) { townsfolk_contact(rdram, ctx, kTownsfolk16); }
void velm_s8_8022FF44(std::uint8_t* rdram, guest_context* ctx) { townsfolk_behaviour(rdram, ctx, kTownsfolk16); }

void velm_s8_80230028(std::uint8_t* rdram, guest_context* ctx) { townsfolk_spawn(rdram, ctx, kTownsfolk17); }
void velm_s8_80230190(std::uint8_t* rdram, guest_context* ctx) { townsfolk_contact(rdram, ctx, kTownsfolk17); }
void velm_s8_80230830(std::uint8_t* rdram, guest_context* ctx) { townsfolk_behaviour(rdram, ctx, kTownsfolk17); }

void velm_s8_8023103C(std::uint8_t* rdram, guest_context* ctx) { townsfolk_spawn(rdram, ctx, kTownsfolk20); }
void velm_s8_80231194(std::uint8_t* rdram, guest_context* ctx) { townsfolk_contact(rdram, ctx, kTownsfolk20); }
void velm_s8_802317CC(std::uint8_t* rdram, guest_context* ctx) { townsfolk_behaviour(rdram, ctx, kTownsfolk20); }

void velm_s8_80232414(std::uint8_t* rdram, guest_context* ctx) { townsfolk_spawn(rdram, ctx, kTownsfolk22); }
void velm_s8_80232578(std::uint8_t* rdram, guest_context* ctx) { townsfolk_contact(rdram, ctx, kTownsfolk22); }
void velm_s8_80232BD0(std::uint8_t* rdram, guest_context* ctx) { townsfolk_behaviour(rdram, ctx, kTownsfolk22); }

void velm_s8_802318B0(std::uint8_t* rdram, guest_context* ctx) { townsfolk_spawn(rdram, ctx, kTownsfolk21); }

// Kind 21 compares its state unsigned: every state below 100 but the conversation starts one, and
// every state from 200 to 299 the standing talk, its own included.
void velm_s8_80231A18(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != game::stage_overlays::kContactAction) {
        return;
    }
    const std::uint32_t state = static_cast<std::uint32_t>(k.object.state);
    if (state < static_cast<std::uint32_t>(kStateResting) && state != static_cast<std::uint32_t>(kStateTalk)) {
        snap_turning_waiter_to_player(k);
        k.call().arg(kTownsfolk21.message).call_at(game::section03::fn::velm_world_show_message);
        k.enter(kStateTalk);
    } else if (state >= static_cast<std::uint32_t>(kStateStanding) && state < kKind21StandingStatesEnd) {
        k.call().arg(kKind21StandingMessage).call_at(game::section03::fn::velm_world_show_message);
        k.enter(kStateStandingTalk);
    }
}

void velm_s8_802322EC(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    game::stage_overlays::run_state_routine(k, {{kStateWait, velm_s8_80231B1C},
                                                {kStateWalk, velm_s8_80231BFC},
                                                {kStateTalk, velm_s8_80231D54},
                                                {kStateResting, velm_s8_80231FE4},
                                                {kStateStanding, velm_s8_80232070},
                                                {kStateStandingTalk, velm_s8_802320B0}});
    townsfolk_walk_speed(k);
}
