// The world module's frame. The kernel runs the update once per game tick (every third retrace)
// and the draw once per frame; in world mode 0 they run the world's systems in one fixed order,
// in modes 1-3 one of the in-world screens. The common overlay's routines and those not translated
// yet are called at their addresses; so are the player's update, and the selector and the screens,
// whose tests still record them.
#include "game/section03/world_module.h"
#include "game/section03/pending.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/functions.h"
#include "game/section00/matrix.h"
#include "game/section01/functions.h"
#include "game/section03/cutscene_state.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/screen_layers.h"
#include "runtime/native_hooks/world_module.h"

#include <cstdint>

using namespace game::section03;
namespace world = game::section03::velm_world_globals;

namespace {

namespace fn1 = game::section01::fn;
using game::section00::velm_game_state;
namespace fn3 = game::section03::fn;

// World init's two scene-heap regions: the first for the managers' reset, where every game mode's
// scene memory starts, the second from the end of stage slot C up to the second framebuffer.
constexpr std::uint32_t kFirstSceneHeapSize = 0x30000;
constexpr std::uint32_t kStageSlotCEnd = 0x802456D0;
constexpr std::uint32_t kWorldRetracesPerTick = 3;
constexpr std::uint32_t kNewGameModeArgument = 3;
constexpr std::uint32_t kNewGameStateKind = 2;
constexpr std::uint32_t kContinueSetUp = 2;
constexpr std::uint32_t kWorldStartSetUp = 0;

constexpr std::uint32_t kExitModeArgumentForAll = 1;
constexpr std::uint32_t kExitFade = 16;
constexpr std::uint32_t kExitMusicFade = 48;

// Progress codes.
constexpr std::uint32_t kProgressUpdateDone = 0xFFF;
constexpr std::uint32_t kProgressDrawStart = 0x8000;
constexpr std::uint32_t kProgressDrawDone = 0x8FFF;

constexpr std::uint32_t kWholeWorldLayer = 27;

// The world orbits the first two camera records (cutscene_state.h), a cutscene may drive all four.
constexpr std::uint32_t kCutsceneCameras = game::section00::kSceneRecordCount;

constexpr float kNearPlane = 20.0f;
constexpr float kFarPlane = 20000.0f;
constexpr float kScreenFieldOfView = 45.0f;
constexpr std::uint32_t kAspect4To3 = 0x3FAAAAAB;

constexpr std::int32_t kEndProjectileSlot = 30;

// The player states in which the player is free to act.
constexpr std::int32_t kFreePlayerStates[] = {1, 57, 64, 65};

bool cutscene_running(GuestMemory mem) { return mem.s32(kCutsceneRunning) != 0; }

void fade_white(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(255).arg(255).arg(255).arg(kExitFade).call(velm_fade_set_colour);
}

// The perspective of the world and the in-world screens: 4:3, near 20, far as far as the
// draw-distance multiplier lets the world see.
void set_perspective(std::uint8_t* rdram, guest_context* ctx, float field_of_view) {
    const float far_plane = velm_native_scale_draw_distance(kFarPlane);
    GuestCall{rdram, ctx}
        .arg(0)
        .arg_float_bits(field_of_view)
        .arg(kAspect4To3)
        .arg_float_bits(kNearPlane)
        .arg_float_bits(far_plane)
        .arg_float_bits(1.0f)
        .call(velm_camera_set_perspective);
}

void load_camera(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(kCameraRecords).arg(1).call(velm_camera_load_view);
    GuestCall{rdram, ctx}.arg(0).call(velm_camera_load_projection);
}

void clear_frame(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(1).arg(0).arg(0).arg(0).call(velm_frame_set_color_image);
}

// An in-world screen's frame: a cleared picture in the screen's own perspective.
void screen_draw(std::uint8_t* rdram, guest_context* ctx, std::uint32_t screen_draw_address) {
    clear_frame(rdram, ctx);
    set_perspective(rdram, ctx, kScreenFieldOfView);
    load_camera(rdram, ctx);
    GuestCall{rdram, ctx}.arg(1).call(velm_set_draw_param);
    GuestCall{rdram, ctx}.call_at(screen_draw_address);
}

void show_message(std::uint8_t* rdram, guest_context* ctx, std::uint8_t keep_frozen) {
    const GuestMemory mem{rdram};
    mem.set_u8(world::kMessagePending, 1);
    mem.set_u8(world::kMessageKeepFrozen, keep_frozen);
    // The arguments stand as the caller placed them.
    GuestCall{rdram, ctx}.call_at(fn1::velm_message_open);
}

}  // namespace

