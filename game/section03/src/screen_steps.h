#pragma once
// What the in-world screens' routines share: the sound effects with their second argument, an
// image of an asset handle read through its image block's header and drawn at a size and scale,
// the presses of the current controller and the d-pad's auto-repeat, and the render states.

#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/game_modes.h"
#include "game/section00/image_draw.h"
#include "game/section00/resource_manager.h"
#include "game/section00/screen_fade.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sound_interface.h"
#include "game/section03/functions.h"
#include "game/section03/screen_frame.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

#include <cstdint>

namespace game::section03::screen_steps {

// Pad masks of the new-press word and of the d-pad's auto-repeat word.
constexpr std::uint16_t kButtonA = 0x8000;
constexpr std::uint16_t kButtonB = 0x4000;
constexpr std::uint16_t kButtonStart = 0x1000;
constexpr std::uint16_t kPadUp = 0x0800;
constexpr std::uint16_t kPadDown = 0x0400;
constexpr std::uint16_t kPadLeft = 0x0200;
constexpr std::uint16_t kPadRight = 0x0100;
// A new-press word at or above this has A or B among its presses.
constexpr std::uint16_t kAOrBPressed = 0x4000;

// The screens' sound effects.
constexpr std::int32_t kSoundMove = 225;
constexpr std::int32_t kSoundConfirm = 226;
constexpr std::int32_t kSoundBack = 228;
constexpr std::int32_t kSoundRevived = 229;
constexpr std::int32_t kSoundBought = 209;
constexpr std::int32_t kSoundRefused = 238;

// The images of the screens are items of ROM table 0.
constexpr std::uint32_t kImageTable = 0;

inline std::uint16_t new_presses(const GuestMemory& mem) { return mem.u16(section00::kCurrentPadNewlyPressed); }
inline std::uint16_t pad_repeat(const GuestMemory& mem) { return mem.u16(section00::kStickRepeatDirection); }

inline void play(std::uint8_t* rdram, guest_context* ctx, std::int32_t sound) {
    GuestCall{rdram, ctx}.arg(sound).arg(1).call(velm_sound_play_effect);
}

inline std::int16_t load_image(std::uint8_t* rdram, guest_context* ctx, std::int32_t item) {
    return static_cast<std::int16_t>(GuestCall{rdram, ctx}.arg(kImageTable).arg(item).call(velm_load_rom_item).v0());
}

inline void keep_image(std::uint8_t* rdram, guest_context* ctx, std::int16_t handle) {
    GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(handle)).call(velm_asset_add_ref);
}

struct ScreenImage {
    std::uint32_t pixels;
    std::uint32_t palette;
    std::uint32_t width;
    std::uint32_t height;
};

// The image block an asset handle names, through its header.
inline ScreenImage screen_image(std::uint8_t* rdram, guest_context* ctx, std::int16_t handle) {
    const GuestMemory mem{rdram};
    const std::uint32_t block = section00::asset_records(mem)[static_cast<std::uint16_t>(handle)].data;
    // Six outputs: pixels, palette, width, then on the stack height, palette count and texel bits.
    GuestStackFrame frame{ctx, 6 * 4 + 12};
    const std::uint32_t out = frame.local(12);
    const std::uint32_t sp = frame.sp();
    mem.set_u32(sp + 16, out + 12);
    mem.set_u32(sp + 20, out + 16);
    mem.set_u32(sp + 24, out + 20);
    GuestCall{rdram, ctx}.arg(block).arg(out).arg(out + 4).arg(out + 8).call(velm_image_block_read_header);
    return {mem.u32(out), mem.u32(out + 4), mem.u32(out + 8), mem.u32(out + 12)};
}

inline void draw_image(std::uint8_t* rdram, guest_context* ctx, const ScreenImage& image, float x, float y,
                       std::uint32_t width, std::uint32_t height, float scale_x = 1.0f, float scale_y = 1.0f) {
    GuestCall{rdram, ctx}
        .f12(x)
        .f14(y)
        .arg(width)
        .arg(height)
        .arg_float_bits(scale_x)
        .arg_float_bits(scale_y)
        .arg(image.pixels)
        .arg(image.palette)
        .arg(0u)
        .call(velm_draw_image);
}

// An image at the size its header gives.
inline void draw_image(std::uint8_t* rdram, guest_context* ctx, std::int16_t handle, float x, float y) {
    const ScreenImage image = screen_image(rdram, ctx, handle);
    draw_image(rdram, ctx, image, x, y, image.width, image.height);
}

inline void world_state_a(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_dl_call_world_state_a);
}
// The second world state, with the primitive alpha it blends by.
inline void world_state_b(std::uint8_t* rdram, guest_context* ctx, std::uint32_t alpha) {
    GuestCall{rdram, ctx}.call(velm_dl_call_world_state_b);
    GuestCall{rdram, ctx}.arg(alpha).call(velm_dl_set_prim_white_alpha);
}

inline void fade_in_from_black(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(0).arg(0).arg(0).arg(16).call(velm_fade_set_colour);
    GuestCall{rdram, ctx}.call(velm_fade_set_covered);
    GuestCall{rdram, ctx}.call(velm_fade_in_start);
}

// A screen's closing frame: the room and the cameras back with a fade-in, play, the selector shut.
inline void close_to_play(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(1).call(velm_world_close_screen);
    GuestCall{rdram, ctx}.arg(0).call(velm_world_mode_set);
    GuestMemory{rdram}.set_s8(velm_screen_frame::kSelectorOpen, 0);
}

// The eyes of the two screen cameras from their targets, angles and distances.
inline void orbit_cameras(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(velm_screen_frame::kScreenCamera).call(velm_camera_orbit_position);
    GuestCall{rdram, ctx}.arg(velm_screen_frame::kScreenModelCamera).call(velm_camera_orbit_position);
}

}  // namespace game::section03::screen_steps
