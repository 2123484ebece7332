// The stage map's set-up. A text page's chapter start arrives with the chapter-start byte set: the
// set-up gives it a fresh game state on the chapter's first point and turns the mode argument into
// the map's own, so the map opens there.
#include "game/section02/stage_map_setup.h"

#include "game/section00/camera.h"
#include "game/section00/object_parts.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section01/game_state.h"
#include "game/section01/message_window.h"
#include "game/section01/text_drawing.h"
#include "game/section01/window_frames.h"
#include "game/section02/menu_frame.h"
#include "game/section02/stage_map.h"
#include "game/section02/stage_map_drawing.h"
#include "game/section02/stage_map_update.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/save_screen.h"

using namespace game::section02;
namespace s0 = game::section00;

namespace stage_map_setup {

constexpr std::uint32_t kModeStageMap = 30;
constexpr std::uint32_t kMapMusic = 21;
constexpr std::uint8_t kChapterNewGame = 1;

// The chapter starts' first points, by chapter-start byte from 2; bytes past the table keep the
// saved point.
constexpr std::int32_t kChapterPoints[] = {0, 6, 12, 18, 22, 22, 22};
constexpr std::uint8_t kFirstChapterWithPoint = 2;

constexpr float kCameraTargetY = 70.0f;
constexpr float kCameraDistance = 300.0f;

// The scene's models: the first object's model and its eight animations, the second's four models.
constexpr std::uint32_t kSceneModelItem = 917;
constexpr std::uint32_t kSceneAnimationItems = 918;
constexpr std::uint32_t kSceneAnimations = 8;
constexpr std::uint32_t kSecondSceneModelItems = 1235;
constexpr std::uint32_t kSecondSceneModels = 4;
constexpr std::uint32_t kSecondSceneTable = 51;
constexpr std::uint32_t kModelList = 1;
constexpr std::uint32_t kAnimationList = 2;
constexpr std::uint32_t kAnimationListLength = 10;
constexpr float kSceneDepth = 50.0f;

void chapter_start(std::uint8_t* rdram, guest_context* ctx, std::uint8_t chapter) {
    const GuestMemory mem{rdram};
    const s0::velm_game_state state{mem};
    state.save_slot = 0;
    if (GuestCall{rdram, ctx}.call(velm_game_mode_get_arg).v0() == 2) {
        if (chapter == kChapterNewGame) {
            GuestCall{rdram, ctx}.arg(0u).call_at(game::section01::fn::velm_game_state_init);
            s0::velm_game_state{mem}.current_map_point = static_cast<std::uint32_t>(0);
        } else {
            GuestCall{rdram, ctx}.arg(kModeStageMap).arg(3u).call(velm_game_mode_set);
            GuestCall{rdram, ctx}.arg(std::uint32_t{chapter}).call_at(game::section01::fn::velm_game_state_init);
            const std::uint32_t k = chapter - kFirstChapterWithPoint;
            if (chapter >= kFirstChapterWithPoint && k < std::size(kChapterPoints)) {
                s0::velm_game_state{mem}.current_map_point = static_cast<std::uint32_t>(kChapterPoints[k]);
            }
        }
    }
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_game_state_byte_set3);
}

void velm_stage_map_camera_init(GuestMemory mem) {
    const s0::velm_camera camera{mem, kMenuCamera};
    camera.target_x = 0.0f;
    camera.target_y = kCameraTargetY;
    camera.target_z = 0.0f;
    camera.pitch = 0.0f;
    camera.yaw = 0.0f;
    camera.cleared_with_yaw = 0.0f;
    camera.distance = kCameraDistance;
}

void create_list(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t list,
                 std::uint32_t length) {
    GuestCall{rdram, ctx}.arg(object).arg(list).arg(length).call(velm_s0_8002E5D0);
}
void load_entry(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t list, std::uint32_t entry,
                std::uint32_t table, std::uint32_t item) {
    GuestCall{rdram, ctx}.arg(object).arg(list).arg(entry).arg(table).arg(item).call(velm_s0_8002E214);
}

