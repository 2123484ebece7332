// The menu overlay's frame: what each of its six screens does the same way when it is set up, on
// each tick and when it hands over to the next game mode, and the two primitive-colour routines.
#include "game/section02/menu_frame.h"

#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/display_list.h"
#include "game/section00/frame_begin.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_modes.h"
#include "game/section00/image_draw.h"
#include "game/section00/process_slots.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rom_items.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sound_interface.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

namespace s0 = game::section00;

namespace game::section02 {

namespace menu_frame {

// The menu logic runs every third retrace, 20 ticks a second.
constexpr std::uint32_t kMenuRetracesPerTick = 3;
constexpr std::uint32_t kMenuSceneHeapTop = game::section00::kSceneMemoryTopForModes;
constexpr std::uint32_t kMenuSceneHeapSize = 0x30000;

// A row of a menu's asset list: the ROM item, and the slot of the handle table it is loaded into;
// an item of kAssetListEnd ends the list.
struct velm_menu_asset_entry : GuestRecord {
    static constexpr std::uint32_t kSize = 8;
    using GuestRecord::GuestRecord;
    GuestField<std::int32_t> item{this, 0x0};
    GuestField<std::uint32_t> handle_slot{this, 0x4};
};
constexpr std::uint32_t kAssetEntryBytes = velm_menu_asset_entry::kSize;
constexpr std::int32_t kAssetListEnd = -1;
constexpr std::uint32_t kRomTableMenus = 0;

constexpr float kSceneFieldOfView = 45.0f;
constexpr float kSceneAspect = 1.3333334f;
constexpr float kSceneNear = 20.0f;
constexpr float kSceneFar = 20000.0f;

void white_with_alpha(GuestMemory mem, std::uint32_t alpha) {
    s0::dl_append(mem, s0::gbi::kSetPrimColor, (alpha & 0xFF) | s0::gbi::kPrimitiveWhite);
}

}  // namespace menu_frame

// The list is cartridge data a mod may patch: without its end marker the loader stops at the end
// of the section instead of reading on through RAM.
void load_asset_list(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::uint32_t handle_table) {
    const GuestMemory mem{rdram};
    for (std::uint32_t entry = list; entry + menu_frame::kAssetEntryBytes <= kRamAddress + kSize &&
                                     menu_frame::velm_menu_asset_entry{mem, entry}.item != menu_frame::kAssetListEnd;
         entry += menu_frame::kAssetEntryBytes) {
        const menu_frame::velm_menu_asset_entry row{mem, entry};
        const auto item = static_cast<std::uint32_t>(row.item.get());
        const std::uint32_t index = row.handle_slot;
        const auto handle = static_cast<std::int16_t>(
            GuestCall{rdram, ctx}.arg(menu_frame::kRomTableMenus).arg(item).call(velm_load_rom_item).v0());
        mem.set_s16(handle_table + 2 * index, handle);
    }
}

void menu_scene_begin(std::uint8_t* rdram, guest_context* ctx, bool dpad_menus) {
    const GuestMemory mem{rdram};
    mem.set_u32(s0::kRetracesPerStep, menu_frame::kMenuRetracesPerTick);
    mem.set_u32(s0::kSceneMemoryTop, menu_frame::kMenuSceneHeapTop);
    mem.set_u32(s0::kHeapSize, menu_frame::kMenuSceneHeapSize);
    GuestCall{rdram, ctx}.call(velm_scene_heap_init);
    GuestCall{rdram, ctx}.call(velm_scene_reset_managers);
    GuestCall{rdram, ctx}.call(velm_pad_repeat_reset);
    GuestCall{rdram, ctx}.call(velm_scene_clear_input_words);
    if (dpad_menus) {
        GuestCall{rdram, ctx}.call(velm_dpad_repeat_reset);
    }
}

void menu_fade_open(std::uint8_t* rdram, guest_context* ctx, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    GuestCall{rdram, ctx}.arg(r).arg(g).arg(b).arg(kFadeStep).call(velm_fade_set_colour);
    GuestCall{rdram, ctx}.call(velm_fade_set_covered);
    GuestCall{rdram, ctx}.call(velm_fade_in_start);
}

void menu_scene_heap_over_free_ram(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(kVariablesEnd).call(velm_scene_bump_set);
    GuestCall{rdram, ctx}.call(velm_scene_bump_align16);
    const std::uint32_t bump = GuestCall{rdram, ctx}.call(velm_scene_bump_get).v0();
    mem.set_u32(s0::kSceneMemoryTop, bump);
    mem.set_u32(s0::kHeapSize, mem.u32(s0::kFramebufferA) - bump);
    GuestCall{rdram, ctx}.call(velm_scene_heap_init);
}

bool menu_leave_countdown_step(std::uint8_t* rdram, guest_context* ctx, std::uint32_t countdown, bool stop_all_sound) {
    const GuestMemory mem{rdram};
    const std::int32_t left = mem.s32(countdown);
    if (left == 1) {
        GuestCall{rdram, ctx}.arg(kModeDispatcher).arg(0u).arg(1u).call(velm_process_install);
        if (stop_all_sound) {
            GuestCall{rdram, ctx}.call(velm_sound_stop_all);
        }
    } else if (left != 0) {
        mem.set_s32(countdown, left - 1);
    }
    return mem.s32(countdown) == 0;
}

void menu_fade_close(std::uint8_t* rdram, guest_context* ctx, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                     std::uint32_t step) {
    GuestCall{rdram, ctx}.arg(r).arg(g).arg(b).arg(step).call(velm_fade_set_colour);
    GuestCall{rdram, ctx}.call(velm_fade_out_start);
}

void menu_scene_perspective(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}
        .arg(0u)
        .arg_float_bits(menu_frame::kSceneFieldOfView)
        .arg_float_bits(menu_frame::kSceneAspect)
        .arg_float_bits(menu_frame::kSceneNear)
        .arg_float_bits(menu_frame::kSceneFar)
        .arg_float_bits(1.0f)
        .call(velm_camera_set_perspective);
}

