// The debug pages. Each line is one format string of the module's data, filled with the line's
// values (every float truncated to an integer) and printed in the kernel's 8-pixel font.
#include "game/section03/debug_text_pages.h"

#include "game/section00/collision.h"
#include "game/section00/object_parts.h"
#include "game/section00/scene_reset.h"
#include "game/section00/strings.h"
#include "game/section00/text_output.h"
#include "game/section01/game_state.h"
#include "game/section03/player_records.h"
#include "game/section03/player_slopes.h"
#include "game/section03/player_update.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

#include <bit>
#include <cstdint>
#include <initializer_list>

namespace {

constexpr std::uint32_t kTextBuffer = game::section00::kTextBuffer;
constexpr std::int32_t kLineX = 24;
constexpr std::int32_t kLineY[] = {16, 32, 48, 64};
constexpr std::int32_t kPlayerPage = 1;
constexpr std::int32_t kCameraPage = 2;

// The player's records and the ground values the probes leave.
constexpr std::uint32_t kPlayerWork = game::section03::velm_player_globals::kWork;
constexpr std::uint32_t kPlayerParams = game::section03::kPlayerParameters;
constexpr std::uint32_t kWorkSpeed = 0x00;
constexpr std::uint32_t kWorkHeading = 0x04;
constexpr std::uint32_t kParamsAnimation = 0x08;
constexpr std::uint32_t kGroundTiltX = game::section03::velm_player_globals::kGroundTiltX;
constexpr std::uint32_t kGroundTiltZ = game::section03::velm_player_globals::kGroundTiltZ;
constexpr std::uint32_t kGroundSteepness = game::section03::velm_player_globals::kGroundSteepness;
constexpr std::uint32_t kPlayerContactCode = game::section03::velm_player_globals::kContactCode;
constexpr std::uint32_t kGroundParam = game::section03::velm_player_globals::kGroundParam;
constexpr std::uint32_t kGroundLevel = game::section03::velm_player_globals::kGroundLevel;

// The camera's view record: target, eye relative to the view point, then its angles.
constexpr std::uint32_t kCameraTarget = game::section00::kSceneRecords;
constexpr std::uint32_t kCameraAngles[4] = {0x801A9A10, game::section03::kCameraHeading, 0x801A9A18, 0x801A9A28};

constexpr std::uint32_t kPlayerFormats[4] = {0x802106F8, 0x80210704, 0x80210730, 0x80210754};
constexpr std::uint32_t kCameraFormats[3] = {0x80210774, 0x8021078C, 0x802107AC};

std::uint32_t whole(float v) { return static_cast<std::uint32_t>(guest_trunc_w(v)); }

void print_line(std::uint8_t* rdram, guest_context* ctx, std::uint32_t format, std::int32_t y,
                std::initializer_list<std::uint32_t> values) {
    GuestCall call{rdram, ctx};
    call.arg(kTextBuffer).arg(format);
    for (const std::uint32_t value : values) {
        call.arg(value);
    }
    call.call(velm_sprintf);
    GuestCall{rdram, ctx}.arg(kLineX).arg(y).call(velm_text_draw_buffer);
}

float heading(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine) {
    return GuestCall{rdram, ctx}.call_at(routine).f0();
}

}  // namespace

void velm_debug_page_player(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t player = mem.u32(game::section03::kPlayerObject);
    const std::uint32_t work = mem.u32(kPlayerWork);
    print_line(rdram, ctx, kPlayerFormats[0], kLineY[0],
               {whole(mem.f32(kViewPoint[0])), whole(mem.f32(kViewPoint[1])), whole(mem.f32(kViewPoint[2]))});
    const float time = GuestCall{rdram, ctx}.arg(player).arg(0).call(velm_object_part_get_anim_time).f0();
    print_line(rdram, ctx, kPlayerFormats[1], kLineY[1],
               {static_cast<std::uint32_t>(game::section00::velm_object_record{mem, player}.state.get()),
                mem.u32(mem.u32(kPlayerParams) + kParamsAnimation), whole(time), whole(mem.f32(work + kWorkSpeed)),
                whole(mem.f32(work + kWorkHeading))});
    const float uphill = heading(rdram, ctx, game::section03::fn::velm_ground_uphill_heading);
    const float downhill = heading(rdram, ctx, game::section03::fn::velm_ground_downhill_heading);
    print_line(rdram, ctx, kPlayerFormats[2], kLineY[2],
               {whole(mem.f32(kGroundTiltX)), whole(mem.f32(kGroundTiltZ)), whole(mem.f32(kGroundSteepness)),
                whole(uphill), whole(downhill)});
    // Refreshes the collision result records for whoever reads them next; nothing here prints them.
    GuestCall{rdram, ctx}
        .d12(game::section00::velm_object_record{mem, player}.x)
        .d14(game::section00::velm_object_record{mem, player}.y)
        .arg64(
            std::bit_cast<std::uint64_t>(static_cast<double>(game::section00::velm_object_record{mem, player}.z.get())))
        .call(velm_collision_query_height);
    print_line(rdram, ctx, kPlayerFormats[3], kLineY[3],
               {mem.u32(kPlayerContactCode), mem.u32(kGroundParam), mem.u32(kGroundLevel),
                static_cast<std::uint32_t>(
                    static_cast<std::int32_t>(game::section00::velm_game_state{mem}.current_area_number))});
}

// The eye is kept relative to the view point; the first line shows both and their sum.
void velm_debug_page_camera(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const auto view = [&](int axis) { return mem.f32(kViewPoint[axis]); };
    const auto eye = [&](int axis) {
        return mem.f32(game::section03::kCameraEyeX + 4 * static_cast<std::uint32_t>(axis));
    };
    print_line(rdram, ctx, kCameraFormats[0], kLineY[0],
               {whole(view(0)), whole(view(1)), whole(view(2)), whole(view(0) + eye(0)), whole(view(1) + eye(1)),
                whole(view(2) + eye(2))});
    const auto target = [&](std::uint32_t k) { return whole(mem.f32(kCameraTarget + 4 * k)); };
    print_line(rdram, ctx, kCameraFormats[1], kLineY[1],
               {target(0), target(1), target(2), target(3), target(4), target(5)});
    print_line(rdram, ctx, kCameraFormats[2], kLineY[2],
               {whole(mem.f32(kCameraAngles[0])), whole(mem.f32(kCameraAngles[1])), whole(mem.f32(kCameraAngles[2])),
                whole(mem.f32(kCameraAngles[3]))});
}

void velm_debug_pages_draw(std::uint8_t* rdram, guest_context* ctx) {
    const std::int32_t page = GuestArgs{rdram, ctx}.s32(0);
    if (page == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(255).arg(255).arg(255).call(velm_text_set_colour);
    if (page == kPlayerPage) {
        if (game::section00::velm_game_state{GuestMemory{rdram}}.current_area_number <
            game::section03::kFirstEventArea) {
            GuestCall{rdram, ctx}.call(velm_debug_page_player);
        }
    } else if (page == kCameraPage) {
        GuestCall{rdram, ctx}.call(velm_debug_page_camera);
    }
}
