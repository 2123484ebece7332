#pragma once
// The game's Japanese texts swapped for translations while it runs: a text is recognised by its
// address and its bytes in guest RAM, its translation copied into one of three text windows above
// the game's 8 MiB, and the game handed the window instead. Pair codes in those windows are drawn
// as two glyphs of the dialogue font in one cell.

#include "localization/localization_tables.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace velm::localization {

inline constexpr std::uint32_t kDrawStringWindow = 0x807FD000;
inline constexpr std::uint32_t kMessageSlotWindow = 0x807FD800;
inline constexpr std::uint32_t kMessageSourceWindow = 0x807FE000;
inline constexpr std::uint32_t kTextWindowsEnd = 0x807FE800;
inline constexpr std::uint32_t kDialogueFontAtlas = 0x807F8000;

bool native_text_entry_matches_guest(GuestMemory mem, std::uint32_t address, const LocalizationTextEntry& entry);
const LocalizationTextEntry* native_text_entry_find(GuestMemory mem, std::uint32_t address);
// The window address after copying the translation into it, or the text address unchanged.
std::uint32_t native_localize_text(GuestMemory mem, std::uint32_t address, std::uint32_t language, std::uint32_t window,
                                   std::uint32_t context);

// Game reset: the latches back to the selected language, no script known.
void native_localization_reset();

// The hooks, by the sites that call them.
void velm_native_localize_draw_string(std::uint8_t* rdram, guest_context* ctx);  // a0 = text
// v1 = the pointer variable, a0 = the text read from it.
void velm_native_localize_text_pointer(std::uint8_t* rdram, guest_context* ctx);
void velm_native_localize_message_slot(std::uint8_t* rdram, guest_context* ctx);    // a0 = slot record
void velm_native_localize_message_source(std::uint8_t* rdram, guest_context* ctx);  // the text-slot word
void velm_native_message_open_hook(std::uint8_t* rdram, guest_context* ctx);
void velm_native_message_source_hook(std::uint8_t* rdram, guest_context* ctx);  // a1 = base
void velm_native_script_load_hook(std::uint32_t rom, std::uint32_t end);
bool velm_native_text_code_cell(std::uint8_t* rdram, guest_context* ctx);
bool velm_native_text_glyph_pair(std::uint8_t* rdram, guest_context* ctx);
void velm_native_localized_choice_cell(std::uint8_t* rdram, guest_context* ctx);

// Fills the game's text and font slots of the native-hook registry.
void install_text_hooks();

}  // namespace velm::localization