void velm_world_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_u32(game::section00::kSceneMemoryTop, game::section00::kSceneMemoryTopForModes);
    mem.set_u32(game::section00::kHeapSize, kFirstSceneHeapSize);
    mem.set_u32(game::section00::kRetracesPerStep, kWorldRetracesPerTick);
    GuestCall{rdram, ctx}.call(velm_scene_heap_init);
    GuestCall{rdram, ctx}.call(velm_scene_reset_managers);
    GuestCall{rdram, ctx}.call(velm_pad_repeat_reset);
    GuestCall{rdram, ctx}.call(velm_scene_clear_input_words);
    GuestCall{rdram, ctx}.call(velm_stick_repeat_reset);
    GuestCall{rdram, ctx}.arg(fn3::velm_world_update).arg(fn3::velm_world_draw).arg(0).call(velm_process_install);

    GuestCall{rdram, ctx}.arg(kStageSlotCEnd).call(velm_scene_bump_set);
    GuestCall{rdram, ctx}.call(velm_scene_bump_align16);
    const std::uint32_t second_heap = GuestCall{rdram, ctx}.call(velm_scene_bump_get).v0();
    mem.set_u32(game::section00::kSceneMemoryTop, second_heap);
    mem.set_u32(game::section00::kHeapSize, mem.u32(game::section00::kFramebufferA) - second_heap);
    GuestCall{rdram, ctx}.call(velm_scene_heap_init);

    const std::uint32_t mode_argument = GuestCall{rdram, ctx}.call(velm_game_mode_get_arg).v0();
    mem.set_s32(world::kExitCountdown, 0);
    if (mode_argument == kNewGameModeArgument) {
        GuestCall{rdram, ctx}.arg(kNewGameStateKind).call_at(fn1::velm_game_state_init);
        GuestCall{rdram, ctx}.arg(0).call_at(fn1::velm_game_state_byte_set3);
    }

    GuestCall{rdram, ctx}.arg(kWorldModePlay).call(velm_world_mode_set);
    GuestCall{rdram, ctx}.call(velm_world_letterbox_clear);
    GuestCall{rdram, ctx}.call(velm_world_blank_frames_clear);
    GuestCall{rdram, ctx}.call(velm_world_area_change_clear);
    GuestCall{rdram, ctx}.call(velm_world_room_change_clear);
    GuestCall{rdram, ctx}.call(velm_area_ambient_init);
    GuestCall{rdram, ctx}.call(velm_player_create);
    GuestCall{rdram, ctx}.call_at(fn1::velm_window_frame_load_assets);
    GuestCall{rdram, ctx}.call_at(fn1::velm_window_load_assets);
    GuestCall{rdram, ctx}.call(velm_world_debug_clear);

    const std::uint32_t set_up = velm_game_state{mem}.continue_game != 0 ? kContinueSetUp : kWorldStartSetUp;
    GuestCall{rdram, ctx}.arg(set_up).call(velm_s3_801B9954);

    fade_white(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_fade_set_covered);
    GuestCall{rdram, ctx}.call(velm_fade_in_start);
}

void velm_world_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_u32(game::section00::kProgressWord, 0);
    GuestCall{rdram, ctx}.arg(0).call(velm_pad_select_current);
    GuestCall{rdram, ctx}.arg(0).call(velm_stick_repeat_read);
    GuestCall{rdram, ctx}.call(velm_pad_repeat_update_all);
    if (GuestCall{rdram, ctx}.call(velm_world_blank_frames_tick).v0() != 0) {
        return;
    }

    const std::int32_t countdown = mem.s32(world::kExitCountdown);
    if (countdown == 1) {
        // The kernel's initial game process loads the sections of the game mode the exit chose.
        GuestCall{rdram, ctx}
            .arg(game::section00::fn::velm_initial_game_process)
            .arg(0)
            .arg(1)
            .call(velm_process_install);
        GuestCall{rdram, ctx}.call(velm_sound_stop_group1);
        return;
    }
    if (countdown > 1) {
        mem.set_s32(world::kExitCountdown, countdown - 1);
    }

    switch (mem.s32(world::kWorldMode)) {
        case 0:
            GuestCall{rdram, ctx}.call(velm_world_main_update);
            break;
        case 1:
            GuestCall{rdram, ctx}.call(velm_world_screen_a_update);
            break;
        case 2:
            GuestCall{rdram, ctx}.call(velm_world_screen_b_update);
            break;
        case 3:
            GuestCall{rdram, ctx}.call(velm_world_screen_c_update);
            break;
        default:
            break;
    }
    GuestCall{rdram, ctx}.call(velm_wipe_update);
    mem.set_u32(game::section00::kProgressWord, kProgressUpdateDone);
}

