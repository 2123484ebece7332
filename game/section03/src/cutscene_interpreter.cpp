// The cutscene interpreter: the per-frame track step with its skip, wait and pause rules, the
// dispatcher and the flow commands. The dispatcher picks a command's routine by its opcode from the
// game's table of 86 routines, so it calls them by address: most command families live in their
// own jobs.
#include "game/section03/cutscene_interpreter.h"

#include "cutscene_stream.h"
#include "game/section00/addresses.h"
#include "game/section03/functions.h"
#include "game/section03/pending.h"
#include "osemu/errors.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"

#include <array>
#include <cstdint>
#include <cstdio>

using namespace game::section03;

namespace {

// The routine of each command opcode, from kFirstCommandOpcode on.
constexpr std::array<std::uint32_t, kLastCommandOpcode - kFirstCommandOpcode + 1> kCommandRoutines{{
    fn::velm_cutscene_cmd_wait,
    fn::velm_cutscene_cmd_track_pause,
    fn::velm_cutscene_cmd_track_resume,
    fn::velm_cutscene_cmd_track_stop,
    fn::velm_cutscene_cmd_tracks_stop,
    fn::velm_cutscene_cmd_letterbox,
    fn::velm_cutscene_cmd_flag_set,
    fn::velm_cutscene_cmd_area_change,
    fn::velm_cutscene_cmd_room_change,
    fn::velm_cutscene_cmd_backdrop,
    fn::velm_cutscene_cmd_fog,
    fn::velm_cutscene_cmd_screen_transition,
    fn::velm_cutscene_cmd_effect_play,
    fn::velm_s3_801DDDC0,
    fn::velm_cutscene_cmd_effect_stop,
    fn::velm_cutscene_cmd_effect_level,
    fn::velm_cutscene_cmd_effect_float,
    fn::velm_cutscene_cmd_sequence_play,
    fn::velm_s3_801DDFD0,
    fn::velm_cutscene_cmd_sequence_level,
    fn::velm_cutscene_cmd_music,
    fn::velm_s3_801DE0F4,
    fn::velm_cutscene_cmd_camera_attach,
    fn::velm_cutscene_cmd_camera_state,
    fn::velm_cutscene_cmd_camera_orbit,
    fn::velm_cutscene_cmd_camera_look,
    fn::velm_cutscene_cmd_camera_orbit_actor,
    fn::velm_cutscene_cmd_camera_look_at_actor,
    fn::velm_cutscene_cmd_camera_set,
    fn::velm_cutscene_cmd_camera_move,
    fn::velm_cutscene_cmd_camera_heading_move,
    fn::velm_cutscene_cmd_camera_rotate,
    fn::velm_cutscene_cmd_camera_move_to,
    fn::velm_cutscene_cmd_camera_stop,
    fn::velm_cutscene_cmd_camera_eye_from_camera,
    fn::velm_cutscene_cmd_camera_angles_sync,
    fn::velm_cutscene_cmd_camera_distance_sync,
    fn::velm_cutscene_cmd_camera_restore,
    fn::velm_cutscene_cmd_actor_spawn,
    fn::velm_s3_801E0D68,
    fn::velm_cutscene_cmd_actor_spawn_custom,
    fn::velm_s3_801E1254,
    fn::velm_cutscene_cmd_actor_adopt,
    fn::velm_cutscene_cmd_model_create,
    fn::velm_cutscene_cmd_axis_order,
    fn::velm_cutscene_toggle_a_flip,
    fn::velm_cutscene_toggle_b_flip,
    fn::velm_cutscene_cmd_animation_set,
    fn::velm_cutscene_cmd_animation_time,
    fn::velm_cutscene_cmd_animation_pause,
    fn::velm_cutscene_cmd_resource1_load,
    fn::velm_cutscene_cmd_resource1_release,
    fn::velm_cutscene_cmd_resource2_allocate,
    fn::velm_cutscene_cmd_resource2_load,
    fn::velm_cutscene_cmd_resource2_release,
    fn::velm_cutscene_cmd_resource3_allocate,
    fn::velm_cutscene_cmd_resource3_load,
    fn::velm_cutscene_cmd_resource3_release,
    fn::velm_cutscene_cmd_sprite_start,
    fn::velm_cutscene_cmd_sprite_run,
    fn::velm_cutscene_cmd_ground_follow,
    fn::velm_cutscene_cmd_actor_place,
    fn::velm_cutscene_cmd_actor_place_axis,
    fn::velm_cutscene_cmd_actor_move,
    fn::velm_cutscene_cmd_actor_heading_move,
    fn::velm_cutscene_cmd_actor_move_to,
    fn::velm_cutscene_cmd_actor_jump,
    fn::velm_cutscene_cmd_actor_blink,
    fn::velm_cutscene_cmd_actor_grow,
    fn::velm_cutscene_cmd_node_flag,
    fn::velm_cutscene_cmd_actor_offset,
    fn::velm_cutscene_cmd_node_attach,
    fn::velm_cutscene_cmd_node_detach,
    fn::velm_s3_801E2D30,
    fn::velm_cutscene_cmd_actor_let_go,
    fn::velm_cutscene_cmd_actor_set_state,
    fn::velm_cutscene_cmd_actor_remove,
    fn::velm_cutscene_cmd_actors_remove_all,
    fn::velm_cutscene_cmd_work_byte,
    fn::velm_cutscene_cmd_box_show,
    fn::velm_cutscene_cmd_box_move,
    fn::velm_cutscene_cmd_box_clear,
    fn::velm_cutscene_cmd_box_open,
    fn::velm_cutscene_cmd_box_close,
    fn::velm_cutscene_cmd_text_open,
    fn::velm_cutscene_cmd_text_clear,
}};

velm_cutscene_track track_at(GuestMemory mem, std::int32_t number) {
    return velm_cutscene_tracks{mem, kCutsceneTracks}[static_cast<std::uint32_t>(number)];
}

// The track a flow command names, or nothing for a number past the eight tracks.
template <typename Change>
void with_named_track(std::uint8_t* rdram, guest_context* ctx, Change change) {
    GuestMemory mem{rdram};
    const std::int16_t number = CutsceneStream{mem, GuestArgs{rdram, ctx}.u32(0)}.next_s16();
    if (cutscene_index_in_range(number, kCutsceneTrackCount)) {
        change(track_at(mem, number));
    }
}

void flip(GuestMemory mem, std::uint32_t toggle) { mem.set_s32(toggle, mem.s32(toggle) ^ 1); }

// Runs one track's batch to its end-of-batch opcode.
void run_batch(std::uint8_t* rdram, guest_context* ctx, const velm_cutscene_track& track) {
    GuestMemory mem{rdram};
    std::int32_t commands = 0;
    while (mem.u16(track.stream) != kOpcodeEndOfBatch) {
        if (commands == kMaxCommandsPerBatch) {
            char text[120];
            std::snprintf(text, sizeof text,
                          "Cutscene track %d runs past %d commands without ending its frame: the track is stopped",
                          static_cast<int>(track.number), static_cast<int>(kMaxCommandsPerBatch));
            cutscene_report(text);
            track.finished = 1;
            return;
        }
        GuestCall{rdram, ctx}.arg(track.address()).call(velm_s3_801E3ECC);
        ++commands;
    }
    track.stream = track.stream + 2u;
}

}  // namespace

