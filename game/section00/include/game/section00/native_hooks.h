#pragma once
// The native systems section 0's library routines hand over to: the localized replacement of
// image pixels and the input sampler. They are installed by the program; until then each site
// does what the game does without the port.

#include "runtime/guest_context.h"

#include <cstdint>

namespace game::section00 {

struct NativeHooks {
    // Nonzero with v0 = the replacement's pixels when a localized image replaces the block in a0.
    std::uint32_t (*image_block_pixels)(std::uint8_t* rdram, guest_context* ctx) = nullptr;
    void (*record_input_sample)(std::uint8_t* rdram) = nullptr;
};

void install_native_hooks(const NativeHooks& hooks);
const NativeHooks& native_hooks();

}  // namespace game::section00
