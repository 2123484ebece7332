// The world frame's render state. The frame clear fills the depth buffer through a colour image
// pointed at it, then, with the letterbox on, paints the two black bars, and for a room without a
// sky fills the frame with the room's background colour; the sky record is drawn without fog.
#include "game/section03/render_state.h"

#include "game/section00/addresses.h"
#include "game/section00/display_list.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_build.h"
#include "game/section00/functions.h"
#include "game/section01/functions.h"
#include "game/section03/addresses.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"
#include "world_steps.h"

#include <cstdint>

using namespace game::section03;
namespace globals = game::section03::velm_world_globals;
namespace s0 = game::section00;
namespace gbi = game::section00::gbi;

namespace {

namespace fn1 = game::section01::fn;
using game::section00::velm_game_state;

constexpr std::uint32_t kPhysicalMask = 0x1FFFFFFF;

// Scissor words: (0, 0)-(320, 240) and the letterbox's (0, 40)-(320, 176), 10.2 fixed point.
constexpr std::uint32_t kFullScissor[2] = {
    gbi::kSetScissor, gbi::SetScissor::LowerRightX::put(320 << 2) | gbi::SetScissor::LowerRightY::put(240 << 2)};
constexpr std::uint32_t kLetterboxScissor[2] = {
    gbi::kSetScissor | gbi::SetScissor::UpperLeftY::put(40 << 2),
    gbi::SetScissor::LowerRightX::put(320 << 2) | gbi::SetScissor::LowerRightY::put(176 << 2)};

constexpr std::uint32_t kDepthClearValue = 0xFFFCFFFC;
constexpr std::uint32_t kBlackFill = 0x00010001;
// The letterbox bars: rows 0-39 (the lower corner at row 39) and from row 176.
constexpr std::uint32_t kUpperBarLowerCorner = 39 << 2;
constexpr std::uint32_t kLowerBarTop = 176 << 2;

// The first village's areas, whose sky the story changes.
constexpr std::int32_t kVillageFirstArea = 150;
constexpr std::int32_t kVillageLastArea = 158;
constexpr std::int32_t kStormSkyItem = 2545;
constexpr float kSkyScale = 0.5f;
constexpr float kStormSkyHeight = 200.0f;

velm_object_record sky_record(GuestMemory mem) { return velm_object_record{mem, object_record_address(kSkyRecord)}; }

void set_fog(std::uint8_t* rdram, guest_context* ctx, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
             std::int16_t fog_near, std::int16_t fog_far) {
    GuestCall{rdram, ctx}
        .arg(red)
        .arg(green)
        .arg(blue)
        .arg(255)
        .arg(static_cast<std::int32_t>(fog_near))
        .arg(static_cast<std::int32_t>(fog_far))
        .call(velm_dl_set_fog);
    GuestCall{rdram, ctx}.arg(1).call(velm_set_draw_param2);
}

std::uint32_t fill_rectangle(std::uint32_t width, std::uint32_t lower_corner) {
    return gbi::kFillRect | gbi::Rectangle::LowerRightX::put(((width - 1) & 0x3FF) << 2) | lower_corner;
}

}  // namespace

void velm_world_letterbox_clear(std::uint8_t* rdram, guest_context*) {
    GuestMemory{rdram}.set_u8(globals::kLetterbox, 0);
}

void velm_world_cutscene_byte_set(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u8(globals::kLetterbox, static_cast<std::uint8_t>(GuestArgs{rdram, ctx}.u32(0)));
}

void velm_dl_scissor_full(std::uint8_t* rdram, guest_context*) {
    s0::dl_append(GuestMemory{rdram}, kFullScissor[0], kFullScissor[1]);
}

void velm_dl_scissor_letterbox(std::uint8_t* rdram, guest_context*) {
    s0::dl_append(GuestMemory{rdram}, kLetterboxScissor[0], kLetterboxScissor[1]);
}

void velm_world_set_scissor(std::uint8_t* rdram, guest_context* ctx) {
    if (GuestMemory{rdram}.u8(globals::kLetterbox) != 0) {
        GuestCall{rdram, ctx}.call(velm_dl_scissor_letterbox);
    } else {
        GuestCall{rdram, ctx}.call(velm_dl_scissor_full);
    }
}

