// Stage set-up: the area and entry, the room (with the alternatives the story's event flags
// choose), the player's arrival, every world system's reset for the new area, the fade, the music,
// the demo's input and the story effects of the event areas.
#include "game/section03/stage_setup.h"
#include "game/section03/pending.h"

#include "game/section00/damaged_data.h"
#include "game/section00/functions.h"
#include "game/section00/game_heap.h"
#include "game/section00/resource_manager.h"
#include "game/section01/functions.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/screen_layers.h"
#include "world_steps.h"

#include <cstdint>

using namespace game::section03;
namespace globals = game::section03::velm_world_globals;

namespace {

namespace fn1 = game::section01::fn;
using game::section00::bounded_index;
using game::section00::record_word;
using game::section00::velm_game_state;
namespace fn3 = game::section03::fn;

constexpr std::int32_t kPicturesArea = 373;
constexpr std::uint32_t kPictureItems[2] = {1243, 1244};
constexpr std::uint32_t kPicturesLayer = 25;

constexpr std::int32_t kFadeStep = 16;

std::int32_t current_area(GuestMemory mem) { return velm_game_state{mem}.current_area_number; }

static_assert(kAreaTable + 4 * kAreaCount == kObjectKinds);

// The set-up's reads of the area table and the records it leads to.
constexpr game::section00::DataReader kSetUpReader{"velm_s3_801B9954", "area table"};

void set_event_flag(std::uint8_t* rdram, guest_context* ctx, std::uint32_t flag) {
    GuestCall{rdram, ctx}.arg(flag).call_at(fn1::velm_event_flag_set);
}

struct RoomOverride {
    std::int32_t area;
    std::uint32_t flag;
    std::uint32_t room_when_set;
    std::uint32_t room_when_clear;  // 0: unchanged
};
constexpr RoomOverride kRoomOverrides[] = {
    {159, 20, 0x801FEAC0, 0},         {160, 20, 0x801FEA90, 0},  {169, 10, 0x801FEA60, 0},
    {209, 59, 0x801FF750, 0},         {277, 105, 0x801FF150, 0}, {281, 109, 0x801FEB50, 0x801FEB20},
    {285, 112, kArea285LaterRoom, 0},
};

// The alternative scenery lists of two areas once their story flag is set.
constexpr std::uint32_t kAlternativeAnimatedTextures = 0x801FD500;
constexpr std::uint32_t kAlternativeAssetList = 0x801FD518;

struct ArrivalCase {
    std::uint32_t flag;  // 0: no test, the message is taken
    bool when_set;
    std::uint32_t message;
};
struct ArrivalArea {
    std::int32_t area;
    ArrivalCase cases[4];
};
// Tested in order; the first case that holds gives the message, none that holds gives none.
constexpr ArrivalArea kArrivalMessages[] = {
    {150, {{126, true, 0x801F9F24}, {1, false, 0x801F9EE4}, {3, false, 0x801F9EF8}, {9, false, 0x801F9F04}}},
    {159, {{25, true, 0x801F9F44}, {0, true, 0x801F9F3C}}},
    {162, {{34, true, 0x801F9F64}, {0, true, 0x801F9F5C}}},
    {165, {{30, true, 0x801F9F54}, {0, true, 0x801F9F4C}}},
    {169, {{11, true, 0x801F9F34}, {0, true, 0x801F9F2C}}},
    {173, {{0, true, 0x801F9F6C}}},
    {189, {{0, true, kArrival189Message}}},
    {200, {{52, true, 0x801F9F7C}, {0, true, 0x801F9F74}}},
    {205, {{58, true, 0x801F9F8C}, {0, true, 0x801F9F84}}},
    {209, {{61, true, 0x801F9F9C}, {0, true, 0x801F9F94}}},
    {212, {{0, true, 0x801F9FAC}}},
    {237, {{0, true, kArrival237Message}}},
    {250, {{84, true, 0x801F9FBC}, {0, true, kArrival250Message}}},
    {251, {{93, true, 0x801F9FCC}, {0, true, kArrival251Message}}},
    {254, {{96, true, 0x801F9FDC}, {0, true, 0x801F9FD4}}},
    {256, {{0, true, kArea256ArrivalMessage}}},
    {276, {{108, true, 0x801FA00C}, {0, true, 0x801FA004}}},
    {281, {{111, true, 0x801F9FFC}, {0, true, 0x801F9FF4}}},
    {285, {{0, true, kArea285ArrivalMessage}}},
};

std::uint32_t arrival_message(std::uint8_t* rdram, guest_context* ctx, std::int32_t area) {
    for (const ArrivalArea& row : kArrivalMessages) {
        if (row.area != area) {
            continue;
        }
        for (const ArrivalCase& c : row.cases) {
            if (c.message == 0) {
                break;
            }
            if (c.flag == 0 || event_flag(rdram, ctx, c.flag) == c.when_set) {
                return c.message;
            }
        }
        return 0;
    }
    return 0;
}

// Where the player arrives instead of the entry's own place.
struct SpecialArrival {
    float x, y, z, heading;
    bool press;
};

bool special_arrival(std::uint8_t* rdram, guest_context* ctx, std::int32_t area, std::int32_t previous,
                     SpecialArrival& arrival) {
    const bool from_story_scene = previous == 358 || previous == 373;
    if (area == 172 && previous == 356) {
        arrival = {0.0f, 0.0f, 0.0f, 180.0f, true};
        return true;
    }
    if ((area == 172 || area == 253) && from_story_scene) {
        arrival = {0.0f, 0.0f, -200.0f, 180.0f, true};
        return true;
    }
    // Once only: the set-up sets the flag that ends it.
    if (area == 150 && event_flag(rdram, ctx, 1) && !event_flag(rdram, ctx, 2)) {
        set_event_flag(rdram, ctx, 2);
        arrival = {3500.0f, 0.0f, -500.0f, 270.0f, false};
        return true;
    }
    return false;
}

void join_party(GuestMemory mem, std::int32_t member) { velm_game_state{mem}.joined(member) = 1; }

// The story effects of the event areas 351-372.
void event_area_effect(std::uint8_t* rdram, guest_context* ctx, std::int32_t area) {
    const GuestMemory mem{rdram};
    switch (area) {
        case 351:
            set_event_flag(rdram, ctx, 1);
            break;
        case 352:
            set_event_flag(rdram, ctx, 3);
            join_party(mem, 0);
            velm_game_state{mem}.current_character = 0;
            GuestCall{rdram, ctx}.call(velm_player_reload);
            break;
        case 354:
            set_event_flag(rdram, ctx, 128);
            break;
        case 356:
            set_event_flag(rdram, ctx, 17);
            break;
        case 357:
            set_event_flag(rdram, ctx, 40);
            break;
        case 358:
            set_event_flag(rdram, ctx, 90);
            break;
        case 360:
            set_event_flag(rdram, ctx, 31);
            join_party(mem, 5);
            GuestCall{rdram, ctx}.arg(13).arg(1).call_at(fn1::velm_stat_counter_add);
            for (const std::uint32_t item : {48u, 26u, 54u, 55u, 60u}) {
                GuestCall{rdram, ctx}.arg(item).arg(1).call_at(fn1::velm_item_count_add);
            }
            break;
        case 363:
            set_event_flag(rdram, ctx, 126);
            for (std::int32_t n = 0; n < game::section00::kCharacters; ++n) {
                velm_game_state{mem}.health(n) = game::section01::velm_character_record{mem, n}.maximum_health;
            }
            break;
        case 369:
            set_event_flag(rdram, ctx, 122);
            join_party(mem, 2);
            break;
        case 370:
            set_event_flag(rdram, ctx, 123);
            join_party(mem, 3);
            break;
        case 371:
            set_event_flag(rdram, ctx, 124);
            join_party(mem, 4);
            break;
        case 372:
            set_event_flag(rdram, ctx, 125);
            join_party(mem, 0);
            break;
        default:
            break;
    }
}

std::uint32_t picture_data(GuestMemory mem, std::uint32_t slot) {
    return game::section00::asset_records(mem)[static_cast<std::uint32_t>(mem.s16(slot))].data;
}

void draw_picture(std::uint8_t* rdram, guest_context* ctx, std::uint32_t block, float x, float y, std::uint32_t width,
                  std::uint32_t height) {
    const std::uint32_t pixels = GuestCall{rdram, ctx}.arg(block).call(velm_image_block_pixels).v0();
    const std::uint32_t palette = GuestCall{rdram, ctx}.arg(block).call(velm_image_block_palette).v0();
    GuestCall{rdram, ctx}
        .f12(x)
        .f14(y)
        .arg(width)
        .arg(height)
        .arg_float_bits(1.0f)
        .arg_float_bits(1.0f)
        .arg(pixels)
        .arg(palette)
        .arg(0)
        .call(velm_draw_image);
}

}  // namespace

