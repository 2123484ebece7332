#pragma once
// The persistent game state: everything a save keeps (the party, the event flags, the counters, the
// item counts, the current character and item, the numbered bytes and halfwords), in one block just
// below the common overlay, so that it stays valid while overlays are swapped. The kernel's part of
// it: the new-game values and the byte mapping into the 512-byte save-slot images, which is the
// stored format of the player's saves; section 1 holds its accessors.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_PROGRESS_RECORD(F, ALIAS)     \
    F(velm_game_state_new, 0x80042F20, 0x198)        \
    F(velm_save_store_game_state, 0x80043800, 0x258) \
    F(velm_save_load_game_state, 0x80043A58, 0x258)  \
    F(velm_save_copy_slot, 0x80043CB0, 0x50)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_PROGRESS_RECORD)

namespace game::section00 {

constexpr std::int32_t kCharacters = 6;
constexpr std::int32_t kCounters = 15;
constexpr std::int32_t kItemCounts = 72;
constexpr std::int32_t kFlagWords = 16;
constexpr std::int32_t kGameBytes = 9;
constexpr std::int32_t kGameHalfwords = 7;
// The current item selects an entry of the item table and of the item-routine table: 0 (none) to 14.
constexpr std::int32_t kItemNumbers = 15;
// What a restored save's character and item fall back to when out of range: the character a new
// game plays (the one party member it starts with) and no item.
constexpr std::uint8_t kNewGameCharacter = 1;
constexpr std::int32_t kNoItem = 0;

// A character's two bytes of the party: whether it has joined, and its health. The world keeps the
// current character's in the party-pair pointer.
struct velm_party_pair : GuestRecord {
    static constexpr std::uint32_t kSize = 2;
    using GuestRecord::GuestRecord;
    GuestField<std::uint8_t> joined{this, 0x0};
    GuestField<std::int8_t> health{this, 0x1};
};

// The block from 0x801B3610, with the words the world keeps in it beside what a save holds (the
// demo's tick counter, the area number, the place to continue from, ...).
struct velm_game_state : GuestRecord {
    static constexpr std::uint32_t kAddress = 0x801B3610;
    // The minigame words' addresses, for the minigames' recorded loads, which name the address;
    // code that reads or writes them otherwise takes the field.
    static constexpr std::uint32_t kMinigamePlayerCharacters = kAddress + 0x78;  // s32 per player i at + 4i
    static constexpr std::uint32_t kMinigameOptionA = kAddress + 0xA4;
    static constexpr std::uint32_t kMinigameComputerFlags = kAddress + 0xB8;  // s32 per player i at + 4i
    static constexpr std::uint32_t kMinigameOptionB = kAddress + 0xC8;
    static constexpr std::uint32_t kSaveSlot = kAddress + 0x88;
    // The menus' auto-repeat of the stick directions, per controller: the directions reported this
    // tick (u16 each) and the repeat countdowns (s32 each).
    static constexpr std::uint32_t kStickRepeatDirections = kAddress + 0x60;
    static constexpr std::uint32_t kStickRepeatCounters = kAddress + 0x90;
    // The block's first word is the kind-7 part table's cursor (image_parts.h).
    static constexpr std::uint32_t kPart7TableCursor = kAddress;
    explicit velm_game_state(GuestMemory mem) : GuestRecord(mem, kAddress) {}

    GuestField<std::int16_t> demo_frame_counter{at(0x08)};
    // The camera set-up of the current room; 1 holds the one a cutscene chose. The UI scene reads
    // it as the camera mode.
    GuestField<std::uint8_t> camera_set_up{at(0x0A)};
    VELM_FIELD_NAME_ALIAS(camera_mode, camera_set_up);

