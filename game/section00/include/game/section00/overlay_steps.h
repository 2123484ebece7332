#pragma once
// The game's own steps at the entries the overlay tracking hooks (game/section00/overlay_hooks.h):
// what the game does there besides tracking its overlays. Each returns whether it handled the entry
// whole, the frame-bank registry included; otherwise the tracking goes on as for any hooked function.

#include "game/section00/addresses.h"
#include "game/section00/serial_glue.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/overlay_tracking.h"
#include "runtime/overlays.h"

#include <cstddef>
#include <cstdint>

namespace game::section00 {

// The world module (section 3) plays the cutscenes.
inline constexpr std::size_t kCutsceneSection = 3;

// The boot's entry sets up the draw distance's storage before the tracking drops what the boot's
// first copy registered.
inline bool boot_entry_step(std::uint8_t* rdram, guest_context*, std::uint32_t, std::uint32_t) {
    native_distance_storage_init(rdram);
    return false;
}

// The pad read of the resident section rebuilds the controller state when the connected players
// changed since the game last looked.
inline bool pad_read_step(std::uint8_t* rdram, guest_context* ctx, std::uint32_t function, std::uint32_t section_rom) {
    if (section_rom != kRomAddress) {
        return false;
    }
    // Without the shell's input layer there is nothing to compare with.
    if (input_connected_mask.installed()) {
        const std::uint8_t usable = GuestMemory{rdram}.u8(kPadPresentMask) & 0xF;
        if (usable != (input_connected_mask() & 0xF)) {
            // The game rebuilds its controller state; the caller's registers stay as they were.
            guest_context copy = *ctx;
            guest_context_set_fr_mode(&copy, ctx->fr_mode != 0);
            get_function(fn::velm_pads_query_present)(rdram, &copy);
        }
    }
    native_frame_bank_registry_hook(rdram, ctx, function);
    return true;
}

// The resident section's model query hands the model whose animation time is read to the enemy
// layer.
inline bool model_latch_step(std::uint8_t* rdram, guest_context* ctx, std::uint32_t function,
                             std::uint32_t section_rom) {
    if (section_rom != kRomAddress) {
        return false;
    }
    native_frame_bank_registry_hook(rdram, ctx, function);
    velm_native_enemy_latch_model(rdram, GuestArgs{rdram, ctx}.u32(0));
    return true;
}

// A cutscene frame of the cutscene section outside the native frame runs the early start latch.
inline bool cutscene_update_step(std::uint8_t* rdram, guest_context* ctx, std::uint32_t function,
                                 std::uint32_t section_rom) {
    const runtime::OverlaySectionInfo& cutscene = runtime::overlay_sections()[kCutsceneSection - 1];
    if (!cutscene.present || section_rom != cutscene.rom || native_current_unpublished_frame() != nullptr ||
        native_time_current_slice() != nullptr) {
        return false;
    }
    native_early_start_latch(rdram);
    native_frame_bank_registry_hook(rdram, ctx, function);
    return true;
}

}  // namespace game::section00
