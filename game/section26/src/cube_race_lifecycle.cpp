// The race's entry, set-up and leave. The set-up rolls what the whole race depends on, in a fixed
// order of random draws: each player's three computer plans, the target face, the speed set and
// the cube template that every player's nine cubes copy.
#include "game/section26/cube_race_lifecycle.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_modes.h"
#include "game/section00/matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/process_slots.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rom_items.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sprite_anims.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pictures.h"
#include "game/section25/quarter_race_lifecycle.h"
#include "game/section26/addresses.h"
#include "game/section26/column_markers.h"
#include "game/section26/cube_race_draw.h"
#include "game/section26/cube_race_update.h"
#include "runtime/fatal.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

#include <algorithm>
#include <string>

namespace s0 = game::section00;
using namespace game::section26;

namespace cube_race_lifecycle {

using s0::objects::velm_object_record;

constexpr std::uint32_t kPictureTable = 0;
constexpr std::uint32_t kKindModel = 1;
constexpr std::uint32_t kKindAnimation = 2;
constexpr std::uint32_t kKindPictures = 3;
constexpr std::uint32_t kCubeModel = 2916;
constexpr std::uint32_t kMarkerModel = 2911;
constexpr std::uint32_t kMarkerBase = 2913;
constexpr std::uint32_t kMarkerAnimation = 2912;
constexpr std::uint32_t kCursorModel = 2914;
constexpr std::uint32_t kFaceScriptsPerFace = 48;
constexpr std::uint32_t kFaceScriptSize = 12;
constexpr std::uint32_t kFaceImageRow = 12;

constexpr std::uint32_t kAllNineBannerItem = 2699;

// The level table's rows lie before the cubes' places.
constexpr std::int32_t kLevelRows = static_cast<std::int32_t>((kCubePlaces - kLevelTable) / velm_s26_level_row::kSize);
// The template's redraws end at once with the set's three different speeds; a set patched to
// equal speeds would never end them.
constexpr std::int32_t kRedrawLimit = 10000;

std::uint32_t u32(std::int32_t value) { return static_cast<std::uint32_t>(value); }

constexpr game::quarter_race::LifecycleLayout kLifecycle = {
    .rom_address = kRomAddress,
    .leave = fn::velm_s26_leave,
    .leave_countdown = kLeaveCountdown,
    .update = fn::velm_s26_mini_801C69F8,
    .draw = fn::velm_s26_draw,
    .variables_end = kVariablesEnd,
    .setup_from_stage = fn::velm_s26_setup_call,
    .setup_other = kSetupCallOther,
    .character_assets = kCharacterAssets,
    .background_assets = kBackgroundAssets,
    .hud_assets = kHudAssets,
    .background_items = {2918, 2920, 2919, 2917},
    .hud_items = {2921, 2922, 2923},
};

std::int32_t random_below(std::uint8_t* rdram, guest_context* ctx, std::int32_t n) {
    return GuestCall{rdram, ctx}.arg(n).call(velm_random_below).s_v0();
}
std::uint32_t load_picture(std::uint8_t* rdram, guest_context* ctx, std::uint32_t item) {
    return GuestCall{rdram, ctx}.arg(kPictureTable).arg(item).call(velm_load_rom_item).v0();
}
void place(const GuestMemory& mem, const velm_object_record& record, std::uint32_t table) {
    const game::section00::velm_vec3 at{mem, table};
    record.view_x = at.x;
    record.view_y = at.y;
    record.view_z = at.z;
}
void make_lists(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t kind,
                std::uint32_t entries) {
    GuestCall{rdram, ctx}.arg(object).arg(kind).arg(entries).call(velm_s0_8002E5D0);
}
void load_entry(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t kind, std::uint32_t slot,
                std::uint32_t id) {
    GuestCall{rdram, ctx}.arg(object).arg(kind).arg(slot).arg(kPictureTable).arg(id).call(velm_s0_8002E214);
}
// A cube's resource lists, its 24 face pictures and its model.
void load_cube_model(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object) {
    const GuestMemory mem{rdram};
    make_lists(rdram, ctx, object, kKindModel, 1);
    make_lists(rdram, ctx, object, kKindPictures, kFaceImageItemCount);
    for (std::uint32_t s = 0; s < kFaceImageItemCount; ++s) {
        load_entry(rdram, ctx, object, kKindPictures, s, mem.u32(kFaceImageItems + 4 * s));
    }
    load_entry(rdram, ctx, object, kKindModel, 0, kCubeModel);
    GuestCall{rdram, ctx}.arg(object).arg(0u).arg(0u).call(velm_object_part_create_model);
}
// Face j's sprite animation showing image `image` of its face scripts.
void start_face_animation(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t j,
                          std::uint32_t image) {
    GuestCall{rdram, ctx}
        .arg(object)
        .arg(kFirstFacePart + j)
        .arg(kFaceScripts + kFaceScriptsPerFace * j + kFaceScriptSize * image)
        .call(velm_object_part_start_sprite_anim);
}

}  // namespace cube_race_lifecycle

