// The cutscene's start, load, per-frame update, end and reset.
#include "game/section03/cutscene_lifecycle.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/functions.h"
#include "game/section00/rom_dma.h"
#include "game/section01/functions.h"
#include "game/section03/cutscene_interpreter.h"
#include "game/section03/cutscene_state.h"
#include "game/section03/functions.h"
#include "game/section03/pending.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/world_module.h"
#include "runtime/overlays.h"

#include "cutscene_stream.h"

#include <cstdint>
#include <cstdio>

using namespace game::section03;
using game::section00::velm_camera;
namespace fn1 = game::section01::fn;

namespace {

// The boundary the native layer snapshots the actors at before they step.
constexpr std::uint32_t kActorsBoundary = 2;

// Which controller steps run in each state, after the three counter ticks.
constexpr guest_func kOrbitTargetSteps[] = {velm_cutscene_camera_step_target, velm_cutscene_camera_step_angles,
                                            velm_cutscene_camera_step_distance, velm_cutscene_camera_rotate_target,
                                            velm_cutscene_camera_advance_target};
constexpr guest_func kLookSteps[] = {velm_cutscene_camera_step_target,    velm_cutscene_camera_step_eye,
                                     velm_cutscene_camera_rotate_target,  velm_cutscene_camera_rotate_eye,
                                     velm_cutscene_camera_advance_target, velm_cutscene_camera_advance_eye};
constexpr guest_func kOrbitActorSteps[] = {velm_cutscene_camera_step_follow, velm_cutscene_camera_step_angles,
                                           velm_cutscene_camera_step_distance};
constexpr guest_func kLookAtActorSteps[] = {velm_cutscene_camera_step_follow, velm_cutscene_camera_step_eye,
                                            velm_cutscene_camera_rotate_eye, velm_cutscene_camera_advance_eye};
constexpr guest_func kTimerSteps[] = {velm_cutscene_camera_tick_channels, velm_cutscene_camera_tick_rotations,
                                      velm_cutscene_camera_tick_headings};

template <std::size_t N>
void run_steps(std::uint8_t* rdram, guest_context* ctx, const guest_func (&steps)[N], std::uint32_t controller,
               std::uint32_t camera) {
    for (const guest_func step : steps) {
        GuestCall{rdram, ctx}.arg(controller).arg(camera).call(step);
    }
}

std::uint32_t camera_record_address(std::int32_t c) {
    return kCameraRecords + kCameraRecordSize * static_cast<std::uint32_t>(c);
}

void clear_controllers(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}
        .arg(kCutsceneControllers)
        .arg(0)
        .arg(velm_cutscene_camera_controller::kSize * kCutsceneControllerCount)
        .call(velm_memset);
}

bool all_tracks_finished(GuestMemory mem) {
    const velm_cutscene_tracks tracks{mem, kCutsceneTracks};
    for (std::int32_t n = 0; n < kCutsceneTrackCount; ++n) {
        if (tracks[static_cast<std::uint32_t>(n)].finished == 0) {
            return false;
        }
    }
    return true;
}

void refuse(std::uint32_t start, std::uint32_t end, const char* why) {
    char text[160];
    std::snprintf(text, sizeof text, "Cutscene script at 0x%08X..0x%08X not started: %s", static_cast<unsigned>(start),
                  static_cast<unsigned>(end), why);
    cutscene_report(text);
}

// Each track starts at its stream, or finished when the header names none; a stream offset that
// lies outside the script ends the track as well, since nothing the track could run is there.
void set_up_tracks(GuestMemory mem, std::uint32_t block, std::uint32_t size) {
    const velm_cutscene_tracks tracks{mem, kCutsceneTracks};
    const velm_cutscene_script_header header{mem, block};
    for (std::int32_t n = 0; n < kCutsceneTrackCount; ++n) {
        const velm_cutscene_track track = tracks[static_cast<std::uint32_t>(n)];
        track.number = static_cast<std::int16_t>(n);
        track.finished = 0;
        track.wait = 0;
        track.paused = 0;
        const std::uint32_t offset = header.stream_offset[static_cast<std::uint32_t>(n)];
        if (offset == 0) {
            track.finished = 1;
        } else if (offset >= size) {
            char text[120];
            std::snprintf(text, sizeof text, "Cutscene track %d starts outside its script: the track is left out",
                          static_cast<int>(n));
            cutscene_report(text);
            track.finished = 1;
        } else {
            track.stream = block + offset;
        }
    }
}

}  // namespace

void velm_cutscene_start(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    const std::int32_t number = GuestArgs{rdram, ctx}.s32(0);
    using game::section00::velm_rom_range;
    const velm_rom_range script{
        mem, kCutsceneTable + velm_rom_range::kSize * static_cast<std::uint32_t>(number - kFirstCutsceneArea)};
    GuestCall{rdram, ctx}.arg(script.start).arg(script.end).call(velm_cutscene_load);
}