void velm_s3_801B9954(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t kind = GuestArgs{rdram, ctx}.u32(0);

    const bool arrival_message =
        kind == kSetUpWorldStart || (kind == kSetUpAreaChange && current_area(mem) >= kFirstEventArea);
    mem.set_u8(globals::kArrivalMessage, arrival_message ? 1 : 0);
    if (kind == kSetUpWorldStart) {
        velm_game_state{mem}.byte_374b = 0;
    }
    if (kind == kSetUpWorldStart || kind == kSetUpContinue) {
        mem.set_s16(globals::kCurrentMusic, 0);
    }

    std::uint8_t entry = 0;
    if (kind == kSetUpAreaChange) {
        const velm_area_destination destination{
            mem, record_word(mem, globals::kAreaChangeDestination, velm_area_destination::kSize,
                             {kSetUpReader.routine, "world's area-change destination word"})};
        velm_game_state{mem}.current_area_number = static_cast<std::int16_t>(destination.area);
        entry = destination.entry;
    } else if (kind == kSetUpContinue) {
        velm_game_state{mem}.current_area_number = static_cast<std::int16_t>(velm_game_state{mem}.saved_area);
        entry = static_cast<std::uint8_t>(velm_game_state{mem}.saved_entry);
    }
    mem.set_u8(globals::kCurrentEntry, entry);
    const std::int32_t area =
        bounded_index(current_area(mem), kAreaCount, velm_game_state{mem}.current_area_number.address(),
                      {kSetUpReader.routine, "game state's area number"});

    const velm_area_record area_record{mem, record_word(mem, kAreaTable + 4 * static_cast<std::uint32_t>(area),
                                                        velm_area_record::kSize, kSetUpReader)};
    mem.set_u32(globals::kCurrentArea, area_record.address());
    mem.set_u32(globals::kCurrentRoom, record_word(mem, area_record.first_room.address(), velm_room_record::kSize,
                                                   {kSetUpReader.routine, "area record"}));

    GuestCall{rdram, ctx}.call(velm_world_room_override);
    const velm_room_record room{mem, mem.u32(globals::kCurrentRoom)};
    take_room_lists(mem, room, kSetUpReader.routine);
    GuestCall{rdram, ctx}.call(velm_world_scenery_list_override);
    GuestCall{rdram, ctx}.call(velm_world_load_room);

    if (velm_game_state{mem}.camera_set_up != 1) {
        velm_game_state{mem}.camera_set_up = room.camera_set_up;
    }

    const velm_object_record player = player_record(mem);
    const velm_room_entry place{mem, record_word(mem, room.entries.address(), velm_room_entry::kSize * (entry + 1u),
                                                 {kSetUpReader.routine, "room record"}) +
                                         velm_room_entry::kSize * entry};
    player.x = static_cast<float>(place.x);
    player.y = static_cast<float>(place.y);
    player.z = static_cast<float>(place.z);
    player.rotation_y = static_cast<float>(place.heading);
    mem.set_u8(globals::kArrivalPress, 0);
    SpecialArrival special{};
    if (special_arrival(rdram, ctx, area, velm_game_state{mem}.saved_area, special)) {
        player.x = special.x;
        player.y = special.y;
        player.z = special.z;
        player.rotation_y = special.heading;
        if (special.press) {
            mem.set_u8(globals::kArrivalPress, 1);
        }
    }

    GuestCall{rdram, ctx}.call(velm_player_reset_for_stage);
    GuestCall{rdram, ctx}.f12(player.x).f14(player.y).arg_float_bits(player.z).call(velm_view_point_set);
    velm_game_state{mem}.saved_area = area;
    velm_game_state{mem}.saved_entry = entry;

    GuestCall{rdram, ctx}.call(velm_s3_801DB8F8);
    GuestCall{rdram, ctx}.call(velm_objects_init_area);
    GuestCall{rdram, ctx}.call(velm_gauge_reset);
    GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(room.sky_item)).call(velm_world_sky_create);
    GuestCall{rdram, ctx}.call(velm_item_use_reset);
    GuestCall{rdram, ctx}.call(velm_shadow_create);
    GuestCall{rdram, ctx}.call(velm_hud_init);
    GuestCall{rdram, ctx}.call_at(fn3::velm_selector_load_images);
    GuestCall{rdram, ctx}.call(velm_cutscene_reset);
    GuestCall{rdram, ctx}.call_at(fn1::velm_window_anims_clear_all);
    GuestCall{rdram, ctx}.call_at(fn1::velm_text_load_assets);
    GuestCall{rdram, ctx}.call_at(fn1::velm_message_close);
    GuestCall{rdram, ctx}.call(velm_world_message_clear);
    GuestCall{rdram, ctx}.call(velm_world_area_pictures_load);

    GuestCall{rdram, ctx}.arg(0).arg(0).arg(320).arg(240).call(velm_fade_set_rect);
    GuestCall{rdram, ctx}.arg(255).arg(255).arg(255).arg(kFadeStep).call(velm_fade_set_colour);
    GuestCall{rdram, ctx}.call(velm_fade_set_clear);
    GuestCall{rdram, ctx}.call(velm_wipe_init);
    GuestCall{rdram, ctx}.call(velm_wipe_reset);

    const auto music =
        static_cast<std::int16_t>(GuestCall{rdram, ctx}.arg(area_record.address()).call(velm_world_area_music).v0());
    if (music != mem.s16(globals::kCurrentMusic)) {
        GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(music)).call(velm_sound_play_music);
        mem.set_s16(globals::kCurrentMusic, music);
    }

    if (velm_game_state{mem}.demo != 0) {
        // The playback reads this block every tick: without it the demo's input would come from
        // guest address 0.
        const std::uint32_t buffer =
            game::section00::game_heap_alloc_or_exit(rdram, ctx, globals::kDemoInputBufferSize, "the demo's input");
        mem.set_u32(globals::kDemoInputBuffer, buffer);
        mem.set_s16(globals::kDemoInputIndex, 0);
        GuestCall{rdram, ctx}.arg(kDemoInputRom).arg(buffer).arg(kDemoInputRomEnd - kDemoInputRom).call(velm_rom_dma);
    }

    if (area >= kFirstEventArea) {
        GuestCall{rdram, ctx}.arg(area).call(velm_cutscene_start);
        GuestCall{rdram, ctx}.arg(1).call(velm_world_set_running);
        event_area_effect(rdram, ctx, area);
    }
}