void velm_s26_leave(std::uint8_t* rdram, guest_context* ctx) {
    game::quarter_race::leave(rdram, ctx, cube_race_lifecycle::kLifecycle);
}

// Each column's plan: a draw from the level row's normal range (its high end where the range is
// empty), replaced by a draw from the alternative range unless the odds' draw is 0. A level
// outside the table takes its nearest row.
void velm_s26_cpu_plan_roll(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_race_lifecycle;
    const GuestMemory mem{rdram};
    const std::int32_t p = static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0));
    for (std::int32_t c = 0; c < kColumns; ++c) {
        const std::int16_t level = static_cast<std::int16_t>(mem.s32(game_state::kLevel));
        mem.set_s16(kCpuLevel, level);
        const std::int32_t row_index = std::clamp<std::int32_t>(level, 0, kLevelRows - 1);
        const velm_s26_level_row row{mem, kLevelTable + velm_s26_level_row::kSize * u32(row_index)};
        std::int16_t plan = row.high;
        if (row.low < row.high) {
            plan = static_cast<std::int16_t>(
                row.low + random_below(rdram, ctx, static_cast<std::int16_t>(row.high - row.low + 1)));
        }
        if (random_below(rdram, ctx, row.alternative_odds) > 0) {
            const std::int32_t low = row.alternative_low;
            const std::int32_t high = row.alternative_high;
            plan = static_cast<std::int16_t>(low + random_below(rdram, ctx, static_cast<std::int16_t>(high - low + 1)));
        }
        if (p >= 0 && p < kPlayerCount) {
            mem.set_s16(cpu_plan_address(p, c), plan);
        }
    }
}

void velm_s26_pick_speed_set(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_race_lifecycle;
    const GuestMemory mem{rdram};
    std::int32_t set = 0;
    if (mem.s32(game_state::kLevel) != 0) {
        set = random_below(rdram, ctx, 3);
    }
    const std::int16_t(&speeds)[3] = kSpeedSets[std::clamp(set, 0, 2)];
    mem.set_s16(kFirstSpeed, speeds[0]);
    mem.set_s16(kSecondSpeed, speeds[1]);
    mem.set_s16(kThirdSpeed, speeds[2]);
}

void velm_s26_random_speed(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_race_lifecycle;
    const GuestMemory mem{rdram};
    const std::int32_t j = random_below(rdram, ctx, 3);
    const std::uint32_t word = j == 0 ? kFirstSpeed : j == 1 ? kSecondSpeed : kThirdSpeed;
    guest_return_s32(ctx, mem.s16(word));
}

void velm_s26_copy_cube_template(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t p = static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0));
    if (p < 0 || p >= kPlayerCount) {
        return;
    }
    for (std::int32_t c = 0; c < kColumns; ++c) {
        for (std::int32_t r = 0; r < kRows; ++r) {
            mem.set_u32(cell_address(p, c, r), mem.u32(template_address(c, r)));
        }
    }
}

// Each column: two cubes on one axis and one on the other, the set's three speeds in random
// order, and the first cube of the majority axis turning the other way.
void velm_s26_build_cube_template(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_race_lifecycle;
    const GuestMemory mem{rdram};
    const auto speed = [&] {
        return static_cast<std::int16_t>(GuestCall{rdram, ctx}.call(velm_s26_random_speed).s_v0());
    };
    const auto redrawn = [](std::int32_t& draws) {
        if (++draws > kRedrawLimit) {
            native_fatal_error("velm_s26_build_cube_template: the speed set holds equal speeds");
        }
    };
    for (std::int32_t c = 0; c < kColumns; ++c) {
        const velm_s26_cube_cell t[kRows] = {
            {mem, template_address(c, 0)}, {mem, template_address(c, 1)}, {mem, template_address(c, 2)}};
        const std::int16_t b = static_cast<std::int16_t>(random_below(rdram, ctx, 2));
        const std::int32_t f = random_below(rdram, ctx, 3);
        for (const velm_s26_cube_cell& cell : t) {
            cell.axis = b;
        }
        const std::int32_t odd = std::clamp(f, 0, kRows - 1);
        t[odd].axis = static_cast<std::int16_t>(t[odd].axis ^ 1);
        std::int32_t draws = 0;
        do {
            t[0].speed = speed();
            t[1].speed = speed();
            redrawn(draws);
        } while (t[0].speed == t[1].speed);
        do {
            t[2].speed = speed();
            redrawn(draws);
        } while (t[2].speed == t[0].speed || t[2].speed == t[1].speed);
        for (const velm_s26_cube_cell& cell : t) {
            if (cell.axis == b) {
                cell.speed = static_cast<std::int16_t>(-cell.speed);
                break;
            }
        }
    }
}

