// Section 8's kinds 7 and 9: the standing talker with its companion and the guide to area 351.
#include "game/section08/simple_characters.h"

#include "character_steps.h"
#include "game/section00/screen_fade.h"
#include "game/section03/area_changes.h"
#include "game/section03/object_creation.h"
#include "game/section03/world_module.h"
#include "game/section08/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/simulation_time.h"

using namespace game::section08;
using game::stage_overlays::kContactAction;

namespace {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kWhite = 255;
constexpr std::uint32_t kGuideFadeStep = 16;
constexpr std::uint32_t kAreaTransition = 1;
constexpr std::int32_t kStateTalking = 2;
constexpr std::int32_t kStateLeaving = 2;

void set_running(const StageObject& k, bool running) {
    k.call().arg(running ? 1u : 0u).call_at(fn3::velm_world_set_running);
}

}  // namespace

// A spawn point with an extra value spawns kind 7 only while event flag 1 is clear.
void velm_s8_8022D6D0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (spawn_held_back(k)) {
        return;
    }
    const std::uint32_t record = spawn_group(k, kKind7List);
    if (record == 0) {
        return;
    }
    k.start_animation(record, 0);
    start_face(k, record, kKind7RestingFace);
    make_child0(k, record, kKind7CompanionList);
}

void velm_s8_8022D7DC(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction || k.object.state == kStateTalking) {
        return;
    }
    k.call().arg(kKind7Message).call_at(fn3::velm_world_show_message);
    k.enter(kStateTalking);
}

void velm_s8_8022D85C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
}

// The preview may answer "still pending" in v0 for the frames before the tick's last, so the
// talking face stays until the tick the window closed in.
void velm_s8_8022D8B0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        start_face(k, kKind7TalkingFace);
    }
    NativeHookSite site{ctx};
    site.v0 = k.message_pending() ? 1u : 0u;
    previewed(k, site::kMessagePendingSite);
    if (static_cast<std::uint32_t>(site.v0) == 0) {
        start_face(k, kKind7RestingFace);
        k.enter(game::stage_overlays::kStateFirst);
    }
}

void velm_s8_8022D938(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    game::stage_overlays::run_state_routine(
        k, {{game::stage_overlays::kStateFirst, velm_s8_8022D85C}, {kStateTalking, velm_s8_8022D8B0}});
}

void velm_s8_8022D98C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (spawn_held_back(k)) {
        return;
    }
    const std::uint32_t record = spawn_group(k, kKind9List);
    if (record == 0) {
        return;
    }
    k.start_animation(record, 0);
    start_face(k, record, kKind9Face);
}

// Examined in any state: the world stops, the guide alone runs on, and the screen fades to white.
void velm_s8_8022DA68(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != kContactAction) {
        return;
    }
    set_running(k, false);
    k.call().arg(1u).arg(k.object.address()).call_at(fn3::velm_object_set_running);
    k.call().arg(kWhite).arg(kWhite).arg(kWhite).arg(kGuideFadeStep).call_at(fn0::velm_fade_set_colour);
    k.call().call_at(fn0::velm_fade_out_start);
    k.enter(kStateLeaving);
}

void velm_s8_8022DAF8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.stop();
    }
}

// The count advances once a game tick, however many native frames the tick is drawn in.
void velm_s8_8022DB34(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[work_word::kPhase] = 0;
    }
    const std::int16_t count = k.work.counter[work_word::kPhase];
    const std::int16_t ticks = velm_native_slice_ends_source_tick() ? static_cast<std::int16_t>(count + 1) : count;
    k.work.counter[work_word::kPhase] = ticks;
    if (ticks < kGuideTicks) {
        return;
    }
    previewed(k, site::kMessageWaitSite);
    k.call()
        .arg(static_cast<std::uint32_t>(kGuideArea))
        .arg(kAreaTransition)
        .call_at(fn3::velm_world_request_area_number);
    set_running(k, true);
    k.destroy();
}

void velm_s8_8022DBB0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    game::stage_overlays::run_state_routine(
        k, {{game::stage_overlays::kStateFirst, velm_s8_8022DAF8}, {kStateLeaving, velm_s8_8022DB34}});
}
