#pragma once
// Small routines the modules call everywhere: object sounds, the initial work block, three
// fixed-object routines, image block headers, light set-up, the debug-print stub, the wrappers
// around the sound system and the scheduler's call after the reset warning.

#include "runtime/guest_context.h"

#include <cstdint>

void velm_sound_start(std::uint8_t* rdram, guest_context* ctx);
void velm_sound_update(std::uint8_t* rdram, guest_context* ctx);
void velm_object_play_sound(std::uint8_t* rdram, guest_context* ctx);
void velm_object_stop_sound(std::uint8_t* rdram, guest_context* ctx);
void velm_object_sound_set_param(std::uint8_t* rdram, guest_context* ctx);
void velm_object_work_init(std::uint8_t* rdram, guest_context* ctx);
void velm_object_setup_fixed_part(std::uint8_t* rdram, guest_context* ctx);
void velm_object_turn_step(std::uint8_t* rdram, guest_context* ctx);
void velm_object_draw_simple(std::uint8_t* rdram, guest_context* ctx);
void velm_image_block_pixels(std::uint8_t* rdram, guest_context* ctx);
void velm_image_block_palette(std::uint8_t* rdram, guest_context* ctx);
void velm_image_block_width(std::uint8_t* rdram, guest_context* ctx);
void velm_image_block_height(std::uint8_t* rdram, guest_context* ctx);
void velm_image_block_palette_count(std::uint8_t* rdram, guest_context* ctx);
void velm_image_block_texel_bits(std::uint8_t* rdram, guest_context* ctx);
void velm_image_block_read_header(std::uint8_t* rdram, guest_context* ctx);
void velm_texel_size_not_4bit(std::uint8_t* rdram, guest_context* ctx);
void velm_light_set_direction(std::uint8_t* rdram, guest_context* ctx);
void velm_set_view_light_params(std::uint8_t* rdram, guest_context* ctx);
void velm_debug_print(std::uint8_t* rdram, guest_context* ctx);
void velm_fb_background_off(std::uint8_t* rdram, guest_context* ctx);
void velm_after_pre_nmi(std::uint8_t* rdram, guest_context* ctx);

namespace game::section00 {

constexpr std::uint32_t kLightRecords = 0x8006FB78;
constexpr std::uint32_t kFixedModelDisplayList = 0x80071B20;
constexpr std::uint32_t kFramebufferBackgroundSwitch = 0x801A9C88;

// The view and light bytes the camera set-up reads.
constexpr std::uint32_t kViewLightParams[6] = {0x801A6C5A, 0x801AA662, 0x801AA62C, 0x801A39D8, 0x8017159C, 0x801A99A1};

// Sound system and object library entries these routines call.
namespace service_calls {
constexpr std::uint32_t kSoundSystemInit = 0x80044164;
constexpr std::uint32_t kSoundReleaseFinished = 0x800446C0;
constexpr std::uint32_t kSoundPlayEffect = 0x800444C0;
constexpr std::uint32_t kSoundStopChannel = 0x800445AC;
constexpr std::uint32_t kSoundSetChannelParam = 0x800445E0;
constexpr std::uint32_t kObjectPartSetDataPointer = 0x8002E154;
constexpr std::uint32_t kObjectBuildMatrix = 0x8002DA98;
constexpr std::uint32_t kObjectLoadMatrix = 0x8002DEF8;
constexpr std::uint32_t kDlCallAttachment = 0x8002E170;
}  // namespace service_calls

}  // namespace game::section00