    GuestField<std::uint8_t> joined(std::int32_t c) const { return GuestField<std::uint8_t>{at(0x0B + 2 * index(c))}; }
    GuestField<std::int8_t> health(std::int32_t c) const { return GuestField<std::int8_t>{at(0x0C + 2 * index(c))}; }
    // Read by the menu overlay.
    GuestField<std::uint8_t> menu_byte{at(0x17)};
    // Flag n is bit n AND 31 of word n / 32.
    GuestField<std::uint32_t> flag_word(std::int32_t w) const {
        return GuestField<std::uint32_t>{at(0x18 + 4 * index(w))};
    }
    // The debug menu's start-point number for the world (0..80); its low byte becomes the camera
    // set-up when the menu starts the world.
    GuestField<std::int32_t> debug_start_point{at(0x58)};
    VELM_FIELD_NAME_ALIAS(chapter, debug_start_point);  // the stage map's chapter
    // The entry of the area a continued game starts at.
    GuestField<std::int32_t> saved_entry{at(0x5C)};
    GuestField<std::uint8_t> counter(std::int32_t k) const { return GuestField<std::uint8_t>{at(0x68 + index(k))}; }
    // The character 0..5 of minigame player i (0..3); the debug menu's page of minigame settings
    // calls them its levels.
    GuestField<std::int32_t> minigame_player_character(std::int32_t i) const {
        return GuestField<std::int32_t>{at(0x78 + 4 * index(i))};
    }
    GuestField<std::int32_t> minigame_level(std::int32_t i) const { return minigame_player_character(i); }  // alias
    // The save slot the game plays in, 0..2.
    GuestField<std::uint32_t> save_slot{at(0x88)};
    // The progress index, which the stage map keeps as its current point.
    GuestField<std::uint32_t> word_a{at(0x8C)};
    VELM_FIELD_NAME_ALIAS(current_map_point, word_a);
    // Non-zero when the world starts from the saved area rather than the new game's.
    GuestField<std::uint8_t> continue_game{at(0xA0)};
    // The chosen minigame's first option (the course of the section-21 race); the debug menu
    // sets it 0..3 and calls it the rank.
    GuestField<std::int32_t> minigame_option_a{at(0xA4)};
    VELM_FIELD_NAME_ALIAS(minigame_rank, minigame_option_a);
    GuestField<std::int16_t> current_area_number{at(0xA8)};
    // While nonzero the exit and special-surface guard does nothing.
    GuestField<std::uint8_t> surfaces_off{at(0xAA)};
    // The debug menu's main-page cursor, kept here so that it survives leaving the menu.
    GuestField<std::int32_t> debug_menu_cursor{at(0xAC)};
    GuestField<std::int32_t> play_time{at(0xB0)};
    // 1 while minigame player i (0..3) is computer-controlled, 0 for a human; the debug menu calls
    // them its switches.
    GuestField<std::int32_t> minigame_computer_flags(std::int32_t i) const {
        return GuestField<std::int32_t>{at(0xB8 + 4 * index(i))};
    }
    GuestField<std::int32_t> minigame_switch(std::int32_t i) const { return minigame_computer_flags(i); }  // alias
    // The chosen minigame's second option; the debug menu sets it 0 or 1 and calls it the flag.
    GuestField<std::int32_t> minigame_option_b{at(0xC8)};
    VELM_FIELD_NAME_ALIAS(minigame_flag, minigame_option_b);
    // Rooms with a second look draw it while this is set.
    GuestField<std::uint8_t> alternate_look{at(0xCC)};
    // The current item, 0 (none) to 14; the part-set screen shows it as the player's part set and
    // the stage actions read it as the stage word.
    GuestField<std::int32_t> current_item{at(0xD0)};
    VELM_FIELD_NAME_ALIAS(current_part_set, current_item);
    // Alternates the title screen's two demonstrations from one visit to the next.
    GuestField<std::uint8_t> demo_toggle{at(0xD4)};
    // The number of the minigame chosen on the selection screen.
    GuestField<std::int32_t> minigame_number{at(0xD8)};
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
    // The entry chosen on the player-count screen: 1..4 humans, 5 a fifth entry counted as one.
    GuestField<std::int32_t> minigame_players_choice{at(0x14C)};
    GuestField<std::uint16_t> halfword_e{at(0x150)};
    // While nonzero the current character's health does not change.
    GuestField<std::uint8_t> health_lock{at(0x152)};
    // Nonzero holds off the autosave.
    GuestField<std::uint8_t> byte_3763{at(0x153)};

private:
    // The game's accessors do not check their index; neither does the view.
    static std::uint32_t index(std::int32_t n) { return static_cast<std::uint32_t>(n); }
};

// The span the new game sets up and the save-slot images map, from the demo's tick counter to the
// last byte of the block.
constexpr std::uint32_t kGameStateStart = velm_game_state::kAddress + 0x08;
constexpr std::uint32_t kGameStateEnd = velm_game_state::kAddress + 0x154;  // one past the last byte

}  // namespace game::section00