void velm_world_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    velm_native_widescreen_layer_begin(rdram, ctx, kWholeWorldLayer);
    mem.set_u32(game::section00::kProgressWord, kProgressDrawStart);
    if (GuestCall{rdram, ctx}.call(velm_world_blank_frames_get).v0() != 0) {
        clear_frame(rdram, ctx);
    } else {
        switch (mem.s32(world::kWorldMode)) {
            case 0:
                GuestCall{rdram, ctx}.call(velm_world_main_draw);
                break;
            case 1:
                GuestCall{rdram, ctx}.call(velm_world_screen_a_draw);
                break;
            case 2:
                GuestCall{rdram, ctx}.call(velm_world_screen_b_draw);
                break;
            case 3:
                GuestCall{rdram, ctx}.call(velm_world_screen_c_draw);
                break;
            default:
                break;
        }
        GuestCall{rdram, ctx}.call(velm_wipe_draw);
        mem.set_u32(game::section00::kProgressWord, kProgressDrawDone);
    }
    velm_native_widescreen_layer_end(rdram, ctx, kWholeWorldLayer);
}

void velm_world_main_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    velm_native_cutscene_source_boundary(rdram, ctx, 0);
    velm_native_preview_hook(rdram, ctx, site::kMainUpdatePreview);

    const std::uint32_t pressed = game::section00::kCurrentPadNewlyPressed;
    if (mem.u8(world::kArrivalPress) != 0 && GuestCall{rdram, ctx}.call(velm_world_message_pending).v0() == 0) {
        mem.set_u8(world::kArrivalPress, 0);
        mem.set_u16(pressed, mem.u16(pressed) | osemu::kContButtonB);
    }

    const bool change_under_way = GuestCall{rdram, ctx}.call(velm_world_area_change_step).v0() != 0 ||
                                  GuestCall{rdram, ctx}.call(velm_world_room_change_step).v0() != 0;
    if (!change_under_way) {
        if (mem.s32(world::kExitCountdown) == 0 && velm_game_state{mem}.demo != 0) {
            const auto frames = static_cast<std::int16_t>(velm_game_state{mem}.demo_frame_counter + 1);
            velm_game_state{mem}.demo_frame_counter = frames;
            if (frames >= kDemoTicks || (mem.u16(pressed) & osemu::kContButtonStart) != 0) {
                GuestCall{rdram, ctx}.arg(2).call(velm_world_exit_to_mode);
            }
        }

        const bool screen_opening = GuestCall{rdram, ctx}.call_at(fn3::velm_selector_update).v0() != 0;
        if (!screen_opening) {
            GuestCall{rdram, ctx}.call(velm_s3_801D4E30);
            GuestCall{rdram, ctx}.call(velm_area_ambient_update);
            if (cutscene_running(mem)) {
                GuestCall{rdram, ctx}.call(velm_cutscene_update);
                GuestCall{rdram, ctx}.call(velm_objects_update);
            } else {
                GuestCall{rdram, ctx}.call(velm_objects_spawn_and_cull);
                GuestCall{rdram, ctx}.call(velm_effect_ring_reset);
                GuestCall{rdram, ctx}.call(velm_contacts_clear);
                GuestCall{rdram, ctx}.call(velm_contacts_detect);
                GuestCall{rdram, ctx}.call(velm_effect_ring_age);
                GuestCall{rdram, ctx}.call(velm_player_contact_dispatch);
                GuestCall{rdram, ctx}.call(velm_projectile_contacts_handle);
                GuestCall{rdram, ctx}.call(velm_objects_update);
                if (mem.s32(world::kExitCountdown) == 0) {
                    GuestCall{rdram, ctx}.arg(1).call(velm_player_update);
                }
                GuestCall{rdram, ctx}.call(velm_projectiles_update);
            }
            GuestCall{rdram, ctx}.call(velm_scenery_step_anims);
            GuestCall{rdram, ctx}.call_at(fn1::velm_window_anims_step);
            GuestCall{rdram, ctx}.call_at(fn1::velm_message_update);
            GuestCall{rdram, ctx}.call(velm_world_message_poll);

            if (cutscene_running(mem)) {
                const game::section00::velm_vec3 view_point{mem, kCutsceneViewPoint};
                GuestCall{rdram, ctx}
                    .f12(view_point.x)
                    .f14(view_point.y)
                    .arg_float_bits(view_point.z)
                    .call(velm_view_point_set);
            } else {
                const velm_object_record player = player_record(mem);
                GuestCall{rdram, ctx}.f12(player.x).f14(player.y).arg_float_bits(player.z).call(velm_view_point_set);
                const std::int32_t play_time = velm_game_state{mem}.play_time + 1;
                velm_game_state{mem}.play_time = play_time > kPlayTimeCeiling ? kPlayTimeCeiling : play_time;
                GuestCall{rdram, ctx}.call(velm_s3_801DBD58);
            }
        }

        GuestCall{rdram, ctx}.call(velm_hud_update);
        if (cutscene_running(mem)) {
            for (std::uint32_t camera = 0; camera < kCutsceneCameras; ++camera) {
                if (GuestCall{rdram, ctx}.arg(camera).call(velm_cutscene_camera_orbits).v0() != 0) {
                    GuestCall{rdram, ctx}
                        .arg(kCameraRecords + kCameraRecordSize * camera)
                        .call(velm_camera_orbit_position);
                }
            }
        } else {
            GuestCall{rdram, ctx}.arg(kCameraRecords).call(velm_camera_orbit_position);
            GuestCall{rdram, ctx}.arg(kCameraRecords + kCameraRecordSize).call(velm_camera_orbit_position);
        }
    }
    velm_native_cutscene_source_boundary(rdram, ctx, 1);
}