void game::section03::take_room_lists(GuestMemory mem, const velm_room_record& room, const char* routine) {
    // The lists' first words: a list's count, a script's first word.
    constexpr std::uint32_t kListStart = 4;
    mem.set_u32(globals::kRoomAssetList, game::section00::record_word_or_none(mem, room.asset_list.address(),
                                                                              kListStart, {routine, "room record"}));
    mem.set_u32(globals::kAnimatedTextureList,
                game::section00::record_word_or_none(mem, room.animated_texture_list.address(), kListStart,
                                                     {routine, "room record"}));
}

void velm_world_room_override(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t area = current_area(mem);
    for (const RoomOverride& row : kRoomOverrides) {
        if (row.area != area) {
            continue;
        }
        const std::uint32_t room = event_flag(rdram, ctx, row.flag) ? row.room_when_set : row.room_when_clear;
        if (room != 0) {
            mem.set_u32(globals::kCurrentRoom, room);
        }
        return;
    }
}

void velm_world_scenery_list_override(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t area = current_area(mem);
    if ((area == 250 && event_flag(rdram, ctx, 83)) || (area == 276 && event_flag(rdram, ctx, 104))) {
        mem.set_u32(globals::kAnimatedTextureList, kAlternativeAnimatedTextures);
        mem.set_u32(globals::kRoomAssetList, kAlternativeAssetList);
    }
}

