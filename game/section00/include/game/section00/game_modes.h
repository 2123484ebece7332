#pragma once
// Game modes: the process that turns the mode word into loaded overlay code and an installed
// entry, the overlay loaders, the overlay-area clear and the loader of numbered cartridge items.

#include "runtime/guest_context.h"

#include <cstdint>

void velm_initial_game_process(std::uint8_t* rdram, guest_context* ctx);
void velm_overlay_area_clear(std::uint8_t* rdram, guest_context* ctx);
// a0 ROM table (0, 50 or 51), a1 item -> v0 the asset record index.
void velm_load_rom_item(std::uint8_t* rdram, guest_context* ctx);

void velm_load_section_1(std::uint8_t* rdram, guest_context* ctx);
void velm_load_section_2(std::uint8_t* rdram, guest_context* ctx);
void velm_load_section_3(std::uint8_t* rdram, guest_context* ctx);
void velm_load_section_20(std::uint8_t* rdram, guest_context* ctx);
void velm_load_section_21(std::uint8_t* rdram, guest_context* ctx);
void velm_load_section_22(std::uint8_t* rdram, guest_context* ctx);
void velm_load_section_23(std::uint8_t* rdram, guest_context* ctx);
void velm_load_section_24(std::uint8_t* rdram, guest_context* ctx);
void velm_load_section_25(std::uint8_t* rdram, guest_context* ctx);
void velm_load_section_26(std::uint8_t* rdram, guest_context* ctx);
void velm_load_section_27(std::uint8_t* rdram, guest_context* ctx);
void velm_load_section_28(std::uint8_t* rdram, guest_context* ctx);
void velm_load_section_29(std::uint8_t* rdram, guest_context* ctx);
void velm_load_section_49(std::uint8_t* rdram, guest_context* ctx);

namespace game::section00 {

// Where each overlay lies in the cartridge and where the game loads it; the same values as the
// section's record in the section table, so the overlay tracking registers it.
struct OverlayPlacement {
    std::uint32_t section;
    std::uint32_t loader;  // guest address of its loader
    std::uint32_t rom;
    std::uint32_t ram;
    std::uint32_t size;
};

const OverlayPlacement* overlay_placement(std::uint32_t section);

// The modes whose entries lie in section 0, where no translated function answers for them.
constexpr std::uint32_t kFirstSection0ModeEntry = 92;
constexpr std::uint32_t kLastSection0ModeEntry = 96;

}  // namespace game::section00
