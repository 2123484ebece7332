// Section 9's kind 590, the way to area 374.
#include "game/section09/town_exit.h"

#include "game/section03/area_changes.h"
#include "game/section03/world_module.h"
#include "game/section09/addresses.h"
#include "game/section09/hook_sites.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section09;
using game::stage_overlays::kContactTouched;
using game::stage_overlays::StageObject;

namespace {

constexpr float kSlideStart = 10.0f;
constexpr float kSlideHeading = 270.0f;
// The area follows the fade 15 ticks later.
constexpr std::int16_t kFadeTicks = 15;
constexpr std::uint32_t kAreaTransition = 1;

}  // namespace

void velm_s9_8023DF90(std::uint8_t* rdram, guest_context* ctx) {
    game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kKind590List, false);
}

void velm_s9_8023E010(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactTouched || k.work.speed != 0.0f) {
        return;
    }
    if (!k.flag_set(kExitClosedFlag) && k.flag_set(kExitOpenFlag)) {
        k.work.speed = kSlideStart;
        k.call().arg(0u).call_at(game::section03::fn::velm_world_set_running);
        k.call().arg(1u).arg(k.object.address()).call_at(game::section03::fn::velm_object_set_running);
    }
}

void velm_s9_8023E0B8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s9_8023E0B8, kRomAddress, velm_s9_8023E0B8)) {
        return;
    }
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.heading = kSlideHeading;
        k.work.counter[0] = 0;
    }
    if (k.work.speed != 0.0f) {
        k.work.speed = k.equation(site::kExitCountdownSite, k.work.speed - 1.0f);
        if (k.work.speed == 0.0f) {
            k.fade_screen_out();
            k.work.counter[0] = 1;
        }
    }
    if (k.work.counter[0] != 0) {
        if (k.work.counter[0] > kFadeTicks) {
            k.work.counter[0] = 0;
            k.call().arg(kExitArea).arg(kAreaTransition).call_at(game::section03::fn::velm_world_request_area_number);
        } else {
            k.work.counter[0] = static_cast<std::int16_t>(k.work.counter[0] + 1);
        }
    }
    k.set_velocity_from_heading();
}
