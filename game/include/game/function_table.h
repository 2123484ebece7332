#pragma once
// A section's functions are written once, in one table per job beside the job's header
// (game/section00/rom_dma.h):
//
//   #define VELM_SECTION00_ROM_DMA(F, ALIAS) F(velm_rom_dma, 0x8002730C, 0x108)
//   VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_ROM_DMA)
//
// with one line per function (continued by backslashes), an argument comment as a /* */ line above
// its entry.
//
// F(name, guest address, MIPS size) is one translated function; ALIAS(name, guest address, MIPS
// size) a further guest address the same host function answers at. From the table come the
// declaration `void velm_rom_dma(std::uint8_t* rdram, guest_context* ctx);`, the named address
// `game::section00::fn::velm_rom_dma`, and (in the section's generated definition, velm_add_section)
// the function list entries. The MIPS size is the documented one, else the gap to the next function
// the game is known to have there (the section's list, its OS-call replacements and its pending
// list, game/pending_function.h); tests/game checks that sizes are multiples of 4 and never overlap.

#include "runtime/guest_context.h"

#include <cstdint>

#define VELM_DECLARE_GUEST_FUNCTION(name, address, size) void name(std::uint8_t* rdram, guest_context* ctx);
#define VELM_NAME_GUEST_FUNCTION_ADDRESS(name, address, size) inline constexpr std::uint32_t name = address;
#define VELM_NO_TABLE_ENTRY(name, address, size)

// A further name the game's documentation gives a translated function: the host function and its
// named address answer to both, so a grep of either name finds the code. One line per name, after
// the job's table: VELM_FUNCTION_NAME_ALIAS(section00, velm_audio_heap_create, velm_audio_heap_init).
#define VELM_FUNCTION_NAME_ALIAS(section, other_name, name) \
    inline constexpr guest_func other_name = name;          \
    namespace game::section::fn {                           \
    inline constexpr std::uint32_t other_name = name;       \
    }

// Declares the functions of a job's table and names their guest addresses in game::<section>::fn.
#define VELM_SECTION_FUNCTIONS(section, table)                                            \
    table(VELM_DECLARE_GUEST_FUNCTION, VELM_NO_TABLE_ENTRY) namespace game::section::fn { \
        table(VELM_NAME_GUEST_FUNCTION_ADDRESS, VELM_NO_TABLE_ENTRY)                      \
    }
