// Section 14's breakable object (kind 577), its exit (kind 585) and its two spare spawn routines.
#include "game/section14/breakable_and_exit.h"

#include "game/section03/area_changes.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_module.h"
#include "game/section14/addresses.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section14;
using game::stage_overlays::StageObject;

namespace {

constexpr std::uint32_t kBrokenFlag = 8;  // work +0x44
constexpr float kExitReach = 300.0f;
constexpr std::uint32_t kSpareSpriteSlot = 2;

// The breakable object's flag, 0 tested and set like any other; a number past the game state's
// flags (a patched spawn point) names no flag: the object is made and sets nothing when broken.
bool names_flag(std::int16_t flag) { return flag == 0 || StageObject::is_event_flag(flag); }

}  // namespace

void velm_s14_8023E08C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::int16_t flag = game::section03::velm_spawn_context{k.mem(), game::section03::kSpawnContext}.parameter5;
    if (names_flag(flag) && k.flag_set(static_cast<std::uint32_t>(flag))) {
        return;
    }
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kBreakableList, false);
    if (created == 0) {
        return;
    }
    const game::section00::velm_object_record m{k.mem(), created};
    game::section03::velm_object_work{k.mem(), m.work}.counter[kBrokenFlag] = flag;
    k.start_animation(created, 0);
}

void velm_s14_8023E1B8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::int16_t flag = k.work.counter[kBrokenFlag];
    if (names_flag(flag)) {
        k.set_flag(static_cast<std::uint32_t>(flag));
    }
    k.destroy();
}

void velm_s14_8023E1E8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s14_8023E1E8, kRomAddress, velm_s14_8023E1E8)) {
        return;
    }
    if (k.object.state == game::stage_overlays::kStateDefeated) {
        k.call().call(velm_s14_8023E1B8);
    }
}

void velm_s14_8023E23C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.flag_set(kWayOutFlag)) {
        game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kExitList, false);
    }
}

// The exit's started byte carries its sequence: 0 waits for the player, 1 to 15 count the frames
// of the fade, and 16 asks for the area and starts over.
void velm_s14_8023E2D4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s14_8023E2D4, kRomAddress, velm_s14_8023E2D4)) {
        return;
    }
    const std::uint8_t c = k.work.first_call;
    if (c == 0) {
        if (k.player_within(kExitReach) && !k.flag_set(kWayOutClosedFlag)) {
            k.call().arg(0u).call_at(game::section03::fn::velm_world_set_running);
            k.call().arg(1u).arg(k.object.address()).call_at(game::section03::fn::velm_object_set_running);
            k.fade_screen_out();
            k.work.first_call = 1;
        }
    } else if (c < kExitFadeFrames) {
        k.work.first_call = static_cast<std::uint8_t>(c + 1);
    } else {
        k.work.first_call = 0;
        k.call().arg(kExitArea).arg(kExitTransition).call_at(game::section03::fn::velm_world_request_area_number);
    }
}

void velm_s14_8023E3AC(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (!k.flag_set(kWayOutFlag) || k.flag_set(kWayOutClosedFlag)) {
        return;
    }
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kSpareList, false);
    if (created != 0) {
        k.start_sprite_anim(created, kSpareSpriteSlot, kSpareScript);
        k.start_animation(created, 0);
    }
}

void velm_s14_8023E480(std::uint8_t* rdram, guest_context* ctx) {
    game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kSecondSpareList, false);
}
