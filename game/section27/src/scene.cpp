// Section 27's scene: the twins' set-up steps and draws (twin_scene.cpp) over its lanes, with
// nine panels a player in a 3 x 3 grid around its lane point, all four grids in one order.
#include "game/section27/scene.h"

#include "game/section00/resource_manager.h"
#include "game/section27/addresses.h"
#include "game/section27/frame.h"
#include "game/section27/setup.h"
#include "game/throwing_twins/twin_scene.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace s0 = game::section00;
using namespace game::section27;
using game::twin_throwing::SceneLayout;

namespace section27_scene {

constexpr SceneLayout kLayout{
    .players = kPlayers,
    .player_size = velm_s27_player_record::kSize,
    .phase = kPhase,
    .throws = kThrows,
    .lanes = kLanePositions,
    .figure_models = kFigureModels,
    .figure_sprites = kFigureSprites,
    .figure_animations = kFigureAnimations,
    .figure_script = kFigureSpriteScript,
    .figure_y = -40.0f,
    .figure_z = 800.0f,
    .first_companion = kFirstCompanionRecord,
    .companion_y = -40.0f,
    .cursor_start = kLanePositions,
    .cursor_start_stride = 12,
    .stage_item = 2948,
    .stage_placed = true,
    .stage_layer = 22,
};

constexpr std::uint32_t kFirstPanelItem = 2950;
constexpr float kPanelSpacing = 50.0f;
constexpr std::int32_t kStartCounter = 80;
constexpr std::uint32_t kGrey = 80;
// Each player's objects in each of the draw's passes.
constexpr guest_func kPlayerDraws[] = {velm_s27_figure_draw, velm_s27_companion_draw, velm_s27_lane_object_draw,
                                       velm_s27_panels_draw, velm_s27_cursor_draw,    velm_s27_throw_object_draw};

}  // namespace section27_scene

using namespace section27_scene;

void velm_s27_stage_create(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::stage_create(rdram, ctx, kLayout);
}

void velm_s27_stage_draw(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::stage_draw(rdram, ctx, kLayout);
}

void velm_s27_figure_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t p = game::twin_throwing::player_argument(rdram, ctx);
    const velm_s27_player_record player{mem, player_address(p)};
    const std::int16_t character = game::twin_throwing::player_character(mem, p);
    player.elapsed = 0;
    player.pose_loop_frame = 0;
    player.voice_delay = 0;
    player.result_rank = 0;
    player.character = character;
    player.panels_won = 0;
    player.wait_timer = 0;
    player.computer = game::twin_throwing::player_computer(mem, p);
    game::twin_throwing::figure_object_setup(rdram, ctx, kLayout, p, character);
    game::twin_throwing::throw_reset(mem, kThrows, p, 0);
}

void velm_s27_figure_draw(std::uint8_t* rdram, guest_context* ctx) { game::twin_throwing::figure_draw(rdram, ctx); }

void velm_s27_mini_801C4D20(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::companion_setup(rdram, ctx, kLayout);
}

void velm_s27_companion_draw(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::player_object_draw(rdram, ctx, kFirstCompanionRecord);
}

void velm_s27_lane_object_setup(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::lane_object_setup(rdram, ctx);
}

void velm_s27_lane_object_draw(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::uint32_t kFirstLaneObject = 8;
    game::twin_throwing::player_object_draw(rdram, ctx, kFirstLaneObject);
}

void velm_s27_panels_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t p = game::twin_throwing::player_argument(rdram, ctx);
    const float lane_x = mem.f32(kLanePositions + 12 * p);
    const float lane_y = mem.f32(kLanePositions + 12 * p + 4);
    for (std::uint32_t i = 0; i < kPanelsPerPlayer; ++i) {
        const std::int16_t number = mem.s16(kPanelOrder + 2 * i);
        const std::uint32_t record = s0::objects::record(kFirstPanelRecord + kPanelsPerPlayer * p + i);
        const velm_s27_panel_record panel{mem, panel_address(p, i)};
        game::twin_throwing::panel_object_setup(
            rdram, ctx, record, kFirstPanelItem + static_cast<std::uint32_t>(static_cast<std::int32_t>(number)),
            lane_x - kPanelSpacing + static_cast<float>(50 * static_cast<std::int32_t>(i % 3)),
            lane_y - kPanelSpacing + static_cast<float>(50 * static_cast<std::int32_t>(i / 3)), panel);
        panel.start = 0;
        panel.number = number;
    }
}

void velm_s27_panels_draw(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t p = game::twin_throwing::player_argument(rdram, ctx);
    game::twin_throwing::panels_draw(rdram, ctx, kFirstPanelRecord + kPanelsPerPlayer * p, kPanelsPerPlayer,
                                     GuestArgs{rdram, ctx}.u32(1));
}

void velm_s27_throw_object_draw(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::throw_object_draw(rdram, ctx, kLayout);
}

void velm_s27_cursor_setup(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::cursor_setup(rdram, ctx, kLayout);
}

void velm_s27_cursor_draw(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::cursor_draw(rdram, ctx, kLayout);
}

void velm_s27_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_s32(kLeaveCountdown, 0);
    GuestCall{rdram, ctx}.call(velm_s27_panel_order_shuffle);
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        for (const guest_func routine : {velm_s27_figure_setup, velm_s27_mini_801C4D20, velm_s27_lane_object_setup,
                                         velm_s27_panels_setup, velm_s27_cursor_setup, velm_s27_cursor_step_reset}) {
            GuestCall{rdram, ctx}.arg(p).call(routine);
        }
    }
    game::twin_throwing::setup_end(rdram, ctx, velm_s27_camera_setup, kTieFlag, kPhase);
    mem.set_s16(kPhaseCounter, kStartCounter);
}

void velm_s27_setup_stub(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_s27_setup); }

void velm_s27_draw(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::draw_begin(rdram, ctx, kGrey);
    game::twin_throwing::draw_passes(rdram, ctx, velm_s27_stage_draw, kPlayerDraws);
    game::twin_throwing::draw_end(rdram, ctx);
}

void velm_s27_entry(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::entry(rdram, ctx,
                               {.update = fn::velm_s27_mini_801C6844,
                                .draw = fn::velm_s27_draw,
                                .variables_end = kVariablesEnd,
                                .setup_from_stage = fn::velm_s27_setup_stub,
                                .setup_other = kSetupStubOther,
                                .stage_create = velm_s27_stage_create});
}