void velm_world_area_music(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    std::int32_t music = velm_area_record{mem, GuestArgs{rdram, ctx}.u32(0)}.music;
    const std::int32_t area = current_area(mem);
    if (area >= 150 && area <= 158 && event_flag(rdram, ctx, 1)) {
        music = 6;
    }
    ctx->r[reg::v0] = guest_sext32(static_cast<std::uint32_t>(music));
}

void velm_s3_core_801B9284(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t message = arrival_message(rdram, ctx, current_area(mem));
    if (message == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(0).call(velm_world_set_running);
    GuestCall{rdram, ctx}.arg(message).call(velm_world_show_message);
    mem.set_u8(globals::kArrivalMessage, 0);
}

void velm_world_area_pictures_load(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < 2; ++i) {
        mem.set_s16(globals::kAreaPictures + 2 * i, -1);
    }
    if (current_area(mem) != kPicturesArea) {
        return;
    }
    for (std::uint32_t i = 0; i < 2; ++i) {
        const std::uint32_t asset = GuestCall{rdram, ctx}.arg(0).arg(kPictureItems[i]).call(velm_load_rom_item).v0();
        mem.set_s16(globals::kAreaPictures + 2 * i, static_cast<std::int16_t>(asset));
    }
}

void velm_world_area_pictures_release(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < 2; ++i) {
        const std::int16_t asset = mem.s16(globals::kAreaPictures + 2 * i);
        if (asset != -1) {
            GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(asset)).call(velm_asset_release_later);
        }
    }
}

void velm_world_area_pictures_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (current_area(mem) != kPicturesArea) {
        return;
    }
    velm_native_widescreen_layer_begin(rdram, ctx, kPicturesLayer);
    GuestCall{rdram, ctx}.call(velm_dl_call_world_state_a);
    draw_picture(rdram, ctx, picture_data(mem, globals::kAreaPictures), 0.0f, 24.0f, 320, 168);
    velm_native_widescreen_layer_end(rdram, ctx, kPicturesLayer);
    GuestCall{rdram, ctx}.call(velm_dl_call_world_state_a);
    draw_picture(rdram, ctx, picture_data(mem, globals::kAreaPictures + 2), 144.0f, 192.0f, 32, 48);
}
