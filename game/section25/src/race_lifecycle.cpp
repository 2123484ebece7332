// The race's entry, set-up and leave. The set-up makes each player's grid solved with the cursor
// in the middle; the scramble of the opening phase is the tile routines' work.
#include "game/section25/race_lifecycle.h"

#include "game/section00/addresses.h"
#include "game/section00/game_heap.h"
#include "game/section00/matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/process_slots.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sprite_anims.h"
#include "game/section20/minigame_messages.h"
#include "game/section25/addresses.h"
#include "game/section25/quarter_race_lifecycle.h"
#include "game/section25/race_draw.h"
#include "game/section25/race_update.h"
#include "runtime/guest_call.h"

namespace s0 = game::section00;
using namespace game::section25;

namespace race_lifecycle {

constexpr std::int16_t kStartTime = 6000;
constexpr std::int16_t kOpeningTicks = 130;
constexpr std::int16_t kThinkSpread = 100;
constexpr std::int16_t kShortThink = 30;
constexpr std::int16_t kLongThink = 200;
constexpr std::int16_t kCursorHome = 2;
constexpr std::int16_t kFirstLastMoved = 7;

constexpr std::uint32_t kPictureTable = 0;
// Section data: the tiles' home positions (x, y, z per tile), two sets of sprite-animation
// scripts of 12 bytes per tile, and the runs of picture ids the tiles' image lists are filled from.
constexpr std::uint32_t kTileHomes = 0x801C6DC0;
constexpr std::uint32_t kScriptsA = 0x801C6E78;
constexpr std::uint32_t kScriptsB = 0x801C6EE4;
constexpr std::uint32_t kScriptSize = 12;
constexpr std::uint32_t kPicturesReveal0 = 0x801C6F2C;
constexpr std::uint32_t kPicturesFront0 = 0x801C6F50;
constexpr std::uint32_t kPicturesShared = 0x801C6F74;
constexpr std::uint32_t kPicturesFront1 = 0x801C6F98;
constexpr std::uint32_t kPicturesReveal1 = 0x801C6FBC;
constexpr std::uint32_t kPicturesPerTile = 18;
constexpr std::uint32_t kPicturesFirstHalf = 9;
constexpr std::uint32_t kTileModel = 2867;
constexpr std::uint32_t kCursorModel = 2864;
constexpr float kRevealOffset = 400.0f;
constexpr float kCursorDepth = 711.0f;

constexpr std::uint32_t kKindModel = 1;
constexpr std::uint32_t kKindPictures = 3;

std::uint32_t u32(std::int32_t value) { return static_cast<std::uint32_t>(value); }

constexpr game::quarter_race::LifecycleLayout kLifecycle = {
    .rom_address = kRomAddress,
    .leave = fn::velm_s25_leave,
    .leave_countdown = kLeaveCountdown,
    .update = fn::velm_s25_update,
    .draw = fn::velm_s25_draw,
    .variables_end = kVariablesEnd,
    .setup_from_stage = fn::velm_s25_setup_call,
    .setup_other = kSetupCallOther,
    .character_assets = kCharacterAssets,
    .background_assets = kBackgroundAssets,
    .hud_assets = kHudAssets,
    .background_items = {2905, 2907, 2906, 2904},
    .hud_items = {2908, 2909, 2910},
};

// One tile object of a player's picture: its image list of 18 pictures, its model, its two sprite
// animations and its place.
struct TilePictures {
    std::uint32_t first_half;   // pictures 0-8
    std::uint32_t second_half;  // pictures 9-17, read from index 9 on
    std::uint32_t slot1_scripts;
    std::uint32_t slot2_scripts;
    float offset;
};

void create_tile(std::uint8_t* rdram, guest_context* ctx, std::uint32_t slot, std::uint32_t k,
                 const TilePictures& pictures) {
    const GuestMemory mem{rdram};
    const std::uint32_t object = s0::objects::record(slot);
    const s0::objects::velm_object_record record{mem, object};
    record.state = s0::objects::velm_object_record::kActive;
    GuestCall{rdram, ctx}.arg(object).arg(kKindModel).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(object).arg(kKindPictures).arg(kPicturesPerTile).call(velm_s0_8002E5D0);
    for (std::uint32_t i = 0; i < kPicturesPerTile; ++i) {
        const std::uint32_t table = i < kPicturesFirstHalf ? pictures.first_half : pictures.second_half;
        const std::uint32_t id = mem.u32(table + 4 * i);
        GuestCall{rdram, ctx}.arg(object).arg(kKindPictures).arg(i).arg(kPictureTable).arg(id).call(velm_s0_8002E214);
    }
    GuestCall{rdram, ctx}.arg(object).arg(kKindModel).arg(0u).arg(kPictureTable).arg(kTileModel).call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(object).arg(0u).arg(0u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}
        .arg(object)
        .arg(2u)
        .arg(pictures.slot2_scripts + kScriptSize * k)
        .call(velm_object_part_start_sprite_anim);
    GuestCall{rdram, ctx}
        .arg(object)
        .arg(1u)
        .arg(pictures.slot1_scripts + kScriptSize * k)
        .call(velm_object_part_start_sprite_anim);
    const s0::velm_vec3 home{mem, kTileHomes + kScriptSize * k};
    record.view_x = home.x + pictures.offset;
    record.view_y = home.y + pictures.offset;
    record.view_z = home.z;
}

bool image_set_zero(GuestMemory mem) { return mem.s32(game_state::kImageSet) == 0; }

}  // namespace race_lifecycle