// The game took the heap block and the table entry on trust; a refused script leaves the
// cutscene idle (running 0) with a message, and nothing is copied to guest address 0.
void velm_cutscene_load(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::uint32_t start = args.u32(0);
    const std::uint32_t end = args.u32(1);
    velm_native_cutscene_script_identify(start, end);
    if (end <= start) {
        refuse(start, end, "its table entry ends before it begins");
        return;
    }
    const std::uint32_t size = end - start;
    if (size > kMaxCutsceneScriptSize) {
        refuse(start, end, "it is larger than any cutscene can be");
        return;
    }
    const std::uint32_t block = GuestCall{rdram, ctx}.arg(size).call(velm_heap_alloc).v0();
    if (block == 0) {
        refuse(start, end, "the game heap has no room for it");
        return;
    }
    mem.set_s32(kCutsceneRunning, 1);
    mem.set_u32(kCutsceneScriptBlock, block);
    GuestCall{rdram, ctx}.arg(start).arg(block).arg(size).call(velm_rom_dma);
    mem.set_u32(kCutsceneScript, block);
    set_up_tracks(mem, block, size);
    GuestCall{rdram, ctx}
        .arg(block + velm_cutscene_script_header{mem, block}.message_offset.get())
        .arg(block)
        .call_at(fn1::velm_message_set_source);
    for (std::uint32_t i = 0; i < kCutsceneEffectSlots; ++i) {
        mem.set_s16(kCutsceneEffectHandles + 2u * i, 0);
    }
}

void velm_cutscene_update(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_function_entry_hook(rdram, ctx, fn::velm_cutscene_update, kRomAddress);
    GuestMemory mem{rdram};
    mem.set_u32(game::section00::kProgressWord, kProgressCutsceneUpdate);
    cutscene_skip_check(rdram);
    cutscene_tracks_step(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_cutscene_actors_step);
    GuestCall{rdram, ctx}.call(velm_cutscene_cameras_step);
    if (all_tracks_finished(mem)) {
        GuestCall{rdram, ctx}.call(velm_cutscene_end);
    }
}

void velm_cutscene_actors_step(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_cutscene_source_boundary(rdram, ctx, kActorsBoundary);
    const velm_cutscene_actors actors{GuestMemory{rdram}, kCutsceneActors};
    for (std::int32_t n = 0; n < kCutsceneActorCount; ++n) {
        const velm_cutscene_actor actor = actors[static_cast<std::uint32_t>(n)];
        if (actor.in_use == 0) {
            continue;
        }
        GuestCall{rdram, ctx}.arg(actor.address()).call(velm_cutscene_actor_channel_timers_step);
        GuestCall{rdram, ctx}.arg(actor.address()).call(velm_cutscene_actor_heading_timers_step);
        GuestCall{rdram, ctx}.arg(actor.address()).call(velm_cutscene_actor_step);
    }
}

void velm_cutscene_cameras_step(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    const velm_cutscene_camera_controllers controllers{mem, kCutsceneControllers};
    for (std::int32_t c = 0; c < kCutsceneControllerCount; ++c) {
        const velm_cutscene_camera_controller controller = controllers[static_cast<std::uint32_t>(c)];
        if (controller.in_use == 0) {
            continue;
        }
        const std::uint32_t camera = camera_record_address(c);
        run_steps(rdram, ctx, kTimerSteps, controller.address(), camera);
        switch (controller.state) {
            case kOrbitTarget:
                run_steps(rdram, ctx, kOrbitTargetSteps, controller.address(), camera);
                if (controller.up_restore != 0) {
                    const velm_camera record{mem, camera};
                    record.up_x = controller.saved_up_x;
                    record.up_y = controller.saved_up_y;
                    record.up_z = controller.saved_up_z;
                    controller.up_restore = 0;
                }
                break;
            case kLookAtTarget:
                run_steps(rdram, ctx, kLookSteps, controller.address(), camera);
                break;
            case kOrbitActor:
                run_steps(rdram, ctx, kOrbitActorSteps, controller.address(), camera);
                break;
            case kLookAtActor:
                run_steps(rdram, ctx, kLookAtActorSteps, controller.address(), camera);
                break;
            default:
                break;
        }
    }
}

// The world camera gets back the target it had when controller 0 was attached.
void velm_cutscene_release(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    const velm_camera world_camera{mem, camera_record_address(0)};
    const velm_cutscene_camera_controller controller{mem, kCutsceneControllers};
    world_camera.target_x = controller.saved_target_x;
    world_camera.target_y = controller.saved_target_y;
    world_camera.target_z = controller.saved_target_z;
    clear_controllers(rdram, ctx);
    GuestCall{rdram, ctx}.arg(mem.u32(kCutsceneScriptBlock)).call(velm_heap_free);
}

// The actors' objects stay where the script left them; the area stays too.
void velm_cutscene_end(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_cutscene_release);
    GuestMemory{rdram}.set_s32(kCutsceneRunning, 0);
    GuestCall{rdram, ctx}.call(velm_cutscene_reset);
    GuestCall{rdram, ctx}.call_at(fn1::velm_window_anims_clear_all);
    GuestCall{rdram, ctx}.call_at(fn1::velm_text_slots_clear_all);
}

// The tracks, the sound handles and the script block stay as they are.
void velm_cutscene_reset(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    mem.set_s32(kCutsceneRunning, 0);
    mem.set_s32(kCutsceneToggleA, 0);
    mem.set_s32(kCutsceneToggleB, 0);
    clear_controllers(rdram, ctx);
    GuestCall{rdram, ctx}
        .arg(kCutsceneActors)
        .arg(0)
        .arg(velm_cutscene_actor::kSize * kCutsceneActorCount)
        .call(velm_memset);
    const velm_cutscene_actors actors{mem, kCutsceneActors};
    for (std::int32_t n = 0; n < kCutsceneActorCount; ++n) {
        const velm_cutscene_actor actor = actors[static_cast<std::uint32_t>(n)];
        actor.owner = kNoOwner;
        actor.grow_scale = kNoGrow;
    }
    mem.set_s16(kCutsceneSkipUsed, 0);
}
