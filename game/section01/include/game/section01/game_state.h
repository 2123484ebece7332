#pragma once
// The persistent game state: everything a save keeps (the party, the event flags, the counters, the
// item counts, the current character and item, the numbered bytes and halfwords), in one block just
// below the common overlay, so that it stays valid while overlays are swapped. Its accessors, the
// new-game set-up with its progress presets, and the readers through which the world takes the
// values a save may have brought in.

#include "game/function_table.h"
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

constexpr std::int32_t kCharacters = 6;
constexpr std::int32_t kCounters = 15;
constexpr std::int32_t kItemCounts = 72;
constexpr std::int32_t kFlagWords = 16;
constexpr std::int32_t kGameBytes = 9;
constexpr std::int32_t kGameHalfwords = 7;
// The current item selects an entry of the item table and of the item-routine table: 0 (none) to 14.
constexpr std::int32_t kItemNumbers = 15;
// The HUD shows health in ten half cells.
constexpr std::int8_t kHealthCells = 10;

// The block from 0x801B3610, with the words the world keeps in it beside what a save holds (the
// demo's tick counter, the area number, the place to continue from, ...).
struct velm_game_state : GuestRecord {
    static constexpr std::uint32_t kAddress = 0x801B3610;
    explicit velm_game_state(GuestMemory mem) : GuestRecord(mem, kAddress) {}

    GuestField<std::int16_t> demo_frame_counter{at(0x08)};
    // The camera set-up of the current room; 1 holds the one a cutscene chose.
    GuestField<std::uint8_t> camera_set_up{at(0x0A)};

    GuestField<std::uint8_t> joined(std::int32_t c) const { return GuestField<std::uint8_t>{at(0x0B + 2 * index(c))}; }
    GuestField<std::int8_t> health(std::int32_t c) const { return GuestField<std::int8_t>{at(0x0C + 2 * index(c))}; }
    // Read by the menu overlay.
    GuestField<std::uint8_t> menu_byte{at(0x17)};
    // Flag n is bit n AND 31 of word n / 32.
    GuestField<std::uint32_t> flag_word(std::int32_t w) const {
        return GuestField<std::uint32_t>{at(0x18 + 4 * index(w))};
    }
    // The entry of the area a continued game starts at.
    GuestField<std::int32_t> saved_entry{at(0x5C)};
    GuestField<std::uint8_t> counter(std::int32_t k) const { return GuestField<std::uint8_t>{at(0x68 + index(k))}; }
    // The save slot the game plays in, 0..2.
    GuestField<std::uint32_t> save_slot{at(0x88)};
    GuestField<std::uint32_t> word_a{at(0x8C)};
    // Non-zero when the world starts from the saved area rather than the new game's.
    GuestField<std::uint8_t> continue_game{at(0xA0)};
    GuestField<std::int16_t> current_area_number{at(0xA8)};
    GuestField<std::int32_t> play_time{at(0xB0)};
    // Rooms with a second look draw it while this is set.
    GuestField<std::uint8_t> alternate_look{at(0xCC)};
    GuestField<std::int32_t> current_item{at(0xD0)};
    // Non-zero while a demo plays.
    GuestField<std::uint8_t> demo{at(0xDC)};
    GuestField<std::int8_t> game_byte(std::int32_t j) const { return GuestField<std::int8_t>{at(0xDD + index(j))}; }
    // A spawn condition of the object spawner.
    GuestField<std::uint8_t> game_byte_15{at(0xEC)};
    GuestField<std::int32_t> saved_area{at(0xE8)};
    // 0..99, or -1.
    GuestField<std::uint8_t> item_count(std::int32_t i) const { return GuestField<std::uint8_t>{at(0xF0 + index(i))}; }
    GuestField<std::uint16_t> halfword_d{at(0x138)};
    GuestField<std::uint8_t> current_character{at(0x13A)};
    GuestField<std::uint8_t> byte_374b{at(0x13B)};
    // 0xFFFF: unset.
    GuestField<std::uint16_t> game_halfword(std::int32_t j) const {
        return GuestField<std::uint16_t>{at(0x13C + 2 * index(j))};
    }
    GuestField<std::uint16_t> halfword_e{at(0x150)};
    // While nonzero the current character's health does not change.
    GuestField<std::uint8_t> health_lock{at(0x152)};
    // Nonzero holds off the autosave.
    GuestField<std::uint8_t> byte_3763{at(0x153)};

private:
    // The game's accessors do not check their index; neither does the view.
    static std::uint32_t index(std::int32_t n) { return static_cast<std::uint32_t>(n); }
};

// The default tables of the section's data, which come with the overlay from the cartridge.
struct velm_character_record : GuestRecord {
    static constexpr std::uint32_t kTable = 0x801B8370;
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

// The world's readers of the values a save restores. A save is outside input: a value out of its
// range (character 0-5, current item 0-14, health 0-10 and at most the character's maximum) is
// replaced by the new game's value, stored back, and reported in the runtime's log.
std::int32_t current_character_checked(GuestMemory mem);
std::int32_t current_item_checked(GuestMemory mem);
std::int8_t health_checked(GuestMemory mem, std::int32_t character);

}  // namespace game::section01
