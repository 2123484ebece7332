// Section 29's scene: the twins' set-up steps and draws (twin_scene.cpp) over the
// shared board, its 36 panels in a 6 x 6 grid around the board centre, each carrying the value
// of its number, and the cursors starting at the centre.
#include "game/section29/scene.h"

#include "game/section00/resource_manager.h"
#include "game/section29/addresses.h"
#include "game/section29/computer.h"
#include "game/section29/frame.h"
#include "game/section29/score_display.h"
#include "game/section29/setup.h"
#include "game/throwing_twins/twin_scene.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace s0 = game::section00;
using namespace game::section29;
using game::twin_throwing::SceneLayout;

namespace section29_scene {

constexpr SceneLayout kLayout{
    .players = kPlayers,
    .player_size = velm_s29_player_record::kSize,
    .phase = kPhase,
    .throws = kThrows,
    .lanes = kLanePositions,
    .figure_models = kFigureModels,
    .figure_sprites = kFigureSprites,
    .figure_animations = kFigureAnimations,
    .figure_script = kFigureSpriteScript,
    .figure_y = 0.0f,
    .figure_z = 900.0f,
    .first_companion = kFirstCompanionRecord,
    .companion_y = 5.0f,
    .cursor_start = kBoardCentre,
    .cursor_start_stride = 0,
    .stage_item = 2966,
    .stage_placed = false,
    .stage_layer = 23,
};

constexpr std::uint32_t kFirstPanelItem = 2950;
constexpr std::int32_t kNumbers = 9;
constexpr std::uint32_t kColumns = 6;
constexpr std::int16_t kPlayFrames = 600;
constexpr std::int16_t kNoTarget = -1;
constexpr std::int16_t kStartLevel = 9;
constexpr std::int16_t kStartCounter = 80;
constexpr std::uint32_t kBlack = 0;
// Each player's objects in each of the draw's passes.
constexpr guest_func kPlayerDraws[] = {velm_s29_figure_draw, velm_s29_companion_draw, velm_s29_cursor_draw,
                                       velm_s29_throw_object_draw};
constexpr std::uint32_t kFirstLaneObject = 8;

}  // namespace section29_scene

using namespace section29_scene;

void velm_s29_stage_create(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::stage_create(rdram, ctx, kLayout);
}

void velm_s29_stage_draw(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::stage_draw(rdram, ctx, kLayout);
}

// A computer player chooses its first target before its figure is made.
void velm_s29_figure_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t p = game::twin_throwing::player_argument(rdram, ctx);
    const velm_s29_player_record player{mem, player_address(p)};
    const std::int16_t character = game::twin_throwing::player_character(mem, p);
    player.play_frames = kPlayFrames;
    player.pose_loop_frame = 0;
    player.voice_delay = 0;
    player.last_gain = 0;
    player.gain_frames = 0;
    player.score = 0;
    player.gain_flag = 0;
    player.result_rank = 0;
    player.character = character;
    player.computer = game::twin_throwing::player_computer(mem, p);
    player.check_flag = 0;
    player.step_timer = 0;
    player.target_panel = kNoTarget;
    player.target_level = kStartLevel;
    if (player.computer != 0) {
        GuestCall{rdram, ctx}.arg(player.address()).call(velm_s29_cpu_pick_target);
    }
    game::twin_throwing::figure_object_setup(rdram, ctx, kLayout, p, character);
    game::twin_throwing::throw_reset(mem, kThrows, p, -1);
}

void velm_s29_figure_draw(std::uint8_t* rdram, guest_context* ctx) { game::twin_throwing::figure_draw(rdram, ctx); }

void velm_s29_mini_801C53D4(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::companion_setup(rdram, ctx, kLayout);
}

void velm_s29_companion_draw(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::player_object_draw(rdram, ctx, kFirstCompanionRecord);
}

void velm_s29_lane_object_setup(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::lane_object_setup(rdram, ctx);
}

// Section 27's draw but for the selector: this copy always draws with the object's own matrix.
void velm_s29_lane_object_draw(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::draw_if_in_use(rdram, ctx, kFirstLaneObject + game::twin_throwing::player_argument(rdram, ctx),
                                        0);
}

void velm_s29_panels_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const float half_extent = static_cast<float>(mem.s32(kBoardHalfExtent));
    const game::twin_throwing::velm_twin_cursor_start centre{mem, kBoardCentre};
    const float left = centre.x - half_extent;
    const float bottom = centre.y - half_extent;
    for (std::uint32_t i = 0; i < kPanelCount; ++i) {
        const std::int32_t number = mem.s16(kPanelOrder + 2 * i) % kNumbers;
        const std::uint32_t record = s0::objects::record(kFirstPanelRecord + i);
        const velm_s29_panel_record panel{mem, panel_address(i)};
        game::twin_throwing::panel_object_setup(
            rdram, ctx, record, kFirstPanelItem + static_cast<std::uint32_t>(number),
            left + static_cast<float>(50 * static_cast<std::int32_t>(i % kColumns)),
            static_cast<float>(50 * static_cast<std::int32_t>(i / kColumns)) + bottom, panel);
        panel.value = static_cast<std::int16_t>(
            GuestCall{rdram, ctx}.arg(static_cast<std::uint32_t>(number + 1)).call(velm_s29_panel_value).v0());
    }
}

void velm_s29_panels_draw(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::panels_draw(rdram, ctx, kFirstPanelRecord, kPanelCount, 0);
}

void velm_s29_throw_object_draw(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::throw_object_draw(rdram, ctx, kLayout);
}

void velm_s29_cursor_setup(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::cursor_setup(rdram, ctx, kLayout);
}

void velm_s29_cursor_draw(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::cursor_draw(rdram, ctx, kLayout);
}

void velm_s29_empty_routine(std::uint8_t*, guest_context*) {}

void velm_s29_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_s32(kLeaveCountdown, 0);
    GuestCall{rdram, ctx}.call(velm_s29_panel_order_shuffle);
    mem.set_s16(kPhaseCounter, kStartCounter);
    GuestCall{rdram, ctx}.call(velm_s29_score_images_load);
    GuestCall{rdram, ctx}.call(velm_s29_penalty_objects_setup);
    GuestCall{rdram, ctx}.call(velm_s29_panels_setup);
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        for (const guest_func routine :
             {velm_s29_figure_setup, velm_s29_mini_801C53D4, velm_s29_cursor_setup, velm_s29_cursor_step_reset}) {
            GuestCall{rdram, ctx}.arg(p).call(routine);
        }
    }
    game::twin_throwing::setup_end(rdram, ctx, velm_s29_camera_setup, kTieFlag, kPhase);
}

void velm_s29_setup_stub(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_s29_setup); }

void velm_s29_draw(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::draw_begin(rdram, ctx, kBlack);
    GuestCall{rdram, ctx}.call(velm_s29_panels_draw);
    game::twin_throwing::draw_passes(rdram, ctx, velm_s29_stage_draw, kPlayerDraws);
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        GuestCall{rdram, ctx}.arg(p).call(velm_s29_score_draw);
    }
    GuestCall{rdram, ctx}.call(velm_s29_penalty_numbers_draw);
    game::twin_throwing::draw_end(rdram, ctx);
}

void velm_s29_entry(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::entry(rdram, ctx,
                               {.update = fn::velm_s29_mini_801C7508,
                                .draw = fn::velm_s29_draw,
                                .variables_end = kVariablesEnd,
                                .setup_from_stage = fn::velm_s29_setup_stub,
                                .setup_other = kSetupStubOther,
                                .stage_create = velm_s29_stage_create});
}