void velm_stage_map_models_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const s0::velm_object_record scene{mem, kMapSceneObject};
    scene.state = s0::velm_object_record::kActive;
    create_list(rdram, ctx, kMapSceneObject, kModelList, 1);
    create_list(rdram, ctx, kMapSceneObject, kAnimationList, kAnimationListLength);
    load_entry(rdram, ctx, kMapSceneObject, kModelList, 0, 0, kSceneModelItem);
    for (std::uint32_t i = 0; i < kSceneAnimations; ++i) {
        load_entry(rdram, ctx, kMapSceneObject, kAnimationList, i, 0, kSceneAnimationItems + i);
    }
    GuestCall{rdram, ctx}.arg(kMapSceneObject).arg(0u).arg(0u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(kMapSceneObject).arg(0u).arg(0u).call(velm_object_part_set_animation);

    s0::velm_object_record{mem, kMapSceneModels}.state = s0::velm_object_record::kActive;
    // The game places the first object, not the second, at the scene's depth.
    scene.view_z = kSceneDepth;
    create_list(rdram, ctx, kMapSceneModels, kModelList, kSecondSceneModels);
    for (std::uint32_t i = 0; i < kSecondSceneModels; ++i) {
        load_entry(rdram, ctx, kMapSceneModels, kModelList, i, kSecondSceneTable, kSecondSceneModelItems + i);
    }
    for (std::uint32_t i = 0; i < kSecondSceneModels; ++i) {
        GuestCall{rdram, ctx}.arg(kMapSceneModels).arg(i).arg(i).call(velm_object_part_create_model);
    }
}

}  // namespace stage_map_setup

void velm_stage_map_load_assets(std::uint8_t* rdram, guest_context* ctx) {
    load_asset_list(rdram, ctx, kMapAssetList, kMapHandles);
}

void velm_s2_menu_801BB704(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stage_map_setup;
    const GuestMemory mem{rdram};
    menu_scene_begin(rdram, ctx, true);
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(kScreenWidth).arg(kScreenHeight).call(velm_fade_set_rect);
    menu_fade_open(rdram, ctx, 255, 255, 255);
    menu_scene_heap_over_free_ram(rdram, ctx);

    if (const std::uint8_t chapter = s0::velm_game_state{mem}.byte_3763; chapter != 0) {
        chapter_start(rdram, ctx, chapter);
    }
    mem.set_s32(kMapState, kMapWalking);
    GuestCall{rdram, ctx}.call(velm_stage_map_load_assets);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_common_load_assets);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_window_load_assets);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_text_load_assets);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_message_close);
    // Alias: velm_stage_map_cursor_reset.
    mem.set_s32(kMapCursorCounter, 0);
    velm_stage_map_camera_init(mem);
    // Alias: velm_stage_map_bob_reset, with the bob after it.
    mem.set_s32(kMapBobRising, 0);
    mem.set_f32(kMapWalkerBob, 0.0f);
    velm_stage_map_models_setup(rdram, ctx);
    // Alias: velm_stage_map_info_clear.
    mem.set_s32(kMapInfoText, 0);
    // Alias: velm_stage_map_arrow_pulse_reset, with the direction after it.
    mem.set_s32(kMapArrowPulse, 0);
    mem.set_s32(kMapArrowDirection, 0);

    mem.set_s32(kMapPoint22Wait, 0);
    mem.set_s32(kMapMoveCounter, 0);
    mem.set_s32(kMapViewX, 0);
    mem.set_s32(kMapViewY, 0);
    mem.set_s32(kMapStoryEvent, 0);
    // The point comes from a save: the walker, the view and the markers index the point table by
    // it and by the point it came from, so both stand on a point the table has.
    const std::int32_t point = stage_map_current_point(mem);
    s0::velm_game_state{mem}.current_map_point = static_cast<std::uint32_t>(point);
    mem.set_s32(kMapPreviousPoint, point);

    const std::uint32_t argument = GuestCall{rdram, ctx}.call(velm_game_mode_get_arg).v0();
    if (argument == 2) {
        GuestCall{rdram, ctx}.arg(0u).call(velm_stage_map_leave);
        GuestCall{rdram, ctx}.arg(kModeDispatcher).arg(0u).arg(1u).call(velm_process_install);
    } else if (argument == 1 || argument == 3) {
        GuestCall{rdram, ctx}
            .arg(fn::velm_s2_menu_801BB52C)
            .arg(fn::velm_stage_map_draw)
            .arg(0u)
            .call(velm_process_install);
        GuestCall{rdram, ctx}.arg(kMapMusic).call(velm_sound_play_music);
    }
    autosave_latch(rdram, ctx);
}