void velm_world_main_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_world_frame_clear);
    GuestCall{rdram, ctx}.call(velm_world_set_scissor);
    if (velm_game_state{mem}.alternate_look != 0) {
        GuestCall{rdram, ctx}.arg(255).arg(255).arg(255).arg(120).arg(42).arg(0).call(velm_set_view_light_params);
        GuestCall{rdram, ctx}.arg(120).arg(42).arg(0).arg(1).call(velm_light_set_direction);
        GuestCall{rdram, ctx}.arg(120).arg(42).arg(0).arg(2).call(velm_light_set_direction);
    }
    set_perspective(rdram, ctx, mem.f32(world::kFieldOfView));
    load_camera(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_world_sky_draw);

    const std::uint32_t passes = mem.u32(world::kDrawPassSelector);
    if (passes < 2) {
        GuestCall{rdram, ctx}.arg(0).call(velm_scenery_draw);
        GuestCall{rdram, ctx}.call(velm_objects_draw);
        if (!cutscene_running(mem)) {
            GuestCall{rdram, ctx}.arg(0).call(velm_player_draw);
        }
        GuestCall{rdram, ctx}.call(velm_projectiles_draw);
        GuestCall{rdram, ctx}.call(velm_effect_ring_draw);
    }
    if (passes == 0 || passes == 2) {
        GuestCall{rdram, ctx}.arg(1).call(velm_scenery_draw);
        GuestCall{rdram, ctx}.call(velm_shadows_draw);
        GuestCall{rdram, ctx}.call(velm_objects_draw_second_pass);
        if (!cutscene_running(mem)) {
            GuestCall{rdram, ctx}.arg(1).call(velm_player_draw);
        }
        GuestCall{rdram, ctx}.call(velm_projectiles_draw_second_pass);
    }
    GuestCall{rdram, ctx}.call(velm_dl_scissor_full);

    if (!cutscene_running(mem)) {
        GuestCall{rdram, ctx}.call(velm_hud_draw);
        GuestCall{rdram, ctx}.call(velm_gauge_draw);
    }
    GuestCall{rdram, ctx}.call_at(fn1::velm_window_anims_draw);
    GuestCall{rdram, ctx}.call_at(fn1::velm_text_slots_draw);
    GuestCall{rdram, ctx}.call_at(fn1::velm_message_draw);
    GuestCall{rdram, ctx}.call_at(fn3::velm_selector_draw);
    GuestCall{rdram, ctx}.call(velm_world_area_pictures_draw);
    if (mem.s32(world::kDebugPage) != 0) {
        GuestCall{rdram, ctx}.arg(1).call(velm_world_debug_page);
    }
    GuestCall{rdram, ctx}.call(velm_world_debug_text_page);
    if (mem.s32(world::kTimingMeterSwitch) != 0) {
        GuestCall{rdram, ctx}.arg(32).arg(208).arg(3).call(velm_debug_perf_meter_draw);
    }
}

