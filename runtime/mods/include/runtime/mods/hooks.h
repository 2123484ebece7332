#pragma once
// Hook slots: every hook point (a function's entry or its return) owns one numbered slot whose
// functions run, in the mod order, each from the hooked function's registers. Written only while
// mods load, before guest code runs; read without a lock afterwards.

#include "runtime/guest_context.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace runtime::mods {

// One mod function on a hook slot or an event.
struct ModCallback {
    std::uint64_t mod_index = 0;
    guest_func function = nullptr;
};

void resize_hook_slot_table(std::uint64_t count);
void set_hook_slot_at_return(std::uint64_t slot, bool at_return);
void add_hook(std::uint64_t slot, std::uint64_t mod_index, guest_func function);
// `order_positions[mod index]` is the mod's place in the user's order; a mod past its end has
// none and sorts last. Entry slots run the mod that comes first in the order first; return slots
// run it last.
void sort_hooks(std::span<const std::size_t> order_positions);
void clear_hooks();
std::uint64_t hook_slot_count();

// Registers "runtimehook_get_return_s32" and its ten siblings as base exports.
void register_hook_return_exports();

// The sort key of a mod: its order position, all ones when it has none.
std::uint64_t order_key(std::span<const std::size_t> order_positions, std::uint64_t mod_index);

}  // namespace runtime::mods

// Called by recompiled code at a hook point. A slot out of range ends the program.
void run_hook(std::uint8_t* rdram, guest_context* ctx, std::uint64_t slot);