MenuImageHeader menu_image_header(std::uint8_t* rdram, guest_context* ctx, std::int16_t handle) {
    const std::uint32_t block = s0::asset_records(GuestMemory{rdram})[static_cast<std::uint16_t>(handle)].data;
    const s0::velm_image_header header = s0::read_image_header(rdram, ctx, block);
    return {header.pixels, header.palette, header.width, header.height, header.texel_bits};
}

void menu_draw_image_with(std::uint8_t* rdram, guest_context* ctx, const MenuImageHeader& image, float x, float y,
                          std::uint32_t option, float scale_x, float scale_y) {
    GuestCall{rdram, ctx}
        .f12(x)
        .f14(y)
        .arg(image.width)
        .arg(image.height)
        .arg_float_bits(scale_x)
        .arg_float_bits(scale_y)
        .arg(image.pixels)
        .arg(image.palette)
        .arg(option)
        .call(velm_draw_image);
}

void menu_draw_image(std::uint8_t* rdram, guest_context* ctx, std::int16_t handle, float x, float y,
                     std::uint32_t option) {
    menu_draw_image_with(rdram, ctx, menu_image_header(rdram, ctx, handle), x, y, option);
}

}  // namespace game::section02

void velm_dl_set_prim_alpha_mode(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t alpha = GuestArgs{rdram, ctx}.u32(0);
    s0::dl_append(mem, s0::gbi::kPipeSync, 0);
    s0::dl_append(mem, s0::gbi::kOtherModeCycleType, s0::gbi::kCycleOne);
    s0::dl_append(mem, s0::gbi::kOtherModeRender, s0::gbi::kRenderTranslucentSurfaceAa);
    s0::dl_append(mem, s0::gbi::kCombineTexel0TimesPrimitive.w0, s0::gbi::kCombineTexel0TimesPrimitive.w1);
    game::section02::menu_frame::white_with_alpha(mem, alpha);
}

void velm_menu_dl_set_prim_white_alpha(std::uint8_t* rdram, guest_context* ctx) {
    game::section02::menu_frame::white_with_alpha(GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0));
}
