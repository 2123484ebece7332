// The twins' scene, outside the update: the standing objects made once by the set-up, drawn each
// frame in the DRAW process's two passes, and the entry that builds it all.
#include "game/throwing_twins/twin_scene.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/frame_begin.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_modes.h"
#include "game/section00/object_parts.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rom_items.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sprite_anims.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_objects.h"
#include "game/section20/minigame_opening.h"
#include "game/section20/minigame_panel.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_scene.h"
#include "game/section25/minigame_draw_object.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/screen_layers.h"

#include <bit>

namespace s0 = game::section00;
namespace s20 = game::section20;
using s0::objects::velm_object_record;

namespace game::twin_throwing {

namespace twin_scene_steps {

constexpr std::int32_t kCharacterRows = 6;
// The companions' scale in x and z by character.
constexpr std::uint32_t kCompanionScaleBits[kCharacterRows] = {0x3FD33333, 0x3FA66666, 0x3FA66666,
                                                               0x3FA66666, 0x40000000, 0x3FD33333};
constexpr std::uint32_t kRomTable = 0;
constexpr std::uint32_t kModelList = 1;
constexpr std::uint32_t kAnimationList = 2;
constexpr std::uint32_t kSpriteList = 3;
constexpr std::uint32_t kBodyPart = 0;
constexpr std::uint32_t kHeldPart = 1;
constexpr std::uint32_t kSpritePart = 2;
constexpr std::uint32_t kFigureAnimations = 6;
constexpr std::uint32_t kAnimationRow = 12;
constexpr std::uint32_t kHeldItem = 550;
constexpr std::uint32_t kStandingAnimation = 1;
constexpr std::uint32_t kCompanionItem = 775;
constexpr std::uint32_t kFirstLaneObject = 8;
constexpr std::uint32_t kLaneObjectItem = 2949;
constexpr std::uint32_t kFirstCursor = 48;
constexpr std::uint32_t kFirstCursorItem = 2959;
constexpr float kCursorDepth = 20.0f;
constexpr std::uint32_t kStageRecord = 52;
constexpr std::uint32_t kFirstThrown = 60;
constexpr std::int32_t kPlayPhase = 2;
constexpr float kPanelTurn = 180.0f;
constexpr std::uint32_t kPasses = 2;
constexpr std::uint32_t kPlayers = 4;

constexpr std::int32_t kRetracesPerTick = 3;
constexpr std::uint32_t kFirstHeapStart = game::section00::kSceneMemoryTopForModes;
constexpr std::uint32_t kFirstHeapSize = 0x30000;

constexpr std::uint32_t kClearOn = 1;
constexpr float kFieldOfView = 45.0f;
constexpr float kAspect = 1.3333334f;
constexpr float kNear = 50.0f;
constexpr float kFar = 5000.0f;
constexpr std::uint32_t kProjectionLayer = 6;
constexpr std::uint32_t kPlainView = 1;

std::uint32_t u32(std::int32_t value) { return static_cast<std::uint32_t>(value); }
bool in_use(const GuestMemory& mem, std::uint32_t n) {
    return velm_object_record{mem, s0::objects::record(n)}.state != 0;
}
void draw_object(std::uint8_t* rdram, guest_context* ctx, std::uint32_t n, std::uint32_t selector) {
    GuestCall{rdram, ctx}.arg(s0::objects::record(n)).arg(selector).call(velm_minigame_draw_object);
}
void load_entry(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::uint32_t list, std::uint32_t entry,
                std::int32_t item) {
    GuestCall{rdram, ctx}.arg(record).arg(list).arg(entry).arg(kRomTable).arg(u32(item)).call(velm_s0_8002E214);
}
// The character's node the held item hangs from.
std::uint32_t held_item_node(std::int32_t character_word) {
    switch (character_word) {
        case 2:
            return 8;
        case 5:
            return 7;
        default:
            return 6;
    }
}

}  // namespace twin_scene_steps

using namespace twin_scene_steps;

std::uint32_t character_row(std::int32_t character) {
    return character >= 0 && character < kCharacterRows ? u32(character) : 0;
}

void figure_object_setup(std::uint8_t* rdram, guest_context* ctx, const SceneLayout& layout, std::uint32_t p,
                         std::int16_t character) {
    const GuestMemory mem{rdram};
    const std::int32_t character_word = mem.s32(s0::velm_game_state::kMinigamePlayerCharacters + 4 * p);
    const std::uint32_t node = held_item_node(character_word);
    const std::uint32_t record = s0::objects::record(p);
    const velm_object_record figure{mem, record};
    figure.state = velm_object_record::kActive;
    GuestCall{rdram, ctx}.arg(record).arg(kModelList).arg(2u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(record).arg(kSpriteList).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(record).arg(kAnimationList).arg(kFigureAnimations).call(velm_s0_8002E5D0);
    const std::uint32_t c = 2 * character_row(character);
    load_entry(rdram, ctx, record, kModelList, 0, mem.s16(layout.figure_models + c));
    load_entry(rdram, ctx, record, kSpriteList, 0, mem.s16(layout.figure_sprites + c));
    for (std::uint32_t i = 0; i < kFigureAnimations; ++i) {
        load_entry(rdram, ctx, record, kAnimationList, i, mem.s16(layout.figure_animations + kAnimationRow * i + c));
    }
    load_entry(rdram, ctx, record, kModelList, 1, kHeldItem);
    GuestCall{rdram, ctx}.arg(record).arg(kBodyPart).arg(0u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}
        .arg(record)
        .arg(kSpritePart)
        .arg(layout.figure_script)
        .call(velm_object_part_start_sprite_anim);
    GuestCall{rdram, ctx}.arg(record).arg(kHeldPart).arg(1u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(record).arg(kBodyPart).arg(kHeldPart).arg(node).arg(0u).call(
        velm_object_part_attach_node);
    GuestCall{rdram, ctx}.arg(record).arg(kBodyPart).arg(kStandingAnimation).call(velm_object_part_set_animation);
    figure.view_x = mem.f32(layout.lanes + 12 * p);
    figure.view_y = layout.figure_y;
    figure.view_z = layout.figure_z;
}

void panel_object_setup(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::uint32_t item, float x,
                        float y, const velm_twin_panel& panel) {
    const GuestMemory mem{rdram};
    game::section20::one_model_object(rdram, ctx, record, item);
    const velm_object_record object{mem, record};
    object.view_x = x;
    object.view_y = y;
    object.view_z = 0.0f;
    object.rotation_y = kPanelTurn;
    panel.x = object.view_x;
    panel.y = object.view_y;
    panel.turn_speed = 0.0f;
    panel.turn_step = 0.0f;
    panel.state = 0;
}

void setup_end(std::uint8_t* rdram, guest_context* ctx, guest_func camera_setup, std::uint32_t tie_flag,
               std::uint32_t phase) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(0u).call(camera_setup);
    GuestCall{rdram, ctx}.call(velm_minigame_message_setup);
    GuestCall{rdram, ctx}.call(velm_minigame_timer_setup);
    mem.set_s16(tie_flag, 0);
    mem.set_s32(phase, 0);
}

std::int16_t player_character(const GuestMemory& mem, std::uint32_t p) {
    return static_cast<std::int16_t>(mem.u32(s0::velm_game_state::kMinigamePlayerCharacters + 4 * p));
}

std::int16_t player_computer(const GuestMemory& mem, std::uint32_t p) {
    return static_cast<std::int16_t>(mem.u32(s0::velm_game_state::kMinigameComputerFlags + 4 * p));
}

void throw_reset(const GuestMemory& mem, std::uint32_t throws, std::uint32_t p, std::int16_t target) {
    const velm_twin_throw thrown{mem, throws + velm_twin_throw::kSize * p};
    thrown.pose_latch = 0;
    thrown.landing_state = 0;
    thrown.target = target;
    thrown.in_flight = 0;
}

void companion_setup(std::uint8_t* rdram, guest_context* ctx, const SceneLayout& layout) {
    const GuestMemory mem{rdram};
    const std::uint32_t p = player_argument(rdram, ctx);
    const std::uint32_t record = s0::objects::record(layout.first_companion + p);
    const velm_object_record companion{mem, record};
    s20::one_model_object(rdram, ctx, record, kCompanionItem);
    companion.view_x = mem.f32(layout.lanes + 12 * p);
    companion.view_y = layout.companion_y;
    companion.view_z = layout.figure_z;
    // The range is tested before the jump table: another character keeps the scale it had.
    const auto character = static_cast<std::uint16_t>(mem.s16(layout.players + layout.player_size * p));
    if (character < kCharacterRows) {
        companion.scale_x = std::bit_cast<float>(kCompanionScaleBits[character]);
        companion.scale_z = std::bit_cast<float>(kCompanionScaleBits[character]);
    }
}

void lane_object_setup(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t record = s0::objects::record(kFirstLaneObject + player_argument(rdram, ctx));
    s20::one_model_object(rdram, ctx, record, kLaneObjectItem);
    velm_object_record{GuestMemory{rdram}, record}.view_z = 0.0f;
}

void cursor_setup(std::uint8_t* rdram, guest_context* ctx, const SceneLayout& layout) {
    const GuestMemory mem{rdram};
    const std::uint32_t p = player_argument(rdram, ctx);
    const std::uint32_t record = s0::objects::record(kFirstCursor + p);
    const std::int16_t character = mem.s16(layout.players + layout.player_size * p);
    s20::one_model_object(rdram, ctx, record, kFirstCursorItem + character_row(character));
    const velm_object_record cursor{mem, record};
    const velm_twin_cursor_start start{mem, layout.cursor_start + layout.cursor_start_stride * p};
    cursor.view_x = start.x.get();
    cursor.view_y = start.y.get();
    cursor.view_z = kCursorDepth;
}

void stage_create(std::uint8_t* rdram, guest_context* ctx, const SceneLayout& layout) {
    const std::uint32_t record = s0::objects::record(kStageRecord);
    s20::one_model_object(rdram, ctx, record, layout.stage_item);
    if (!layout.stage_placed) {
        return;
    }
    const velm_object_record stage{GuestMemory{rdram}, record};
    stage.view_y = -120.0f;
    stage.view_z = -420.0f;
    stage.scale_x = 1.2f;
    stage.scale_y = 1.2f;
    stage.scale_z = 1.2f;
}

void stage_draw(std::uint8_t* rdram, guest_context* ctx, const SceneLayout& layout) {
    const std::uint32_t pass = GuestArgs{rdram, ctx}.u32(0);
    velm_native_widescreen_layer_begin(rdram, ctx, layout.stage_layer);
    if (in_use(GuestMemory{rdram}, kStageRecord)) {
        draw_object(rdram, ctx, kStageRecord, pass);
    }
    velm_native_widescreen_layer_end(rdram, ctx, layout.stage_layer);
}

void figure_draw(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t p = player_argument(rdram, ctx);
    const std::uint32_t pass = GuestArgs{rdram, ctx}.u32(1);
    if (!in_use(GuestMemory{rdram}, p)) {
        return;
    }
    GuestCall{rdram, ctx}.arg(s0::objects::record(p)).arg(kSpritePart).call(velm_object_part_bind_sprite_frame);
    draw_object(rdram, ctx, p, pass);
}

void draw_if_in_use(std::uint8_t* rdram, guest_context* ctx, std::uint32_t n, std::uint32_t selector) {
    if (in_use(GuestMemory{rdram}, n)) {
        draw_object(rdram, ctx, n, selector);
    }
}

void player_object_draw(std::uint8_t* rdram, guest_context* ctx, std::uint32_t first) {
    draw_if_in_use(rdram, ctx, first + player_argument(rdram, ctx), GuestArgs{rdram, ctx}.u32(1));
}

void panels_draw(std::uint8_t* rdram, guest_context* ctx, std::uint32_t first, std::uint32_t count,
                 std::uint32_t selector) {
    const GuestMemory mem{rdram};
    for (std::uint32_t k = 0; k < count && in_use(mem, first + k); ++k) {
        draw_object(rdram, ctx, first + k, selector);
    }
}

void cursor_draw(std::uint8_t* rdram, guest_context* ctx, const SceneLayout& layout) {
    const GuestMemory mem{rdram};
    if (mem.s32(layout.phase) == kPlayPhase) {
        player_object_draw(rdram, ctx, kFirstCursor);
    }
}

void throw_object_draw(std::uint8_t* rdram, guest_context* ctx, const SceneLayout& layout) {
    const GuestMemory mem{rdram};
    const std::uint32_t p = player_argument(rdram, ctx);
    if (mem.s16(layout.throws + 8 * p) == 0 || !in_use(mem, kFirstThrown + p)) {
        return;
    }
    // A throw down at depth 0 or below is no longer drawn.
    if (!(velm_object_record{mem, s0::objects::record(kFirstThrown + p)}.view_z <= 0.0f)) {
        draw_object(rdram, ctx, kFirstThrown + p, GuestArgs{rdram, ctx}.u32(1));
    }
}

void entry(std::uint8_t* rdram, guest_context* ctx, const EntryLayout& layout) {
    game::section20::open_minigame_scene(rdram, ctx,
                                         {.retraces_per_tick = kRetracesPerTick,
                                          .heap_top = kFirstHeapStart,
                                          .heap_size = kFirstHeapSize,
                                          .update = layout.update,
                                          .draw = layout.draw,
                                          .globals_end = layout.variables_end});
    s20::minigame_white_fog(rdram, ctx);
    s20::minigame_setup_by_argument(rdram, ctx, layout.setup_from_stage, layout.setup_other);
    GuestCall{rdram, ctx}.call(layout.stage_create);
    GuestCall{rdram, ctx}.call(velm_minigame_session_start);
}

void draw_begin(std::uint8_t* rdram, guest_context* ctx, std::uint32_t grey) {
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(kClearOn).arg(grey).arg(grey).arg(grey).call(velm_frame_set_color_image);
    GuestCall{rdram, ctx}
        .arg(0u)
        .arg_float_bits(kFieldOfView)
        .arg_float_bits(kAspect)
        .arg_float_bits(kNear)
        .arg_float_bits(kFar)
        .arg_float_bits(1.0f)
        .call(velm_camera_set_perspective);
    velm_native_widescreen_layer_begin(rdram, ctx, kProjectionLayer);
    GuestCall{rdram, ctx}.arg(0u).call(velm_camera_load_projection);
    velm_native_widescreen_layer_end(rdram, ctx, kProjectionLayer);
    GuestCall{rdram, ctx}.arg(s0::kSceneRecords).arg(kPlainView).call(velm_camera_load_view);
}

void draw_passes(std::uint8_t* rdram, guest_context* ctx, guest_func stage_draw, std::span<const guest_func> draws) {
    for (std::uint32_t pass = 0; pass < kPasses; ++pass) {
        GuestCall{rdram, ctx}.arg(pass).call(stage_draw);
        for (std::uint32_t p = 0; p < kPlayers; ++p) {
            for (const guest_func draw : draws) {
                GuestCall{rdram, ctx}.arg(p).arg(pass).call(draw);
            }
        }
    }
}

void draw_end(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_s20_mini_801BB574);
    GuestCall{rdram, ctx}.call(velm_minigame_timer_draw);
    GuestCall{rdram, ctx}.call(velm_minigame_draw_pause_menu);
}

}  // namespace game::twin_throwing
