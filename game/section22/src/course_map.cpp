// The course map: the course's picture and each player's marker at its object's x and z scaled
// into the screen. Neither the entry, the update nor the draw calls these routines; they are the
// section's all the same. The marker's item comes from a table by the player's character, which
// holds the six.
#include "game/section22/course_map.h"

#include "display_steps.h"
#include "game/section00/image_draw.h"
#include "game/section00/resource_manager.h"
#include "game/section02/menu_frame.h"
#include "game/section20/minigame_sprites.h"
#include "game/section22/addresses.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

using namespace game::section22;
namespace s0 = game::section00;
namespace s20 = game::section20;

namespace section22_course_map {

constexpr std::uint32_t kMapItem = 2825;
constexpr s20::PictureWords kMap{0x801C8898, 0x801C8800, 0x801C8818};
constexpr std::uint32_t kMarkerItems = 0x801C84E0;  // per character
constexpr std::uint32_t kMarkerCharacters = 6;
constexpr s20::PictureWords kMarkers{0x801C87F0, 0x801C8850, 0x801C8808};  // per player at + 4i
constexpr std::uint32_t kMapAlpha = 128;
constexpr float kMapX = 136.0f;
constexpr float kMapY = 40.0f;
constexpr std::uint32_t kMapWidth = 64;
constexpr std::uint32_t kMapHeight = 160;
constexpr float kMapScaleX = 0.75f;
constexpr std::uint32_t kMarkerSize = 8;

bool on_a_course(const GuestMemory& mem) {
    const std::int32_t course = mem.s32(kCourse);
    return course == 0 || course == 1;
}

}  // namespace section22_course_map

void velm_s22_course_map_init(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_course_map;
    if (on_a_course(GuestMemory{rdram})) {
        s20::load_picture(rdram, ctx, kMapItem, kMap);
    }
}

void velm_s22_course_map_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_course_map;
    const GuestMemory mem{rdram};
    shade(rdram, ctx);
    GuestCall{rdram, ctx}.arg(kMapAlpha).call(velm_dl_set_prim_alpha_mode);
    if (!on_a_course(mem)) {
        return;
    }
    GuestCall{rdram, ctx}
        .f12(kMapX)
        .f14(kMapY)
        .arg(kMapWidth)
        .arg(kMapHeight)
        .arg_float_bits(kMapScaleX)
        .arg_float_bits(1.0f)
        .arg(mem.u32(kMap.texels))
        .arg(mem.u32(kMap.palette))
        .arg(0u)
        .call(velm_draw_image);
}

// A character outside the table's six loads no marker and leaves the player's words as they were.
void velm_s22_map_markers_init(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_course_map;
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kPlayerCount); ++i) {
        const auto character = static_cast<std::uint32_t>(player(mem, static_cast<std::int32_t>(i)).character);
        if (character >= kMarkerCharacters) {
            continue;
        }
        s20::load_picture(rdram, ctx, mem.u32(kMarkerItems + 4 * character),
                          {kMarkers.asset + 4 * i, kMarkers.texels + 4 * i, kMarkers.palette + 4 * i});
    }
}

void velm_s22_map_markers_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_course_map;
    const GuestMemory mem{rdram};
    shade(rdram, ctx);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kPlayerCount); ++i) {
        const s0::objects::velm_object_record o{mem, player_object(static_cast<std::int32_t>(i))};
        const float x = static_cast<float>(guest_trunc_w(o.x / 50.0f + 160.0f - 4.0f));
        const float y = static_cast<float>(guest_trunc_w(o.z / 100.0f + 120.0f - 4.0f));
        s20::draw_picture(rdram, ctx, x, y, kMarkerSize, kMarkerSize, mem.u32(kMarkers.texels + 4 * i),
                          mem.u32(kMarkers.palette + 4 * i));
    }
}
