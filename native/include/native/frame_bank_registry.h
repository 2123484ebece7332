#pragma once
// Keeps the game's memory and lights consistent with the renderer, which parses a bank's display
// list on the Gfx Thread later than the console's RSP read it: each bank's build carries a ticket
// until the renderer reports it parsed, the game's deferred frees wait until every bank built before
// the retirement has been parsed, and each bank's light block is kept as it was at publication.
// A broken invariant ends the program with its reason on standard error and in the log.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_session {

// What the renderer context reads of a bank while it parses it.
struct NativeLightSnapshot {
    std::uint32_t lights[8] = {};  // the light block's first 32 bytes, as words
    std::uint32_t extra[2] = {};
    std::uint32_t widescreen[2] = {};
    bool native_world = false;
    std::uint32_t framebuffer = 0;
    bool valid = false;
};

// The entry hook's events, by the game function entered.
void native_frame_bank_registry_event(std::uint8_t* rdram, guest_context* ctx, std::uint32_t function);
void native_bank_registry_parse_complete(std::uint32_t display_list);
void native_bank_registry_enable();
void native_bank_registry_clear();

void native_light_snapshot_publish(std::uint8_t* rdram, std::uint32_t bank);
bool native_light_snapshot_take(std::uint32_t display_list, NativeLightSnapshot& out);
// The word of the snapshot standing for the light block's word at `offset` (0, 8 or 24), else null.
const std::uint32_t* native_light_snapshot_address(const NativeLightSnapshot& snapshot, std::uint32_t offset);
void native_light_snapshot_enable();
void native_light_snapshot_clear();

// Installs native_frame_bank_registry_hook and velm_native_light_snapshot.
void install_frame_bank_registry_hooks();

}  // namespace velm::native_session
