#pragma once
// The file screen, game mode 32: the three save files as cards; a file is started (continued or
// created), copied into another slot or erased through the kernel's save-slot services.

#include "game/function_table.h"
#include "game/section02/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION02_FILE_SCREEN(F, ALIAS)                  \
    /* a0 choice: 0 the stage map, 1 mode 35, 2 the title. */ \
    F(velm_file_screen_leave, 0x801BD344, 0x1A0)              \
    F(velm_file_screen_prepare_empty_slots, 0x801BD4E4, 0x60) \
    F(velm_file_screen_read_summaries, 0x801BD544, 0x10C)     \
    /* a0 from, a1 to. */                                     \
    F(velm_file_screen_copy_file, 0x801BD650, 0x34)           \
    /* a0 slot. */                                            \
    F(velm_file_screen_erase_file, 0x801BD684, 0x34)          \
    /* a0 slot. */                                            \
    F(velm_file_screen_create_file, 0x801BD6B8, 0x60)         \
    F(velm_file_screen_load_file, 0x801BD718, 0x24)           \
    /* a0 slot. */                                            \
    F(velm_file_screen_clear_summary, 0x801BD73C, 0x50)       \
    /* a0 slot. */                                            \
    F(velm_file_screen_show_new_summary, 0x801BD78C, 0x58)    \
    /* a0 slot, a1 option. */                                 \
    F(velm_file_screen_set_option, 0x801BD7E4, 0x14)          \
    F(velm_file_screen_load_assets, 0x801BD7F8, 0x90)         \
    /* -> v0 1 in the two-choice states. */                   \
    F(velm_file_screen_in_choice_state, 0x801BD930, 0x40)     \
    F(velm_file_screen_start_pointer_anim, 0x801BDA6C, 0x10)  \
    F(velm_file_screen_stop_pointer_anim, 0x801BDA7C, 0xC)    \
    F(velm_file_screen_slot_next, 0x801BEFAC, 0x54)           \
    F(velm_file_screen_slot_prev, 0x801BF000, 0x50)           \
    F(velm_file_screen_choice_right, 0x801BF050, 0x60)        \
    F(velm_file_screen_choice_left, 0x801BF0B0, 0x58)         \
    F(velm_file_screen_state_top, 0x801BF108, 0x140)          \
    F(velm_file_screen_state_play, 0x801BF248, 0xF4)          \
    F(velm_file_screen_state_new_option, 0x801BF33C, 0xC0)    \
    F(velm_file_screen_state_start, 0x801BF3FC, 0x128)        \
    F(velm_file_screen_state_copy_from, 0x801BF524, 0xD0)     \
    F(velm_file_screen_state_copy_to, 0x801BF5F4, 0xC4)       \
    F(velm_file_screen_state_copy_confirm, 0x801BF6B8, 0xD0)  \
    F(velm_file_screen_state_erase, 0x801BF788, 0xD4)         \
    F(velm_file_screen_state_erase_confirm, 0x801BF85C, 0xB8) \
    F(velm_file_screen_reset, 0x801BF914, 0xB8)               \
    F(velm_file_screen_setup_demo, 0x801BF9CC, 0xBC)          \
    F(velm_file_screen_setup, 0x801BFA88, 0x1C)               \
    F(velm_s2_menu_801BFAA4, 0x801BFAA4, 0x1A0)               \
    F(velm_file_screen_init, 0x801BFCB8, 0x128)

VELM_SECTION_FUNCTIONS(section02, VELM_SECTION02_FILE_SCREEN)

namespace game::section02 {

// The screen's variables (signed words).
constexpr std::uint32_t kFileState = 0x801C673C;
constexpr std::uint32_t kFileLeaveCountdown = 0x801C6818;
constexpr std::uint32_t kFileTopCursor = 0x801C68B4;
constexpr std::uint32_t kFileSlotCursor = 0x801C68B8;
constexpr std::uint32_t kFileChoice = 0x801C6898;
constexpr std::uint32_t kFileNewFile = 0x801C68B0;
constexpr std::uint32_t kFileCopySource = 0x801C6838;
constexpr std::uint32_t kFileOpenCounter = 0x801C68A8;
constexpr std::uint32_t kFileContentDelay = 0x801C683C;
constexpr std::uint32_t kFileTickCounter = 0x801C6884;
constexpr std::uint32_t kFileChoicePhase = 0x801C68BC;
constexpr std::uint32_t kFileBlinkA = 0x801C6840;
constexpr std::uint32_t kFileBlinkB = 0x801C681C;
constexpr std::uint32_t kFilePointerCountdown = 0x801C6700;
constexpr std::uint32_t kFilePointerFrame = 0x801C68C0;

// The file summaries: three words each, entry n for save slot n.
constexpr std::uint32_t kFileInUse = 0x801C6844;
constexpr std::uint32_t kFileProgress = 0x801C6740;
constexpr std::uint32_t kFileMinutes = 0x801C682C;
constexpr std::uint32_t kFileZeroCount = 0x801C6820;
constexpr std::uint32_t kFileByte9 = 0x801C689C;
constexpr std::uint32_t kFileOption = 0x801C688C;

constexpr std::uint32_t kFileAssetList = 0x801C3C84;
constexpr std::uint32_t kFileHandles = 0x801C6750;

// The states of the screen.
enum FileState : std::int32_t {
    kFileTop = 0,
    kFilePlay = 1,
    kFileNewOption = 2,
    kFileStart = 3,
    kFileCopyFrom = 4,
    kFileCopyTo = 5,
    kFileCopyConfirm = 6,
    kFileErase = 7,
    kFileEraseConfirm = 8,
};

// The word of summary array `array` for save slot `slot`.
constexpr std::uint32_t file_summary(std::uint32_t array, std::uint32_t slot) { return array + 4 * slot; }

}  // namespace game::section02
