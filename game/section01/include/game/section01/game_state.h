#pragma once
// The accessors of the persistent game state (velm_game_state, game/section00/progress_record.h),
// the new-game set-up with its progress presets, and the readers through which the world takes the
// values a save may have brought in.

#include "game/function_table.h"
#include "game/section00/progress_record.h"
#include "game/section01/addresses.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION01_GAME_STATE(F, ALIAS)                                        \
    F(velm_event_flags_clear_all, 0x801B4F98, 0x24)                                \
    /* a0 flag number. */                                                          \
    F(velm_event_flag_set, 0x801B4FBC, 0x3C)                                       \
    F(velm_event_flag_clear, 0x801B4FF8, 0x40)                                     \
    /* a0 flag number -> v0 1 set, 0 clear. */                                     \
    F(velm_event_flag_test, 0x801B5038, 0x38)                                      \
    /* a0 counter, a1 signed delta. */                                             \
    F(velm_stat_counter_add, 0x801B5070, 0x60)                                     \
    F(velm_stat_counter_get, 0x801B50D0, 0x10)                                     \
    F(velm_item_default_pair_get, 0x801B50E0, 0x14)                                \
    /* a0 item, a1 signed delta. */                                                \
    F(velm_item_count_add, 0x801B50F4, 0x84)                                       \
    F(velm_item_count_get, 0x801B5178, 0x10)                                       \
    F(velm_item_default_get, 0x801B5188, 0x10)                                     \
    F(velm_item_count_get_3, 0x801B5198, 0x1C)                                     \
    F(velm_item_count_add_3, 0x801B51B4, 0x20)                                     \
    F(velm_game_byte_get, 0x801B51D4, 0x10)                                        \
    /* a0 index, a1 value. */                                                      \
    F(velm_game_byte_set, 0x801B51E4, 0x10)                                        \
    F(velm_game_halfword_set, 0x801B51F4, 0x14)                                    \
    F(velm_game_halfword_get, 0x801B5208, 0x14)                                    \
    F(velm_game_state_reset_defaults, 0x801B521C, 0x94)                            \
    F(velm_progress_preset_2, 0x801B52B0, 0x68)                                    \
    F(velm_progress_preset_3, 0x801B5318, 0x48)                                    \
    F(velm_progress_preset_4, 0x801B5360, 0x40)                                    \
    F(velm_progress_preset_5, 0x801B53A0, 0x30)                                    \
    F(velm_progress_preset_6, 0x801B53D0, 0x2C)                                    \
    F(velm_progress_preset_7, 0x801B53FC, 0x1C)                                    \
    F(velm_progress_preset_8, 0x801B5418, 0x1C)                                    \
    F(velm_progress_preset_9, 0x801B5434, 0x1C)                                    \
    /* a0 preset number: runs the presets from it down to 2. */                    \
    F(velm_s1_closure_801B5450, 0x801B5450, 0x78)                                  \
    /* a0 set-up mode: 0 new game, 1 full party, 2-9 with the progress presets. */ \
    F(velm_game_state_init, 0x801B54C8, 0x21C)                                     \
    F(velm_game_state_byte_set3, 0x801B56E4, 0x10)                                 \
    F(velm_party_restore_health, 0x801B56F4, 0x4C)

VELM_SECTION_FUNCTIONS(section01, VELM_SECTION01_GAME_STATE)

namespace game::section01 {

// The record these functions keep is section 0's, whose kernel sets up a new game and saves it.
using game::section00::kCharacters;
using game::section00::kCounters;
using game::section00::kFlagWords;
using game::section00::kGameBytes;
using game::section00::kGameHalfwords;
using game::section00::kItemCounts;
using game::section00::kItemNumbers;
using game::section00::kNewGameCharacter;
using game::section00::kNoItem;
using game::section00::velm_game_state;

// The HUD shows health in ten half cells.
constexpr std::int8_t kHealthCells = 10;

// The default tables of the section's data, which come with the overlay from the cartridge.
struct velm_character_record : GuestRecord {
    static constexpr std::uint32_t kTable = kCodeEnd;  // the first of the default tables
    static constexpr std::uint32_t kSize = 28;
    velm_character_record(GuestMemory mem, std::int32_t c)
        : GuestRecord(mem, kTable + kSize * static_cast<std::uint32_t>(c)) {}
    // The player reaches its character's record through a pointer word (unsigned address).
    using GuestRecord::GuestRecord;

    GuestField<std::int16_t> top_speed{this, 0x08};
    GuestField<std::int8_t> maximum_health{this, 0x18};
    // Ground speeds of the stick levels 0 to 4 (level 4 is the top speed), flight and float speeds.
    GuestArrayField<std::int16_t, 5> level_speed{this, 0x00};
    GuestField<std::int16_t> flight_speed{this, 0x0A};
    GuestField<std::int16_t> float_speed{this, 0x0C};
    GuestField<float> jump_speed{this, 0x10};
    GuestField<float> gravity{this, 0x14};
};
constexpr std::uint32_t kCounterDefaults = 0x801B8418;  // 2 bytes an entry, the first read
constexpr std::uint32_t kItemDefaults = 0x801B8438;
constexpr std::uint32_t kGameByteDefaults = 0x801B8480;

// The world's reader of the health a save restores. A save is outside input: a health out of its
// range (0-10 and at most the character's maximum) is replaced by that maximum, stored back, and
// reported in the runtime's log. The current character and item are put in range when the save is
// restored (velm_save_load_game_state).
std::int8_t health_checked(GuestMemory mem, std::int32_t character);

}  // namespace game::section01