void velm_world_screen_a_update(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call_at(fn3::velm_s3_801F31F4);
}
void velm_world_screen_b_update(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call_at(fn3::velm_s3_801F5AC8);
}
void velm_world_screen_c_update(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call_at(fn3::velm_screen_c_update);
}
void velm_world_screen_a_draw(std::uint8_t* rdram, guest_context* ctx) {
    screen_draw(rdram, ctx, fn3::velm_item_screen_draw);
}
void velm_world_screen_b_draw(std::uint8_t* rdram, guest_context* ctx) {
    screen_draw(rdram, ctx, fn3::velm_s3_801F5C2C);
}
void velm_world_screen_c_draw(std::uint8_t* rdram, guest_context* ctx) {
    screen_draw(rdram, ctx, fn3::velm_s3_801F6F44);
}

void velm_world_mode_set(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u32(world::kWorldMode, GuestArgs{rdram, ctx}.u32(0));
}

void velm_world_blank_frames_clear(std::uint8_t* rdram, guest_context*) {
    GuestMemory{rdram}.set_s32(world::kBlankFrames, 0);
}
void velm_world_blank_frames_set(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u32(world::kBlankFrames, GuestArgs{rdram, ctx}.u32(0));
}
void velm_world_blank_frames_get(std::uint8_t* rdram, guest_context* ctx) {
    ctx->r[reg::v0] = guest_sext32(GuestMemory{rdram}.u32(world::kBlankFrames));
}
void velm_world_blank_frames_tick(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    std::int32_t frames = mem.s32(world::kBlankFrames);
    if (frames != 0) {
        frames -= 1;
        mem.set_s32(world::kBlankFrames, frames);
    }
    ctx->r[reg::v0] = guest_sext32(static_cast<std::uint32_t>(frames));
}

void velm_world_exit_to_mode(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t target = GuestArgs{rdram, ctx}.u32(0);
    fade_white(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_fade_out_start);
    mem.set_s32(world::kExitCountdown, kExitCountdownTicks);
    struct Destination {
        std::uint32_t mode;
        std::uint32_t argument;
    };
    constexpr Destination kByTarget[] = {{30, 3}, {33, 2}, {31, 2}, {38, 2}};
    if (GuestCall{rdram, ctx}.call(velm_game_mode_get_arg).v0() == kExitModeArgumentForAll) {
        GuestCall{rdram, ctx}.arg(90).arg(1).call(velm_game_mode_set);
    } else if (target < std::size(kByTarget)) {
        GuestCall{rdram, ctx}.arg(kByTarget[target].mode).arg(kByTarget[target].argument).call(velm_game_mode_set);
    }
    GuestCall{rdram, ctx}.arg(kExitMusicFade).call(velm_sound_stop_music);
}

void velm_world_show_message(std::uint8_t* rdram, guest_context* ctx) { show_message(rdram, ctx, 0); }
void velm_world_show_message_frozen(std::uint8_t* rdram, guest_context* ctx) { show_message(rdram, ctx, 1); }

