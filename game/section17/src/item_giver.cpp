// Section 17's item giver, object 78.
#include "game/section17/item_giver.h"

#include "game/section00/progress_record.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_kinds.h"
#include "game/section03/world_module.h"
#include "game/section17/addresses.h"
#include "game/section17/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"

#include <cstdint>

using namespace game::section17;
using game::stage_overlays::kStateFirst;
using game::stage_overlays::StageObject;

namespace item_giver {

// Work halfwords: the phase of states 3 and 100 (+0x34), the bobbing phase (+0x42) and the quiet
// mark (+0x44: 1 idles in state 2 without bobbing); the heading it turns back to (+0x58).
constexpr std::uint32_t kPhase = 0;
constexpr std::uint32_t kBobPhase = 7;
constexpr std::uint32_t kQuiet = 8;
constexpr std::uint32_t kReturnHeading = 4;
constexpr std::uint32_t kIdleAnimation = 5;
constexpr std::uint32_t kTalkAnimation = 4;
constexpr std::uint32_t kGiveAnimation = 3;
constexpr float kTalkTurn = 20.0f;
constexpr float kGiveTurn = 30.0f;
constexpr float kTurnTolerance = 20.0f;
constexpr float kTalkTurnBack = 30.0f;
constexpr float kGiveTurnBack = 20.0f;
constexpr float kGiftHeight = 50.0f;
constexpr float kBobStep = 10.0f;
constexpr float kBobReach = 10.0f;

std::int16_t current_area(GuestMemory mem) { return game::section00::velm_game_state{mem}.current_area_number; }

// The heading to return to is the yaw it has when the conversation or the scene begins.
void remember_heading(const StageObject& k) {
    k.work.counter[kPhase] = 0;
    k.work.value_float[kReturnHeading] = k.object.rotation_y;
    k.work.heading = k.object.rotation_y;
}

void face(const StageObject& k, float heading) {
    k.work.heading = heading;
    k.object.rotation_y = heading;
}

// One step back toward the remembered heading; true once it is within the tolerance, and then
// the heading is exactly the remembered one.
bool turned_back(const StageObject& k, float step, std::uint32_t site) {
    const float back = k.work.value_float[kReturnHeading];
    const std::int32_t d = game::stage_overlays::turn_direction(k, k.object.rotation_y, back, kTurnTolerance);
    k.object.rotation_y = k.equation(site, k.wrap(k.object.rotation_y, static_cast<float>(d) * step));
    if (d != 0) {
        return false;
    }
    k.work.first_call = 0;
    face(k, back);
    return true;
}

void give(const StageObject& k) {
    const std::uint32_t pickup = k.create_group(
        game::section03::kPickup117List, {k.object.x, k.object.y + kGiftHeight, k.object.z}, k.object.rotation_y);
    k.show_as_collected(pickup);
    if (pickup != 0) {
        k.give_item(kGiftItem, 1);
        k.set_flag(kGiftFlag);
    }
}

}  // namespace item_giver

void velm_s17_8023FB84(std::uint8_t* rdram, guest_context* ctx) {
    using namespace item_giver;
    const StageObject k{rdram, ctx};
    const std::int16_t area = current_area(k.mem());
    const bool given = k.flag_set(kGiftFlag);
    if ((area == kAreaAfterGift && !given) || (area == kAreaOfGift && given)) {
        return;
    }
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kGiverList, false);
    if (created == 0) {
        return;
    }
    const game::section00::velm_object_record giver{k.mem(), created};
    const game::section03::velm_object_work work{k.mem(), giver.work};
    work.heading = giver.rotation_y;
    if (area == kAreaOfGift) {
        giver.state = kGiverWaiting;
        work.counter[kQuiet] = 1;
    }
}

void velm_s17_8023FCA0(std::uint8_t* rdram, guest_context* ctx) {
    using namespace item_giver;
    const StageObject k{rdram, ctx};
    if (k.contact_code() != game::stage_overlays::kContactAction || k.object.state == kGiverTalking) {
        return;
    }
    k.enter(kGiverTalking);
    std::uint32_t message = kBeforeGiftMessage;
    if (k.flag_set(kGiftFlag)) {
        message = current_area(k.mem()) == kAreaOfGift ? kAfterGiftHereMessage : kAfterGiftMessage;
    }
    k.call().arg(message).call_at(game::section03::fn::velm_world_show_message);
}

void velm_s17_8023FD80(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.start_animation(k.object.address(), item_giver::kIdleAnimation);
    }
}

void velm_s17_8023FDC0(std::uint8_t* rdram, guest_context* ctx) {
    using namespace item_giver;
    const StageObject k{rdram, ctx};
    const bool quiet = k.work.counter[kQuiet] != 0;
    if (k.first_run()) {
        if (!quiet) {
            k.start_animation(k.object.address(), kTalkAnimation);
        }
        remember_heading(k);
    }
    if (k.work.counter[kPhase] == 0) {
        if (!quiet) {
            face(k, k.turn_toward_player(kTalkTurn));
        }
        if (!k.message_pending()) {
            k.work.counter[kPhase] = 1;
        }
    } else if (k.work.counter[kPhase] == 1 && turned_back(k, kTalkTurnBack, site::kTalkTurnBackSite)) {
        k.object.state = quiet ? kGiverWaiting : kStateFirst;
    }
}

void velm_s17_8023FF44(std::uint8_t* rdram, guest_context* ctx) {
    using namespace item_giver;
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.start_held_animation(kGiveAnimation);
        remember_heading(k);
    }
    switch (k.work.counter[kPhase]) {
        case 0:
            face(k, k.turn_toward_player(kGiveTurn));
            if (k.animation_ended()) {
                k.start_animation(k.object.address(), kTalkAnimation);
                k.show_message_frozen(kGiftMessage);
                k.work.counter[kPhase] = 1;
            }
            break;
        case 1:
            if (!k.message_pending()) {
                give(k);
                k.work.counter[kPhase] = 2;
            }
            break;
        case 2:
            if (turned_back(k, kGiveTurnBack, site::kGiveTurnBackSite)) {
                k.report_scene_done();
                k.object.state = kStateFirst;
                k.work.counter[kQuiet] = 0;
            }
            break;
        default:
            break;
    }
}

void velm_s17_802401A0(std::uint8_t* rdram, guest_context* ctx) {
    using namespace item_giver;
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s17_802401A0, kRomAddress, velm_s17_802401A0)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call_at(game::section03::fn::velm_current_object_start_once);
    }
    game::stage_overlays::run_state_routine(
        k, {{kGiverWaiting, velm_s17_8023FD80}, {kGiverTalking, velm_s17_8023FDC0}, {kGiverGiving, velm_s17_8023FF44}});
    if (k.work.counter[kQuiet] != 0) {
        return;
    }
    const auto& phase = k.work.counter[kBobPhase];
    phase = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(phase), kBobStep)));
    const float s = k.sin(static_cast<float>(static_cast<double>(phase) * k.constant(kBobAngleFactor)));
    k.object.y = game::stage_overlays::equation_in(k, site::kBobHeightSite, 2,
                                                   static_cast<float>(k.work.home_y) + kBobReach * s);
}