void velm_s26_face_image_index(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_race_lifecycle;
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::int32_t k = static_cast<std::int16_t>(args.u32(0));
    const std::int32_t j = static_cast<std::int16_t>(args.u32(1));
    const std::int32_t i = guest_remainder(k, static_cast<std::int32_t>(kCubesPerPlayer));
    const std::int32_t axis = mem.s16(template_address(guest_quotient(i, kRows), guest_remainder(i, kRows)));
    const std::uint32_t table = axis != 0 ? kFaceImagesAxis1 : kFaceImagesAxis0;
    const std::int32_t face = mem.s16(kTargetFace);
    guest_return_s32(ctx, mem.s16(table + kFaceImageRow * u32(face) + 2 * u32(j)));
}

void velm_s26_create_player_cubes(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_race_lifecycle;
    const GuestMemory mem{rdram};
    const std::uint32_t p = GuestArgs{rdram, ctx}.u32(0);
    if (p >= static_cast<std::uint32_t>(kPlayerCount)) {
        return;
    }
    for (std::uint32_t i = 0; i < kCubesPerPlayer; ++i) {
        const std::uint32_t k = kCubesPerPlayer * p + i;
        const std::uint32_t object = s0::objects::record(k);
        const velm_object_record record{mem, object};
        record.state = velm_object_record::kActive;
        load_cube_model(rdram, ctx, object);
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kFaces); ++j) {
            const std::uint32_t image = GuestCall{rdram, ctx}.arg(k).arg(j).call(velm_s26_face_image_index).v0();
            start_face_animation(rdram, ctx, object, j, image);
        }
        place(mem, record, kCubePlaces + 12 * k);
    }
    GuestCall{rdram, ctx}.arg(p).call(velm_s26_copy_cube_template);
}

// The marker's model stands still until the column's stop starts it.
void velm_s26_create_column_marker(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_race_lifecycle;
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::uint32_t p = args.u32(0);
    const std::uint32_t c = args.u32(1);
    if (p >= static_cast<std::uint32_t>(kPlayerCount) || c >= static_cast<std::uint32_t>(kColumns)) {
        return;
    }
    const std::uint32_t object = s0::objects::record(marker_slot(p, c));
    const velm_object_record record{mem, object};
    record.state = velm_object_record::kActive;
    make_lists(rdram, ctx, object, kKindModel, 2);
    make_lists(rdram, ctx, object, kKindAnimation, 1);
    load_entry(rdram, ctx, object, kKindModel, 0, kMarkerModel);
    load_entry(rdram, ctx, object, kKindModel, 1, kMarkerBase);
    load_entry(rdram, ctx, object, kKindAnimation, 0, kMarkerAnimation);
    GuestCall{rdram, ctx}.arg(object).arg(0u).arg(0u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(object).arg(1u).arg(1u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(object).arg(0u).arg(0u).call(velm_object_part_set_animation);
    GuestCall{rdram, ctx}.arg(object).arg(0u).arg(1u).call(velm_object_part_set_anim_paused);
    place(mem, record, kMarkerPlaces + 12 * (3 * p + c));
}

// The markers, and the player's controller words cleared so that no press from before counts.
void velm_s26_create_column_markers(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t p = GuestArgs{rdram, ctx}.u32(0);
    for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(kColumns); ++c) {
        GuestCall{rdram, ctx}.arg(p).arg(c).call(velm_s26_create_column_marker);
    }
    if (p >= static_cast<std::uint32_t>(kPlayerCount)) {
        return;
    }
    mem.set_u16(s0::kPadHeld + 2 * p, 0);
    mem.set_u16(s0::kPadNewlyPressed + 2 * p, 0);
    mem.set_u8(s0::kPadStickX + p, 0);
    mem.set_u8(s0::kPadStickY + p, 0);
}

void velm_s26_create_cursor(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_race_lifecycle;
    const GuestMemory mem{rdram};
    const std::uint32_t p = GuestArgs{rdram, ctx}.u32(0);
    if (p >= static_cast<std::uint32_t>(kPlayerCount)) {
        return;
    }
    const std::uint32_t object = s0::objects::record(cursor_slot(p));
    const velm_object_record record{mem, object};
    record.state = velm_object_record::kActive;
    make_lists(rdram, ctx, object, kKindModel, 1);
    load_entry(rdram, ctx, object, kKindModel, 0, kCursorModel);
    GuestCall{rdram, ctx}.arg(object).arg(0u).arg(0u).call(velm_object_part_create_model);
    place(mem, record, kCursorPlaces + 12 * p);
}

void velm_s26_mini_801C5768(std::uint8_t* rdram, guest_context* ctx) {
    game::quarter_race::load_character_pictures(rdram, ctx, cube_race_lifecycle::kLifecycle);
}

void velm_s26_empty_routine(std::uint8_t*, guest_context*) {}

// The target cube shows its faces by the first axis's image table, whatever the players' axes.
void velm_s26_create_target_cube(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_race_lifecycle;
    const GuestMemory mem{rdram};
    const std::uint32_t object = s0::objects::record(kTargetCubeSlot);
    const velm_object_record record{mem, object};
    record.state = velm_object_record::kActive;
    load_cube_model(rdram, ctx, object);
    const std::uint32_t face = static_cast<std::uint32_t>(mem.s16(kTargetFace));
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kFaces); ++j) {
        const std::int16_t image = mem.s16(kFaceImagesAxis0 + kFaceImageRow * face + 2 * j);
        start_face_animation(rdram, ctx, object, j, static_cast<std::uint32_t>(image));
    }
    record.view_x = 0.0f;
    record.view_y = 0.0f;
    record.view_z = kTargetCubeStart;
}