void velm_world_message_clear(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    mem.set_u8(world::kMessageKeepFrozen, 0);
    mem.set_u8(world::kMessagePending, 0);
}
void velm_world_message_pending(std::uint8_t* rdram, guest_context* ctx) {
    ctx->r[reg::v0] = GuestMemory{rdram}.u8(world::kMessagePending);
}
void velm_world_message_poll(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.u8(world::kMessagePending) == 0 || GuestCall{rdram, ctx}.call_at(fn1::velm_message_is_open).v0() != 0) {
        return;
    }
    mem.set_u8(world::kMessagePending, 0);
    if (mem.u8(world::kMessageKeepFrozen) == 0) {
        GuestCall{rdram, ctx}.arg(1).call(velm_world_set_running);
    }
}

void velm_objects_set_frozen_range(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t run = args.u32(0);
    for (std::uint32_t slot = args.u32(1); slot < args.u32(2); ++slot) {
        const velm_object_record record{mem, object_record_address(static_cast<std::int32_t>(slot))};
        if (record.state != velm_object_record::kFree) {
            velm_object_work{mem, record.work}.frozen = static_cast<std::int8_t>(run == 0 ? 1 : 0);
        }
    }
}

void velm_object_set_running(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_object_record record{mem, args.u32(1)};
    velm_object_work{mem, record.work}.frozen = static_cast<std::int8_t>(args.u32(0) != 0 ? 0 : 1);
}

void velm_world_set_running(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t run = GuestArgs{rdram, ctx}.u32(0);
    GuestCall{rdram, ctx}.arg(run).arg(kFirstWorldObjectSlot).arg(kPoolSlots).call(velm_objects_set_frozen_range);
    GuestCall{rdram, ctx}
        .arg(run)
        .arg(kFirstProjectileSlot)
        .arg(kEndProjectileSlot)
        .call(velm_objects_set_frozen_range);
    if (run == 0) {
        GuestCall{rdram, ctx}.call(velm_player_enter_held);
    } else if (mem.u8(mem.u32(kPlayerParameters) + kPlayerFlightMode) != 0) {
        GuestCall{rdram, ctx}.call(velm_player_enter_flight_stand);
    } else {
        GuestCall{rdram, ctx}.call(velm_player_enter_free_state);
    }
}

void velm_object_find_slot_by_kind(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const auto kind = static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0));
    std::int32_t found = -1;
    for (std::int32_t slot = kFirstWorldObjectSlot; slot < kPoolSlots; ++slot) {
        const velm_object_record record{mem, object_record_address(slot)};
        if (record.state != velm_object_record::kFree && velm_object_work{mem, record.work}.kind == kind) {
            found = slot;
            break;
        }
    }
    ctx->r[reg::v0] = guest_sext32(static_cast<std::uint32_t>(found));
}

void velm_object_find_by_kind(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t start = args.u32(0);
    const auto kind = static_cast<std::int16_t>(args.u32(1));
    const std::uint32_t first = start == 0 ? kFirstWorldObjectSlot : (start - kObjectRecords) / kObjectRecordSize;
    std::uint32_t found = 0;
    for (std::uint32_t slot = first; slot < static_cast<std::uint32_t>(kPoolSlots); ++slot) {
        const velm_object_record record{mem, object_record_address(static_cast<std::int32_t>(slot))};
        if (record.state != velm_object_record::kFree && velm_object_work{mem, record.work}.kind == kind) {
            found = record.address();
            break;
        }
    }
    ctx->r[reg::v0] = guest_sext32(found);
}

void velm_player_is_free_and_no_message(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t state = player_record(mem).state;
    bool free = false;
    for (const std::int32_t free_state : kFreePlayerStates) {
        free = free || state == free_state;
    }
    ctx->r[reg::v0] = free && GuestCall{rdram, ctx}.call(velm_world_message_pending).v0() == 0 ? 1 : 0;
}

void velm_view_point_set(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    mem.set_f32(kViewPointX, args.f12());
    mem.set_f32(kViewPointY, args.f14());
    mem.set_f32(kViewPointZ, args.float_bits(2));
}

void velm_rumble_pattern(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    if (velm_game_state{GuestMemory{rdram}}.demo != 0) {
        return;
    }
    // Read before the call's own arguments take the registers: controller 0 goes first.
    const std::uint32_t frames = args.u32(0);
    const std::uint32_t on = args.u32(1);
    const std::uint32_t off = args.u32(2);
    GuestCall{rdram, ctx}.arg(0).arg(frames).arg(on).arg(off).call(velm_rumble_start);
}
