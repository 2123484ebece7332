// Changes of area and of room, each a machine of three states on a world word: requested (the
// next main update tears down and blanks the screen for ten ticks), loading (the first main update
// after the blank frames sets up and starts the transition on the same tick), and idle.
#include "game/section03/area_changes.h"

#include "game/section00/damaged_data.h"
#include "game/section00/functions.h"
#include "game/section01/functions.h"
#include "game/section03/functions.h"
#include "game/section03/pending.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/world_module.h"

#include <cstdint>

using namespace game::section03;
namespace globals = game::section03::velm_world_globals;

namespace {

namespace fn1 = game::section01::fn;
using game::section00::velm_game_state;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kMusicChangeFade = 24;
constexpr std::uint32_t kWipeTicks = 10;

enum Transition : std::uint32_t {
    kNoTransition = 0,
    kWhiteFadeIn = 1,
    kWipe = 2,
    kWipeOtherWay = 3,
    kBlackFadeIn = 4,
};

void fade_in_from(std::uint8_t* rdram, guest_context* ctx, std::uint32_t level) {
    GuestCall{rdram, ctx}.arg(level).arg(level).arg(level).arg(16).call(velm_fade_set_colour);
    GuestCall{rdram, ctx}.call(velm_fade_set_covered);
    GuestCall{rdram, ctx}.call(velm_fade_in_start);
}

void wipe(std::uint8_t* rdram, guest_context* ctx, std::uint32_t direction) {
    GuestCall{rdram, ctx}.call(velm_wipe_reset_to_kind_1);
    GuestCall{rdram, ctx}.arg(kWipeTicks).arg(direction).call(velm_wipe_start);
}

void run_transition(std::uint8_t* rdram, guest_context* ctx, std::uint32_t transition) {
    switch (transition) {
        case kWhiteFadeIn:
            fade_in_from(rdram, ctx, 255);
            break;
        case kWipe:
            wipe(rdram, ctx, 0);
            break;
        case kWipeOtherWay:
            wipe(rdram, ctx, 2);
            break;
        case kBlackFadeIn:
            fade_in_from(rdram, ctx, 0);
            break;
        default:
            break;
    }
}

void request_own_destination(std::uint8_t* rdram, guest_context* ctx, std::int32_t area, std::uint8_t entry,
                             std::uint32_t transition) {
    const GuestMemory mem{rdram};
    const velm_area_destination own{mem, globals::kOwnDestination};
    own.area = area;
    own.entry = entry;
    GuestCall{rdram, ctx}.arg(globals::kOwnDestination).arg(transition).call(velm_world_request_area_change);
}

void blank_the_change(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_sound_stop_group1);
    GuestCall{rdram, ctx}.arg(kChangeBlankFrames).call(velm_world_blank_frames_set);
}

}  // namespace

void velm_world_release_area(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_resource_barrier(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_world_release_room);
    GuestCall{rdram, ctx}.call(velm_objects_release_all);
    GuestCall{rdram, ctx}.call(velm_projectiles_clear_all);
    GuestCall{rdram, ctx}.call(velm_world_sky_release);
    GuestCall{rdram, ctx}.call(velm_shadow_release);
    GuestCall{rdram, ctx}.call(velm_hud_release);
    GuestCall{rdram, ctx}.call_at(fn3::velm_selector_keep_images);
    GuestCall{rdram, ctx}.call_at(fn1::velm_text_assets_add_ref);
    GuestCall{rdram, ctx}.call(velm_world_area_pictures_release);
}

void velm_world_area_change_clear(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    mem.set_s32(globals::kAreaChangeState, kChangeIdle);
    mem.set_u32(globals::kAreaChangeDestination, 0);
    mem.set_u32(globals::kAreaChangeDestinationCopy, 0);
}

void velm_world_request_area_change(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    mem.set_s32(globals::kAreaChangeState, kChangeRequested);
    mem.set_u32(globals::kAreaChangeTransition, args.u32(1));
    mem.set_u32(globals::kAreaChangeDestination, args.u32(0));
    mem.set_u32(globals::kAreaChangeDestinationCopy, args.u32(0));
    ctx->r[reg::v0] = 1;
}

