#pragma once
// Translated pictures in guest RAM and the hooks that make the game draw them in place of the
// Japanese images whose bytes they were made for.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::localization {

inline constexpr std::uint32_t kExtendedRamEnd = 0xA0000000u;

// Copies the font atlas to its place and every language's pictures into guest heap blocks; run
// each time the guest RAM image is prepared. Throws bad_alloc when the heap is exhausted.
void native_localized_assets_install(std::uint8_t* rdram);

// Forgets every installed address (the game's reset), so no hook finds a picture until the next
// installation.
void forget_installed_pictures();

bool velm_native_localized_draw_image(std::uint8_t* rdram, guest_context* ctx);
// a0 an image block whose pixels the game asks for; on true v0 holds the translated material pixels.
bool velm_native_localized_image_pixels(std::uint8_t* rdram, guest_context* ctx);
void velm_native_localized_texture_address(std::uint8_t* rdram, guest_context* ctx);

void install_image_hooks();

}  // namespace velm::localization
