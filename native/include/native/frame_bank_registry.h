#pragma once
// Keeps the game's memory and lights consistent with the renderer, which parses a bank's display
// list on the Gfx Thread later than the console's RSP read it: each bank's build carries a ticket
// until the renderer reports it parsed, the game's deferred frees wait until every bank built before
// the retirement has been parsed, and each bank's light block is kept as it was at publication.
// A broken invariant ends the program with its reason on standard error and in the log.

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_session {

constexpr std::uint32_t kNoWidescreenOverride = 0xFFFFFFFF;

// What the renderer context reads of a bank while it parses it (its bank record): the lights, the
// aspect and HUD overrides (widescreen), the deferred readback of a native world frame
// (native_world) and the depth image a deferred readback captures (framebuffer).
struct NativeLightSnapshot {
    std::uint32_t lights[8] = {};  // the light block's first 32 bytes, as words
    std::uint32_t extra[2] = {};
    // The aspect and HUD layout latched for the bank's frame; kNoWidescreenOverride leaves them to
    // the PC settings, as long as no widescreen layer latches them.
    std::uint32_t widescreen[2] = {kNoWidescreenOverride, kNoWidescreenOverride};
    bool native_world = false;
    std::uint32_t framebuffer = 0;
    bool valid = false;
};

// The entry hook's events, by the game function entered.
void native_frame_bank_registry_event(std::uint8_t* rdram, guest_context* ctx, std::uint32_t function);
void native_bank_registry_parse_complete(std::uint32_t display_list);
inline constexpr auto& native_complete_bank_parse = native_bank_registry_parse_complete;
void native_bank_registry_enable();
void native_bank_registry_clear();

void native_light_snapshot_publish(std::uint8_t* rdram, std::uint32_t bank);
bool native_light_snapshot_take(std::uint32_t display_list, NativeLightSnapshot& out);
inline constexpr auto& native_take_bank_record = native_light_snapshot_take;
// The word of the snapshot standing for the light block's word at `offset` (0, 8 or 24), else null.
const std::uint32_t* native_light_snapshot_address(const NativeLightSnapshot& snapshot, std::uint32_t offset);
void native_light_snapshot_enable();
void native_light_snapshot_clear();

// A game reset forgets every bank's records and snapshot and keeps the registry and the snapshots
// as enabled as they were: the game that boots again builds and publishes frames as before.
void native_bank_registry_reset();
void native_light_snapshot_reset();
inline constexpr auto& native_parse_registry_reset = native_light_snapshot_reset;

// Installs native_frame_bank_registry_hook and velm_native_light_snapshot.
void install_frame_bank_registry_hooks();

}  // namespace velm::native_session
