#pragma once
// Mod events: the base events of the runtime (none) followed by each code mod's events as one
// run. Triggering one runs every callback on it in the mod order, each from the trigger's
// registers. Written only while mods load; read without a lock afterwards.

#include "runtime/mods/hooks.h"

#include <cstdint>

namespace runtime::mods {

void resize_event_table(std::uint64_t count);
void register_event_callback(std::uint64_t event, std::uint64_t mod_index, guest_func function);
// Ascending by the mods' order positions, as sort_hooks.
void sort_event_callbacks(std::span<const std::size_t> order_positions);
void clear_event_callbacks();
std::uint64_t event_count();

}  // namespace runtime::mods

// Called by mod code. An event out of range ends the program.
void runtime_trigger_event(std::uint8_t* rdram, guest_context* ctx, std::uint32_t event_index);
