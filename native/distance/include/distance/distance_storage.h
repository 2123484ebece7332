#pragma once
// The storage a long draw distance needs beyond the game's own memory: set up when the game's entry
// function starts, it clears the upper half of the game's 8 MiB, installs the localized assets,
// takes one 8 MiB frame arena per frame bank from the guest heap and registers the guest RAM it
// serves. From then on each frame's display list and matrices are built in its bank's arena, and
// the game heap overflows into the spill storage. Every hook leaves the game's values alone for a
// guest RAM that is not the registered one.

#include "native/widescreen_layers.h"
#include "runtime/guest_address_map.h"
#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::distance {

inline constexpr std::uint32_t kDistanceClearStart = kGuestExpansionRamBase;
inline constexpr std::uint32_t kDistanceClearEnd = static_cast<std::uint32_t>(kGuestRdramEnd);
// The room test stops further drawing this close to the end of either half of an arena.
inline constexpr std::uint32_t kDisplayListRoom = 0x3C0000u;
inline constexpr std::uint32_t kMatrixRoom = 0xFC00u;
inline constexpr std::uint32_t kMatrixSlots = 0x10000u;

void native_distance_storage_init(std::uint8_t* rdram);
void native_distance_storage_reset();
// The guest RAM the storage is set up for, or null.
std::uint8_t* native_distance_registered_rdram();

// 0 or 1 from the current frame bank pointer; any other bank throws a logic error.
std::uint32_t native_distance_bank_index(std::uint8_t* rdram);
// B + 0x400000 and B + 0x800000 of the bank's arena; 0 for an index of 2 or more or no arena.
std::uint32_t native_distance_display_list_start(std::uint32_t bank);
std::uint32_t native_distance_display_list_end(std::uint32_t bank);
bool native_distance_room_available(std::uint8_t* rdram);

void velm_native_distance_allocator_begin(std::uint8_t* rdram, guest_context* ctx);
void velm_native_distance_allocator_end(std::uint8_t* rdram, guest_context* ctx);
bool velm_native_distance_spill_free(std::uint8_t* rdram, guest_context* ctx);
bool velm_native_distance_spill_free_address(std::uint8_t* rdram, std::uint32_t address);
void velm_native_distance_spill_reset(std::uint8_t* rdram, guest_context* ctx);
void velm_native_distance_begin_display_list(std::uint8_t* rdram, guest_context* ctx);
void velm_native_distance_display_list_offset(std::uint8_t* rdram, guest_context* ctx);
void velm_native_distance_end_display_list(std::uint8_t* rdram, guest_context* ctx);
std::uint32_t velm_native_distance_matrix_address(std::uint8_t* rdram, std::uint32_t index, std::uint32_t address);
std::uint32_t velm_native_distance_physical_address(std::uint32_t address);
bool velm_native_distance_has_room();
bool velm_native_distance_no_room(std::uint8_t* rdram);

// The settings each frame's widescreen state is latched from (the PC settings in the program).
using WidescreenSettingsSource = native_session::WidescreenSettings (*)();

// Fills the storage's slots, each behind the native session's error boundary, and registers its
// reset to run before every boot.
void install_distance_storage_hooks(WidescreenSettingsSource settings);

}  // namespace velm::distance
