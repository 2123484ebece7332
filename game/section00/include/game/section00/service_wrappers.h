#pragma once
// Small routines the modules call everywhere: object sounds, the initial work block, three
// fixed-object routines, image block headers, light set-up, the debug-print stub, the wrappers
// around the sound system and the scheduler's call after the reset warning.

#include "game/function_table.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_SERVICE_WRAPPERS(F, ALIAS)      \
    F(velm_sound_start, 0x80042800, 0x1C)              \
    F(velm_sound_update, 0x8004281C, 0x1C)             \
    F(velm_object_play_sound, 0x80042838, 0x5C)        \
    F(velm_object_stop_sound, 0x80042894, 0x34)        \
    F(velm_object_sound_set_param, 0x800428C8, 0x34)   \
    F(velm_object_work_init, 0x80042CAC, 0x184)        \
    F(velm_object_setup_fixed_part, 0x800428FC, 0x58)  \
    F(velm_object_turn_step, 0x80042954, 0x60)         \
    F(velm_object_draw_simple, 0x800429B4, 0xE8)       \
    F(velm_image_block_pixels, 0x800282EC, 0x34)       \
    F(velm_image_block_palette, 0x80028320, 0x1C)      \
    F(velm_image_block_width, 0x8002833C, 0x8)         \
    F(velm_image_block_height, 0x80028344, 0x8)        \
    F(velm_image_block_palette_count, 0x8002834C, 0x8) \
    F(velm_image_block_texel_bits, 0x80028354, 0x1C)   \
    F(velm_image_block_read_header, 0x80028370, 0xAC)  \
    F(velm_texel_size_not_4bit, 0x8002841C, 0x18)      \
    F(velm_light_set_direction, 0x80027B84, 0x110)     \
    F(velm_set_view_light_params, 0x80027C94, 0x358)   \
    F(velm_debug_print, 0x80027B70, 0x14)              \
    ALIAS(velm_debug_print, 0x80058248, 0x28)          \
    F(velm_fb_background_off, 0x80028434, 0x40)        \
    F(velm_after_pre_nmi, 0x8005DEC0, 0xD8)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SERVICE_WRAPPERS)

namespace game::section00 {

constexpr std::uint32_t kLightRecords = 0x8006FB78;
constexpr std::uint32_t kFixedModelDisplayList = 0x80071B20;
constexpr std::uint32_t kFramebufferBackgroundSwitch = 0x801A9C88;

// The view and light bytes the camera set-up reads; the last three are the highlight's light
// direction, signed.
constexpr std::uint32_t kViewLightX = 0x801A39D8;
constexpr std::uint32_t kViewLightY = 0x8017159C;
constexpr std::uint32_t kViewLightZ = 0x801A99A1;
constexpr std::uint32_t kViewLightParams[6] = {0x801A6C5A,  0x801AA662,  0x801AA62C,
                                               kViewLightX, kViewLightY, kViewLightZ};

// An image block's header: "BMP", the kind, the palette's entry count, the width and the height;
// from kFirstPaletteKind on the palette follows the header, then the pixels.
struct velm_image_block : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 16;
    static constexpr std::uint8_t kFirstPaletteKind = 5;
    GuestArrayField<std::uint8_t, 3> magic{this, 0x00};
    GuestField<std::uint8_t> kind{this, 0x03};
    GuestField<std::uint32_t> palette_count{this, 0x04};
    // The word's halves: the game reads the low one; the high one is 0 in the game's images.
    GuestField<std::uint16_t> palette_count_high{this, 0x04};
    GuestField<std::uint16_t> palette_count_low{this, 0x06};
    GuestField<std::uint32_t> width{this, 0x08};
    GuestField<std::uint32_t> height{this, 0x0C};
};

// The stack frame a caller of velm_image_block_read_header keeps from its stack pointer: the
// pointers to the last three outputs as the call's stack arguments, then the six outputs (pixels,
// palette, width, height, palette count, texel bits).
struct velm_image_header_frame : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kLocals = 3 * 4 + 6 * 4;
    GuestArrayField<std::uint32_t, 3> stack_outputs{this, 16};
    GuestArrayField<std::uint32_t, 6> outputs{this, 28};
};

// The six outputs of velm_image_block_read_header for an image block, as a caller reads them
// through its stack frame (velm_image_header_frame).
struct velm_image_header {
    std::uint32_t pixels;
    std::uint32_t palette;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t palette_count;
    std::uint32_t texel_bits;
};
inline velm_image_header read_image_header(std::uint8_t* rdram, guest_context* ctx, std::uint32_t block) {
    const GuestMemory mem{rdram};
    GuestStackFrame frame{ctx, velm_image_header_frame::kLocals};
    const velm_image_header_frame header{mem, frame.sp()};
    for (std::uint32_t i = 0; i < 3; ++i) {
        header.stack_outputs[i] = header.outputs[3 + i].address();
    }
    GuestCall{rdram, ctx}
        .arg(block)
        .arg(header.outputs[0].address())
        .arg(header.outputs[1].address())
        .arg(header.outputs[2].address())
        .call(velm_image_block_read_header);
    return {header.outputs[0], header.outputs[1], header.outputs[2],
            header.outputs[3], header.outputs[4], header.outputs[5]};
}

}  // namespace game::section00