void velm_world_frame_clear(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const std::uint32_t width = mem.u32(s0::kScreenWidth);
    const std::uint32_t height = mem.u32(s0::kScreenHeight);
    const std::uint32_t depth = mem.u32(s0::kDepthImage) - kKseg0;
    const std::uint32_t framebuffer = s0::velm_frame_bank{mem, mem.u32(s0::kCurrentBank)}.framebuffer & kPhysicalMask;
    const std::uint32_t colour_image = gbi::kSetColorImage16 | gbi::Image::WidthLessOne::put(width - 1);
    const std::uint32_t whole_frame = fill_rectangle(width, ((height - 1) & 0x3FF) << 2);

    s0::dl_append(mem, gbi::kSetDepthImage, depth);
    s0::dl_append(mem, gbi::kPipeSync, 0);
    s0::dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleFill);
    s0::dl_append(mem, gbi::kOtherModeRender, 0);
    s0::dl_append(mem, colour_image, depth);
    s0::dl_append(mem, gbi::kSetFillColor, kDepthClearValue);
    s0::dl_append(mem, whole_frame, 0);
    s0::dl_append(mem, gbi::kPipeSync, 0);
    s0::dl_append(mem, colour_image, framebuffer);

    if (mem.u8(globals::kLetterbox) != 0) {
        s0::dl_append(mem, gbi::kPipeSync, 0);
        s0::dl_append(mem, gbi::kSetFillColor, kBlackFill);
        s0::dl_append(mem, fill_rectangle(width, kUpperBarLowerCorner), 0);
        s0::dl_append(mem, whole_frame, kLowerBarTop);
    }

    const velm_room_record room{mem, mem.u32(globals::kCurrentRoom)};
    if (room.sky_item == velm_room_record::kNoSky) {
        const std::uint32_t colour =
            ((room.red << 8) & 0xF800) | ((room.green << 3) & 0x7C0) | ((room.blue >> 2) & 0x3E);
        s0::dl_append(mem, gbi::kPipeSync, 0);
        s0::dl_append(mem, gbi::kSetFillColor, colour | colour << 16 | 0x10001);
        s0::dl_append(mem, whole_frame, 0);
    }

    s0::dl_append(mem, gbi::kPipeSync, 0);
    s0::dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
}

void velm_world_fog_apply(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.u8(globals::kFogOn) != 0) {
        set_fog(rdram, ctx, mem.u8(globals::kFogRed), mem.u8(globals::kFogGreen), mem.u8(globals::kFogBlue),
                mem.s16(globals::kFogNear), mem.s16(globals::kFogFar));
    } else {
        GuestCall{rdram, ctx}.call(velm_world_fog_clear);
    }
}

void velm_world_fog_clear(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_dl_set_3d_render_state);
    GuestCall{rdram, ctx}.arg(0).call(velm_set_draw_param2);
}

void velm_world_fog_set_colour(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    set_fog(rdram, ctx, args.u32(0) & 0xFF, args.u32(1) & 0xFF, args.u32(2) & 0xFF,
            static_cast<std::int16_t>(args.u32(3)), static_cast<std::int16_t>(args.u32(4)));
}

void velm_dl_call_world_state_a(std::uint8_t* rdram, guest_context*) {
    s0::dl_append(GuestMemory{rdram}, gbi::kCallDisplayList, kWorldStateListA);
}

void velm_dl_call_world_state_b(std::uint8_t* rdram, guest_context*) {
    s0::dl_append(GuestMemory{rdram}, gbi::kCallDisplayList, kWorldStateListB);
}

void velm_world_sky_create(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    auto item = static_cast<std::int32_t>(GuestArgs{rdram, ctx}.u32(0));
    const std::int32_t area = velm_game_state{mem}.current_area_number;
    if (area >= kVillageFirstArea && area <= kVillageLastArea) {
        if (item == -1) {
            return;
        }
        if (event_flag(rdram, ctx, 1) && !event_flag(rdram, ctx, 126)) {
            item = kStormSkyItem;
        }
    }
    if (item == -1) {
        return;
    }
    const velm_object_record sky = sky_record(mem);
    sky.state = velm_object_record::kActive;
    GuestCall{rdram, ctx}.arg(sky.address()).arg(1).arg(1).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(sky.address()).arg(1).arg(0).arg(0).arg(item).call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(sky.address()).arg(0).arg(0).call(velm_object_part_create_model);
    sky.scale_x = kSkyScale;
    sky.scale_y = kSkyScale;
    sky.scale_z = kSkyScale;
    if (area == kVillageFirstArea && item == kStormSkyItem) {
        sky.view_y = kStormSkyHeight;
    }
}

void velm_world_sky_release(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record sky = sky_record(GuestMemory{rdram});
    if (sky.state == velm_object_record::kFree) {
        return;
    }
    GuestCall{rdram, ctx}.arg(sky.address()).arg(kReleaseEverything).call(velm_object_release_resources);
    // A room without a sky that follows one with a sky must not draw the released record.
    sky.state = velm_object_record::kFree;
}

void velm_world_sky_draw(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record sky = sky_record(GuestMemory{rdram});
    GuestCall{rdram, ctx}.arg(0).call(velm_set_draw_param);
    if (sky.state == velm_object_record::kFree) {
        return;
    }
    GuestCall{rdram, ctx}.arg(1).call(velm_set_draw_mode);
    GuestCall{rdram, ctx}.arg(sky.address()).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(sky.address()).arg(1).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(sky.address()).arg(0).call(velm_object_part_compute_node_matrices);
    GuestCall{rdram, ctx}.call(velm_world_fog_clear);
    GuestCall{rdram, ctx}.arg(sky.address()).arg(0).call(velm_object_part_draw);
}
