#pragma once
// What the routines a minigame update calls tell the native minigame recorder: after each of
// their calls the callee, and whether the recorder keeps the expression the callee left in f0 (as
// a rule after the framework's own routines) or drops it (after the kernel's); before each of
// their stores the store's site, with the registers its instruction word names holding what the
// game's code holds there.

#include "formats/mips_instructions.h"
#include "game/section20/addresses.h"
#include "game/section20/hook_sites.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/minigames.h"

#include <cstdint>

namespace game::section20 {

constexpr std::uint32_t kResultDropped = 0;
constexpr std::uint32_t kResultKept = 1;

inline void recorded_call(std::uint8_t* rdram, guest_context* ctx, std::uint32_t callee, std::uint32_t flag) {
    velm_native_minigame_call(rdram, ctx, kRomAddress, callee, flag);
}

// Before a store: the word's base register holds `base`, its value register (a float register for
// swc1) the bits stored. The registers get their values back after the hook, since the site may
// name callee-saved ones the routine must leave as it found them.
inline void recorded_store(std::uint8_t* rdram, guest_context* ctx, const StoreSite& site, std::uint32_t base,
                           std::uint32_t bits) {
    const unsigned base_register = mips::Base::get(site.word);
    const unsigned value_register = mips::Rt::get(site.word);
    const bool float_store = mips::Opcode::get(site.word) == mips::kSwc1;
    const std::uint64_t kept_base = ctx->r[base_register];
    const std::uint64_t kept_value = ctx->r[value_register];
    std::uint32_t* const float_slot = guest_fpr_s_ptr(ctx, value_register);
    const std::uint32_t kept_float = *float_slot;
    ctx->r[base_register] = guest_sext32(base);
    if (float_store) {
        *float_slot = bits;
    } else {
        ctx->r[value_register] = guest_sext32(bits);
    }
    velm_native_minigame_instruction(rdram, ctx, kRomAddress, site.key, site.word, site.tag, 0);
    ctx->r[base_register] = kept_base;
    ctx->r[value_register] = kept_value;
    *float_slot = kept_float;
}

// A recorded store of a word to a global, reached from the global's high part.
inline void recorded_global_store(std::uint8_t* rdram, guest_context* ctx, const StoreSite& site, std::uint32_t address,
                                  std::uint32_t bits) {
    recorded_store(rdram, ctx, site, mips::high(address), bits);
    GuestMemory{rdram}.set_u32(address, bits);
}

}  // namespace game::section20