void velm_s26_load_digits(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_minigame_small_digits_load);
    GuestCall{rdram, ctx}.call(velm_minigame_large_digits2_load);
}

void velm_s26_load_quadrant_background(std::uint8_t* rdram, guest_context* ctx) {
    game::quarter_race::load_quadrant_background(rdram, ctx, cube_race_lifecycle::kLifecycle);
}

void velm_s26_load_hud_images(std::uint8_t* rdram, guest_context* ctx) {
    game::quarter_race::load_hud_images(rdram, ctx, cube_race_lifecycle::kLifecycle);
}

void velm_s26_load_all_nine_banner(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_race_lifecycle;
    GuestMemory{rdram}.set_u32(kAllNineBannerAsset, load_picture(rdram, ctx, kAllNineBannerItem));
}

void velm_s26_setup(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_race_lifecycle;
    const GuestMemory mem{rdram};
    mem.set_s32(kLeaveCountdown, 0);
    for (std::int32_t p = 0; p < kPlayerCount; ++p) {
        const velm_s26_player_record record = player(mem, p);
        record.stopped = 0;
        record.markers_started = 0;
        record.count_sound = 0;
        for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(kColumns); ++c) {
            record.marker_ticks[c] = 0;
            record.marker_state[c] = 0;
        }
        record.score = 0;
        record.all_nine_timer = kAllNineIdle;
        record.finished = 0;
        record.computer = static_cast<std::int16_t>(mem.u32(game_state::kComputers + 4 * u32(p)));
        record.character = static_cast<std::int16_t>(mem.u32(game_state::kCharacters + 4 * u32(p)));
        if (record.computer != 0) {
            record.cool_down = kCpuCoolDown;
        }
        GuestCall{rdram, ctx}.arg(u32(p)).call(velm_s26_cpu_plan_roll);
    }
    GuestCall{rdram, ctx}.call(velm_s26_load_digits);
    mem.set_s16(kCountUpSteps, 0);
    mem.set_s16(kResultSteps, 0);
    mem.set_s16(kTargetFace, static_cast<std::int16_t>(random_below(rdram, ctx, kFaces)));
    mem.set_s16(kSharedLead, 0);
    mem.set_s16(kTargetTurned, 0);
    GuestCall{rdram, ctx}.call(velm_s26_pick_speed_set);
    GuestCall{rdram, ctx}.call(velm_s26_build_cube_template);
    for (std::uint32_t p = 0; p < static_cast<std::uint32_t>(kPlayerCount); ++p) {
        GuestCall{rdram, ctx}.arg(p).call(velm_s26_create_player_cubes);
        GuestCall{rdram, ctx}.arg(p).call(velm_s26_create_cursor);
        GuestCall{rdram, ctx}.arg(p).call(velm_s26_mini_801C5768);
        GuestCall{rdram, ctx}.arg(p).call(velm_s26_create_column_markers);
        GuestCall{rdram, ctx}.arg(p).call(velm_s26_load_quadrant_background);
    }
    GuestCall{rdram, ctx}.call(velm_s26_load_hud_images);
    GuestCall{rdram, ctx}.call(velm_s26_create_target_cube);
    GuestCall{rdram, ctx}.call(velm_s26_load_all_nine_banner);
    mem.set_s32(kPhase, kPhaseStart);
    GuestCall{rdram, ctx}.call(velm_minigame_message_setup);
    GuestCall{rdram, ctx}.call(velm_minigame_timer_setup);
}

void velm_s26_setup_call(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_s26_setup); }

void velm_s26_entry(std::uint8_t* rdram, guest_context* ctx) {
    game::quarter_race::entry(rdram, ctx, cube_race_lifecycle::kLifecycle);
}