void velm_s25_leave(std::uint8_t* rdram, guest_context* ctx) {
    game::quarter_race::leave(rdram, ctx, race_lifecycle::kLifecycle);
}

void velm_s25_empty_loops(std::uint8_t*, guest_context* ctx) { guest_return(ctx, 0); }

void velm_s25_grid_reset(std::uint8_t* rdram, guest_context* ctx) {
    const velm_s25_player record{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    for (std::int32_t r = 0; r < kGridSide; ++r) {
        for (std::int32_t c = 0; c < kGridSide; ++c) {
            const bool border = c == 0 || r == 0 || c == kGridSide - 1 || r == kGridSide - 1;
            record.cell(c, r) = static_cast<std::int16_t>(border ? kBorder : 3 * r + c - 4);
        }
    }
}

void velm_s25_grid_cell_tile(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::int32_t c = args.s32(0);
    const std::int32_t r = args.s32(1);
    const bool border = c == 0 || r == 0 || c == kGridSide - 1 || r == kGridSide - 1;
    guest_return_s32(ctx, border ? kBorder : static_cast<std::int16_t>(c + 3 * r - 4));
}

// One computer player, chosen at random among them, may become the one that retraces its
// scramble; a lone computer costs no draw for the choice.
void velm_s25_pick_computer_variant(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    std::int32_t computers = 0;
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        computers += player(mem, n).computer != 0 ? 1 : 0;
    }
    if (computers == 0) {
        return;
    }
    std::int32_t pick = 0;
    if (computers > 1) {
        pick = GuestCall{rdram, ctx}.arg(computers).call(velm_random_below).s_v0();
    }
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        const velm_s25_player record = player(mem, n);
        if (record.computer == 0) {
            continue;
        }
        if (pick-- == 0) {
            const std::int32_t variant = GuestCall{rdram, ctx}.arg(2).call(velm_random_below).s_v0();
            record.replays = static_cast<std::int16_t>(variant);
            return;
        }
    }
}

void velm_s25_player_init(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_lifecycle;
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::int32_t n = args.s32(0);
    const velm_s25_player record = player(mem, n);
    record.character = static_cast<std::int16_t>(args.u32(1));
    record.finish_time = kStartTime;
    record.a_flag = 0;
    record.solved = 0;
    record.place = 0;
    record.computer = static_cast<std::int16_t>(mem.s32(game_state::kComputers + 4 * u32(n)));
    const std::int16_t spread =
        static_cast<std::int16_t>(GuestCall{rdram, ctx}.arg(kThinkSpread).call(velm_random_below).s_v0());
    const bool own = mem.s32(game_state::kLevel) == game_state::kOwnScrambles;
    record.think = static_cast<std::int16_t>(spread + (own ? kShortThink : kLongThink));
    record.cursor_column = kCursorHome;
    record.cursor_row = kCursorHome;
    record.replays = 0;
    record.first_target_taken = 0;
    record.cursor_travel = 0;
    record.cursor_step_x = 0;
    record.cursor_step_y = 0;
    record.unused_1c = 0;
    record.slide_left = 0;
    record.slide_step_x = 0;
    record.slide_step_y = 0;
    record.last_moved = kFirstLastMoved;
    record.stack_depth = 0;
    record.slide_sound = 0;
    record.number = static_cast<std::int16_t>(n);
    GuestCall{rdram, ctx}.arg(record.address()).call(velm_s25_grid_reset);
}