namespace game::section03 {

void cutscene_report(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    osemu::append_fatal_log(text);
}

void cutscene_skip_check(std::uint8_t* rdram) {
    GuestMemory mem{rdram};
    if ((mem.u16(game::section00::kPadNewlyPressed) & osemu::kContButtonStart) != 0 &&
        mem.s16(kCutsceneSkipUsed) == 0) {
        track_at(mem, kSkipTrack).paused = 0;
        mem.set_s16(kCutsceneSkipUsed, 1);
    }
}

void cutscene_tracks_step(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    for (std::int32_t n = 0; n < kCutsceneTrackCount; ++n) {
        const velm_cutscene_track track = track_at(mem, n);
        if (track.finished != 0) {
            continue;
        }
        if (track.wait != 0) {
            track.wait = static_cast<std::int16_t>(track.wait - 1);
            continue;
        }
        if (mem.u16(track.stream) == kOpcodeEndOfTrack) {
            track.finished = 1;
            continue;
        }
        if (track.paused != 0) {
            continue;
        }
        run_batch(rdram, ctx, track);
    }
}

}  // namespace game::section03

void velm_cutscene_toggle_a_get(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, GuestMemory{rdram}.s32(kCutsceneToggleA));
}

void velm_cutscene_toggle_b_get(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, GuestMemory{rdram}.s32(kCutsceneToggleB));
}

void velm_cutscene_toggle_a_flip(std::uint8_t* rdram, guest_context*) { flip(GuestMemory{rdram}, kCutsceneToggleA); }

void velm_cutscene_toggle_b_flip(std::uint8_t* rdram, guest_context*) { flip(GuestMemory{rdram}, kCutsceneToggleB); }

void velm_cutscene_cmd_wait(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    CutsceneStream stream{mem, GuestArgs{rdram, ctx}.u32(0)};
    stream.track().wait = static_cast<std::int16_t>(stream.next_u16());
}

void velm_cutscene_cmd_track_pause(std::uint8_t* rdram, guest_context* ctx) {
    with_named_track(rdram, ctx, [](const velm_cutscene_track& track) { track.paused = 1; });
}

void velm_cutscene_cmd_track_resume(std::uint8_t* rdram, guest_context* ctx) {
    with_named_track(rdram, ctx, [](const velm_cutscene_track& track) { track.paused = 0; });
}

void velm_cutscene_cmd_track_stop(std::uint8_t* rdram, guest_context* ctx) {
    with_named_track(rdram, ctx, [](const velm_cutscene_track& track) { track.finished = 1; });
}

// Ends every track but the skip track, which a skip sequence that runs this keeps running.
void velm_cutscene_cmd_tracks_stop(std::uint8_t* rdram, guest_context*) {
    GuestMemory mem{rdram};
    for (std::int32_t n = 0; n < kSkipTrack; ++n) {
        const velm_cutscene_track track = track_at(mem, n);
        if (track.finished == 0) {
            track.finished = 1;
        }
    }
}

// Opcodes outside the commands are stepped over as one halfword.
void velm_s3_801E3ECC(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    const std::uint32_t address = GuestArgs{rdram, ctx}.u32(0);
    const velm_cutscene_track track{mem, address};
    const std::uint16_t opcode = mem.u16(track.stream);
    if (opcode >= kFirstCommandOpcode && opcode <= kLastCommandOpcode) {
        GuestCall{rdram, ctx}.arg(address).call_at(kCommandRoutines[opcode - kFirstCommandOpcode]);
    }
    track.stream = track.stream + 2u;
}