void velm_world_request_return_area(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    request_own_destination(rdram, ctx, velm_game_state{mem}.current_area_number, mem.u8(globals::kCurrentEntry),
                            GuestArgs{rdram, ctx}.u32(0));
}

void velm_world_request_area_number(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    request_own_destination(rdram, ctx, args.s32(0), 0, args.u32(1));
}

void velm_world_area_change_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    std::uint32_t took_tick = 0;
    switch (mem.s32(globals::kAreaChangeState)) {
        case kChangeRequested: {
            mem.set_s32(globals::kAreaChangeState, kChangeLoading);
            GuestCall{rdram, ctx}.call(velm_world_release_area);
            constexpr const char* kRoutine = "velm_world_area_change_step";
            const velm_area_destination destination{
                mem, game::section00::record_word(mem, globals::kAreaChangeDestination, velm_area_destination::kSize,
                                                  {kRoutine, "world's area-change destination word"})};
            const std::int32_t area = game::section00::bounded_index(
                destination.area, kAreaCount, destination.area.address(), {kRoutine, "area-change destination"});
            bool same_music = false;
            if (area < kFirstEventArea) {
                const std::uint32_t record =
                    game::section00::record_word(mem, kAreaTable + 4 * static_cast<std::uint32_t>(area),
                                                 velm_area_record::kSize, {kRoutine, "area table"});
                const auto music =
                    static_cast<std::int32_t>(GuestCall{rdram, ctx}.arg(record).call(velm_world_area_music).v0());
                same_music = music == mem.s16(globals::kCurrentMusic);
            }
            if (!same_music) {
                GuestCall{rdram, ctx}.arg(kMusicChangeFade).call(velm_sound_stop_music);
            }
            blank_the_change(rdram, ctx);
            took_tick = 1;
            break;
        }
        case kChangeLoading:
            mem.set_s32(globals::kAreaChangeState, kChangeIdle);
            GuestCall{rdram, ctx}.arg(kSetUpAreaChange).call(velm_s3_801B9954);
            run_transition(rdram, ctx, mem.u32(globals::kAreaChangeTransition));
            break;
        default:
            break;
    }
    ctx->r[reg::v0] = took_tick;
}

void velm_world_room_switch(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    velm_native_resource_barrier(rdram, ctx);
    mem.set_u32(globals::kCurrentRoom, mem.u32(globals::kRequestedRoom));
    GuestCall{rdram, ctx}.call(velm_world_room_override);
    const velm_room_record room{mem, game::section00::record_word(mem, globals::kCurrentRoom, velm_room_record::kSize,
                                                                  {"velm_world_room_switch", "world's room word"})};
    take_room_lists(mem, room, "velm_world_room_switch");
    GuestCall{rdram, ctx}.call(velm_world_scenery_list_override);
    GuestCall{rdram, ctx}.call(velm_world_load_room);
    GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(room.sky_item)).call(velm_world_sky_create);
}

void velm_world_room_change_release(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_resource_barrier(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_world_release_room);
    GuestCall{rdram, ctx}.call(velm_world_sky_release);
}

void velm_world_room_change_clear(std::uint8_t* rdram, guest_context*) {
    GuestMemory{rdram}.set_s8(globals::kRoomChangeState, kChangeIdle);
}

void velm_world_request_room_change(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    mem.set_s8(globals::kRoomChangeState, kChangeRequested);
    mem.set_u8(globals::kRoomChangeTransition, static_cast<std::uint8_t>(args.u32(1)));
    mem.set_u32(globals::kRequestedRoom, args.u32(0));
    ctx->r[reg::v0] = 1;
}

void velm_world_room_change_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    std::uint32_t took_tick = 0;
    switch (mem.s8(globals::kRoomChangeState)) {
        case kChangeRequested:
            mem.set_s8(globals::kRoomChangeState, kChangeLoading);
            GuestCall{rdram, ctx}.call(velm_world_room_change_release);
            blank_the_change(rdram, ctx);
            took_tick = 1;
            break;
        case kChangeLoading:
            mem.set_s8(globals::kRoomChangeState, kChangeIdle);
            GuestCall{rdram, ctx}.call(velm_world_room_switch);
            run_transition(rdram, ctx, static_cast<std::uint32_t>(mem.s8(globals::kRoomChangeTransition)));
            break;
        default:
            break;
    }
    ctx->r[reg::v0] = took_tick;
}