void velm_s25_create_tiles(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_lifecycle;
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const bool first_set = image_set_zero(GuestMemory{rdram});
    const std::uint32_t pictures = first_set ? kPicturesFront0 : kPicturesFront1;
    for (std::uint32_t k = 0; k < kTilesPerPlayer; ++k) {
        create_tile(rdram, ctx, tile_slot(n, k), k, {pictures, pictures, kScriptsA, kScriptsB, 0.0f});
    }
}

// The reveal tiles wait off the board, 400 units up and right of their homes.
void velm_s25_create_reveal_tiles(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_lifecycle;
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const bool first_set = image_set_zero(GuestMemory{rdram});
    const TilePictures pictures{first_set ? kPicturesShared : kPicturesReveal1,
                                first_set ? kPicturesReveal0 : kPicturesShared, kScriptsB, kScriptsA, kRevealOffset};
    for (std::uint32_t k = 0; k < kTilesPerPlayer; ++k) {
        create_tile(rdram, ctx, reveal_slot(n, k), k, pictures);
    }
}

void velm_s25_create_cursor(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_lifecycle;
    const GuestMemory mem{rdram};
    const std::uint32_t object = s0::objects::record(cursor_slot(GuestArgs{rdram, ctx}.u32(0)));
    const s0::objects::velm_object_record record{mem, object};
    record.state = s0::objects::velm_object_record::kActive;
    GuestCall{rdram, ctx}.arg(object).arg(kKindModel).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}
        .arg(object)
        .arg(kKindModel)
        .arg(0u)
        .arg(kPictureTable)
        .arg(kCursorModel)
        .call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(object).arg(0u).arg(0u).call(velm_object_part_create_model);
    record.view_x = 0.0f;
    record.view_y = 0.0f;
    record.view_z = kCursorDepth;
}

void velm_s25_mini_801C5F24(std::uint8_t* rdram, guest_context* ctx) {
    game::quarter_race::load_character_pictures(rdram, ctx, race_lifecycle::kLifecycle);
}

void velm_s25_load_quadrant_background(std::uint8_t* rdram, guest_context* ctx) {
    game::quarter_race::load_quadrant_background(rdram, ctx, race_lifecycle::kLifecycle);
}

void velm_s25_load_hud_images(std::uint8_t* rdram, guest_context* ctx) {
    game::quarter_race::load_hud_images(rdram, ctx, race_lifecycle::kLifecycle);
}

void velm_s25_setup(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_lifecycle;
    const GuestMemory mem{rdram};
    mem.set_s32(kLeaveCountdown, 0);
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        const std::uint32_t character = mem.u32(game_state::kCharacters + 4 * u32(n));
        GuestCall{rdram, ctx}.arg(n).arg(character).call(velm_s25_player_init);
        GuestCall{rdram, ctx}.arg(n).call(velm_s25_create_cursor);
        GuestCall{rdram, ctx}.arg(n).call(velm_s25_create_reveal_tiles);
        GuestCall{rdram, ctx}.arg(n).call(velm_s25_create_tiles);
        GuestCall{rdram, ctx}.arg(n).call(velm_s25_mini_801C5F24);
        GuestCall{rdram, ctx}.arg(n).call(velm_s25_load_quadrant_background);
    }
    GuestCall{rdram, ctx}.call(velm_s25_pick_computer_variant);
    GuestCall{rdram, ctx}.call(velm_s25_load_hud_images);
    GuestCall{rdram, ctx}.call(velm_minigame_message_setup);
    GuestCall{rdram, ctx}.call(velm_minigame_timer_setup);
    mem.set_s32(kPhase, kPhaseScramble);
    mem.set_s16(kPhaseTimer, kOpeningTicks);
    mem.set_s16(kFinished, 0);
    mem.set_s16(kNoWinner, 0);
}

void velm_s25_setup_call(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_s25_setup); }

void velm_s25_entry(std::uint8_t* rdram, guest_context* ctx) {
    game::quarter_race::entry(rdram, ctx, race_lifecycle::kLifecycle);
}
